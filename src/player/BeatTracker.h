#pragma once
// Level statistics of one deck for the beat detector, in windows of five peak events.

namespace player {

struct BeatTracker {
    double Max = 0;    // highest level seen
    double Prev = 0;   // level at the previous window end
    int Count = 0;     // events in the current window
    double Sum = 0;    // sum of the window's levels
    double Avg = 0;    // average of the last complete window
    double RunAvg = 0; // running average
    int Windows = 0;   // windows completed
};

} // namespace player
