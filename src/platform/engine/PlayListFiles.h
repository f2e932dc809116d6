#pragma once
// Play list files: M3U (form 0), PLS (1) and WPL (2). Any thread.

#include <QString>
#include <QStringList>

namespace engine {

enum class ListForm { M3U = 0, PLS = 1, WPL = 2 };

// Reads the entries of a list file, relative paths taken against its folder. The form is known by the
// extension, else by the content. False when the file cannot be read or parsed.
bool ReadPlayListFile(const QString& path, QStringList& entries);
// Writes through a temporary file and a rename. M3U: one path per line, UTF-8, CR LF, nothing else.
bool WritePlayListFile(const QString& path, const QStringList& entries, ListForm form);

} // namespace engine
