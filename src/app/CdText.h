#pragma once
// Text from a CD database answer made safe for labels and file names, and the disc id check. Any thread.

#include <QString>

namespace app {

// Long form: slash and hyphen become a hyphen; colon, semicolon, question mark, less-than, greater-than,
// asterisk, double quote, vertical bar, backslash and the parentheses, square brackets and braces become
// a blank; dots are dropped; the result is trimmed. Short form: the same without the bracket rule and
// without trimming. Both also drop NUL and the other control characters and keep at most 255 bytes of
// UTF-8, so that a name never breaks a file name.
enum class FilterForm { Long, Short };
QString FilterBadChars(const QString& text, FilterForm form = FilterForm::Long);

// True for exactly 8 hexadecimal digits: only such an id names a cache file.
bool IsDiscId(const QString& id);

} // namespace app
