// The recorder's rip of a 5-minute track from a BIN/CUE image into a WAV file, beside cd-paranoia reading
// the same track of the same image in the same paranoia mode (full checking, skipping allowed: the tool's
// default).
#include "DiscImage.h"

#include "common/RatioReporter.h"
#include "common/Target.h"
#include "recorder/ActiveSoundRecorder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString g_cue;
QString g_dir;
constexpr int32_t TrackFrames = 5 * 60 * 75;

void BM_RecorderRip(benchmark::State& state)
{
    recorder::ActiveSoundRecorder recorder;
    const QString out = g_dir + QStringLiteral("/recorder.wav");
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&recorder, &recorder::ActiveSoundRecorder::RipDone, &loop, [&] { loop.quit(); });
        recorder.CdRipTrack(0, 1, out);
        loop.exec();
    }
    if (QFileInfo(out).size() < qint64(TrackFrames) * 2352)
        state.SkipWithError("the rip wrote less than the track");
}

void BM_CdParanoia(benchmark::State& state)
{
    const QString out = g_dir + QStringLiteral("/paranoia.wav");
    for (auto _ : state) {
        QProcess paranoia;
        paranoia.start(QStringLiteral("cd-paranoia"), {QStringLiteral("-q"), QStringLiteral("-d"), g_cue,
                                                       QStringLiteral("1"), out});
        if (!paranoia.waitForFinished(300000) || paranoia.exitCode() != 0) {
            state.SkipWithError("cd-paranoia refused the image");
            return;
        }
    }
}

BENCHMARK(BM_RecorderRip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CdParanoia)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    g_dir = dir.path();
    g_cue = ripper_test::WriteDiscImage(g_dir, QStringLiteral("five-minutes"), {TrackFrames});
    if (!dir.isValid() || g_cue.isEmpty()) {
        std::fprintf(stderr, "Cannot write the disc image\n");
        return 1;
    }
    qputenv("KORVANE_CD_IMAGE", g_cue.toUtf8());
    qputenv("KORVANE_HOME", dir.path().toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds["BM_RecorderRip"];
    const double paranoia = reporter.seconds["BM_CdParanoia"];
    if (ours > 0 && paranoia > 0) {
        std::printf("Rip ratio: %.2f (our time / cd-paranoia time; target 1.05 or less)\n", ours / paranoia);
        benchtarget::Report("rip-recorder", ours / paranoia, benchtarget::Goal::AtMost, 1.05);
    }
    else if (ours > 0)
        std::printf("Recorder rip: %.0f ms for a 5-minute track (cd-paranoia gave no time)\n", ours * 1000);
    return 0;
}
