#pragma once
// The list tools' text rules: the resuming search through one column of the play list, the page that
// GotoSong scrolls the song panels to, and the words of the lyrics search. GUI thread; no widgets.

#include <QString>

#include <functional>

namespace player {

// The first row after `lastRow` (rows from 1 to rowCount) whose cell contains `text`, letter case
// ignored; 0 when none does or the text is empty.
int FindNextMatch(int rowCount, const std::function<QString(int row)>& cell, const QString& text, int lastRow);

// The scroll value that shows row `row` (from 1) on GotoSong's page: 0 for a row on the first page,
// else the page of n = visiblePanels + 1 rows holding it, moved up so that the last page is full.
int GotoSongTop(int row, int visiblePanels, int rowCount);

// Every blank of `text` becomes "+"; the argument is changed the same way and returned.
QString AddPlusSign(QString& text);

// Words ready to stand as the value of a search address: each blank-separated word percent-encoded
// ("&", "+", "#", "/" and non-ASCII letters included), the blanks made "+".
QString SearchQueryWords(const QString& words);

} // namespace player
