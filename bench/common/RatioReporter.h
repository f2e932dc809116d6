#pragma once
// A console reporter that also keeps the wall time per iteration of each benchmark, so that a program
// can print how it compares with an outside tool after the table.

#include "common/Target.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds; // by benchmark name

    // Prints "<label> ratio <ours> / <theirs>: r (target <target> or less)" once both have run, and the
    // table line of bench/run.sh, named "<label>-<ours>" without the "BM_".
    void PrintRatio(const char* label, const char* ours, const char* theirs, const char* target)
    {
        const double our = seconds[ours];
        const double their = seconds[theirs];
        if (our <= 0 || their <= 0)
            return;
        std::printf("%s ratio %s / %s: %.2f (target %s or less)\n", label, ours, theirs, our / their, target);
        const char* name = std::strncmp(ours, "BM_", 3) == 0 ? ours + 3 : ours;
        benchtarget::Report((std::string(label) + "-" + name).c_str(), our / their, benchtarget::Goal::AtMost,
                            std::strtod(target, nullptr));
    }
};

// A benchmark of ours, the outside tool's benchmark it is measured against, and the target ratio.
struct RatioPair {
    const char* ours;
    const char* theirs;
    const char* target;
};
