#pragma once
// Measures our side and a peer's in turns (A B A B …), so that a burst of load on the machine lands on
// both, and prints each side's minimum and median, the ratio of the medians and the machine's load beside
// the table line of bench/run.sh.
//
//   benchturns::Pair pair = benchturns::InTurns(5, [&] { return OurRun(); }, [&] { return TheirRun(); });
//   benchturns::Print("splitter-open", pair, benchtarget::Goal::AtMost, 1.3);
//
// A side returns the seconds of one run (its own clock, or benchturns::Time of a lambda, or
// benchturns::Process for a whole process), or a negative number when the run failed.

#include "common/Target.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace benchturns {

// The figures of one side: seconds per run, and the peak memory of the runs that reported it.
struct Side {
    std::vector<double> seconds;
    long maxRssKb = 0;

    double Min() const { return seconds.empty() ? -1 : *std::min_element(seconds.begin(), seconds.end()); }
    double Median() const
    {
        if (seconds.empty())
            return -1;
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

struct Pair {
    Side ours;
    Side theirs;
    bool failed = false;
    double Ratio() const { return failed || theirs.Median() <= 0 ? -1 : ours.Median() / theirs.Median(); }
};

// Seconds that `work` takes on the steady clock.
inline double Time(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The result of a whole process: its wall time from spawn to exit, and its peak resident memory.
struct ProcessRun {
    double seconds = -1;
    long maxRssKb = 0;
    bool ok = false;
};

// Linux counts the memory a child had before its exec into the child's peak, and a child started from this
// process had this process's peak then: wait4's figure of a small child is the bench's own. A run whose
// memory is wanted therefore goes through GNU time, a small process that reports the peak of its own
// child; without it, the figure is only a bound.
inline bool OwnPeaks()
{
    static const bool available = access("/usr/bin/time", X_OK) == 0;
    return available;
}

// Runs `argv` (argv[0] looked up on PATH) to its end, with nothing on its standard input (ffmpeg reads
// commands there) and its standard output and error thrown away; with `ownPeak`, through GNU time for the
// child's own peak memory (see OwnPeaks).
inline ProcessRun RunProcess(const std::vector<std::string>& argv, bool ownPeak = false)
{
    ProcessRun result;
    std::vector<std::string> command = argv;
    std::string peakFile;
    if (ownPeak && OwnPeaks()) {
        char name[] = "/tmp/benchturns-peak-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return result;
        close(fd);
        peakFile = name;
        command.insert(command.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile});
    }
    std::vector<char*> args;
    for (const std::string& arg : command)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned == 0 && wait4(pid, &status, 0, &usage) == pid) {
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.maxRssKb = usage.ru_maxrss;
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!peakFile.empty()) {
        // the last line is the figure; a failed command has a line about its status before it
        if (FILE* f = std::fopen(peakFile.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (const long kb = std::atol(line); kb > 0)
                    result.maxRssKb = kb;
            std::fclose(f);
        }
        unlink(peakFile.c_str());
    }
    return result;
}

// The peak resident memory of one run of `argv` as a process of its own, or 0 when it cannot be had.
inline long PeakMemoryKb(const std::vector<std::string>& argv)
{
    const ProcessRun run = RunProcess(argv, true);
    return run.ok && OwnPeaks() ? run.maxRssKb : 0;
}

// A side that runs a whole process; with `side`, one more run outside the timed turns measures its
// peak memory into side->maxRssKb, so the timed runs carry no GNU time on either side.
inline std::function<double()> Process(std::vector<std::string> argv, Side* side = nullptr)
{
    return [argv = std::move(argv), side] {
        const ProcessRun run = RunProcess(argv);
        if (side && run.ok && side->maxRssKb == 0)
            side->maxRssKb = PeakMemoryKb(argv);
        return run.ok ? run.seconds : -1.0;
    };
}

// The least wall time of a few runs of `argv`, a command that only starts the program and ends it (for
// instance its version), or -1: what a peer's process start and exit cost, to take off a peer's whole
// process timed against work of ours that starts no process.
inline double StartSeconds(const std::vector<std::string>& argv, int runs = 5)
{
    double least = -1;
    for (int i = 0; i < runs; ++i) {
        const ProcessRun run = RunProcess(argv);
        if (!run.ok)
            return -1;
        least = least < 0 ? run.seconds : std::min(least, run.seconds);
    }
    return least;
}

// Runs ours, then theirs, `turns` times (at least 3). A failed run on either side fails the pair.
inline Pair InTurns(int turns, const std::function<double()>& ours, const std::function<double()>& theirs)
{
    Pair pair;
    for (int turn = 0; turn < std::max(turns, 3) && !pair.failed; ++turn) {
        const double our = ours();
        const double their = theirs();
        pair.failed = our < 0 || their < 0;
        pair.ours.seconds.push_back(our);
        pair.theirs.seconds.push_back(their);
    }
    return pair;
}

// The one-minute load average, for the figure's line: a loaded machine explains a figure.
inline double Load()
{
    double load[1] = {-1};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Prints both sides and the ratio of medians, then the table line; false when the target was missed.
inline bool Print(const char* name, const Pair& pair, benchtarget::Goal goal, double target)
{
    if (pair.failed) {
        // no figure, and never "ok"
        std::printf("%s: a run failed\nRATIO %s - %s%.2f MISSED\n", name, name,
                    goal == benchtarget::Goal::AtMost ? "<=" : ">=", target);
        std::fflush(stdout);
        return false;
    }
    std::printf("%s: ours min %.4f s median %.4f s, theirs min %.4f s median %.4f s (%zu turns each, "
                "load %.1f)\n",
                name, pair.ours.Min(), pair.ours.Median(), pair.theirs.Min(), pair.theirs.Median(),
                pair.ours.seconds.size(), Load());
    return benchtarget::Report(name, pair.Ratio(), goal, target);
}

// Prints both sides and the ratio of medians as information, with the reason it has no target; no table line.
inline void PrintInformation(const char* name, const Pair& pair, const char* reason)
{
    if (pair.failed) {
        std::printf("%s: a run failed (information, no target)\n", name);
        std::fflush(stdout);
        return;
    }
    std::printf("%s: ours min %.4f s median %.4f s, theirs min %.4f s median %.4f s (%zu turns each, "
                "load %.1f)\n%s: ratio %.2f, information without a target: %s\n",
                name, pair.ours.Min(), pair.ours.Median(), pair.theirs.Min(), pair.theirs.Median(),
                pair.ours.seconds.size(), Load(), name, pair.Ratio(), reason);
    std::fflush(stdout);
}

} // namespace benchturns
