// Decoding three minutes of stereo sound (MP3 192 kbit/s, AAC 192 kbit/s in MP4, FLAC) to 16-bit and to
// float samples: our decoder (media::AudioDecoder) beside the ffmpeg command line doing the same work on
// the same file, one thread each, in turns. Both are timed on the wall clock over the decoding alone: ours
// from the first read to the last, ffmpeg's by its own -benchmark "rtime", which starts after the file is
// opened and probed (so neither counts a process start or the opening). ffmpeg converts to the same
// sample format (pcm_s16le or pcm_f32le) and writes to its null muxer. Target: our time / ffmpeg's at
// most 1.10.
#include "media/AudioDecoder.h"

#include "common/Tools.h"
#include "common/Turns.h"

#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kTarget = 1.10;
constexpr int kTurns = 5;

struct Format {
    const char* name;    // in table names
    const char* file;    // made in the temporary folder
    QStringList encoder; // ffmpeg's arguments that make it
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

// Seconds of reading the whole file after it is opened, or -1.
template <typename Sample> double Ours(const QString& path, media::AudioDecoder::SampleFormat format)
{
    std::vector<Sample> buffer(2 * 8192);
    media::AudioDecoder decoder;
    if (!decoder.open(path, 0, 0, format).ok())
        return -1;
    qint64 frames = 0;
    const double seconds = benchturns::Time([&] {
        while (const qint64 n = decoder.read(buffer.data(), 8192))
            frames += n;
    });
    return frames > 0 ? seconds : -1;
}

QStringList FfmpegArguments(const QString& path, const char* codec)
{
    return {QStringLiteral("-threads"), QStringLiteral("1"),    QStringLiteral("-i"),   path,
            QStringLiteral("-c:a"),     QString::fromLatin1(codec), QStringLiteral("-f"), QStringLiteral("null"),
            QStringLiteral("-")};
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const std::vector<Format> formats = {
        {"mp3", "three-minutes.mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"aac", "three-minutes.m4a", {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"flac", "three-minutes.flac", {QStringLiteral("-c:a"), QStringLiteral("flac")}},
    };
    for (const Format& f : formats) {
        const QString path = dir.filePath(QString::fromLatin1(f.file));
        if (!dir.isValid() || !Make(path, f.encoder)) {
            std::fprintf(stderr, "Cannot make the %s file with ffmpeg\n", f.name);
            return 1;
        }
        for (const Output& o : kOutputs) {
            const std::string name = std::string("decode-") + f.name + "-" + o.name;
            const QStringList ffmpeg = FfmpegArguments(path, o.ffmpegCodec);
            std::printf("%s: ours media::AudioDecoder::open(file, native rate and channels, %s) then read() to the "
                        "end; theirs ffmpeg -benchmark %s\n",
                        name.c_str(), o.name, qPrintable(ffmpeg.join(QLatin1Char(' '))));
            const auto format = o.format;
            const benchturns::Pair pair = benchturns::InTurns(
                kTurns,
                [&] {
                    return format == media::AudioDecoder::SampleFormat::Int16 ? Ours<int16_t>(path, format)
                                                                              : Ours<float>(path, format);
                },
                [&] { return benchtools::FfmpegWorkSeconds(ffmpeg, 300000); });
            benchturns::Print(name.c_str(), pair, benchtarget::Goal::AtMost, kTarget);
        }
    }
    return 0;
}
