// Decoding three minutes of stereo sound (MP3 192 kbit/s, AAC 192 kbit/s in MP4, FLAC) to 16-bit and to
// float samples: our decoder (media::AudioDecoder) beside the ffmpeg command line doing the same work on
// the same file, one thread each. Both are timed on the wall clock over the decoding alone: ours from the
// first read to the last, ffmpeg's by its own -benchmark "rtime", which starts after the file is opened
// and probed (so neither counts a process start or the opening). ffmpeg converts to the same sample
// format (pcm_s16le or pcm_f32le) and writes to its null muxer. Target: our time / ffmpeg's at most 1.10.
#include "media/AudioDecoder.h"

#include "common/RatioReporter.h"
#include "common/Target.h"
#include "common/Tools.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kTarget = 1.10;

struct Format {
    const char* name;      // in benchmark and table names
    const char* file;      // made in the temporary folder
    QStringList encoder;   // ffmpeg's arguments that make it
};

struct Output {
    const char* name;
    media::AudioDecoder::SampleFormat format;
    const char* ffmpegCodec;
};

const Output kOutputs[] = {{"int16", media::AudioDecoder::SampleFormat::Int16, "pcm_s16le"},
                           {"float", media::AudioDecoder::SampleFormat::Float32, "pcm_f32le"}};

// Three minutes of stereo music-like sound: pink noise on one side, a tone on the other.
bool Make(const QString& path, const QStringList& encoder)
{
    return benchtools::Run(QStringLiteral("ffmpeg"),
                           QStringList{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                       QStringLiteral("-filter_complex"),
                                       QStringLiteral("anoisesrc=d=180:c=pink:a=0.3:r=44100[a];sine=f=440:d=180:"
                                                      "r=44100[b];[a][b]amerge=inputs=2")} +
                               encoder + QStringList{path},
                           300000);
}

template <typename Sample> void Ours(benchmark::State& state, const QString& path, media::AudioDecoder::SampleFormat format)
{
    std::vector<Sample> buffer(2 * 8192);
    qint64 frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        media::AudioDecoder decoder;
        const bool opened = decoder.open(path, 0, 0, format).ok();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("cannot open the file");
            return;
        }
        frames = 0;
        while (const qint64 n = decoder.read(buffer.data(), 8192))
            frames += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
}

QStringList FfmpegArguments(const QString& path, const char* codec)
{
    return {QStringLiteral("-threads"), QStringLiteral("1"),        QStringLiteral("-i"),
            path,                       QStringLiteral("-c:a"),     QString::fromLatin1(codec),
            QStringLiteral("-f"),       QStringLiteral("null"),     QStringLiteral("-")};
}

void Ffmpeg(benchmark::State& state, const QString& path, const char* codec)
{
    for (auto _ : state) {
        const double seconds = benchtools::FfmpegWorkSeconds(FfmpegArguments(path, codec), 300000);
        if (seconds < 0) {
            state.SkipWithError("ffmpeg -benchmark failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const std::vector<Format> formats = {
        {"mp3", "three-minutes.mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"aac", "three-minutes.m4a", {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"flac", "three-minutes.flac", {QStringLiteral("-c:a"), QStringLiteral("flac")}},
    };
    std::vector<std::string> pairs; // "<format>-<output>"
    for (const Format& f : formats) {
        const QString path = dir.filePath(QString::fromLatin1(f.file));
        if (!dir.isValid() || !Make(path, f.encoder)) {
            std::fprintf(stderr, "Cannot make the %s file with ffmpeg\n", f.name);
            return 1;
        }
        for (const Output& o : kOutputs) {
            const std::string pair = std::string(f.name) + "-" + o.name;
            pairs.push_back(pair);
            const auto format = o.format;
            const auto ours = [path, format](benchmark::State& s) {
                if (format == media::AudioDecoder::SampleFormat::Int16)
                    Ours<int16_t>(s, path, format);
                else
                    Ours<float>(s, path, format);
            };
            benchmark::RegisterBenchmark(("Ours/" + pair).c_str(), ours)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0);
            benchmark::RegisterBenchmark(("Ffmpeg/" + pair).c_str(),
                                         [path, codec = o.ffmpegCodec](benchmark::State& s) { Ffmpeg(s, path, codec); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->MinTime(2.0);
            std::printf("%s: ours media::AudioDecoder::open(file, native rate and channels, %s) then read() to the "
                        "end; theirs ffmpeg -benchmark %s\n",
                        pair.c_str(), o.name,
                        qPrintable(FfmpegArguments(path, o.ffmpegCodec).join(QLatin1Char(' '))));
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& pair : pairs) {
        const double ours = reporter.seconds["Ours/" + pair];
        const double theirs = reporter.seconds["Ffmpeg/" + pair];
        if (ours <= 0 || theirs <= 0)
            continue;
        std::printf("Decode %s: ours %.1f ms, ffmpeg %.1f ms, ratio %.2f (our time / ffmpeg's; target %.2f or less)\n",
                    pair.c_str(), ours * 1000, theirs * 1000, ours / theirs, kTarget);
        benchtarget::Report(("decode-" + pair).c_str(), ours / theirs, benchtarget::Goal::AtMost, kTarget);
    }
    return 0;
}
