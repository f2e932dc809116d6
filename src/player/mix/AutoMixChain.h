#pragma once
// The auto-mix chain's rules apart from the window: which position triggers of a deck are its fading
// points, when reaching one moves the chain on, and the stop-after count (AutoPlayCount against
// EarlyStopCount) that ends it. GUI thread.

namespace player {

// What a deck's position trigger asks of the chain.
enum class FadePoint {
    None,        // not this deck's fading point, or the chain does not move on
    Standard,    // the 95 % point (triggers 3 and 4 for decks A and B): crossfade to the next song
    BeatMatched, // the 85 % point (triggers 1 and 2) with beat matching on: the same, with the override
};

// The switches and list state the chain reads when a trigger is reached.
struct ChainState {
    int selectedRow = 0; // from 1; 0 when none
    int rowCount = 0;
    bool listEndReached = false;
    bool autoPlay = false;
    bool autoFade = false;
    bool beatMatchOn = false;
};

// The fading point that trigger `id` of engine player `player` is, when the chain moves on from it. The
// chain stands still without a selection, at the last row, at the list's end, or with auto play or auto
// fade off.
FadePoint FadePointReached(int player, int id, const ChainState& state);

// True when the song the chain names next is the last one the stop-after count lets start.
bool StopAfterReached(int earlyStop, int autoPlayCount, int earlyStopCount);
// The count after the chain names one more song: past EarlyStopCount it starts again from 0.
int NextAutoPlayCount(int autoPlayCount, int earlyStopCount);

} // namespace player
