#pragma once
// The pickers' file-type pattern, the extension match of their found lists, the folder and file
// listings that the folder list, the file lists and the recursive walk share, and the size filter.
// Pure functions over the file system; any thread.

#include "app/SharedState.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace filepick {

// What the AIFF box (index 20) adds to the pattern: each picker has its own pieces.
enum class AiffPieces { Aif, AifThenAiff, Aiff };

using FilterBoxes = std::array<int, app::FileTypeCount>;

// One piece per box that is on, in box order: "*.MP1", then ";*.MP2" and so on (every piece but the
// MP1 one starts with ';'). Empty when every box is off.
QString BuildFilePattern(const FilterBoxes& boxes, AiffPieces aiff);

// A listed file is kept when the last three characters of its name occur in the pattern after its
// first character, ignoring case. Two-letter extensions thus match with their dot.
bool PassesExtensionMatch(const QString& name, const QString& pattern);

// The names of the folder's files that match one of the pattern's wildcard pieces, ignoring case, in
// the folder listing's order. Nothing for an empty pattern.
QStringList ListMatchingFiles(const QString& folder, const QString& pattern);

// Full paths of the folder's visible sub-folders in the folder listing's order (symbolic links
// included: the folder list shows them; the walk skips them).
QStringList ListSubFolders(const QString& folder);

// The folder's path joined with a name by a single separator (a root folder already ends in one).
QString JoinFolder(const QString& folder, const QString& name);

// True when the path is the root of a mounted volume: a place too wide to search as a whole.
bool IsDriveRoot(const QString& path);

// True when the name's last three characters are "WMA" in any case.
bool EndsInWma(const QString& name);

// The size filter of cboIgnore: list index 0 keeps every file, 1 to 4 leave out files below 0.5, 1,
// 1.5 and 2 MB (1 MB = 1048576 bytes). An empty or unreadable file never passes.
inline constexpr int SizeFilterCount = 5;
bool PassesSizeFilter(qint64 bytes, int ignoreIndex);

// The file's length in bytes, 0 when it cannot be read (missing, not a file).
qint64 FileLength(const QString& path);

} // namespace filepick
