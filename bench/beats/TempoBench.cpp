// The tempo analysis of songs without a tempo, measured on click tracks and drum loops from 60 to 180 BPM
// (made by make_loops.py with sox and espeak-ng): the tempo found per loop, whether it is the true tempo
// within 1 BPM, its double or half (counted apart), or wrong; and the share found exactly.
#include "engine/TempoDetector.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <vector>

namespace {

// Each name serves as column heading, file name part and script argument, and must hold no space
// because MakeLoops splits its jobs at spaces.
const QStringList Kinds = {QStringLiteral("clicks"), QStringLiteral("rock"), QStringLiteral("floor"),
                           QStringLiteral("swing"),  QStringLiteral("bass"), QStringLiteral("speech")};
// Applies to newly made loops only, since the file name carries the kind and tempo but not the
// length.
constexpr int Seconds = 30;
constexpr double Target = 0.95;

enum class Verdict { Exact, Double, Half, Wrong };

// The tolerance scales with the multiple, so an error counts alike in all three cases. For a truth
// of 120, 119 to 121 is exact, 238 to 242 double and 59.5 to 60.5 half. From 60 BPM up these
// ranges cannot overlap, and a result of 0 is wrong.
Verdict Judge(double found, double truth)
{
    if (std::abs(found - truth) <= 1)
        return Verdict::Exact;
    if (std::abs(found - 2 * truth) <= 2)
        return Verdict::Double;
    if (std::abs(found - truth / 2) <= 0.5)
        return Verdict::Half;
    return Verdict::Wrong;
}

// Each mark is one character wide, so that a number of width 8 plus its mark fills the 9 columns
// of the heading.
const char* Mark(Verdict v)
{
    switch (v) {
    case Verdict::Exact:
        return " ";
    case Verdict::Double:
        return "D";
    case Verdict::Half:
        return "H";
    case Verdict::Wrong:
        break;
    }
    return "!";
}

// Both the maker and the analysis take their paths from here, and the script must write the same
// names, such as rock-120.wav, for the cache to be found.
QString LoopPath(const QString& folder, const QString& kind, int bpm)
{
    return QStringLiteral("%1/%2-%3.wav").arg(folder, kind).arg(bpm);
}

// Makes the loops that are not in the cache yet, a few at a time.
bool MakeLoops(const QString& folder, const std::vector<int>& tempos)
{
    QDir().mkpath(folder);
    QStringList missing;
    for (const QString& kind : Kinds)
        for (int bpm : tempos)
            if (!QFileInfo::exists(LoopPath(folder, kind, bpm)))
                missing << QStringLiteral("%1 %2").arg(kind).arg(bpm);
    if (!missing.isEmpty())
        std::printf("making %lld loops in %s\n", static_cast<long long>(missing.size()), qPrintable(folder));
    // A QProcess can be neither copied nor moved, so a list builds each in place and leaves the
    // others where they are.
    std::list<QProcess> running;
    // At least 1, because one less than this becomes an unsigned count below.
    const int parallel = std::max(1, QThread::idealThreadCount());
    bool ok = true;
    // Waits for the oldest process first until at most `keep` are left. One failure leaves `ok`
    // false for good, yet the remaining jobs still run.
    const auto reap = [&](std::size_t keep) {
        while (running.size() > keep) {
            running.front().waitForFinished(300000);
            ok = ok && running.front().exitStatus() == QProcess::NormalExit && running.front().exitCode() == 0;
            running.pop_front();
        }
    };
    for (const QString& job : missing) {
        // Frees a slot before the next start: with 8 threads, at most 7 are left running here.
        reap(static_cast<std::size_t>(parallel - 1));
        const QStringList parts = job.split(QLatin1Char(' '));
        running.emplace_back();
        running.back().start(QStringLiteral("python3"), {QStringLiteral(KORVANE_LOOP_SCRIPT), folder, parts[0],
                                                         parts[1], QString::number(Seconds)});
    }
    // Drains the rest before returning, as destroying a running QProcess kills it and its result
    // would be missing from `ok`.
    reap(0);
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString folder = QStringLiteral(KORVANE_BENCH_CACHE) + QStringLiteral("/tempo");
    std::vector<int> tempos;
    // 25 tempos, which with six kinds make 150 loops.
    for (int bpm = 60; bpm <= 180; bpm += 5)
        tempos.push_back(bpm);
    if (!MakeLoops(folder, tempos)) {
        std::printf("make_loops.py failed (python3, sox and espeak-ng are needed)\n");
        return 1;
    }

    std::printf("%5s", "BPM");
    for (const QString& kind : Kinds)
        std::printf(" %9s", qPrintable(kind));
    std::printf("\n");
    std::map<Verdict, int> total;
    std::map<QString, std::map<Verdict, int>> byKind;
    // Started after the loops exist, so the time per loop leaves out making them.
    QElapsedTimer clock;
    clock.start();
    for (int bpm : tempos) {
        std::printf("%5d", bpm);
        for (const QString& kind : Kinds) {
            const float found = engine::DetectTempo(LoopPath(folder, kind, bpm), [] { return false; });
            const Verdict verdict = Judge(found, bpm);
            ++total[verdict];
            ++byKind[kind][verdict];
            std::printf(" %8.2f%s", found, Mark(verdict));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    const int count = static_cast<int>(tempos.size() * Kinds.size());
    std::printf("(D double, H half, ! wrong)\n%-7s %6s %6s %6s %6s\n", "kind", "exact", "double", "half", "wrong");
    for (const QString& kind : Kinds) {
        // Indexing adds a zero for a verdict that never occurred, so such columns print 0.
        auto& v = byKind[kind];
        std::printf("%-7s %6d %6d %6d %6d\n", qPrintable(kind), v[Verdict::Exact], v[Verdict::Double], v[Verdict::Half],
                    v[Verdict::Wrong]);
    }
    // Doubles and halves count against the share: of 150 loops, 143 exact give 95.3 % and pass,
    // 142 give 94.7 % and fail.
    const double exact = static_cast<double>(total[Verdict::Exact]) / count;
    std::printf("all     %6d %6d %6d %6d of %d; %.1f ms a loop of %d s\n", total[Verdict::Exact],
                total[Verdict::Double], total[Verdict::Half], total[Verdict::Wrong], count,
                static_cast<double>(clock.elapsed()) / count, Seconds);
    std::printf("%.1f %% within 1 BPM of the true tempo: %s\n", 100 * exact,
                exact >= Target ? "at least 95 %" : "below 95 %");
    return exact >= Target ? 0 : 1;
}
