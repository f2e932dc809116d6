// The splitter's recorder on a 10-minute sound, beside outside tools doing the same work in the same run:
// loading an MP3 until the whole waveform is shown (the decode into memory with its peaks, the analysis,
// the first paint; no file written) beside `ffmpeg -i … -f s16le /dev/null`, which decodes the same MP3 to
// the same PCM and writes nothing either, with the longest stall of the event loop during our load;
// exporting ten 1-minute splits of a WAV as MP3 beside ten ffmpeg cuts with libmp3lame at the same bit
// rate; and splitting the loaded MP3 into ten 1-minute MP3s at its own rate and channels (frames copied,
// not encoded) beside mp3splt and `ffmpeg -c copy -f segment` at the same points. Our split runs in this
// process after the load, whose frame scan is timed on its own (BM_ScanMp3); each outside tool is one
// process for all ten pieces, its start included.
#include "media/Mp3Stream.h"
#include "recorder/ActiveSoundRecorder.h"
#include "wavplayer/NCTWavPlayer.h"

#include "common/RatioReporter.h"
#include "common/Tools.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

QString g_folder;
QString g_wav;
QString g_mp3;

// Loads `source` into the recorder's editor and waits for the shown range after the analysis. `stallMs`
// (when given) gets the longest time the event loop was kept from running meanwhile: how long the window
// would not answer.
bool Load(recorder::ActiveSoundRecorder& r, const QString& source, double* stallMs = nullptr)
{
    QEventLoop loop;
    bool ok = false;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (stallMs)
            *stallMs = std::max(*stallMs, (now - lastTick) / 1e6);
        lastTick = now;
    });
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
    if (r.ConvertFile(44100, 2, 16, QString(), source) != 0)
        return false;
    clock.start();
    ticker.start(2);
    loop.exec();
    return ok;
}

void BM_LoadMp3(benchmark::State& state)
{
    double stallMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(796, 234);
        recorder::ActiveSoundRecorder r;
        r.Waveform.Create(&window, 0, 0, 796, 234);
        if (!Load(r, g_mp3, &stallMs)) {
            state.SkipWithError("the load failed");
            return;
        }
        QImage image(window.size(), QImage::Format_RGB32);
        window.render(&image);
    }
    state.counters["stall_ms"] = stallMs; // the longest over the iterations
}

QStringList PcmArguments()
{
    return {QStringLiteral("-y"),
            QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-i"),
            g_mp3,
            QStringLiteral("-ar"),
            QStringLiteral("44100"),
            QStringLiteral("-ac"),
            QStringLiteral("2"),
            QStringLiteral("-f"),
            QStringLiteral("s16le"),
            QStringLiteral("/dev/null")};
}

void BM_FfmpegMp3ToPcm(benchmark::State& state)
{
    for (auto _ : state)
        if (!benchtools::Run(QStringLiteral("ffmpeg"), PcmArguments())) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
}

// Ten 1-minute splits as MP3 at `rate`, one after another, each started by the end of the one before,
// as the splitter's run does.
bool ExportTenSplits(recorder::ActiveSoundRecorder& r, int rate, const QString& prefix)
{
    QEventLoop loop;
    int next = 0;
    bool failed = false;
    const auto start = [&] {
        int asked = rate;
        r.Editor.ExportRange(asked, 2, 16, next * 60000, (next + 1) * 60000, g_folder + QStringLiteral("/%1%2.MP3").arg(prefix).arg(next));
        ++next;
    };
    const auto c = QObject::connect(&r, &recorder::ActiveSoundRecorder::ExportDone, &loop, [&](int result) {
        failed = failed || result != 0;
        if (next < 10 && !failed)
            start();
        else
            loop.quit();
    });
    start();
    loop.exec();
    QObject::disconnect(c);
    return !failed;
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
    for (auto _ : state)
        if (!ExportTenSplits(r, 44100, QStringLiteral("split"))) {
            state.SkipWithError("an export failed");
            return;
        }
}

void BM_CopyTenSplits(benchmark::State& state)
{
    recorder::ActiveSoundRecorder r;
    if (!Load(r, g_mp3)) {
        state.SkipWithError("the load failed");
        return;
    }
    r.ExportFormat = 2;
    for (auto _ : state)
        if (!ExportTenSplits(r, 44100, QStringLiteral("copy"))) {
            state.SkipWithError("an export failed");
            return;
        }
}

void BM_ScanMp3(benchmark::State& state)
{
    for (auto _ : state)
        if (!media::Mp3Stream::Scan(g_mp3)) {
            state.SkipWithError("the scan failed");
            return;
        }
}

QStringList Mp3spltArguments()
{
    QStringList args{QStringLiteral("-q"), QStringLiteral("-d"), g_folder + QStringLiteral("/mp3splt"), QStringLiteral("-o"),
                     QStringLiteral("piece@n"), g_mp3};
    for (int minute = 0; minute < 10; ++minute)
        args << QStringLiteral("%1.00").arg(minute);
    return args << QStringLiteral("EOF");
}

void BM_Mp3splt(benchmark::State& state)
{
    for (auto _ : state)
        if (!benchtools::Run(QStringLiteral("mp3splt"), Mp3spltArguments())) {
            state.SkipWithError("mp3splt failed (is it installed?)");
            return;
        }
}

QStringList SegmentArguments()
{
    return {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), g_mp3,
            QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("segment"),
            QStringLiteral("-segment_times"), QStringLiteral("60,120,180,240,300,360,420,480,540"),
            g_folder + QStringLiteral("/segment%02d.mp3")};
}

void BM_FfmpegSegment(benchmark::State& state)
{
    for (auto _ : state)
        if (!benchtools::Run(QStringLiteral("ffmpeg"), SegmentArguments())) {
            state.SkipWithError("ffmpeg failed");
            return;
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
SPLITTER_BENCH(BM_FfmpegMp3ToPcm);
SPLITTER_BENCH(BM_ExportTenSplits);
SPLITTER_BENCH(BM_FfmpegTenCuts);
SPLITTER_BENCH(BM_CopyTenSplits);
SPLITTER_BENCH(BM_ScanMp3);
SPLITTER_BENCH(BM_Mp3splt);
SPLITTER_BENCH(BM_FfmpegSegment);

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
    std::printf("Load of a 10-minute 192 kbit/s MP3 as 44100 Hz stereo 16-bit PCM:\n  ours: ConvertFile in load mode 1 "
                "until the waveform is shown\n  ffmpeg %s\n",
                qPrintable(PcmArguments().join(QLatin1Char(' '))));
    std::printf("Ten 1-minute pieces of a 10-minute 192 kbit/s MP3:\n  ours: ExportRange x 10, MP3 at 44100 Hz stereo\n"
                "  mp3splt %s\n  ffmpeg %s\n",
                qPrintable(Mp3spltArguments().join(QLatin1Char(' '))), qPrintable(SegmentArguments().join(QLatin1Char(' '))));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioPair& p : {RatioPair{"BM_LoadMp3", "BM_FfmpegMp3ToPcm", "1.3"},
                               RatioPair{"BM_ExportTenSplits", "BM_FfmpegTenCuts", "1.1"},
                               RatioPair{"BM_CopyTenSplits", "BM_Mp3splt", "2.0"}})
        reporter.PrintRatio("Splitter", p.ours, p.theirs, p.target);
    if (reporter.seconds["BM_FfmpegSegment"] > 0)
        std::printf("Splitter ratio BM_CopyTenSplits / BM_FfmpegSegment: %.2f (no target)\n",
                    reporter.seconds["BM_CopyTenSplits"] / reporter.seconds["BM_FfmpegSegment"]);
    const double copy = reporter.seconds["BM_CopyTenSplits"] + reporter.seconds["BM_ScanMp3"];
    if (reporter.seconds["BM_Mp3splt"] > 0)
        std::printf("Splitter ratio (BM_ScanMp3 + BM_CopyTenSplits) / BM_Mp3splt: %.2f (target 2.0 or less)\n",
                    copy / reporter.seconds["BM_Mp3splt"]);
    return 0;
}
