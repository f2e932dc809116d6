#pragma once
// Outside text (tags, CD database answers, lookup replies) made safe for labels and file names, and the
// disc id check. Any thread.

#include <QString>

namespace app {

// Long form: slash and hyphen become a hyphen; colon, semicolon, question mark, less-than, greater-than,
// asterisk, double quote, vertical bar, backslash and the parentheses, square brackets and braces become
// a blank; dots are dropped; the result is trimmed. Short form: the same without the bracket rule and
// without trimming. Both also drop NUL and the other control characters and keep at most 255 bytes of
// UTF-8, so that a name never breaks a file name.
enum class FilterForm { Long, Short };
QString FilterBadChars(const QString& text, FilterForm form = FilterForm::Long);

// True for what no name made from outside text keeps: control characters (line breaks, tabs, ESC) and the
// marks that reorder text on screen (directional marks, embeddings, overrides, isolates), which would make
// a name show as something other than it is.
bool IsHiddenNameChar(QChar c);

// One file name (no folder) from outside text: hidden characters dropped, "/" and "\" made hyphens,
// blanks trimmed. A name with nothing left, or only dots (a hidden file or a step out of the folder),
// becomes `fallback`.
QString SafeFileName(const QString& text, const QString& fallback);

// True for exactly 8 hexadecimal digits: only such an id names a cache file.
bool IsDiscId(const QString& id);

} // namespace app
