// The MP3, OGG and APE encoders on their own: settings, headers and tags as outside tools read them.
#include "common/Fixtures.h"

#include "ripper/EncoderMP3.h"
#include "ripper/EncoderOGG.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

using namespace quillon;

namespace {

// Adds two sines with a joint peak of 12000, well inside 16 bits. The index runs over samples, not
// frames, so in stereo the two channels take turns along one wave.
QByteArray Tone(int frames, int channels = 2)
{
    QByteArray data(frames * 2 * channels, '\0');
    auto* p = reinterpret_cast<uchar*>(data.data());
    for (int i = 0; i < frames * channels; ++i)
        qToLittleEndian<int16_t>(static_cast<int16_t>(9000 * std::sin(i * 0.031) + 3000 * std::sin(i * 0.17)), p + 2 * i);
    return data;
}

// Works with both encoders because they share the shape of Init, Encode and DeInit. Returns true
// when each of these calls succeeds.
template <class Encoder>
bool EncodeFile(Encoder& encoder, const QString& path, const QByteArray& pcm, int channels = 2)
{
    int32_t cb = 0;
    // Init chooses the piece size. A size of zero or less is refused here because the loop below
    // steps by it and would never end.
    if (encoder.Init(path, 44100, static_cast<int16_t>(channels), 16, cb) != 0 || cb <= 0)
        return false;
    // Full pieces of cb bytes go in, then whatever is left as a shorter last one.
    for (qsizetype at = 0; at < pcm.size(); at += cb)
        if (encoder.Encode(pcm.constData() + at, static_cast<int32_t>(std::min<qsizetype>(cb, pcm.size() - at))) != 0)
            return false;
    return encoder.DeInit() == 0;
}

// The script finds the path in sys.argv[1]; the newline from print is trimmed off.
QString Python(const QString& script, const QString& path)
{
    QByteArray out;
    fixtures::RunPython(script, {path}, &out);
    return QString::fromUtf8(out).trimmed();
}

} // namespace

TEST(EncoderMP3, ConstantRateWithInfoHeaderAndTags)
{
    EncoderMP3 encoder;
    encoder.SetBitrate(32); // the control's defaults
    // These two matter for variable rate, which is off here. The file must still come out at a
    // constant 32 kbit/s.
    encoder.SetVBRMaxBitrate(192);
    encoder.SetVBRQuality(3);
    encoder.SetTitle(QStringLiteral("Tone"));
    encoder.SetArtist(QStringLiteral("Квартет"));
    encoder.SetGenre(QStringLiteral("rock"));
    const QString path = fixtures::TempPath(QStringLiteral("cbr.mp3"));
    ASSERT_TRUE(EncodeFile(encoder, path, Tone(44100 * 3)));
    const QByteArray file = fixtures::ReadFile(path);
    EXPECT_EQ(file.left(3), "ID3");
    // An ID3v1 tag fills the last 128 bytes of a file and starts with "TAG".
    EXPECT_EQ(file.right(128).left(3), "TAG");
    // The ID3v2 tag takes 2058 bytes, and LAME's header frame comes right after it. LAME marks
    // that frame "Info" for a constant rate and "Xing" for a variable one, so exactly one of the
    // two may appear.
    EXPECT_TRUE(file.left(2058 + 400).contains("Info"));
    EXPECT_FALSE(file.left(2058 + 400).contains("Xing"));
    EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("bit_rate")), QStringLiteral("32000"));
    EXPECT_NEAR(fixtures::ProbeDuration(path), 3.0, 0.15);
    // The genre went in as "rock" and comes back as "Rock", so the encoder matches genre names
    // without regard to case and writes the listed spelling.
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.mp3 import MP3\nm = MP3(sys.argv[1])\n"
                                    "print(m.info.bitrate_mode, m.info.bitrate, m.tags['TIT2'], m.tags['TPE1'], m.tags['TCON'])"),
                     path),
              QStringLiteral("BitrateMode.CBR 32000 Tone Квартет Rock"));
}

TEST(EncoderMP3, VariableRateMonoAndRefusals)
{
    EncoderMP3 encoder;
    // Apart from this switch and mono input, the settings are those of the constant rate test, so
    // VBR alone accounts for the changed header mark.
    encoder.SetVBR(true);
    encoder.SetBitrate(32);
    encoder.SetVBRMaxBitrate(192);
    encoder.SetVBRQuality(3);
    const QString path = fixtures::TempPath(QStringLiteral("vbr.mp3"));
    ASSERT_TRUE(EncodeFile(encoder, path, Tone(44100 * 3, 1), 1));
    const QByteArray file = fixtures::ReadFile(path);
    // indexOf gives -1 when the mark is absent, which the next check catches along with a match at
    // the very start.
    const qsizetype xing = file.indexOf("Xing");
    ASSERT_GT(xing, 0);
    // The first frame's header: channel mode bits 11 (mono).
    const qsizetype frame = 2058;
    // An MPEG audio frame starts with eleven set bits, so 0xFF here shows that the offset really
    // falls on a frame.
    ASSERT_EQ(static_cast<uint8_t>(file[frame]), 0xFF);
    EXPECT_EQ((static_cast<uint8_t>(file[frame + 3]) >> 6), 3);
    EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("channels")), QStringLiteral("1"));
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.mp3 import MP3\nprint(MP3(sys.argv[1]).info.bitrate_mode)"), path),
              QStringLiteral("BitrateMode.VBR"));

    int32_t cb = 0;
    // 8-bit samples, three channels and a zero rate are each tried with the rest of the format
    // valid. These give 4, while a path that cannot be opened gives 1.
    EXPECT_EQ(encoder.Init(path, 44100, 2, 8, cb), 4);
    EXPECT_EQ(encoder.Init(path, 44100, 3, 16, cb), 4);
    EXPECT_EQ(encoder.Init(path, 0, 2, 16, cb), 4);
    EXPECT_EQ(encoder.Init(QString(), 44100, 2, 16, cb), 4);
    EXPECT_EQ(encoder.Init(QStringLiteral("/nonexistent/x.mp3"), 44100, 2, 16, cb), 1);

    // A second Init finishes and tags the first file.
    const QString first = fixtures::TempPath(QStringLiteral("first.mp3"));
    const QString second = fixtures::TempPath(QStringLiteral("second.mp3"));
    ASSERT_EQ(encoder.Init(first, 44100, 2, 16, cb), 0);
    // cb / 4 stereo frames fill exactly one piece, so cb bytes can be passed on without reading
    // past the end.
    const QByteArray pcm = Tone(cb / 4);
    ASSERT_EQ(encoder.Encode(pcm.constData(), cb), 0);
    ASSERT_EQ(encoder.Init(second, 44100, 2, 16, cb), 0);
    // Read before any DeInit, so the closing tag can only come from the second Init.
    EXPECT_EQ(fixtures::ReadFile(first).right(128).left(3), "TAG");
    encoder.DeInit();
    // No audio was encoded into the second file; its front tag is there all the same.
    EXPECT_EQ(fixtures::ReadFile(second).left(3), "ID3");
}

// The tag goes in front of the audio when the file is opened; tags set later still reach it when the
// file is finished, in its place, with the audio where it was.
TEST(EncoderMP3, TagsSetAfterInitReachTheTagInItsPlace)
{
    EncoderMP3 encoder;
    encoder.SetBitrate(128);
    encoder.SetArtist(QStringLiteral("Early"));
    const QString path = fixtures::TempPath(QStringLiteral("late.mp3"));
    int32_t cb = 0;
    ASSERT_EQ(encoder.Init(path, 44100, 2, 16, cb), 0);
    // The file is read while the encoder still has it open, so Init must have put the whole tag on
    // disk by now.
    const QByteArray opened = fixtures::ReadFile(path);
    // The tag's size is fixed here, before the title is known. A tag that grew later would
    // overwrite audio or force it to move.
    ASSERT_EQ(opened.size(), 2058);
    EXPECT_TRUE(opened.contains("Early"));
    encoder.SetTitle(QStringLiteral("Late"));
    // One second of audio, which the script's rounded length below must report as 1.
    const QByteArray pcm = Tone(44100);
    for (qsizetype at = 0; at < pcm.size(); at += cb)
        ASSERT_EQ(encoder.Encode(pcm.constData() + at, static_cast<int32_t>(std::min<qsizetype>(cb, pcm.size() - at))), 0);
    ASSERT_EQ(encoder.DeInit(), 0);
    const QByteArray file = fixtures::ReadFile(path);
    ASSERT_GT(file.size(), 2058);
    EXPECT_EQ(static_cast<uint8_t>(file[2058]), 0xFF); // the LAME header frame right after the tag
    EXPECT_TRUE(file.mid(2058, 400).contains("Info"));
    // The artist set before Init must survive the rewrite, and the title set after it must be
    // added.
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.mp3 import MP3\nm = MP3(sys.argv[1])\n"
                                    "print(m.tags['TPE1'], m.tags['TIT2'], round(m.info.length))"),
                     path),
              QStringLiteral("Early Late 1"));
}

TEST(EncoderOGG, CommentsHeadersAndSettings)
{
    EncoderOGG encoder;
    // A new encoder works in mode 1, by quality, at 0.4. The nominal rate already holds a value,
    // in bits per second, though this mode does not select by it.
    EXPECT_EQ(encoder.EncoderMode(), 1);
    EXPECT_FLOAT_EQ(encoder.Quality(), 0.4f);
    EXPECT_EQ(encoder.BitrateNominal(), 128000);
    // A quality out of range is ignored and the earlier value stays; it is not clipped to the
    // nearest limit.
    encoder.SetQuality(1.5f);
    EXPECT_FLOAT_EQ(encoder.Quality(), 0.4f);
    encoder.SetArtist(QStringLiteral("Ансамбль"));
    encoder.SetTitle(QStringLiteral("Tone"));
    encoder.SetComment(QStringLiteral("said twice"));
    const QString path = fixtures::TempPath(QStringLiteral("tone.ogg"));
    ASSERT_TRUE(EncodeFile(encoder, path, Tone(44100 * 2)));
    QByteArray comments;
    ASSERT_EQ(fixtures::Run(QStringLiteral("vorbiscomment"), {QStringLiteral("-l"), path}, &comments), 0);
    // Fields that were not set are still written, with empty values, and the comment goes out
    // under two names. The exact match also fixes the order.
    EXPECT_EQ(QString::fromUtf8(comments),
              QStringLiteral("artist=Ансамбль\nalbum=\ntitle=Tone\nyear=\ntracknumber=\ngenre=\n"
                             "description=said twice\ncomment=said twice\n"));
    QByteArray info;
    EXPECT_EQ(fixtures::Run(QStringLiteral("ogginfo"), {path}, &info), 0) << info.toStdString();
    // The header packets fill the first pages, which end at granule position 0, before any audio.
    const QByteArray file = fixtures::ReadFile(path);
    EXPECT_EQ(file.left(4), "OggS");
    // Bytes 6 to 13 of an Ogg page hold its granule position, lowest byte first.
    EXPECT_EQ(qFromLittleEndian<int64_t>(file.constData() + 6), 0);
    EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("codec_name")), QStringLiteral("vorbis"));
    EXPECT_NEAR(fixtures::ProbeDuration(path), 2.0, 0.05);

    // By nominal bit rate, mono; refusals.
    encoder.SetEncoderMode(0);
    encoder.SetBitrateNominal(96000);
    const QString mono = fixtures::TempPath(QStringLiteral("mono.ogg"));
    ASSERT_TRUE(EncodeFile(encoder, mono, Tone(44100, 1), 1));
    EXPECT_EQ(fixtures::ProbeStreamValue(mono, QStringLiteral("channels")), QStringLiteral("1"));
    int32_t cb = 0;
    EXPECT_EQ(encoder.Init(mono, 44100, 3, 16, cb), 4);
    EXPECT_EQ(encoder.Init(mono, 44100, 2, 8, cb), 4);
    encoder.SetEncoderMode(5);
    // The setter reports nothing, so the unknown mode is refused here. The same 44100 Hz, 16-bit
    // stereo input was accepted above, which leaves the mode as the cause.
    EXPECT_EQ(encoder.Init(mono, 44100, 2, 16, cb), 4);
}
