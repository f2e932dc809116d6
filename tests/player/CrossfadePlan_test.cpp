/*
 * Checks the arithmetic behind a crossfade: whether two tempos are close enough to beat match,
 * where the incoming song starts, and that start in milliseconds for the fader.
 */
#include "player/mix/CrossfadePlan.h"

#include <gtest/gtest.h>

#include <limits>

namespace player {
namespace {

TEST(CrossfadePlan, SongsBeatMatchOnlyWithBothTemposKnownAndCloseEnough)
{
    struct Case {
        float playing, incoming;
        bool matches;
    };
    // A gap of 8 still matches and 8.5 does not; 0 means unknown, so 0 and 4 fail despite being
    // close.
    const Case cases[] = {
        {120, 128, true}, {128, 120, true}, {120, 128.5f, false}, {0, 4, false}, {4, 0, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playing << " " << c.incoming);
        EXPECT_EQ(CanBeatMatch(c.playing, c.incoming), c.matches);
    }
}

TEST(CrossfadePlan, TheIncomingSongStartsAtItsCueOffsetWithinTheFadersRange)
{
    EXPECT_EQ(IncomingStartSeconds(12, 5), 12);
    EXPECT_EQ(IncomingStartSeconds(0, 5), 5);
    EXPECT_EQ(IncomingStartSeconds(-3, 5), 5);
    EXPECT_EQ(FaderStartOffsetMs(7), 7000);
    // Times 1000 this no longer fits an int, so there is no offset.
    EXPECT_EQ(FaderStartOffsetMs(std::numeric_limits<int>::max()), std::nullopt);
    EXPECT_EQ(FaderStartOffsetMs(-3), -3000);
}

} // namespace
} // namespace player
