// Conversion throughput of a 3-minute WAV through the conversion server (MP3 CBR 192, MP3 VBR V2,
// Ogg q5, WMA 128), beside the ffmpeg command line with the same settings in the same run.
#include "audioconvert/NCTAudioConvert3.h"

#include "common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QString g_wav;
QString g_folder;

bool MakeWav(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-filter_complex"),
                  QStringLiteral("anoisesrc=d=180:c=pink:a=0.3:r=44100[a];sine=f=440:d=180:r=44100[b];"
                                 "[a][b]amerge=inputs=2"),
                  QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), path});
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

using Setup = std::function<void(audioconvert::NCTAudioConvert3&)>;
using ConvertFn = void (audioconvert::NCTAudioConvert3::*)(const QString&, const QString&);

void Server(benchmark::State& state, const Setup& setup, ConvertFn convert, const char* extension)
{
    audioconvert::NCTAudioConvert3 server;
    setup(server);
    const QString out = g_folder + QStringLiteral("/server") + QLatin1String(extension);
    for (auto _ : state) {
        QEventLoop loop;
        bool failed = false;
        QObject::connect(&server, &audioconvert::NCTAudioConvert3::ConvertBlock, &loop, [&](int p) {
            if (p == 100)
                loop.quit();
        });
        QObject::connect(&server, &audioconvert::NCTAudioConvert3::Error, &loop, [&](int) {
            failed = true;
            loop.quit();
        });
        (server.*convert)(g_wav, out);
        loop.exec();
        if (failed) {
            state.SkipWithError("the server reported an error");
            return;
        }
    }
}

void Ffmpeg(benchmark::State& state, const QStringList& codecArgs, const char* extension)
{
    const QString out = g_folder + QStringLiteral("/ffmpeg") + QLatin1String(extension);
    for (auto _ : state) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-y"), QStringLiteral("-v"),
                                                           QStringLiteral("error"), QStringLiteral("-i"), g_wav} +
                                                   codecArgs + QStringList{out});
        if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
}

void BM_ServerMp3Cbr192(benchmark::State& state)
{
    Server(
        state, [](auto& s) { s.Mp3Settings.Bitrate = 192; }, &audioconvert::NCTAudioConvert3::ConvertToMP3, ".mp3");
}
void BM_FfmpegMp3Cbr192(benchmark::State& state)
{
    // compression_level 5 is LAME quality 5, the server's default.
    Ffmpeg(state,
           {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k"),
            QStringLiteral("-compression_level"), QStringLiteral("5")},
           ".mp3");
}
void BM_ServerMp3VbrV2(benchmark::State& state)
{
    Server(
        state,
        [](auto& s) {
            s.Mp3Settings.VbrMethod = 0;
            s.Mp3Settings.VbrQuality = 2;
            s.Mp3Settings.Bitrate = 32;
            s.Mp3Settings.MaxVbrBitrate = 320;
        },
        &audioconvert::NCTAudioConvert3::ConvertToMP3, ".mp3");
}
void BM_FfmpegMp3VbrV2(benchmark::State& state)
{
    Ffmpeg(state,
           {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-q:a"), QStringLiteral("2"),
            QStringLiteral("-compression_level"), QStringLiteral("5")},
           ".mp3");
}
void BM_ServerOggQ5(benchmark::State& state)
{
    Server(
        state, [](auto& s) { s.SetOggFormat(44100, 2, 128, 0, 0, 500); }, &audioconvert::NCTAudioConvert3::ConvertToOgg,
        ".ogg");
}
void BM_FfmpegOggQ5(benchmark::State& state)
{
    Ffmpeg(state, {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-q:a"), QStringLiteral("5")},
           ".ogg");
}
void BM_ServerWma128(benchmark::State& state)
{
    Server(
        state, [](auto& s) { s.SetWmaProfile(24); }, &audioconvert::NCTAudioConvert3::ConvertToWMA, ".wma");
}
void BM_FfmpegWma128(benchmark::State& state)
{
    Ffmpeg(state, {QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("128k")},
           ".wma");
}

BENCHMARK(BM_ServerMp3Cbr192)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegMp3Cbr192)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ServerMp3VbrV2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegMp3VbrV2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ServerOggQ5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegOggQ5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_ServerWma128)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FfmpegWma128)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    g_wav = dir.filePath(QStringLiteral("three-minutes.wav"));
    if (!dir.isValid() || !MakeWav(g_wav)) {
        std::fprintf(stderr, "Cannot make the test WAV with ffmpeg\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* pairs[][2] = {{"BM_ServerMp3Cbr192", "BM_FfmpegMp3Cbr192"},
                              {"BM_ServerMp3VbrV2", "BM_FfmpegMp3VbrV2"},
                              {"BM_ServerOggQ5", "BM_FfmpegOggQ5"},
                              {"BM_ServerWma128", "BM_FfmpegWma128"}};
    for (const auto& pair : pairs)
        reporter.PrintRatio("Convert", pair[0], pair[1], "1.05");
    return 0;
}
