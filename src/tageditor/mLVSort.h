#pragma once
// The folder list's sort order: cells compare as numbers, dates or text with padded digit runs, durations
// ("3:05") and bit rates ("128 kbps VBR") as numbers, and equal cells fall through a fixed order of
// further columns. Pure functions over cell texts; any thread.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace mLVSort {

inline constexpr int ColumnCount = 11;

// Whole seconds of "h:m:s", "m:s" or "s" (at most the last three parts count). Returns false when the
// text is not a time. A later part that is no number after an accepted one throws std::invalid_argument.
bool TimeToSeconds(const QString& text, qint64& seconds);

// "128 kbps CBR" -> 1280, "128 kbps VBR" -> 1281; false when the text is no such bit rate.
bool BitRateValue(const QString& text, qint64& value);

// Pads the digit runs that both texts have at the same place after identical text, so that the shorter
// run gets leading zeros: "track 9" / "track 10" -> "track 09" / "track 10".
void PadDigitRuns(QString& x, QString& y);

// The order of the two texts once PadDigitRuns has padded them: <0, 0 or >0, without building them.
int ComparePadded(QStringView x, QStringView y);

// The column compared at `depth` (0..10) when sorting by `sortColumn`; -1 outside the table.
int TieBreakColumn(int sortColumn, int depth);

// False when the text cannot be read in the regional date or time format: it lacks some of the
// punctuation or blanks that the format puts between its fields (any blank stands for any other).
// Spares the dear regional parse for the cells that are no dates.
bool MayFitFormat(QStringView text, const QString& format);

// The cell as the comparison sees it: a time or a bit rate becomes its number written out.
// Throws like TimeToSeconds.
QString ComparedText(const QString& cell);

// The row order (indexes into `rows`) of a stable sort by `sortColumn`. Each row holds its cells by
// column; missing cells read as empty. Every cell is read once.
std::vector<int> SortRows(const std::vector<std::vector<QString>>& rows, int sortColumn, bool ascending);

} // namespace mLVSort
