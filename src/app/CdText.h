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

// True for what no name made from outside text keeps: control characters and line separators (line breaks,
// tabs, ESC) and the marks that reorder text on screen (directional marks, embeddings, overrides, isolates),
// which would make a name show as something other than it is.
bool IsHiddenNameChar(QChar c);

// The most one file or folder name may take on Linux file systems, in bytes of UTF-8.
inline constexpr int MaxNameBytes = 255;
// The most a name made from outside text takes: saves write through temporaries named after the file, up to
// 11 bytes longer (".new-XXXXXX"), which have to fit as well, or a save over that file (its tags) fails.
inline constexpr int MaxSafeNameBytes = MaxNameBytes - 11;

// The longest start of `text` that fits in `maxBytes` bytes of UTF-8; a character (a surrogate pair
// included) is kept or dropped whole.
QString CutToBytes(const QString& text, int maxBytes);

// Whether a name made from outside text loses the blanks at its ends (names from CD and tag texts) or keeps
// them as the user typed them (split titles).
enum class NameBlanks { Trimmed, AsTyped };

// One file name (no folder) from outside text, for a file whose name goes on with `tail` (its extension,
// ".mp3"): hidden characters dropped, "/" and "\" made hyphens, blanks trimmed unless kept, and cut so that
// the name and its tail fit in MaxSafeNameBytes. A name with nothing left, or only dots (a hidden file or a
// step out of the folder), becomes `fallback`. Returns the name without the tail.
QString SafeFileName(const QString& text, const QString& fallback, const QString& tail = QString(),
                     NameBlanks blanks = NameBlanks::Trimmed);

// True for exactly 8 hexadecimal digits: only such an id names a cache file.
bool IsDiscId(const QString& id);

} // namespace app
