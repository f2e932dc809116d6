#pragma once
// Play counts and star ratings: counting a deck start, ranking the songs by their counts, the star bands
// of the three rating ranges, and the file StatsMP3W.dat (two lines a song: the path, then the count).
// The window's statistics routines run these on PlayStats and SortedStats (PlayerState.h).
// GUI thread; no widgets.

#include "player/state/PlayerState.h"

#include <QString>

#include <array>
#include <vector>

namespace player {

// The number of songs of a table (its last row); StatsCount() is that of PlayStats.
int StatsCountOf(const std::vector<PlayStat>& table);
int StatsCount();

// Counts one play of `path`: its row's count grows by one (a count that is not a number counts as 0), or
// a new row with the count "1" follows the last. Its row is the one keyed by the exact path, else an old
// upper-case key that names this file alone, which then takes the exact path. An empty path lands on
// row 0, which is never shown.
void CountPlay(std::vector<PlayStat>& table, const QString& path);

// Rows 1 onwards of the table in rank order: highest count first (a count is the number its text begins
// with, 0 when none), equal counts in table order and at one shared position.
std::vector<SortedStat> RankStats(const std::vector<PlayStat>& table);

// The ranked row of `path` (its exact path, else an old upper-case key that names this file alone); null for
// an empty path or a song without a row.
const SortedStat* FindRanked(const std::vector<SortedStat>& sorted, const QString& path);

// The limits of a rating range (StatsRange 0 Top 100, 1 Top 500, 2 Top 20): the range size and the
// highest positions of the five-, four-, three- and two-star bands. Any other range counts as Top 20.
using StarThresholdList = std::array<int, 5>;
StarThresholdList StarThresholdsFor(int statsRange);
// 0 to 5 stars for a position from 1 up; none for 0 (no row) or past the range.
int StarsFor(int position, const StarThresholdList& thresholds);
// ImageList1's strip for a star count: 57 five stars to 61 one star, 56 a blank strip.
int StarPicture(int stars);
// ImageList1's legend of a rating range: 64 Top 20, 62 Top 100, 63 Top 500.
int LegendPicture(int statsRange);

QString StatsFile(); // StatsMP3W.dat in the program folder

// The file's songs as rows 1 onwards, lines taken whole (a last song without its count line gets an
// empty count); a missing or unreadable file gives an empty table. Row 0 is always there.
std::vector<PlayStat> ReadStatsFile(const QString& path);
// Writes rows 1 onwards (an empty table makes an empty file); false, with the old file intact, on failure.
bool WriteStatsFile(const QString& path, const std::vector<PlayStat>& table);

} // namespace player
