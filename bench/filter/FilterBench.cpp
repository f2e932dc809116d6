// The filter step on a ripped track with every filter on (crop of the silent ends, normalise, amplify,
// fades of 2 s), over a 10-minute WAV with silence at both ends, beside sox doing the same work on the
// same file. Both leave the result in the track's place the same safe way: our filter saves through a
// temporary file that is synced to disk before it is renamed over the track; sox writes a new file that
// this program then syncs and renames over the track. The two run in turns on a fresh copy of the track;
// sox is timed less its own start and exit (the least time of "sox --version"), so neither side counts a
// process start. Target: our time / sox's at most 1.1.
#include "converter/ConverterSettings.h"
#include "converter/TrackFilter.h"
#include "wavplayer/NCTWavPlayer.h"

#include "common/Tools.h"
#include "common/Turns.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kTurns = 5;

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

// sox cannot fade out a stream of unknown length: the end is trimmed and faded in reverse.
QStringList SoxEffects()
{
    return QStringLiteral("silence 1 0 2% reverse silence 1 0 2% fade t 2 reverse norm -0.18 vol 1.25 fade t 2")
        .split(QLatin1Char(' '));
}

// Seconds of one filter step on a fresh copy, or -1 when it failed.
double Ours(wavplayer::NCTWavPlayer& wave)
{
    const QString work = FreshCopy();
    bool ran = false;
    const double seconds = benchturns::Time([&] {
        converter::TrackFilter filter(wave);
        ran = filter.Run(work);
    });
    return ran ? seconds : -1;
}

// Seconds of sox on a fresh copy, its output synced and renamed over the copy, less sox's `start`; or
// -1 when it failed.
double Sox(double start)
{
    const QString work = FreshCopy();
    const QString out = g_folder + QStringLiteral("/sox-out.wav");
    std::vector<std::string> sox = {"sox", work.toStdString(), out.toStdString()};
    for (const QString& effect : SoxEffects())
        sox.push_back(effect.toStdString());
    bool ok = false;
    const double seconds = benchturns::Time([&] {
        if (!benchturns::RunProcess(sox).ok)
            return;
        QFile written(out);
        ok = written.open(QIODevice::ReadWrite) && ::fdatasync(written.handle()) == 0;
        written.close();
        ok = ok && ::rename(QFile::encodeName(out).constData(), QFile::encodeName(work).constData()) == 0;
    });
    return ok && start >= 0 ? seconds - start : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    g_track = dir.filePath(QStringLiteral("ripped.wav"));
    if (!dir.isValid() || !MakeTrack()) {
        std::fprintf(stderr, "Cannot make the 10-minute track with ffmpeg\n");
        return 1;
    }
    using namespace converter;
    for (int* setting :
         {&FilterNormalise, &FilterAmplify, &FilterFadeIn, &FilterFadeOut, &FilterCropStart, &FilterCropEnd})
        *setting = 1;
    FilterFadeInSecs = 2;
    FilterFadeOutSecs = 2;
    wavplayer::NCTWavPlayer wave;

    std::printf("work: a 10-minute 16-bit stereo WAV with 5 s and 8 s of silence at its ends, filtered in its place\n");
    std::printf("ours: converter::TrackFilter(wave).Run(track) with every filter on, fades of 2 s\n");
    const double start = benchturns::StartSeconds({"sox", "--version"});
    std::printf("theirs: sox track out.wav %s, then fdatasync(out.wav) and rename(out.wav, track), less sox's start "
                "and exit (%.1f ms)\n",
                qPrintable(SoxEffects().join(QLatin1Char(' '))), start * 1000);
    const benchturns::Pair pair = benchturns::InTurns(kTurns, [&] { return Ours(wave); }, [&] { return Sox(start); });
    if (!benchturns::Print("filter-step", pair, benchtarget::Goal::AtMost, 1.1) && pair.failed)
        return 1;
    return 0;
}
