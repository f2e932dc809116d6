// Play counts and ranks: counting starts, the dense ranking and its labels, the star bands of the three
// ranges, and StatsMP3W.dat.
#include "player/playlist/PlayStats.h"

#include "common/Fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace player;

namespace {

// Runs plain functions over a table of paths and counts, both kept as text. Row 0 of the table is
// a blank filler that StatsCountOf leaves out, so songs start at index 1 and this helper begins
// with one blank row. RankStats turns the table into a sorted list without that filler, counted
// from 0, in which FindRanked looks up a path. The file functions write and read the songs only,
// so a table with nothing but row 0 becomes an empty file.
std::vector<PlayStat> table(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::vector<PlayStat> t(1);
    for (const auto& [path, count] : rows)
        t.push_back({QString::fromUtf8(path), QString::fromUtf8(count)});
    return t;
}

} // namespace

TEST(PlayStats, CountingAppendsNewSongsAndAddsToKnownOnes)
{
    // A table without even row 0 is accepted: the first count adds the filler too, and the song
    // lands at index 1.
    std::vector<PlayStat> t;
    CountPlay(t, QStringLiteral("/songs/a.mp3"));
    ASSERT_EQ(StatsCountOf(t), 1);
    EXPECT_EQ(t[1].Path, QStringLiteral("/songs/a.mp3"));
    EXPECT_EQ(t[1].Count, QStringLiteral("1"));
    CountPlay(t, QStringLiteral("/songs/a.mp3"));
    EXPECT_EQ(StatsCountOf(t), 1);
    EXPECT_EQ(t[1].Count, QStringLiteral("2"));

    CountPlay(t, QString());
    EXPECT_EQ(StatsCountOf(t), 1) << "an empty path lands on row 0";
    EXPECT_EQ(t[0].Count, QStringLiteral("1"));

    // A count that is not a whole number starts again; the largest count stays put.
    t = table({{"a", "7x"}, {"b", "2147483647"}});
    // "7x" is taken as 0 and becomes 1. 2147483647 is the largest signed 32-bit number, so adding
    // to it would overflow.
    CountPlay(t, QStringLiteral("a"));
    CountPlay(t, QStringLiteral("b"));
    EXPECT_EQ(t[1].Count, QStringLiteral("1"));
    EXPECT_EQ(t[2].Count, QStringLiteral("2147483647"));
}

TEST(PlayStats, FilesDifferingInCaseKeepApartCountsAndAnOldUpperCaseKeyFindsItsOnlyFile)
{
    const QString dir = fixtures::TempPath(QStringLiteral("Stats Case"));
    QDir().mkpath(dir + QStringLiteral("/Twin"));
    QDir().mkpath(dir + QStringLiteral("/Alone"));
    const QString lower = dir + QStringLiteral("/Twin/song.mp3");
    const QString upper = dir + QStringLiteral("/Twin/Song.mp3");
    const QString alone = dir + QStringLiteral("/Alone/Tune.mp3");
    // The files must exist, because a key in capitals is matched against the names on disk. The
    // twins are two files only where the file system tells letter case apart.
    for (const QString& path : {lower, upper, alone})
        ASSERT_TRUE(fixtures::WriteFile(path, "x"));

    std::vector<PlayStat> t;
    CountPlay(t, lower);
    CountPlay(t, upper);
    CountPlay(t, upper);
    ASSERT_EQ(StatsCountOf(t), 2);
    EXPECT_EQ(t[1].Count, QStringLiteral("1"));
    EXPECT_EQ(t[2].Count, QStringLiteral("2"));

    // Stored by an older version: the key names one file for Tune.mp3, two for the twins.
    t = table({});
    // The 9 plays of the twins' key take position 1, which puts Tune.mp3 with its 5 plays at
    // position 2.
    t.push_back({alone.toUpper(), QStringLiteral("5")});
    t.push_back({lower.toUpper(), QStringLiteral("9")});
    const std::vector<SortedStat> sorted = RankStats(t);
    ASSERT_NE(FindRanked(sorted, alone), nullptr);
    EXPECT_EQ(FindRanked(sorted, alone)->Position, 2);
    EXPECT_EQ(FindRanked(sorted, lower), nullptr) << "the old key names two files";
    EXPECT_EQ(FindRanked(sorted, dir + QStringLiteral("/Alone/Other.mp3")), nullptr);

    CountPlay(t, alone);
    EXPECT_EQ(t[1].Path, alone) << "the old key takes the exact path";
    EXPECT_EQ(t[1].Count, QStringLiteral("6"));
    // The twins' key fits two files, so its 9 plays go to neither: it stays as it is and the song
    // gets a row of its own.
    CountPlay(t, lower);
    ASSERT_EQ(StatsCountOf(t), 3);
    EXPECT_EQ(t[2].Path, lower.toUpper());
    EXPECT_EQ(t[3].Path, lower);
}

TEST(PlayStats, RankingGivesDensePositionsAndSixDigitCounts)
{
    const std::vector<SortedStat> sorted =
        RankStats(table({{"SEVEN", "7"}, {"NINE-A", "9"}, {"THREE", "3"}, {"NINE-B", "9"}, {"ODD", "abc"}}));
    ASSERT_EQ(sorted.size(), 5u);
    // Equal counts share a position and the next count takes the following number, so 9, 9, 7
    // gives 1, 1, 2 and not 1, 1, 3. A count without leading digits ranks as 0. The label shows
    // the plain number, while Count is padded to six digits.
    const QStringList labels = {QStringLiteral("1 - 9"), QStringLiteral("1 - 9"), QStringLiteral("2 - 7"),
                                QStringLiteral("3 - 3"), QStringLiteral("4 - 0")};
    const QStringList paths = {QStringLiteral("NINE-A"), QStringLiteral("NINE-B"), QStringLiteral("SEVEN"),
                               QStringLiteral("THREE"), QStringLiteral("ODD")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sorted[i].Label, labels[i]) << i;
        EXPECT_EQ(sorted[i].Path, paths[i]) << i << ": equal counts keep the table's order";
    }
    EXPECT_EQ(sorted[2].Count, QStringLiteral("000007"));

    // Counts past six digits still rank as numbers; a count that only begins with digits goes by them.
    const std::vector<SortedStat> big = RankStats(table({{"SMALL", "999999"}, {"BIG", "1000000"}, {"MIXED", "12abc"}}));
    // Compared as text, "1000000" would come before "999999" and rank lower.
    EXPECT_EQ(big[0].Path, QStringLiteral("BIG"));
    // Ranking reads "12abc" as 12, unlike CountPlay, which starts such a count again.
    EXPECT_EQ(big[2].Label, QStringLiteral("3 - 12"));

    EXPECT_EQ(FindRanked(sorted, QStringLiteral("SEVEN"))->Position, 2);
    EXPECT_EQ(FindRanked(sorted, QString()), nullptr);
    EXPECT_EQ(FindRanked(sorted, QStringLiteral("none")), nullptr);
}

TEST(PlayStats, StarBandsOfTheThreeRanges)
{
    struct Case {
        int range;
        std::vector<std::pair<int, int>> positionStars;
        int legend;
    };
    // The cases sit on both sides of the limits, which belong to the better band: in range 2,
    // position 5 still has four stars and position 6 has three. Past the last limit there are
    // none, nor for position 0, which no ranked song has.
    const Case cases[] = {
        {2, {{1, 5}, {2, 4}, {5, 4}, {6, 3}, {10, 3}, {11, 2}, {15, 2}, {16, 1}, {20, 1}, {21, 0}}, 64},
        {0, {{10, 5}, {11, 4}, {20, 4}, {21, 3}, {40, 3}, {50, 2}, {51, 1}, {100, 1}, {101, 0}}, 62},
        {1, {{50, 5}, {51, 4}, {300, 2}, {301, 1}, {500, 1}, {501, 0}, {0, 0}}, 63},
    };
    for (const Case& c : cases) {
        const StarThresholdList t = StarThresholdsFor(c.range);
        for (const auto& [position, stars] : c.positionStars)
            EXPECT_EQ(StarsFor(position, t), stars) << "range " << c.range << " position " << position;
        EXPECT_EQ(LegendPicture(c.range), c.legend);
    }
    // Indexed by the number of stars. The pictures run backwards from 61 for one star to 57 for
    // five, with 56 for none, so they cannot be had by adding the stars to a base.
    const int pictures[] = {56, 61, 60, 59, 58, 57};
    for (int stars = 0; stars <= 5; ++stars)
        EXPECT_EQ(StarPicture(stars), pictures[stars]);
}

TEST(PlayStats, FileRoundTripShortFilesAndEmptyTables)
{
    const QString file = fixtures::TempPath(QStringLiteral("StatsMP3W.dat"));
    // Path and count take a line each, so the comma in the first path needs no quoting. The last
    // path has no count line and must still be read as a song.
    ASSERT_TRUE(fixtures::WriteFile(file, "C:\\A, B.MP3\r\n4\r\n/B.MP3\r\n2\r\n/c.mp3\r\n"));
    std::vector<PlayStat> t = ReadStatsFile(file);
    ASSERT_EQ(StatsCountOf(t), 3) << "five lines give three songs";
    EXPECT_EQ(t[1].Path, QStringLiteral("C:\\A, B.MP3"));
    EXPECT_EQ(t[3].Path, QStringLiteral("/c.mp3")) << "taken whole, not upper-cased";
    EXPECT_TRUE(t[3].Count.isEmpty());

    CountPlay(t, QStringLiteral("/C.mp3"));
    EXPECT_EQ(StatsCountOf(t), 4) << "a line in another letter case is another file";
    ASSERT_TRUE(WriteStatsFile(file, t));
    // The missing count is written as a blank line; without it the next path would be read as the
    // count of /c.mp3.
    EXPECT_EQ(fixtures::ReadFile(file),
              QByteArray("C:\\A, B.MP3\r\n4\r\n/B.MP3\r\n2\r\n/c.mp3\r\n\r\n/C.mp3\r\n1\r\n"));

    // A reset table writes an empty file, which reads back empty; so does a missing file.
    ASSERT_TRUE(WriteStatsFile(file, std::vector<PlayStat>(1)));
    EXPECT_TRUE(fixtures::ReadFile(file).isEmpty());
    EXPECT_EQ(StatsCountOf(ReadStatsFile(file)), 0);
    EXPECT_EQ(StatsCountOf(ReadStatsFile(fixtures::TempPath(QStringLiteral("none.dat")))), 0);
}
