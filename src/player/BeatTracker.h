#pragma once
// Level statistics of one deck for the beat detector, in windows of five peak events. The level of each
// peak event is left + right.

namespace player {

struct BeatTracker {
    double Max = 0;    // highest level seen at a window end
    double Prev = 0;   // level at the previous window end
    int Count = 0;     // events in the current window
    double Sum = 0;    // sum of the window's levels (events with both peaks above 0)
    double Avg = 0;    // average of the last complete window
    double RunAvg = 0; // running average
    int Windows = 0;   // windows completed

    void Update(int left, int right);
    // The beat threshold exists once both the running level and the maximum are above 0.
    bool HasThreshold() const { return RunAvg > 0 && Max > 0; }
    double Threshold() const { return (Max - RunAvg) / 5 * 3; }
    bool AboveThreshold() const { return HasThreshold() && Avg > Threshold(); }
};

} // namespace player
