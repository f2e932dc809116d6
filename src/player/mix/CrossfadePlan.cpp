/*
 * Answers the questions that come before a crossfade, from the arguments and the fade settings
 * alone; nothing here keeps state or starts a fade.
 */
#include "player/mix/CrossfadePlan.h"

#include "player/state/PlayerState.h"

#include <cmath>
#include <limits>

namespace player {

namespace {

constexpr float BeatMatchRange = 8; // BPM apart at most for a beat-matched fade

} // namespace

bool CanBeatMatch(float playingBPM, float incomingBPM)
{
    // 120 against 128 BPM passes, 120 against 128.5 does not; two tempos of 0 are equal but still
    // fail.
    return std::fabs(playingBPM - incomingBPM) <= BeatMatchRange && playingBPM > 0 && incomingBPM > 0;
}

int IncomingStartSeconds(int cueOffset, int defaultSeconds)
{
    return cueOffset > 0 ? cueOffset : defaultSeconds;
}

std::optional<qint32> FaderStartOffsetMs(int seconds)
{
    // Multiplied in 64 bits: 2,147,484 seconds already exceeds what 32-bit milliseconds hold.
    const qint64 ms = qint64{seconds} * 1000;
    if (ms < std::numeric_limits<qint32>::min() || ms > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(ms);
}

FaderTimes StandardFadeTimes()
{
    return {FadeInTime, FadeOutTime, FadeOutDelay, FadeInDelay};
}

FaderTimes BeatMatchedFadeTimes()
{
    return {1000, 1000, 0, 0};
}

} // namespace player
