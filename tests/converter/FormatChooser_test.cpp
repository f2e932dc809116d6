/*
 * Checks how one output format gets picked: from the quick flags, by turning on an option, or from
 * a stored number. The first test gives each flag case a fresh chooser and then walks the option
 * table, while the second maps numbers to formats and back. The last works on the player's shared
 * flags and leaves the WAV one set.
 */
#include "converter/FormatChooser.h"

#include "player/state/PlayerState.h"

#include <set>

#include <gtest/gtest.h>

using namespace converter;

TEST(FormatChooser, SetTypeAppliesTheQuickFlagsInTheirOrderAndCheckOKCountsNineteenOptions)
{
    // Flags by quick index: MP3, MP4, M4A, WMA, WAV.
    const struct {
        // The last set flag wins, so MP3 with M4A gives M4A and index 2. With no flag set the
        // answer is MP4, index 1.
        std::array<bool, QuickFormatCount> flags;
        OutputFormat chosen;
        int quick;
        const char* name;
    } cases[] = {
        {{false, false, false, false, false}, OutputFormat::MP4, 1, "MP4"},
        {{true, false, true, false, false}, OutputFormat::M4A, 2, "M4A"},
        {{true, true, false, false, false}, OutputFormat::MP4, 1, "MP4"},
        {{false, false, false, true, false}, OutputFormat::WMA, 3, "WMA"},
        {{false, false, false, false, true}, OutputFormat::ACM, 4, "WAV (PCM)"},
        {{true, true, true, true, true}, OutputFormat::ACM, 4, "WAV (PCM)"},
        {{true, false, false, false, false}, OutputFormat::MP3, 0, "MP3"},
    };
    for (const auto& c : cases) {
        FormatChooser chooser;
        // OGG is on beforehand, so the checks below cannot pass unless SetType moves the choice.
        chooser.TurnOn(OutputFormat::OGG);
        EXPECT_EQ(chooser.SetType(c.flags), c.quick) << c.name;
        EXPECT_EQ(chooser.Chosen(), c.chosen) << c.name;
        EXPECT_EQ(chooser.FormatName(), QLatin1String(c.name));
        EXPECT_EQ(chooser.CheckOK(), 1);
    }

    FormatChooser chooser;
    EXPECT_EQ(chooser.CheckOK(), 0) << "nothing on";
    EXPECT_TRUE(chooser.FormatName().isEmpty());
    chooser.TurnOn(OutputFormat::APE);
    EXPECT_EQ(chooser.CheckOK(), 0);
    int counted = 0;
    for (const FormatOption& option : FormatOptions) {
        chooser.TurnOn(option.format);
        // An option that CheckOK does not accept adds 0, as APE did above.
        counted += chooser.CheckOK();
        EXPECT_TRUE(chooser.IsOn(option.format));
    }
    EXPECT_EQ(counted, 19);
}

TEST(FormatChooser, StoredNumbersNameOneOptionEachAndApeHasNone)
{
    // A set drops repeats, so 19 entries after 19 inserts mean no two numbers share a format.
    std::set<OutputFormat> seen;
    for (int number = 1; number <= 19; ++number) {
        const OutputFormat format = FormatOfNumber(number);
        ASSERT_NE(format, OutputFormat::None) << number;
        EXPECT_EQ(OptionOf(format)->number, number);
        seen.insert(format);
    }
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_EQ(seen.count(OutputFormat::APE), 0u);
    for (int number : {0, 20, -1})
        EXPECT_EQ(FormatOfNumber(number), OutputFormat::None) << number;
    EXPECT_EQ(FormatOfNumber(7), OutputFormat::OGG);
    EXPECT_STREQ(OptionOf(OutputFormat::PCM)->name, "RAW");
}

TEST(FormatChooser, ChoosingAQuickFormatLeavesExactlyItsFlagOn)
{
    player::QuickFormatMP3 = true;
    player::QuickFormatM4A = true;
    ChooseQuickFormat(4);
    // WAV has the highest index and would win in SetType even over stale flags, so only looking at
    // each flag shows that MP3 and M4A were cleared.
    EXPECT_FALSE(player::QuickFormatMP3);
    EXPECT_FALSE(player::QuickFormatMP4);
    EXPECT_FALSE(player::QuickFormatM4A);
    EXPECT_FALSE(player::QuickFormatWMA);
    EXPECT_TRUE(player::QuickFormatWAV);
}
