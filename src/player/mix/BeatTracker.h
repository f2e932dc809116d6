#pragma once
// Level statistics of one deck for the beat detector, in windows of peak events. The level of each peak
// event is left + right.
//
// A window is one event. The design's windows of five events, at the engine's one event per 11.6 ms
// block, average a beat over 58 ms: a click is averaged down below the threshold (its own block is the
// maximum, the threshold is three fifths of it), and a kick that does pass is seen up to 58 ms late, at
// the end of its window. Measured on the engine: see BeatDetector.h.

namespace player {

struct BeatTracker {
    static constexpr int WindowEvents = 1;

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
