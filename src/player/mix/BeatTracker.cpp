#include "player/mix/BeatTracker.h"

namespace player {

void BeatTracker::Update(int left, int right)
{
    const double level = static_cast<double>(left) + right;
    ++Count;
    if (left > 0 && right > 0)
        Sum += level;
    if (Count == WindowEvents) {
        Avg = Sum / WindowEvents;
        ++Windows;
        // Divided by the window count every time, so the running level sinks as windows accumulate.
        if (Avg > 0)
            RunAvg = (RunAvg + Avg) / Windows;
        Sum = 0;
        Count = 0;
    }
    if (Avg > 0 && Count == 0) {
        if (level > Prev) {
            if (level > Max)
                Max = level;
        } else if (Prev > Max) {
            Max = Prev;
        }
        Prev = level;
    }
}

} // namespace player
