#pragma once
// The beat LEDs of the manual-beat panel: each deck blinks its two LEDs in turn when its left peak rises
// a margin above its recent average. Plain state and arithmetic; the window shows the result. GUI thread.

#include <QtGlobal>

namespace player {

// One deck's LED statistics, kept between peak events.
struct BeatLedState {
    qint32 Count = 0; // left peaks summed so far, 0..49
    qint32 Sum = 0;
    qint32 Average = 0; // average left peak of the last 50 events
    int Toggle = 0;     // which of the deck's two LEDs shows next
    int Held = 0;       // 1: a beat was shown and the deck waits before the next one
    int HoldCount = 0;  // events since the beat
    qint32 BeatPeak = 0;
};

// What one peak event does to a deck's LEDs.
enum class BeatLed { Unchanged, First, Second };

// One left peak of a deck whose LEDs show; `margin` is ManualBeatWindow. A beat shows the next LED of the
// pair; the deck re-arms 20 events after a beat; the average is renewed every 50 events.
BeatLed StepBeatLed(BeatLedState& state, int left, qint32 margin);

} // namespace player
