/*
 * Checks the decisions of the auto-mix chain as plain functions, with no window or engine. A
 * ChainState that can move on is the starting point; the tests vary the deck, the trigger or one
 * field and look at the fade point returned. The stop-after count is kept by the caller and passed
 * through two functions in turn.
 */
#include "player/mix/AutoMixChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace player {
namespace {

// Row 1 of 3 is selected and both automatic switches are on, so a next song exists and nothing
// holds the chain back.
ChainState Running(bool beatMatchOn)
{
    ChainState s;
    s.selectedRow = 1;
    s.rowCount = 3;
    s.autoPlay = true;
    s.autoFade = true;
    s.beatMatchOn = beatMatchOn;
    return s;
}

TEST(AutoMixChain, EachDeckFadesAtItsOwnPointForTheFadeKind)
{
    struct Case {
        int player, id;
        bool beatMatch;
        FadePoint expected;
    };
    // Triggers 3 and 4 are the standard points of decks 0 and 1, and triggers 1 and 2 the
    // beat-matched ones. A trigger of the other deck or the other kind gives None.
    const Case cases[] = {
        {0, 3, false, FadePoint::Standard},   {1, 4, false, FadePoint::Standard}, {0, 4, false, FadePoint::None},
        {1, 3, false, FadePoint::None},       {0, 1, false, FadePoint::None},     {0, 1, true, FadePoint::BeatMatched},
        {1, 2, true, FadePoint::BeatMatched}, {0, 3, true, FadePoint::None},      {1, 1, true, FadePoint::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.id << " " << c.beatMatch);
        EXPECT_EQ(FadePointReached(c.player, c.id, Running(c.beatMatch)), c.expected);
    }
}

TEST(AutoMixChain, TheChainStandsStillWhenItCannotMoveOn)
{
    // Each change is made to a fresh state, and deck 0 with trigger 3 would otherwise give
    // Standard, so None is due to that change alone.
    const auto standsStill = [](auto change) {
        ChainState s = Running(false);
        change(s);
        return FadePointReached(0, 3, s) == FadePoint::None;
    };
    EXPECT_TRUE(standsStill([](ChainState& s) { s.selectedRow = 0; }));
    // Row 3 of 3 has no song after it, while row 2, checked last, still has one.
    EXPECT_TRUE(standsStill([](ChainState& s) { s.selectedRow = 3; }));
    EXPECT_TRUE(standsStill([](ChainState& s) { s.listEndReached = true; }));
    EXPECT_TRUE(standsStill([](ChainState& s) { s.autoPlay = false; }));
    EXPECT_TRUE(standsStill([](ChainState& s) { s.autoFade = false; }));
    EXPECT_FALSE(standsStill([](ChainState& s) { s.selectedRow = 2; }));
}

TEST(AutoMixChain, TheStopAfterCountEndsTheChainAndStartsAgain)
{
    int count = 0;
    std::vector<bool> stops;
    for (int song = 0; song < 5; ++song) {
        // The stop is asked for before the count moves on, so with a limit of 3 the third song
        // gives true.
        stops.push_back(StopAfterReached(1, count, 3));
        count = NextAutoPlayCount(count, 3);
    }
    EXPECT_EQ(stops, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(count, 1);
    // A first argument of 0 switches the stop off, whatever the count.
    EXPECT_FALSE(StopAfterReached(0, 2, 3));
}

} // namespace
} // namespace player
