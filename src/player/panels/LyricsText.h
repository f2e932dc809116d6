#pragma once
// Formatting of the whole text of a lyrics box (the lyrics panel and the full-screen lyrics): the size,
// weight, alignment and colour go to every character, and the caret is left at the start with nothing
// selected. GUI thread.

class QColor;
class QTextEdit;

namespace player {

// The point size of a stored lyrics size: a stored 0 (never set) counts as 8.
int LyricsPointSize(int stored);
void FormatWholeText(QTextEdit* box, int pointSize, bool bold);
void CentreWholeText(QTextEdit* box, const QColor& colour);

} // namespace player
