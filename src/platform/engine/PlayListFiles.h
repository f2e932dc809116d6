#pragma once
// Play list files: M3U (form 0), PLS (1) and WPL (2). Any thread.

#include <QString>
#include <QStringList>

namespace engine {

enum class ListForm { M3U = 0, PLS = 1, WPL = 2 };

// True when `path` can stand as one entry of an M3U list: one line, neither blank nor beginning with "#"
// (a blank or "#" line is skipped by every M3U reader, so an entry written as one would drop out, and a
// list written beside its side file would no longer match it line for line).
bool IsListEntry(const QString& path);

// Reads the entries of a list file. The form is known by the content, never by the name: a "[playlist]"
// section is PLS, an XML <smil> document WPL, anything else M3U. Relative paths are taken against the
// list's folder; paths written on Windows (backslashes, drive letters) go through the fixed path table or
// are found under the list's folder; stream addresses (http://...) stay as they are. False when the file
// cannot be read, is not text (a NUL byte in its first 4 KB) or is a damaged WPL.
bool ReadPlayListFile(const QString& path, QStringList& entries);
// Writes through a temporary file and a rename. M3U: one path per line, UTF-8, CR LF, nothing else.
bool WritePlayListFile(const QString& path, const QStringList& entries, ListForm form);

} // namespace engine
