/*
 * Decides from the passed-in values alone when a deck's trigger moves the auto-mix on and how the
 * stop-after count runs; no state is kept here.
 */
#include "player/mix/AutoMixChain.h"

namespace player {

FadePoint FadePointReached(int player, int id, const ChainState& state)
{
    if (state.selectedRow == 0 || state.selectedRow >= state.rowCount)
        return FadePoint::None;
    if (state.listEndReached || !state.autoFade || !state.autoPlay)
        return FadePoint::None;
    if (state.beatMatchOn)
        return (player == 0 && id == 1) || (player == 1 && id == 2) ? FadePoint::BeatMatched : FadePoint::None;
    return (player == 0 && id == 3) || (player == 1 && id == 4) ? FadePoint::Standard : FadePoint::None;
}

bool StopAfterReached(int earlyStop, int autoPlayCount, int earlyStopCount)
{
    return earlyStop == 1 && autoPlayCount + 1 == earlyStopCount;
}

int NextAutoPlayCount(int autoPlayCount, int earlyStopCount)
{
    // With a limit of 3 the count runs 0, 1, 2, 3, 0; StopAfterReached is true at 2.
    const int next = autoPlayCount + 1;
    return next > earlyStopCount ? 0 : next;
}

} // namespace player
