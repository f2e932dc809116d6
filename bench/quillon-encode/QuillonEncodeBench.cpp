// Rips of a 5-minute image track to MP3 (CBR 128 kbit/s, and VBR quality 3 from 32 to 320 kbit/s) and Ogg
// Vorbis (quality 0.4), beside the ffmpeg command line encoding the same PCM with the same libraries at the
// same settings (the bit reservoir off, as Quillon writes its MP3s), one thread each. ffmpeg is timed by
// its own -benchmark "rtime" (the work, not the process start); ours from the rip's start to its Done,
// reading the image included. Target: our time / ffmpeg's at most 1.05.
#include "ControlSupport.h"
#include "DiscImage.h"

#include "common/RatioReporter.h"
#include "common/Target.h"
#include "common/Tools.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QString g_cue;
QString g_raw;
QString g_dir;
constexpr int32_t TrackFrames = 5 * 60 * 75;

void Rip(benchmark::State& state, int convertTo, const std::function<void(quillon::cQuillon&)>& settings,
         const QString& name)
{
    quillon::cQuillon control;
    if (!ripper_test::UseImage(control, g_cue)) {
        state.SkipWithError("the image is not listed");
        return;
    }
    control.setConvertTo(convertTo);
    control.setTrackNumber(1);
    control.setDestinationFileName(g_dir + QLatin1Char('/') + name);
    settings(control);
    for (auto _ : state) {
        if (ripper_test::RipAndWait(control) != QStringLiteral("Done")) {
            state.SkipWithError("the rip failed");
            return;
        }
    }
}

QStringList FfmpegArguments(const QStringList& codec, const QString& name)
{
    return QStringList{QStringLiteral("-y"),     QStringLiteral("-f"),  QStringLiteral("s16le"),
                       QStringLiteral("-ar"),    QStringLiteral("44100"), QStringLiteral("-ac"),
                       QStringLiteral("2"),      QStringLiteral("-i"),  g_raw} +
           codec + QStringList{QStringLiteral("-threads"), QStringLiteral("1"), g_dir + QLatin1Char('/') + name};
}

void Ffmpeg(benchmark::State& state, const QStringList& codec, const QString& name)
{
    for (auto _ : state) {
        const double seconds = benchtools::FfmpegWorkSeconds(FfmpegArguments(codec, name), 300000);
        if (seconds < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

const QStringList kCbr = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                          QStringLiteral("128k"), QStringLiteral("-reservoir"), QStringLiteral("0")};
// LAME's own bounds for VBR at 44.1 kHz are 32 and 320 kbit/s: what Quillon sets below.
const QStringList kVbr = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-q:a"),
                          QStringLiteral("3"),    QStringLiteral("-reservoir"), QStringLiteral("0")};
const QStringList kOgg = {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-q:a"),
                          QStringLiteral("4")};

void BM_QuillonMp3Cbr128(benchmark::State& state)
{
    Rip(state, quillon::MP3, [](quillon::cQuillon& c) { c.setMP3_Bitrate(128); }, QStringLiteral("cbr.mp3"));
}
void BM_FfmpegMp3Cbr128(benchmark::State& state)
{
    Ffmpeg(state, kCbr, QStringLiteral("ff-cbr.mp3"));
}
void BM_QuillonMp3Vbr(benchmark::State& state)
{
    Rip(
        state, quillon::MP3,
        [](quillon::cQuillon& c) {
            c.setMP3_VBR(true);
            c.setMP3_VBRQuality(3);
            c.setMP3_Bitrate(32);
            c.setMP3_MaxVBR(320);
        },
        QStringLiteral("vbr.mp3"));
}
void BM_FfmpegMp3Vbr(benchmark::State& state)
{
    Ffmpeg(state, kVbr, QStringLiteral("ff-vbr.mp3"));
}
void BM_QuillonOgg(benchmark::State& state)
{
    Rip(state, quillon::OGG, [](quillon::cQuillon& c) { c.setOGG_Quality(4); }, QStringLiteral("q4.ogg"));
}
void BM_FfmpegOgg(benchmark::State& state)
{
    Ffmpeg(state, kOgg, QStringLiteral("ff-q4.ogg"));
}

BENCHMARK(BM_QuillonMp3Cbr128)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegMp3Cbr128)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_QuillonMp3Vbr)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegMp3Vbr)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_QuillonOgg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegOgg)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    g_cue = ripper_test::WriteDiscImage(g_dir, QStringLiteral("five-minutes"), {TrackFrames});
    g_raw = g_dir + QStringLiteral("/five-minutes.bin"); // the track's PCM as it is, for ffmpeg
    if (!dir.isValid() || g_cue.isEmpty()) {
        std::fprintf(stderr, "Cannot write the disc image\n");
        return 1;
    }
    quillon::SetDiscImage(g_cue);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char* ours;
        const char* theirs;
        const char* name;
        const char* what;
        const QStringList* codec;
        const char* file;
    };
    const Pair pairs[] = {
        {"BM_QuillonMp3Cbr128", "BM_FfmpegMp3Cbr128", "quillon-mp3-cbr128", "MP3_Bitrate 128", &kCbr, "ff-cbr.mp3"},
        {"BM_QuillonMp3Vbr", "BM_FfmpegMp3Vbr", "quillon-mp3-vbr-q3",
         "MP3_VBR on, MP3_VBRQuality 3, MP3_Bitrate 32, MP3_MaxVBR 320", &kVbr, "ff-vbr.mp3"},
        {"BM_QuillonOgg", "BM_FfmpegOgg", "quillon-ogg-q4", "OGG_Quality 4", &kOgg, "ff-q4.ogg"},
    };
    for (const Pair& p : pairs) {
        const double a = reporter.seconds[p.ours];
        const double b = reporter.seconds[p.theirs];
        std::printf("%s: ours cQuillon rip of track 1 with %s; theirs ffmpeg -benchmark %s\n", p.name, p.what,
                    qPrintable(FfmpegArguments(*p.codec, QString::fromLatin1(p.file)).join(QLatin1Char(' '))));
        if (a <= 0 || b <= 0)
            continue;
        std::printf("  ours %.0f ms, ffmpeg %.0f ms, ratio %.2f (our time / ffmpeg's; target 1.05 or less)\n",
                    a * 1000, b * 1000, a / b);
        benchtarget::Report(p.name, a / b, benchtarget::Goal::AtMost, 1.05);
    }
    return 0;
}
