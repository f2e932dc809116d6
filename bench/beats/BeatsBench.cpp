// Beat-matched fades on the real engine: for click tracks and drum loops at each tempo, 20 fades with
// random start points, and the share that latch on a true beat within 4 s (see common/BeatLatch.h).
#include "common/BeatLatch.h"

#include <QApplication>

#include <cstdio>
#include <vector>

// Runs each loop kind at each tempo through one shared rig and prints a table row per loop, then a
// verdict. A loop that cannot be made ends the program with exit code 1, which is also the code
// when some tempo falls below 90 % on the beat, so a script can act on the result.
int main(int argc, char* argv[])
{
    // Set before the rig builds its engine, while the platform choice below must precede
    // QApplication, which reads it when constructed.
    qputenv("KORVANE_AUDIO", "null");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = 20;
    const double tempos[] = {80, 100, 120, 128, 140, 160};
    beatlatch::Rig rig;
    std::printf("%-7s %5s %9s %8s %9s %11s %11s\n", "loop", "BPM", "found", "on beat", "faded", "latch s", "worst ms");
    int failing = 0;
    for (const beatlatch::Kind kind : {beatlatch::Kind::Clicks, beatlatch::Kind::Drums}) {
        for (const double bpm : tempos) {
            const std::optional<beatlatch::Loop> loop =
                beatlatch::MakeLoop(QStringLiteral(KORVANE_BENCH_CACHE), kind, bpm, 24);
            if (!loop) {
                std::printf("%-7s %5.0f  sox could not make the loop\n", beatlatch::KindName(kind), bpm);
                return 1;
            }
            // Seeding from the tempo and kind repeats the same start points on each execution: 80
            // BPM gives 633520 for clicks and 633521 for drums.
            std::mt19937 random(static_cast<unsigned>(bpm) * 7919u + static_cast<unsigned>(kind));
            int onBeat = 0, faded = 0;
            double latchSeconds = 0, worst = 0;
            for (int i = 0; i < runs; ++i) {
                const beatlatch::Outcome outcome = rig.run(*loop, random);
                onBeat += outcome.onBeat() ? 1 : 0;
                // A run that never faded counts as a miss but stays out of the latch average and
                // the worst error.
                if (outcome.faded) {
                    ++faded;
                    latchSeconds += outcome.seconds;
                    worst = std::max({worst, outcome.pauseErrorMs, outcome.fadeErrorMs});
                }
            }
            const double rate = 100.0 * onBeat / runs;
            // With 20 runs the rate moves in steps of 5 %: 18 hits give 90 and pass, 17 give 85
            // and fail.
            failing += rate < 90 ? 1 : 0;
            std::printf("%-7s %5.0f %9.2f %7.0f%% %5d/%-3d %11.2f %11.1f\n", beatlatch::KindName(kind), bpm,
                        rig.tempo(0), rate, faded, runs, faded ? latchSeconds / faded : 0.0, worst);
            std::fflush(stdout);
        }
    }
    std::printf("tick %.1f ms; %s\n", player::TickCounter::TickMicroseconds / 1000.0,
                failing == 0 ? "every tempo latches on the beat in at least 90 % of the runs"
                             : "some tempos latch on the beat in fewer than 90 % of the runs");
    return failing == 0 ? 0 : 1;
}
