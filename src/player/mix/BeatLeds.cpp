/*
 * Turns a deck's left peaks into alternating LED flashes. Each event is tested against the average
 * of an earlier block of 50 before it joins the current sum, so a fresh state shows no beat during
 * its first 50 events.
 */
#include "player/mix/BeatLeds.h"

#include "app/RuntimeText.h"

namespace player {

BeatLed StepBeatLed(BeatLedState& a, int left, qint32 margin)
{
    BeatLed shown = BeatLed::Unchanged;
    // Widened to 64 bits so that a large margin cannot overflow the sum.
    if (a.Average > 0 && left > static_cast<qint64>(a.Average) + margin && a.Held == 0) {
        a.Held = 1;
        a.BeatPeak = left;
        shown = a.Toggle == 0 ? BeatLed::First : BeatLed::Second;
        a.Toggle = a.Toggle == 0 ? 1 : 0;
    }
    if (a.Held == 1) {
        ++a.HoldCount; // the beat's own event counts
        if (a.HoldCount == 20 && a.BeatPeak > margin / 4.0) {
            a.HoldCount = 0;
            a.Held = 0;
        }
    }
    ++a.Count;
    a.Sum += left;
    if (a.Count == 50) {
        a.Average = static_cast<qint32>(app::RoundHalfEven(a.Sum / 50.0));
        a.Sum = 0;
        a.Count = 0;
    }
    return shown;
}

} // namespace player
