// The splitter's recorder on a 10-minute sound, beside ffmpeg doing the same work in the same run:
// loading an MP3 until the whole waveform is shown (conversion, load, analysis, first paint) beside
// `ffmpeg -i … -f wav`, and exporting ten 1-minute splits as MP3 beside ten ffmpeg cuts with libmp3lame
// at the same bit rate.
#include "recorder/ActiveSoundRecorder.h"
#include "wavplayer/NCTWavPlayer.h"

#include "common/RatioReporter.h"
#include "common/Tools.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

namespace {

QString g_folder;
QString g_wav;
QString g_mp3;

// Loads `source` into the recorder's editor and waits for the shown range after the analysis.
bool Load(recorder::ActiveSoundRecorder& r, const QString& source)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&r, &recorder::ActiveSoundRecorder::ConvertDone, &loop, [&](int code) {
        if (code != 0)
            loop.quit();
        else
            r.Waveform.Analyze();
    });
    QObject::connect(&r, &recorder::ActiveSoundRecorder::WaveformAnalysisDone, &loop, [&] { r.Waveform.ShowRange(0, -1); });
    QObject::connect(&r, &recorder::ActiveSoundRecorder::RangeChanged, &loop, [&] {
        ok = true;
        loop.quit();
    });
    r.SetLoadMode(1);
    if (r.ConvertFile(44100, 2, 16, g_folder + QStringLiteral("/nTemp.wav"), source) != 0)
        return false;
    loop.exec();
    return ok;
}

void BM_LoadMp3(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(796, 234);
        recorder::ActiveSoundRecorder r;
        r.Waveform.Create(&window, 0, 0, 796, 234);
        if (!Load(r, g_mp3)) {
            state.SkipWithError("the load failed");
            return;
        }
        QImage image(window.size(), QImage::Format_RGB32);
        window.render(&image);
    }
}

void BM_FfmpegMp3ToWav(benchmark::State& state)
{
    const QString out = g_folder + QStringLiteral("/ffmpeg.wav");
    for (auto _ : state)
        if (!benchtools::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                            QStringLiteral("-i"), g_mp3, QStringLiteral("-f"), QStringLiteral("wav"), out})) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
}

void BM_ExportTenSplits(benchmark::State& state)
{
    recorder::ActiveSoundRecorder r;
    if (!Load(r, g_wav)) {
        state.SkipWithError("the load failed");
        return;
    }
    r.ExportFormat = 2;
    r.Mp3Mode = 1;
    r.Mp3Bitrate = 128000;
    for (auto _ : state) {
        // one after another, each started by the end of the one before, as the splitter's run does
        QEventLoop loop;
        int next = 0;
        bool failed = false;
        const auto start = [&] {
            int rate = 44100;
            r.Editor.ExportRange(rate, 2, 16, next * 60000, (next + 1) * 60000,
                                 g_folder + QStringLiteral("/split%1.MP3").arg(next));
            ++next;
        };
        QObject::connect(&r, &recorder::ActiveSoundRecorder::ExportDone, &loop, [&](int result) {
            failed = failed || result != 0;
            if (next < 10 && !failed)
                start();
            else
                loop.quit();
        });
        start();
        loop.exec();
        if (failed) {
            state.SkipWithError("an export failed");
            return;
        }
    }
}

void BM_FfmpegTenCuts(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < 10; ++i)
            if (!benchtools::Run(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"),
                      QString::number(i * 60), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-i"), g_wav,
                      QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k"),
                      g_folder + QStringLiteral("/cut%1.mp3").arg(i)})) {
                state.SkipWithError("ffmpeg failed");
                return;
            }
}

#define SPLITTER_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)
SPLITTER_BENCH(BM_LoadMp3);
SPLITTER_BENCH(BM_FfmpegMp3ToWav);
SPLITTER_BENCH(BM_ExportTenSplits);
SPLITTER_BENCH(BM_FfmpegTenCuts);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    if (!benchtools::MakeTenMinuteSounds(dir, g_wav, g_mp3))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioPair& p : {RatioPair{"BM_LoadMp3", "BM_FfmpegMp3ToWav", "1.3"},
                               RatioPair{"BM_ExportTenSplits", "BM_FfmpegTenCuts", "1.1"}})
        reporter.PrintRatio("Splitter", p.ours, p.theirs, p.target);
    return 0;
}
