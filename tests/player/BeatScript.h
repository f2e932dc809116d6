#pragma once
// Scripted peak levels for the beat detector's tests: a beat is a window of five loud peak events, followed
// by a quiet window, at a clock the test moves in the detector's ticks.

#include "player/mix/BeatDetector.h"

#include <QtGlobal>

#include <functional>

namespace playertest {

class BeatScript {
public:
    static constexpr int Loud = 10000;
    static constexpr int Quiet = 100;

    // The clock to give the detector.
    player::MonotonicClock clock()
    {
        return [this] { return now; };
    }

    // Moves the clock on by `ticks`, then feeds a loud window and a quiet one through `peak` (left, right).
    void beat(int ticks, const std::function<void(int, int)>& peak)
    {
        now += player::TickCounter::MillisecondsFor(ticks);
        for (int i = 0; i < 5; ++i)
            peak(Loud, Loud);
        for (int i = 0; i < 5; ++i)
            peak(Quiet, Quiet);
    }

    qint64 now = 0;
};

} // namespace playertest
