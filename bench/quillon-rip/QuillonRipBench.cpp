// A WAV rip of a 5-minute track from a BIN/CUE image: Quillon against cd-paranoia with paranoia off
// (-Z: the same raw reads through libcdio) on the same image, in turns. Quillon is timed from Rip to
// Done; cd-paranoia as a whole process less its own start and exit (the least time of "cd-paranoia -V"),
// so neither side counts a process start. Target: our time / cd-paranoia's at most 1.10.
#include "ControlSupport.h"
#include "DiscImage.h"

#include "common/Turns.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int32_t TrackFrames = 5 * 60 * 75;
constexpr int kTurns = 5;

// Seconds of one rip of track 1 to a WAV file with its header, or -1.
double Ours(const QString& cue, const QString& out)
{
    quillon::cQuillon control;
    if (!ripper_test::UseImage(control, cue))
        return -1;
    control.setConvertTo(quillon::WAV);
    control.setWAV_WrtieHeader(true);
    control.setTrackNumber(1);
    control.setDestinationFileName(out);
    bool done = false;
    const double seconds =
        benchturns::Time([&] { done = ripper_test::RipAndWait(control) == QStringLiteral("Done"); });
    return done && QFileInfo(out).size() >= qint64(TrackFrames) * 2352 ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString cue = ripper_test::WriteDiscImage(dir.path(), QStringLiteral("five-minutes"), {TrackFrames});
    if (!dir.isValid() || cue.isEmpty()) {
        std::fprintf(stderr, "Cannot write the disc image\n");
        return 1;
    }
    quillon::SetDiscImage(cue);
    const QString out = dir.filePath(QStringLiteral("quillon.wav"));
    const std::vector<std::string> paranoia = {"cd-paranoia", "-q", "-d", cue.toStdString(), "-Z", "1",
                                               dir.filePath(QStringLiteral("paranoia.wav")).toStdString()};
    const double start = benchturns::StartSeconds({"cd-paranoia", "-V"});
    std::printf("rip-quillon: a 5-minute image track to WAV; ours cQuillon Rip to Done; theirs cd-paranoia -q -d "
                "IMAGE -Z 1 OUT less its start and exit (%.1f ms)\n",
                start * 1000);
    const benchturns::Pair pair = benchturns::InTurns(
        kTurns, [&] { return Ours(cue, out); },
        [&, run = benchturns::Process(paranoia)] {
            const double seconds = run();
            return seconds < 0 || start < 0 ? -1 : seconds - start;
        });
    benchturns::Print("rip-quillon", pair, benchtarget::Goal::AtMost, 1.10);
    return 0;
}
