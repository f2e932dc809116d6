// The splitter's rules without its window: time text both ways, the analysis length code, the loaded
// sound's base name and the progress picture's steps.
#include "recorder/SoundEditor.h"
#include "splitter/SplitterRules.h"

#include <gtest/gtest.h>

using splitter::ToMillisec;

TEST(SplitterRules, ToMillisecReadsEachFieldByPosition)
{
    // The first case adds up as 3600000 + 120000 + 3000 + 4 = 3723004. Text without milliseconds,
    // or with no digits at all, still gives a number and no error.
    const struct {
        const char* text;
        int ms;
    } cases[] = {
        {"01:02:03.004", 3723004}, {"", 0},          {"00:00:00.000", 0},          {"00:01:05", 65000},
        {"99:59:59.999", 359999999}, {"00:00:10.5", 10000}, // milliseconds cut short: that field adds nothing
        {"01:xx:03.004", 3603004},   // a bad field adds nothing; the others stand
        {"ab:cd:ef.ghi", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToMillisec(QString::fromLatin1(c.text)), c.ms) << c.text;
}

TEST(SplitterRules, FormatTimeRoundTripsThroughToMillisec)
{
    // The values sit on both sides of the carries into seconds, minutes and hours; the last is
    // 99:59:59.999, the largest that fits twelve characters.
    for (qint64 ms : {0LL, 1LL, 999LL, 1000LL, 59999LL, 60000LL, 3599999LL, 3723004LL, 359999999LL}) {
        const QString text = recorder::TimeText(ms);
        EXPECT_EQ(text.size(), 12) << text.toStdString();
        EXPECT_EQ(ToMillisec(text), ms) << text.toStdString();
    }
    // A negative time is shown as zero.
    EXPECT_EQ(recorder::TimeText(-5), QStringLiteral("00:00:00.000"));
}

TEST(SplitterRules, LengthCodeAtItsBounds)
{
    // Each upper bound belongs to its own step: 5000 still gives 106, 5001 already gives 104.
    const int cases[][2] = {{1, 106},      {5000, 106},   {5001, 104},   {10000, 104},
                            {10001, 103},  {300000, 103}, {300001, 102}, {7200000, 102}};
    for (const auto& c : cases)
        EXPECT_EQ(splitter::LengthCode(c[0]), c[1]) << c[0];
}

TEST(SplitterRules, SoundBaseNameDropsFolderAndRealExtension)
{
    // Only the last extension is cut, so "Live Set.v1.ogg" keeps its ".v1", and a name that is
    // nothing but an extension becomes empty.
    const char* cases[][2] = {{"/music/Track01.mp3", "Track01"}, {"/music/Track01.flac", "Track01"},
                              {"/a/Take.wv", "Take"},            {"/a/b.c/Live Set.v1.ogg", "Live Set.v1"},
                              {"/a/NoExtension", "NoExtension"}, {"/a/.wav", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(splitter::SoundBaseName(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

TEST(SplitterRules, ProgressPictureSlidesAndWrapsKeepingItsPlace)
{
    // ProgressStep keeps its place in this variable between calls, starting from 0.
    int position = 0;
    std::vector<int> seen;
    for (int i = 0; i < 22; ++i)
        seen.push_back(splitter::ProgressStep(position));
    std::vector<int> expected;
    for (int x = 229; x <= 679; x += 25)
        expected.push_back(x);
    // After 19 steps from 229 to 679 the next would be 704, but the picture stops at 693 before it
    // wraps to 229; with the two steps after the wrap that makes 22.
    expected.push_back(693);
    expected.push_back(229);
    expected.push_back(254);
    EXPECT_EQ(seen, expected);
}
