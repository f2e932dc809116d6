/*
 * Checks the duration, bit rate and genre texts case by case, then how the last argument of the
 * first two makes them also write shared lookup globals.
 */
#include "tageditor/FolderCells.h"

#include "lookup/LookupState.h"

#include <gtest/gtest.h>

using namespace tageditor;

TEST(FolderCells, DurationBitRateAndGenreTexts)
{
    const struct {
        double seconds;
        const char* text;
    } durations[] = {{45.7, "0:45"}, {185, "3:05"}, {3723, "1:02:03"}, {3600, "1:00:00"}, {0, ""}, {-3, ""}};
    for (const auto& d : durations)
        EXPECT_EQ(DurationText(d.seconds, false), QString::fromLatin1(d.text)) << d.seconds;

    // Bits per second are cut to whole kilobits, not rounded: 191999 gives 191.
    EXPECT_EQ(BitRateText(128000, 0, false), QStringLiteral("128 kbps CBR"));
    EXPECT_EQ(BitRateText(191999, 1, false), QStringLiteral("191 kbps VBR"));
    EXPECT_EQ(BitRateText(0, 0, false), QString());

    // The text wins for 12 and 255, but 17 yields its own name over "Hard".
    EXPECT_EQ(GenreText(12, QStringLiteral("Chillout")), QStringLiteral("Chillout"));
    EXPECT_EQ(GenreText(17, QStringLiteral("Hard")), QStringLiteral("Rock"));
    EXPECT_EQ(GenreText(255, QString()), QStringLiteral("Unknown"));
    EXPECT_EQ(GenreText(255, QStringLiteral("Chillout")), QStringLiteral("Chillout"));
}

TEST(FolderCells, StoreFlagRecordsTheLookupValues)
{
    // The 7 is a marker no call here would store, so finding it intact proves false writes
    // nothing.
    lookup::LookupLength = lookup::LookupBitRate = 7;
    DurationText(185.5, false);
    BitRateText(128000, 0, false);
    EXPECT_EQ(lookup::LookupLength, 7);
    EXPECT_EQ(lookup::LookupBitRate, 7);
    DurationText(185.5, true);
    BitRateText(128000, 1, true);
    EXPECT_EQ(lookup::LookupLength, 185.5);
    EXPECT_EQ(lookup::LookupBitRate, 128000);
    // A negative length is stored as 0, replacing the earlier 185.5.
    DurationText(-1, true);
    BitRateText(0, 0, true);
    EXPECT_EQ(lookup::LookupLength, 0);
    EXPECT_EQ(lookup::LookupBitRate, 0);
}
