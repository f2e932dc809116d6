// Rips from a disc image to MP3 and OGG through the control, read back by outside tools.
#include "ControlSupport.h"
#include "DiscImage.h"
#include "common/Fixtures.h"

#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// When UseImage refuses the image, RipTrack returns this with both strings still unset, so a
// test's check of end fails before path is used.
struct RipResult {
    QString end;
    QString path;
};

// Rips track 2 of a two-track image of 300 and 375 CD frames. The caller's settings run after the
// common ones, so they can override any of them except the destination, which is set last.
RipResult RipTrack(int convertTo, const std::function<void(cQuillon&)>& settings, const QString& name)
{
    const QString cue = ripper_test::WriteDiscImage(fixtures::TempDir(), QStringLiteral("enc"), {300, 375});
    SetDiscImage(cue);
    cQuillon control;
    RipResult result;
    if (!ripper_test::UseImage(control, cue))
        return result;
    control.setConvertTo(convertTo);
    control.setTrackNumber(2);
    control.setTag_Title(QStringLiteral("Второй"));
    control.setTag_Artist(QStringLiteral("Band"));
    control.setTag_TrackNumber(QStringLiteral("2"));
    settings(control);
    result.path = fixtures::TempPath(name);
    control.setDestinationFileName(result.path);
    result.end = ripper_test::RipAndWait(control);
    SetDiscImage(QString());
    return result;
}

// The path reaches the script as sys.argv[1]. Trimming drops the newline that print adds, so
// callers compare bare text.
QString Python(const QString& script, const QString& path)
{
    QByteArray out;
    fixtures::RunPython(script, {path}, &out);
    return QString::fromUtf8(out).trimmed();
}

} // namespace

TEST(EncoderRips, Mp3WithTheControlsDefaultsAndVbr)
{
    const RipResult cbr = RipTrack(MP3, [](cQuillon&) {}, QStringLiteral("rip.mp3"));
    ASSERT_EQ(cbr.end, QStringLiteral("Done"));
    // 375 CD frames at 75 a second make 5.0 seconds. The margin leaves room for the padding that
    // MP3 adds to fill whole frames.
    EXPECT_NEAR(fixtures::ProbeDuration(cbr.path), 5.0, 0.1);
    // With no MP3 setting touched, the control must give a constant 32 kbit/s. The Cyrillic title
    // also shows that tag text survives beyond Latin letters.
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.mp3 import MP3\nm = MP3(sys.argv[1])\n"
                                    "print(m.info.bitrate_mode, m.info.bitrate, m.tags['TIT2'], m.tags['TRCK'])"),
                     cbr.path),
              QStringLiteral("BitrateMode.CBR 32000 Второй 2"));

    const RipResult vbr = RipTrack(MP3, [](cQuillon& c) { c.setMP3_VBR(true); c.setMP3_VBRQuality(0); },
                                   QStringLiteral("rip-vbr.mp3"));
    ASSERT_EQ(vbr.end, QStringLiteral("Done"));
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.mp3 import MP3\nprint(MP3(sys.argv[1]).info.bitrate_mode)"), vbr.path),
              QStringLiteral("BitrateMode.VBR"));
}

TEST(EncoderRips, OggByQualityAndByBitrate)
{
    const RipResult quality = RipTrack(OGG, [](cQuillon&) {}, QStringLiteral("rip.ogg"));
    ASSERT_EQ(quality.end, QStringLiteral("Done"));
    // The margin is tighter than for MP3 because an Ogg stream's last granule position gives its
    // exact length in samples.
    EXPECT_NEAR(fixtures::ProbeDuration(quality.path), 5.0, 0.05);
    QByteArray comments;
    ASSERT_EQ(fixtures::Run(QStringLiteral("vorbiscomment"), {QStringLiteral("-l"), quality.path}, &comments), 0);
    EXPECT_TRUE(QString::fromUtf8(comments).contains(QStringLiteral("title=Второй\n")));

    // The control takes kilobits, while EncoderOGG's own setter takes bits per second, so 64 here
    // has to reach the encoder as 64000.
    const RipResult bitrate = RipTrack(OGG, [](cQuillon& c) { c.setOGG_Mode(Bitrate); c.setOGG_BitrateNominal(64); },
                                       QStringLiteral("rip-64.ogg"));
    ASSERT_EQ(bitrate.end, QStringLiteral("Done"));
    QByteArray info;
    ASSERT_EQ(fixtures::Run(QStringLiteral("ogginfo"), {bitrate.path}, &info), 0);
    EXPECT_TRUE(info.contains("Nominal bitrate: 64.000000 kb/s")) << info.toStdString();
}
