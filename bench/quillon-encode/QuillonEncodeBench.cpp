// Rips of a 5-minute image track to MP3 (CBR 128 kbit/s, and VBR quality 3 from 32 to 320 kbit/s) and Ogg
// Vorbis (quality 0.4), beside the ffmpeg command line encoding the same PCM with the same libraries at the
// same settings (the bit reservoir off, as Quillon writes its MP3s), one thread each, in turns. ffmpeg is
// timed by its own -benchmark "rtime" (the work, not the process start); ours from the rip's start to its
// Done, reading the image included. Target: our time / ffmpeg's at most 1.05.
#include "ControlSupport.h"
#include "DiscImage.h"

#include "common/Tools.h"
#include "common/Turns.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QString g_cue;
QString g_raw;
QString g_dir;
constexpr int32_t TrackFrames = 5 * 60 * 75;

constexpr int kTurns = 5;

// Seconds of one rip of track 1 with `settings`, to its Done, or -1.
double Rip(int convertTo, const std::function<void(quillon::cQuillon&)>& settings, const QString& name)
{
    quillon::cQuillon control;
    if (!ripper_test::UseImage(control, g_cue))
        return -1;
    control.setConvertTo(convertTo);
    control.setTrackNumber(1);
    control.setDestinationFileName(g_dir + QLatin1Char('/') + name);
    settings(control);
    bool done = false;
    const double seconds =
        benchturns::Time([&] { done = ripper_test::RipAndWait(control) == QStringLiteral("Done"); });
    return done ? seconds : -1;
}

QStringList FfmpegArguments(const QStringList& codec, const QString& name)
{
    return QStringList{QStringLiteral("-y"),     QStringLiteral("-f"),  QStringLiteral("s16le"),
                       QStringLiteral("-ar"),    QStringLiteral("44100"), QStringLiteral("-ac"),
                       QStringLiteral("2"),      QStringLiteral("-i"),  g_raw} +
           codec + QStringList{QStringLiteral("-threads"), QStringLiteral("1"), g_dir + QLatin1Char('/') + name};
}

const QStringList kCbr = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                          QStringLiteral("128k"), QStringLiteral("-reservoir"), QStringLiteral("0")};
// LAME's own bounds for VBR at 44.1 kHz are 32 and 320 kbit/s: what Quillon sets below.
const QStringList kVbr = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-q:a"),
                          QStringLiteral("3"),    QStringLiteral("-reservoir"), QStringLiteral("0")};
const QStringList kOgg = {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-q:a"),
                          QStringLiteral("4")};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    g_cue = ripper_test::WriteDiscImage(g_dir, QStringLiteral("five-minutes"), {TrackFrames});
    g_raw = g_dir + QStringLiteral("/five-minutes.bin"); // the track's PCM as it is, for ffmpeg
    if (!dir.isValid() || g_cue.isEmpty()) {
        std::fprintf(stderr, "Cannot write the disc image\n");
        return 1;
    }
    quillon::SetDiscImage(g_cue);
    struct Case {
        const char* name;
        const char* what;
        int convertTo;
        std::function<void(quillon::cQuillon&)> settings;
        const QStringList* codec;
        const char* file;
    };
    const Case cases[] = {
        {"quillon-mp3-cbr128", "MP3_Bitrate 128", quillon::MP3, [](quillon::cQuillon& c) { c.setMP3_Bitrate(128); },
         &kCbr, "cbr.mp3"},
        {"quillon-mp3-vbr-q3", "MP3_VBR on, MP3_VBRQuality 3, MP3_Bitrate 32, MP3_MaxVBR 320", quillon::MP3,
         [](quillon::cQuillon& c) {
             c.setMP3_VBR(true);
             c.setMP3_VBRQuality(3);
             c.setMP3_Bitrate(32);
             c.setMP3_MaxVBR(320);
         },
         &kVbr, "vbr.mp3"},
        {"quillon-ogg-q4", "OGG_Quality 4", quillon::OGG, [](quillon::cQuillon& c) { c.setOGG_Quality(4); }, &kOgg,
         "q4.ogg"},
    };
    for (const Case& c : cases) {
        const QStringList ffmpeg = FfmpegArguments(*c.codec, QStringLiteral("ff-") + QLatin1String(c.file));
        std::printf("%s: ours cQuillon rip of track 1 with %s; theirs ffmpeg -benchmark %s\n", c.name, c.what,
                    qPrintable(ffmpeg.join(QLatin1Char(' '))));
        const benchturns::Pair pair = benchturns::InTurns(
            kTurns, [&] { return Rip(c.convertTo, c.settings, QLatin1String(c.file)); },
            [&] { return benchtools::FfmpegWorkSeconds(ffmpeg, 300000); });
        benchturns::Print(c.name, pair, benchtarget::Goal::AtMost, 1.05);
    }
    return 0;
}
