// The CD windows' names and titles: the title filter's separator count, the split at the first hyphen,
// the printable cover's text, the CD database file names, the sample name, the genre match, the cover
// base name and the pace of the reachability check.
#include "cd/AlbumTitles.h"
#include "cd/CheckBackoff.h"
#include "cd/CoverFiles.h"
#include "cd/ExtractNames.h"

#include "tags/Genres.h"

#include <gtest/gtest.h>

using namespace cdwin;

// Checks the text and number rules behind the CD windows with fixed inputs and no window. Titles
// from the CD database are filtered, split into artist and song, and turned into file names or the
// text of a printed cover; the genre, cover picture and check pace rules stand on their own. Most
// tests run a table of cases, and the failure message of several names the case.
TEST(AlbumTitles, SeparatorsCountOnlyInTitlesLongerThanTenCharacters)
{
    // By the expected texts, slashes become hyphens, dots vanish, brackets become blanks and
    // blanks at the ends go. In Song. (Live) [Remix] the closing bracket, the blank and the
    // opening bracket leave three blanks before Remix.
    const struct {
        const char* title;
        const char* text;
        bool separator;
    } cases[] = {
        {"Artist - Song Title", "Artist - Song Title", true},
        {"Artist / Song Title", "Artist - Song Title", true},
        {"AC/DC-Live", "AC-DC-Live", false}, // 10 characters: never counts
        {"A long title without", "A long title without", false},
        {"Song. (Live) [Remix]", "Song  Live   Remix", false},
        {"Title ends.(Demo)", "Title ends Demo", false},
    };
    for (const auto& c : cases) {
        const FilteredTitle filtered = FilterTrackTitle(QString::fromUtf8(c.title));
        EXPECT_EQ(filtered.text, QString::fromUtf8(c.text)) << c.title;
        EXPECT_EQ(filtered.separator, c.separator) << c.title;
    }
}

TEST(AlbumTitles, SplitKeepsTheBlanksOnBothSidesOfTheFirstHyphen)
{
    const TitleParts split = SplitAtHyphen(FilterTrackTitle(QStringLiteral("Artist / Song")).text);
    EXPECT_TRUE(split.found);
    EXPECT_EQ(split.before, QStringLiteral("Artist "));
    EXPECT_EQ(split.after, QStringLiteral(" Song"));
    // The first hyphen alone splits; later ones stay in the second part.
    EXPECT_EQ(SplitAtHyphen(QStringLiteral("A-B-C")).after, QStringLiteral("B-C"));
    EXPECT_FALSE(SplitAtHyphen(QStringLiteral("No separator")).found);
    // found stays true although nothing follows the hyphen, so an empty second part does not mean
    // that there was no separator.
    const TitleParts trailing = SplitAtHyphen(QStringLiteral("Artist-"));
    EXPECT_TRUE(trailing.found);
    EXPECT_TRUE(trailing.after.isEmpty());
}

TEST(AlbumTitles, CoverPaddingRoundsHalvesToEven)
{
    // The padding shrinks as the list grows and stays at 0 from 24 titles on; 40 must not give a
    // negative number.
    const std::pair<int, int> cases[] = {{10, 8}, {12, 6}, {0, 12}, {1, 12}, {24, 0}, {25, 0}, {40, 0}};
    for (const auto& [count, pad] : cases)
        EXPECT_EQ(CoverPadding(count), pad) << count;
}

TEST(AlbumTitles, CoverTextLeavesTheNumberOffAndPutsSplitArtistsInFront)
{
    const QStringList cells = {QStringLiteral("01 First"), QStringLiteral("02  Second")};
    // The number and one blank after it are cut, so the second blank of 02  Second remains in
    // front of the title.
    const QString plain = CoverTitlesText(QStringLiteral("Album"), QStringLiteral("Band"), cells, {}, false);
    EXPECT_EQ(plain, QString(12, QLatin1Char('\n')) + QStringLiteral("Album\nBand\n\nFirst\n Second\n"));
    const QString split = CoverTitlesText(QStringLiteral("Album"), QStringLiteral("Band"), cells,
                                          {QStringLiteral("One "), QStringLiteral("Two ")}, true);
    // The artist's own blank, the separator with its blanks and the title's blank all remain: Two,
    // two blanks, a slash, two blanks, Second.
    EXPECT_TRUE(split.endsWith(QStringLiteral("\nOne  / First\nTwo  /  Second\n")));
    QStringList many;
    // Thirty titles leave no room for padding, so the text starts with the album at once.
    for (int i = 1; i <= 30; ++i)
        many << QStringLiteral("%1 T").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(CoverTitlesText(QStringLiteral("A"), QStringLiteral("B"), many, {}, false).startsWith("A\nB\n\nT\n"));
}

TEST(ExtractNames, CddbFileNamesFromTheParts)
{
    // The five parts switch on the leading number, title, album, artist and trailing number. With
    // the leading number on, the earlier entry is replaced, as old is in the last case.
    const struct {
        NameParts parts;
        const char* before;
        const char* name;
    } cases[] = {
        {{1, 1, 0, 0, 0}, "", "07 Intro"},
        {{1, 1, 1, 1, 1}, "", "07 Intro-Live-AC-DC 07"},
        {{0, 1, 0, 0, 1}, "", "Intro 07"},
        {{0, 1, 0, 0, 0}, "kept ", "kept Intro"}, // without part 0 the parts add to the entry
        {{1, 1, 0, 1, 0}, "old", "07 Intro-AC-DC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CddbFileName(QString::fromUtf8(c.before), QStringLiteral("07 Intro"), QStringLiteral("Live"),
                               QStringLiteral("AC/DC"), c.parts),
                  QString::fromUtf8(c.name));
    // The short filter keeps blanks and drops dots, untrimmed.
    EXPECT_EQ(CddbFileName(QString(), QStringLiteral("03 AC/DC: Live Vol. 2 "), QString(), QString(), {0, 1, 0, 0, 0}),
              QStringLiteral("AC-DC  Live Vol 2 "));
}

TEST(ExtractNames, LeadingTrackNumber)
{
    // Exactly two leading digits count here; 7 Intro gives 0, the answer for no number.
    EXPECT_EQ(LeadingTrackNumber(QStringLiteral("07 Intro")), 7);
    EXPECT_EQ(LeadingTrackNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(LeadingTrackNumber(QStringLiteral("Track")), 0);
    EXPECT_EQ(LeadingTrackNumber(QStringLiteral("7 Intro")), 0);
    EXPECT_EQ(LeadingTrackNumber(QString()), 0);
}

TEST(ExtractNames, SampleNames)
{
    // The same five switches as for the real names, shown with placeholder words.
    const std::pair<NameParts, const char*> cases[] = {
        {{1, 1, 0, 0, 0}, "01 Track"},
        {{1, 1, 1, 1, 1}, "01 Track-Album-Artist 01"},
        {{0, 1, 0, 0, 0}, "Track"},
        {{0, 1, 0, 1, 1}, "Track-Artist 01"},
    };
    for (const auto& [parts, sample] : cases)
        EXPECT_EQ(FileNameSample(parts), QString::fromUtf8(sample));
}

TEST(ExtractNames, GenreTextSelectsTheFirstListNameItContains)
{
    const QStringList names = genres::ExtractWindowGenres();
    // Stops on a shorter list, since names.at(79) below needs all 80 entries.
    ASSERT_EQ(names.size(), 80);
    EXPECT_EQ(names.at(29), QStringLiteral("Jazz Funk"));
    EXPECT_EQ(names.at(51), QStringLiteral("Techno -Industrial"));
    EXPECT_EQ(names.at(79), QStringLiteral("Hard Rock"));
    // The list's order decides, not the closest match: Hard Rock contains the name at 17 and so
    // never gets to its own entry at 79. Case is ignored, and text that contains no list name
    // gives -1.
    const std::pair<const char*, int> cases[] = {
        {"Rock", 17}, {"Hard Rock", 17}, {"Synthpop", 13}, {"rock", 17}, {"misc", -1}, {"", -1}, {"Blues", 0}};
    for (const auto& [text, index] : cases)
        EXPECT_EQ(GetListNumber(names, QString::fromUtf8(text)), index) << text;
}

TEST(CoverFiles, SaveDialogNamesLoseOneJpgExtension)
{
    // The extension goes whatever its case, while one of another picture type stays part of the
    // name.
    const std::pair<const char*, const char*> cases[] = {{"/m/Album.jpg", "/m/Album"},
                                                         {"/m/Album.JPG", "/m/Album"},
                                                         {"/m/Album", "/m/Album"},
                                                         {"/m/Album.png", "/m/Album.png"}};
    for (const auto& [chosen, base] : cases)
        EXPECT_EQ(CoverBaseName(QString::fromUtf8(chosen)), QString::fromUtf8(base));
}

TEST(CoverFiles, APicturesHeightAtItsOwnResolutionDecides)
{
    EXPECT_FALSE(IsRealCover(QImage()));
    QImage dot(1, 1, QImage::Format_RGB32);
    EXPECT_FALSE(IsRealCover(dot)); // 0.26 mm at 96 dpi
    // Two pixels at 96 dpi are about 0.53 mm high, which is enough.
    QImage two(1, 2, QImage::Format_RGB32);
    EXPECT_TRUE(IsRealCover(two));
    // The same two pixels now fail, so the height in millimetres decides and not the pixel count.
    two.setDotsPerMeterY(6000); // 0.33 mm
    EXPECT_FALSE(IsRealCover(two));
}

TEST(CheckBackoff, ChecksSlowDownAndNeverOverlap)
{
    // Each answer lengthens the pause: 1, 2, 4, then 8 ticks are skipped, so the checks fall on
    // ticks 0, 2, 5, 10 and 19.
    CheckBackoff pace;
    QList<int> asked;
    for (int tick = 0; tick < 200; ++tick) {
        if (pace.due()) {
            asked << tick;
            EXPECT_FALSE(pace.due()); // one in flight
            pace.answered();
        }
    }
    ASSERT_GE(asked.size(), 6);
    EXPECT_EQ(asked.mid(0, 5), QList<int>({0, 2, 5, 10, 19}));
    for (qsizetype i = 1; i < asked.size(); ++i)
        EXPECT_LE(asked[i] - asked[i - 1], CheckBackoff::MaxTicks + 1);
    // The last gap has reached the limit: MaxTicks skipped ticks and then the one that asks.
    EXPECT_EQ(asked.last() - asked[asked.size() - 2], CheckBackoff::MaxTicks + 1);

    CheckBackoff waiting;
    EXPECT_TRUE(waiting.due());
    // Without answered() nothing falls due again, however many ticks pass, so a check that hangs
    // is not joined by a second.
    for (int tick = 0; tick < 100; ++tick)
        EXPECT_FALSE(waiting.due()); // the check never answered
}
