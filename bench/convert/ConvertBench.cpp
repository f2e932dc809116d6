// Conversion throughput of a 3-minute WAV through the conversion server (MP3 CBR 192, MP3 VBR V2,
// Ogg q5, WMA 128), beside the ffmpeg command line with the same settings, in turns. ffmpeg is timed by
// its own -benchmark "rtime" (the work after the files are opened, without the process start); ours
// from the convert call to its 100 %, opening the files included. Target: our time / ffmpeg's at most
// 1.05.
// Ours ends with a safe save that ffmpeg does not make: the output is synced to disk and renamed into place
// before the 100 %. The same step is timed on ffmpeg's own output after each of its turns (not counted in
// its figure) and printed after the ratio, with the ratio that step on both sides would give.
#include "audioconvert/NCTAudioConvert3.h"

#include "common/Tools.h"
#include "common/Turns.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

QString g_wav;
QString g_folder;

bool MakeWav(const QString& path)
{
    return benchtools::Run(QStringLiteral("ffmpeg"),
                           {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                            QStringLiteral("-filter_complex"),
                            QStringLiteral("anoisesrc=d=180:c=pink:a=0.3:r=44100[a];sine=f=440:d=180:r=44100[b];"
                                           "[a][b]amerge=inputs=2"),
                            QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), path},
                           300000);
}

using Setup = std::function<void(audioconvert::NCTAudioConvert3&)>;
using ConvertFn = void (audioconvert::NCTAudioConvert3::*)(const QString&, const QString&);

constexpr int kTurns = 5;

// Seconds of one conversion of the WAV by a server set up by `setup`, or -1 when it reported an error.
double Server(const Setup& setup, ConvertFn convert, const char* extension)
{
    audioconvert::NCTAudioConvert3 server;
    setup(server);
    const QString out = g_folder + QStringLiteral("/server") + QLatin1String(extension);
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
    const double seconds = benchturns::Time([&] {
        (server.*convert)(g_wav, out);
        loop.exec();
    });
    return failed ? -1 : seconds;
}

QString FfmpegOutput(const char* extension)
{
    return g_folder + QStringLiteral("/ffmpeg") + QLatin1String(extension);
}

QStringList FfmpegArguments(const QStringList& codec, const char* extension)
{
    return QStringList{QStringLiteral("-y"), QStringLiteral("-i"), g_wav} + codec +
           QStringList{FfmpegOutput(extension)};
}

// Seconds that the end of our save takes on a file just written and not yet synced: its sync to disk and a
// rename, or -1 when either failed.
double SyncAndRenameSeconds(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(path + QStringLiteral(".saved"));
    bool done = false;
    const double seconds = benchturns::Time([&] {
        const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
        done = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        done = done && ::rename(from.constData(), to.constData()) == 0;
    });
    return done ? seconds : -1;
}

struct Case {
    const char* name;
    Setup setup;
    ConvertFn convert;
    const char* extension;
    QStringList codec; // ffmpeg's side, the same settings
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    g_wav = dir.filePath(QStringLiteral("three-minutes.wav"));
    if (!dir.isValid() || !MakeWav(g_wav)) {
        std::fprintf(stderr, "Cannot make the test WAV with ffmpeg\n");
        return 1;
    }
    using Server3 = audioconvert::NCTAudioConvert3;
    const Case cases[] = {
        // compression_level 5 is LAME quality 5, the server's default.
        {"convert-mp3-cbr192", [](Server3& s) { s.Mp3Settings.Bitrate = 192; }, &Server3::ConvertToMP3, ".mp3",
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k"),
          QStringLiteral("-compression_level"), QStringLiteral("5")}},
        {"convert-mp3-vbr-v2",
         [](Server3& s) {
             s.Mp3Settings.VbrMethod = 0;
             s.Mp3Settings.VbrQuality = 2;
             s.Mp3Settings.Bitrate = 32;
             s.Mp3Settings.MaxVbrBitrate = 320;
         },
         &Server3::ConvertToMP3, ".mp3",
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-q:a"), QStringLiteral("2"),
          QStringLiteral("-compression_level"), QStringLiteral("5")}},
        {"convert-ogg-q5", [](Server3& s) { s.SetOggFormat(44100, 2, 128, 0, 0, 500); }, &Server3::ConvertToOgg,
         ".ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-q:a"), QStringLiteral("5")}},
        {"convert-wma-128", [](Server3& s) { s.SetWmaProfile(24); }, &Server3::ConvertToWMA, ".wma",
         {QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("128k")}},
    };
    for (const Case& c : cases) {
        const QStringList ffmpeg = FfmpegArguments(c.codec, c.extension);
        std::printf("%s: ours NCTAudioConvert3 of a 3-minute WAV; theirs ffmpeg -benchmark %s\n", c.name,
                    qPrintable(ffmpeg.join(QLatin1Char(' '))));
        benchturns::Side save; // the end of our save, timed on ffmpeg's output
        const benchturns::Pair pair = benchturns::InTurns(
            kTurns, [&] { return Server(c.setup, c.convert, c.extension); },
            [&] {
                const double seconds = benchtools::FfmpegWorkSeconds(ffmpeg, 600000);
                if (seconds >= 0)
                    save.seconds.push_back(SyncAndRenameSeconds(FfmpegOutput(c.extension)));
                return seconds;
            });
        benchturns::Print(c.name, pair, benchtarget::Goal::AtMost, 1.05);
        if (!pair.failed && save.Min() >= 0)
            std::printf("%s: theirs writes without a sync; ours syncs its output to disk and renames it into place "
                        "before its 100 %%, which takes median %.1f ms on ffmpeg's output (%.1f %% of theirs); "
                        "with that step on both sides the ratio is %.2f\n",
                        c.name, save.Median() * 1000, save.Median() / pair.theirs.Median() * 100,
                        pair.ours.Median() / (pair.theirs.Median() + save.Median()));
    }
    return 0;
}
