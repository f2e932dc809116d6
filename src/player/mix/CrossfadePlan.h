#pragma once
// The crossfade's choices apart from the window: whether two songs are near enough in tempo for a
// beat-matched fade, where the incoming song starts, and the fader's times for each kind of fade.
// GUI thread; no widgets.

#include <QtGlobal>

#include <optional>

namespace player {

// The fader's four times in ms.
struct FaderTimes {
    int fadeIn = 0;
    int fadeOut = 0;
    int fadeOutDelay = 0;
    int fadeInDelay = 0;
};

// True when both tempos are known and at most 8 BPM apart.
bool CanBeatMatch(float playingBPM, float incomingBPM);
// The second the incoming song starts at: its cue offset when it has one, else `defaultSeconds`.
int IncomingStartSeconds(int cueOffset, int defaultSeconds);
// `seconds` as the fader's start offset in ms; nothing when that lies beyond the fader's range.
std::optional<qint32> FaderStartOffsetMs(int seconds);
// A standard fade takes the user's fade settings; a beat-matched one fades in and out in one second each.
FaderTimes StandardFadeTimes();
FaderTimes BeatMatchedFadeTimes();

} // namespace player
