// The WMA encoder over FFmpeg: codecs and formats, selection bounds, sample times, two files in a row,
// the seven attributes as ffprobe and mutagen read them, and a rip through the control.
#include "ControlSupport.h"
#include "DiscImage.h"
#include "common/Fixtures.h"

#include "ripper/EncoderWMA.h"
#include "ripper/Quillon.h"
#include "ripper/cQuillon.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quillon;

TEST(EncoderWMA, CodecsFormatsAndSelection)
{
    EncoderWMA encoder;
    ASSERT_GE(encoder.CodecsCount(), 1);
    EXPECT_EQ(encoder.codecname(0), QStringLiteral("Windows Media Audio 2"));
    EXPECT_GT(encoder.CodecFormatCount(0), 0);
    EXPECT_EQ(encoder.CodecFormatName(0, 2), QStringLiteral("128 kbps, 44 kHz, stereo CBR"));
    // A codec index one past the end has no formats, so a caller can loop over the count without
    // checking the index first.
    EXPECT_EQ(encoder.CodecFormatCount(encoder.CodecsCount()), 0);
    int32_t cb = 0;
    // Without a selected format Init gives 4, and it must do so before it creates the file.
    EXPECT_EQ(encoder.Init(fixtures::TempPath(QStringLiteral("none.wma")), 44100, 2, 16, cb), 4);
    EXPECT_FALSE(QFile::exists(fixtures::TempPath(QStringLiteral("none.wma"))));
    EXPECT_TRUE(encoder.SelectFormat(0, 2));
    // Both indexes are tried at one past the end and at -1, each time with the other index valid,
    // so each bound is tested alone.
    EXPECT_FALSE(encoder.SelectFormat(encoder.CodecsCount(), 0));
    EXPECT_FALSE(encoder.SelectFormat(0, encoder.CodecFormatCount(0)));
    EXPECT_FALSE(encoder.SelectFormat(-1, 0));
    EXPECT_FALSE(encoder.SelectFormat(0, -1));

    // Every format of every codec makes a file that ffprobe reads at its rate and channels.
    for (int codec = 0; codec < encoder.CodecsCount(); ++codec) {
        for (int format = 0; format < encoder.CodecFormatCount(codec); ++format) {
            // The same encoder serves all formats, so this also shows that SelectFormat works
            // again after a DeInit.
            ASSERT_TRUE(encoder.SelectFormat(codec, format));
            const QString path = fixtures::TempPath(QStringLiteral("f%1_%2.wma").arg(codec).arg(format));
            ASSERT_EQ(encoder.Init(path, 44100, 2, 16, cb), 0) << encoder.CodecFormatName(codec, format).toStdString();
            // Init sets cb for the format just selected, so the buffer is sized again for each
            // file.
            const QByteArray silence(cb, '\0');
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(encoder.Encode(silence.constData(), cb), 0);
            encoder.DeInit();
            const QString name = encoder.CodecFormatName(codec, format);
            // The third word of the name is the rate in whole kHz: "128 kbps, 44 kHz, stereo CBR"
            // gives 44, and 44100 / 1000 is also 44 in integer division.
            EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("sample_rate")).toInt() / 1000,
                      name.section(QLatin1Char(' '), 2, 2).toInt())
                << name.toStdString();
            EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("channels")).toInt(), name.contains(QStringLiteral("mono")) ? 1 : 2);
        }
    }
}

TEST(EncoderWMA, SampleTimesTagsAndTwoFiles)
{
    EncoderWMA encoder;
    ASSERT_TRUE(encoder.SelectFormat(0, 2));
    // The attributes are set once, before the first Init, and read back from the first file below.
    encoder.SetArtist(QStringLiteral("Band"));
    encoder.SetAlbum(QStringLiteral("Альбом"));
    encoder.SetTitle(QStringLiteral("Tone"));
    encoder.SetSongYear(QStringLiteral("2001"));
    encoder.SetTrackNr(QStringLiteral("4"));
    encoder.SetGenre(QStringLiteral("Jazz"));
    encoder.SetComment(QStringLiteral("words"));
    const QString first = fixtures::TempPath(QStringLiteral("first.wma"));
    const QString second = fixtures::TempPath(QStringLiteral("second.wma"));
    int32_t cb = 0;
    ASSERT_EQ(encoder.Init(first, 44100, 2, 16, cb), 0);
    // 8192 bytes are 2048 frames of 16-bit stereo.
    EXPECT_EQ(cb, 8192);
    const QByteArray pcm(8192, '\x10');
    EXPECT_EQ(encoder.PresentationTime(), 0u);
    ASSERT_EQ(encoder.Encode(pcm.constData(), 8192), 0);
    // Times count in units of 100 ns and are rounded down: 2048 / 44100 s is 464399.09 units.
    EXPECT_EQ(encoder.PresentationTime(), 464399u);
    ASSERT_EQ(encoder.Encode(pcm.constData(), 8192), 0);
    EXPECT_EQ(encoder.PresentationTime(), 928798u);
    // Half a buffer is accepted too and moves the time by its own length: 1024 frames are 232199.5
    // units, cut to 232199.
    ASSERT_EQ(encoder.Encode(pcm.constData(), 4096), 0);
    EXPECT_EQ(encoder.PresentationTime(), 928798u + 232199u);
    // A second Init finishes the first file before it opens the second.
    ASSERT_EQ(encoder.Init(second, 44100, 2, 16, cb), 0);
    // Sample times start again with each file; carried over, they would put the second file's
    // audio late.
    EXPECT_EQ(encoder.PresentationTime(), 0u);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(encoder.Encode(pcm.constData(), 8192), 0);
    encoder.DeInit();
    // The first file got 2048 + 2048 + 1024 = 5120 frames, or 0.116 s; the second got 30 * 2048 =
    // 61440, or 1.39 s.
    EXPECT_NEAR(fixtures::ProbeDuration(first), 0.116, 0.1);
    EXPECT_NEAR(fixtures::ProbeDuration(second), 1.39, 0.1);

    QByteArray out;
    // The script writes UTF-8 bytes straight to the output buffer, so the Cyrillic album name does
    // not depend on the encoding Python picks for its console.
    fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.asf import ASF\nt = ASF(sys.argv[1]).tags\n"
                                       "for k in ['Author','WM/AlbumTitle','Title','WM/Year','WM/TrackNumber','WM/Genre','Description']:\n"
                                       "    sys.stdout.buffer.write((k + '=' + str(t[k][0]) + '\\n').encode())\n"),
                        {first}, &out);
    EXPECT_EQ(QString::fromUtf8(out), QStringLiteral("Author=Band\nWM/AlbumTitle=Альбом\nTitle=Tone\nWM/Year=2001\n"
                                                     "WM/TrackNumber=4\nWM/Genre=Jazz\nDescription=words\n"));
    EXPECT_EQ(fixtures::ProbeStreamValue(first, QStringLiteral("codec_name")), QStringLiteral("wmav2"));
}

TEST(EncoderWMA, RipsThroughTheControl)
{
    // 150 CD frames at 75 a second give the 2 seconds expected below.
    const QString cue = ripper_test::WriteDiscImage(fixtures::TempDir(), QStringLiteral("wma"), {150});
    SetDiscImage(cue);
    cQuillon control;
    ASSERT_TRUE(ripper_test::UseImage(control, cue));
    EXPECT_EQ(control.WMACodecs().value(0), QStringLiteral("Windows Media Audio 2"));
    // A codec index past the end yields an empty list, not an error.
    EXPECT_TRUE(control.WMACodecFormats(99).isEmpty());
    control.setConvertTo(WMA);
    control.setTrackNumber(1);
    const QString out = fixtures::TempPath(QStringLiteral("rip.wma"));
    control.setDestinationFileName(out);
    EXPECT_EQ(ripper_test::RipAndWait(control), QStringLiteral("Done"));
    EXPECT_NEAR(fixtures::ProbeDuration(out), 2.0, 0.15);
    // The count is one past the last valid index. The setter raises no error itself; the bad
    // choice comes out as the rip's end text.
    control.setWMA_Codec(static_cast<int>(control.WMACodecs().size()));
    EXPECT_EQ(ripper_test::RipAndWait(control), QStringLiteral("Error 1 Can't select WMA format"));
    SetDiscImage(QString());
}
