#pragma once
// The one line per figure that bench/run.sh gathers into its closing table:
//
//   RATIO <name> <value> <goal><target> <ok|MISSED>
//
// <name> has no blanks; <goal> is "<=" (the value must be at most the target) or ">=" (at least).
// A ratio of times is ours / theirs; other figures (a share of a core, milliseconds) use the same line.
// Example: "RATIO decode-mp3 0.97 <=1.10 ok".

#include <cstdio>

namespace benchtarget {

enum class Goal { AtMost, AtLeast };

// Prints the line and says whether the target was met.
inline bool Report(const char* name, double value, Goal goal, double target)
{
    const bool met = goal == Goal::AtMost ? value <= target : value >= target;
    std::printf("RATIO %s %.2f %s%.2f %s\n", name, value, goal == Goal::AtMost ? "<=" : ">=", target,
                met ? "ok" : "MISSED");
    std::fflush(stdout);
    return met;
}

} // namespace benchtarget
