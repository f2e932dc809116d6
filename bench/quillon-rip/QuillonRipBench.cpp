// A WAV rip of a 5-minute track from a BIN/CUE image: Quillon against cd-paranoia (paranoia off, the same
// raw reads through libcdio) on the same image.
#include "ControlSupport.h"
#include "DiscImage.h"

#include "common/RatioReporter.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString g_cue;
QString g_dir;
constexpr int32_t TrackFrames = 5 * 60 * 75;

void BM_QuillonRip(benchmark::State& state)
{
    quillon::cQuillon control;
    if (!ripper_test::UseImage(control, g_cue)) {
        state.SkipWithError("the image is not listed");
        return;
    }
    control.setConvertTo(quillon::WAV);
    control.setWAV_WrtieHeader(true);
    control.setTrackNumber(1);
    const QString out = g_dir + QStringLiteral("/quillon.wav");
    control.setDestinationFileName(out);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&control, &quillon::cQuillon::Done, [&] { done = true; loop.quit(); });
    QObject::connect(&control, &quillon::cQuillon::Error, [&] { loop.quit(); });
    for (auto _ : state) {
        done = false;
        control.Rip();
        loop.exec();
        if (!done) {
            state.SkipWithError("the rip failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(out).size());
}

void BM_CdParanoia(benchmark::State& state)
{
    const QString out = g_dir + QStringLiteral("/paranoia.wav");
    for (auto _ : state) {
        QProcess paranoia;
        paranoia.start(QStringLiteral("cd-paranoia"),
                       {QStringLiteral("-q"), QStringLiteral("-d"), g_cue, QStringLiteral("-Z"), QStringLiteral("1"), out});
        if (!paranoia.waitForFinished(300000) || paranoia.exitCode() != 0) {
            state.SkipWithError("cd-paranoia failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(out).size());
}

BENCHMARK(BM_QuillonRip)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CdParanoia)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    g_cue = ripper_test::WriteDiscImage(g_dir, QStringLiteral("five-minutes"), {TrackFrames});
    if (!dir.isValid() || g_cue.isEmpty()) {
        std::fprintf(stderr, "Cannot write the disc image\n");
        return 1;
    }
    quillon::SetDiscImage(g_cue);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Rip", "BM_QuillonRip", "BM_CdParanoia", "1.10");
    return 0;
}
