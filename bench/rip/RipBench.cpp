// The recorder's rip of a 5-minute track from a BIN/CUE image into a WAV file, beside cd-paranoia reading
// the same track of the same image in the same paranoia mode (full checking, skipping allowed: the tool's
// default), in turns. Ours is timed from CdRipTrack to RipDone; cd-paranoia as a whole process less its
// own start and exit (the least time of "cd-paranoia -V"), so neither side counts a process start.
// Target: our time / cd-paranoia's at most 1.05.
#include "DiscImage.h"

#include "common/Turns.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int32_t TrackFrames = 5 * 60 * 75;
constexpr int kTurns = 5;

// Seconds of one rip of track 1 into `out`, or -1 when it did not write the whole track.
double Ours(const QString& out)
{
    recorder::ActiveSoundRecorder recorder;
    QEventLoop loop;
    QObject::connect(&recorder, &recorder::ActiveSoundRecorder::RipDone, &loop, [&] { loop.quit(); });
    const double seconds = benchturns::Time([&] {
        recorder.CdRipTrack(0, 1, out);
        loop.exec();
    });
    return QFileInfo(out).size() >= qint64(TrackFrames) * 2352 ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString cue = ripper_test::WriteDiscImage(dir.path(), QStringLiteral("five-minutes"), {TrackFrames});
    if (!dir.isValid() || cue.isEmpty()) {
        std::fprintf(stderr, "Cannot write the disc image\n");
        return 1;
    }
    qputenv("KORVANE_CD_IMAGE", cue.toUtf8());
    qputenv("KORVANE_HOME", dir.path().toUtf8());
    QCoreApplication application(argc, argv);
    const QString out = dir.filePath(QStringLiteral("recorder.wav"));
    const std::vector<std::string> paranoia = {"cd-paranoia", "-q", "-d", cue.toStdString(), "1",
                                               dir.filePath(QStringLiteral("paranoia.wav")).toStdString()};
    const double start = benchturns::StartSeconds({"cd-paranoia", "-V"});
    std::printf("rip-recorder: a 5-minute image track to WAV; ours ActiveSoundRecorder::CdRipTrack to RipDone; "
                "theirs cd-paranoia -q -d IMAGE 1 OUT less its start and exit (%.1f ms)\n",
                start * 1000);
    benchturns::Side memory;
    const benchturns::Pair pair = benchturns::InTurns(
        kTurns, [&] { return Ours(out); },
        [&, run = benchturns::Process(paranoia, &memory)] {
            const double seconds = run();
            return seconds < 0 || start < 0 ? -1 : seconds - start;
        });
    std::printf("cd-paranoia's peak memory: %ld KB\n", memory.maxRssKb);
    benchturns::Print("rip-recorder", pair, benchtarget::Goal::AtMost, 1.05);
    return 0;
}
