// The filter step on a ripped track with every filter on, over a 10-minute WAV with silence at both ends,
// beside sox doing the same work on the same file (trim of both ends, norm, vol, fades).
#include "converter/ConverterSettings.h"
#include "converter/TrackFilter.h"
#include "wavplayer/NCTWavPlayer.h"

#include "common/RatioReporter.h"
#include "common/Tools.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString g_folder;
QString g_track;

// Five seconds of silence, ten minutes of music-like sound, eight seconds of silence.
bool MakeTrack()
{
    const QString graph = QStringLiteral("anoisesrc=d=600:c=pink:a=0.2:r=44100,aformat=channel_layouts=stereo[m];"
                                         "anullsrc=r=44100:cl=stereo:d=5[a];anullsrc=r=44100:cl=stereo:d=8[b];"
                                         "[a][m][b]concat=n=3:v=0:a=1");
    return benchtools::Run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-filter_complex"),
                graph, QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), g_track});
}

QString FreshCopy()
{
    const QString copy = g_folder + QStringLiteral("/work.wav");
    QFile::remove(copy);
    QFile::copy(g_track, copy);
    return copy;
}

void BM_FilterStep(benchmark::State& state)
{
    using namespace converter;
    for (int* setting :
         {&FilterNormalise, &FilterAmplify, &FilterFadeIn, &FilterFadeOut, &FilterCropStart, &FilterCropEnd})
        *setting = 1;
    FilterFadeInSecs = 2;
    FilterFadeOutSecs = 2;
    wavplayer::NCTWavPlayer wave;
    for (auto _ : state) {
        state.PauseTiming();
        const QString work = FreshCopy();
        state.ResumeTiming();
        TrackFilter filter(wave);
        if (!filter.Run(work)) {
            state.SkipWithError("the filter failed");
            return;
        }
    }
}

void BM_Sox(benchmark::State& state)
{
    const QString out = g_folder + QStringLiteral("/sox.wav");
    // sox cannot fade out a stream of unknown length: the end is trimmed and faded in reverse.
    const QStringList effects =
        QStringLiteral("silence 1 0 2% reverse silence 1 0 2% fade t 2 reverse norm -0.18 vol 1.25 fade t 2")
            .split(QLatin1Char(' '));
    for (auto _ : state) {
        state.PauseTiming();
        const QString work = FreshCopy();
        state.ResumeTiming();
        if (!benchtools::Run(QStringLiteral("sox"), QStringList{work, out} + effects)) {
            state.SkipWithError("sox failed");
            return;
        }
    }
}

BENCHMARK(BM_FilterStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Sox)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    g_track = dir.filePath(QStringLiteral("ripped.wav"));
    if (!dir.isValid() || !MakeTrack()) {
        std::fprintf(stderr, "Cannot make the 10-minute track with ffmpeg\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Filter", "BM_FilterStep", "BM_Sox", "1.1");
    return 0;
}
