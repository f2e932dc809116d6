/*
 * Steps the volume ramp by itself, with no engine, window or timer, and compares the level of each
 * tick. RunIn and RunOut step it until it reports its end. One ramp serves both directions, and
 * finish() or restart() between two runs makes it take a new span.
 */
#include "player/deck/VolumeRamp.h"

#include <gtest/gtest.h>

#include <vector>

namespace player {
namespace {

std::vector<int> RunIn(VolumeRamp& ramp, float target, double steps)
{
    std::vector<int> levels;
    // The step comes before the question, because even a ramp with no span takes one tick to end.
    do
        levels.push_back(static_cast<int>(ramp.stepIn(target, steps)));
    while (!ramp.inEnded() && levels.size() < 1000);
    return levels;
}

std::vector<int> RunOut(VolumeRamp& ramp, float start, double steps)
{
    std::vector<int> levels;
    do
        levels.push_back(static_cast<int>(ramp.stepOut(start, steps)));
    while (!ramp.outEnded() && levels.size() < 1000);
    return levels;
}

TEST(VolumeRamp, RampsTakeTheirSpanOnTheFirstTickAndEndAtItsEnd)
{
    struct Case {
        int fadeMs;
        float span;
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {80, 40, {10, 20, 30, 40}, {30, 20, 10, 0}},
        {10, 40, {40}, {0}}, // shorter than one tick: one step
        {80, 0, {0}, {0}},   // nothing to ramp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeMs);
        VolumeRamp ramp;
        EXPECT_TRUE(ramp.starting());
        EXPECT_EQ(RunIn(ramp, c.span, VolumeRamp::StepsFor(c.fadeMs)), c.in);
        ramp.finish();
        EXPECT_TRUE(ramp.starting());
        EXPECT_EQ(RunOut(ramp, c.span, VolumeRamp::StepsFor(c.fadeMs)), c.out);
    }
}

TEST(VolumeRamp, ATargetChangedMidRampDoesNotMoveItsEnd)
{
    VolumeRamp ramp;
    ramp.stepIn(40, 4);
    // The first tick took the span 40, so each step stays 40 / 4 = 10 and the new target of 100
    // changes nothing.
    EXPECT_EQ(ramp.stepIn(100, 4), 20);
    EXPECT_EQ(ramp.span(), 40);
    ramp.restart();
    // After restart() the span is taken afresh: 60 / 3 = 20, which leaves 40.
    EXPECT_EQ(ramp.stepOut(60, 3), 40);
    EXPECT_EQ(ramp.outLevel(), 40);
}

} // namespace
} // namespace player
