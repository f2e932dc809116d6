// Rips of a 5-minute image track to MP3 (CBR 128 and VBR) and Ogg Vorbis (quality 0.4), beside the ffmpeg
// command line encoding the same PCM with libmp3lame and libvorbis at the same settings.
#include "ControlSupport.h"
#include "DiscImage.h"

#include "common/RatioReporter.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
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

void Ffmpeg(benchmark::State& state, const QStringList& codec, const QString& name)
{
    QStringList arguments{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                          QStringLiteral("s16le"), QStringLiteral("-ar"), QStringLiteral("44100"), QStringLiteral("-ac"),
                          QStringLiteral("2"), QStringLiteral("-i"), g_raw};
    arguments << codec << g_dir + QLatin1Char('/') + name;
    for (auto _ : state) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
}

void BM_QuillonMp3Cbr128(benchmark::State& state)
{
    Rip(state, quillon::MP3, [](quillon::cQuillon& c) { c.setMP3_Bitrate(128); }, QStringLiteral("cbr.mp3"));
}
void BM_FfmpegMp3Cbr128(benchmark::State& state)
{
    Ffmpeg(state, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")},
           QStringLiteral("ff-cbr.mp3"));
}
void BM_QuillonMp3Vbr(benchmark::State& state)
{
    Rip(state, quillon::MP3, [](quillon::cQuillon& c) { c.setMP3_VBR(true); }, QStringLiteral("vbr.mp3"));
}
void BM_FfmpegMp3Vbr(benchmark::State& state)
{
    Ffmpeg(state, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-q:a"), QStringLiteral("3")},
           QStringLiteral("ff-vbr.mp3"));
}
void BM_QuillonOgg(benchmark::State& state)
{
    Rip(state, quillon::OGG, [](quillon::cQuillon& c) { c.setOGG_Quality(4); }, QStringLiteral("q4.ogg"));
}
void BM_FfmpegOgg(benchmark::State& state)
{
    Ffmpeg(state, {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-q:a"), QStringLiteral("4")},
           QStringLiteral("ff-q4.ogg"));
}

BENCHMARK(BM_QuillonMp3Cbr128)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegMp3Cbr128)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_QuillonMp3Vbr)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegMp3Vbr)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_QuillonOgg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegOgg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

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
    const std::pair<const char*, const char*> pairs[] = {{"BM_QuillonMp3Cbr128", "BM_FfmpegMp3Cbr128"},
                                                         {"BM_QuillonMp3Vbr", "BM_FfmpegMp3Vbr"},
                                                         {"BM_QuillonOgg", "BM_FfmpegOgg"}};
    for (const auto& [ours, theirs] : pairs) {
        const double a = reporter.seconds[ours];
        const double b = reporter.seconds[theirs];
        if (a > 0 && b > 0)
            std::printf("Encode ratio %s: %.2f (our time / ffmpeg time; target 1.05 or less)\n", ours, a / b);
    }
    return 0;
}
