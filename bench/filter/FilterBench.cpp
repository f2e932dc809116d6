// The filter step on a ripped track with every filter on (crop of the silent ends, normalise, amplify,
// fades of 2 s), over a 10-minute WAV with silence at both ends, beside sox doing the same work on the
// same file. Both leave the result in the track's place the same safe way: our filter saves through a
// temporary file that is synced to disk before it is renamed over the track; sox writes a new file that
// this program then syncs and renames over the track. The two run in turns, three times each, on a fresh
// copy of the track; the medians are compared (sox's process start, a few milliseconds, is counted).
// Target: our time / sox's at most 1.1.
#include "converter/ConverterSettings.h"
#include "converter/TrackFilter.h"
#include "wavplayer/NCTWavPlayer.h"

#include "common/Target.h"
#include "common/Tools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 3;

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
    QElapsedTimer clock;
    clock.start();
    converter::TrackFilter filter(wave);
    if (!filter.Run(work))
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

// Seconds of sox on a fresh copy, its output synced and renamed over the copy, or -1 when it failed.
double Sox()
{
    const QString work = FreshCopy();
    const QString out = g_folder + QStringLiteral("/sox-out.wav");
    QElapsedTimer clock;
    clock.start();
    if (!benchtools::Run(QStringLiteral("sox"), QStringList{work, out} + SoxEffects()))
        return -1;
    QFile written(out);
    if (!written.open(QIODevice::ReadWrite) || ::fdatasync(written.handle()) != 0)
        return -1;
    written.close();
    if (::rename(QFile::encodeName(out).constData(), QFile::encodeName(work).constData()) != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    std::printf("theirs: sox track out.wav %s, then fdatasync(out.wav) and rename(out.wav, track)\n",
                qPrintable(SoxEffects().join(QLatin1Char(' '))));
    std::vector<double> ours, sox;
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(Ours(wave));
        sox.push_back(Sox());
        std::printf("round %d: ours %.2f s, sox %.2f s\n", round + 1, ours.back(), sox.back());
        std::fflush(stdout);
        if (ours.back() < 0 || sox.back() < 0) {
            std::fprintf(stderr, "the %s failed\n", ours.back() < 0 ? "filter" : "sox run");
            return 1;
        }
    }
    const double a = Median(ours), b = Median(sox);
    std::printf("medians: ours %.2f s, sox %.2f s, ratio %.2f (our time / sox's; target 1.1 or less)\n", a, b, a / b);
    benchtarget::Report("filter-step", a / b, benchtarget::Goal::AtMost, 1.1);
    return 0;
}
