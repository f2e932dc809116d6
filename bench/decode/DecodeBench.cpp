// Decode throughput of a 3-minute MP3: our decoder against the ffmpeg command line on the same file,
// timed twice: the whole ffmpeg process, and only its decoding (its own -benchmark user time, which
// leaves out starting the process and opening the file).
#include "media/AudioDecoder.h"

#include "common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QString g_mp3;

// Three minutes of stereo music-like sound: pink noise on one side, a tone on the other.
bool MakeMp3(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-filter_complex"),
         QStringLiteral("anoisesrc=d=180:c=pink:a=0.3:r=44100[a];sine=f=440:d=180:r=44100[b];"
                        "[a][b]amerge=inputs=2"),
         QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k"), path});
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

template <typename Sample> void DecodeWhole(benchmark::State& state, media::AudioDecoder::SampleFormat format)
{
    std::vector<Sample> buffer(2 * 8192);
    qint64 frames = 0;
    for (auto _ : state) {
        media::AudioDecoder decoder;
        if (!decoder.open(g_mp3, 0, 0, format).ok()) {
            state.SkipWithError("cannot open the MP3");
            return;
        }
        frames = 0;
        while (const qint64 n = decoder.read(buffer.data(), 8192))
            frames += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / 44100.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_KorvaneDecodeInt16(benchmark::State& state)
{
    DecodeWhole<int16_t>(state, media::AudioDecoder::SampleFormat::Int16);
}
void BM_KorvaneDecodeFloat(benchmark::State& state)
{
    DecodeWhole<float>(state, media::AudioDecoder::SampleFormat::Float32);
}

void BM_FfmpegNull(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), g_mp3, QStringLiteral("-f"),
                      QStringLiteral("null"), QStringLiteral("-")});
        if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
}

void BM_FfmpegDecodeOnly(benchmark::State& state)
{
    const QRegularExpression utime(QStringLiteral("utime=([0-9.]+)s")); // printed at the info level
    for (auto _ : state) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-nostats"), QStringLiteral("-benchmark"),
                      QStringLiteral("-i"), g_mp3, QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        const bool ran = ffmpeg.waitForFinished(300000) && ffmpeg.exitCode() == 0;
        const QRegularExpressionMatch match =
            utime.match(QString::fromLocal8Bit(ffmpeg.readAllStandardOutput() + ffmpeg.readAllStandardError()));
        if (!ran || !match.hasMatch()) {
            state.SkipWithError("ffmpeg -benchmark failed");
            return;
        }
        state.SetIterationTime(match.captured(1).toDouble());
    }
}

BENCHMARK(BM_KorvaneDecodeInt16)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_KorvaneDecodeFloat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FfmpegNull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FfmpegDecodeOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_mp3 = dir.filePath(QStringLiteral("three-minutes.mp3"));
    if (!dir.isValid() || !MakeMp3(g_mp3)) {
        std::fprintf(stderr, "Cannot make the test MP3 with ffmpeg\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double process = reporter.seconds["BM_FfmpegNull"];
    const double decodeOnly = reporter.seconds["BM_FfmpegDecodeOnly"];
    for (const char* ours : {"BM_KorvaneDecodeInt16", "BM_KorvaneDecodeFloat"}) {
        const double t = reporter.seconds[ours];
        if (t <= 0)
            continue;
        if (decodeOnly > 0)
            std::printf("Decode ratio %s: %.2f against ffmpeg's decoding alone (its -benchmark user time; 1.00 or "
                        "more means at least as fast)\n",
                        ours, decodeOnly / t);
        if (process > 0)
            std::printf("Decode ratio %s: %.2f against the whole ffmpeg process (start-up included)\n", ours,
                        process / t);
    }
    return 0;
}
