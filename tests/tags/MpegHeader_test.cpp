#include "tags/TagFixtures.h"

#include "tags/clsID3.h"

#include <gtest/gtest.h>

using namespace tagfix;

namespace {

// An MP3 made by ffmpeg with libmp3lame from a 3-second tone.
QString Encode(const QString& name, const QStringList& options)
{
    const QString wav = fixtures::TempPath(QStringLiteral("mpeg-tone.wav"));
    if (!QFile::exists(wav))
        fixtures::WriteToneWav(wav, 330, 3.0);
    const QString mp3 = fixtures::TempPath(name);
    QStringList args{QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
    fixtures::FfmpegConvert(wav, mp3, args + options);
    return mp3;
}

double ProbeBitRate(const QString& path)
{
    QByteArray out;
    fixtures::Run(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("format=bit_rate"), QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path},
                  &out);
    return out.trimmed().toDouble();
}

} // namespace

TEST(MpegHeader, ConstantBitRateWithInfoHeader)
{
    const QString path = Encode(QStringLiteral("cbr.mp3"), {QStringLiteral("-b:a"), QStringLiteral("128k")});
    clsID3 tag;
    tag.setFileName(path);
    EXPECT_EQ(tag.BitRate(), 128000);
    EXPECT_EQ(tag.Encoding(), 0); // "Info" counts as constant bit rate
    EXPECT_EQ(tag.Layer(), 1);
    EXPECT_EQ(tag.MPEGVersion(), 2);
    EXPECT_EQ(tag.SamplingRateFrequency(), 44100);
    EXPECT_EQ(tag.FrameSamples(), 1152);
    EXPECT_EQ(tag.ChannelMode() == 1 || tag.ChannelMode() == 0, true);
    EXPECT_NEAR(tag.FrameSize(), 144.0 * 128000 / 44100 + tag.Padding(), 1e-9);
    EXPECT_NEAR(tag.Length(), fixtures::ProbeDuration(path), 0.05);
}

TEST(MpegHeader, InfoHeaderCountsTheStream)
{
    // A rate too low to hold the Info header has it written in a frame of a higher rate; bytes after the
    // audio that are no tag are not audio either. The frame count says how long the stream is.
    const QString low =
        Encode(QStringLiteral("cbr-low.mp3"), {QStringLiteral("-b:a"), QStringLiteral("8k"), QStringLiteral("-ar"),
                                               QStringLiteral("22050"), QStringLiteral("-ac"), QStringLiteral("1")});
    const QString junk = Encode(QStringLiteral("cbr-junk.mp3"), {QStringLiteral("-b:a"), QStringLiteral("128k")});
    QFile tail(junk);
    ASSERT_TRUE(tail.open(QIODevice::Append));
    tail.write(QByteArray(16000, '\0'));
    tail.close();
    const struct {
        QString path;
        double bitRate;
    } cases[] = {{low, 8000}, {junk, 128000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        clsID3 tag;
        tag.setFileName(c.path);
        EXPECT_EQ(tag.Encoding(), 0);
        EXPECT_EQ(tag.BitRate(), c.bitRate);
        EXPECT_EQ(fixtures::ProbeStreamValue(c.path, QStringLiteral("bit_rate")).toDouble(), c.bitRate);
        // ffprobe counts the junk as playing time; mutagen counts the frames.
        QByteArray length;
        ASSERT_EQ(fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.mp3 import MP3\n"
                                                     "print(MP3(sys.argv[1]).info.length)\n"),
                                      {c.path}, &length),
                  0);
        EXPECT_NEAR(tag.Length(), length.trimmed().toDouble(), 1e-3);
    }
}

TEST(MpegHeader, XingAverageAndHalfRate)
{
    const QString vbr = Encode(QStringLiteral("vbr.mp3"), {QStringLiteral("-q:a"), QStringLiteral("4")});
    clsID3 tag;
    tag.setFileName(vbr);
    EXPECT_EQ(tag.Encoding(), 1);
    EXPECT_NEAR(tag.Length(), fixtures::ProbeDuration(vbr), 0.05);
    // The average over the frames the header counts: bytes x 8 / play time.
    const double bytes = tag.FrameSize() * tag.Length() * 44100 / 1152;
    EXPECT_NEAR(tag.BitRate(), bytes * 8 / tag.Length(), 1e-6);
    EXPECT_NEAR(tag.BitRate(), ProbeBitRate(vbr), ProbeBitRate(vbr) * 0.05);

    const QString half =
        Encode(QStringLiteral("half.mp3"), {QStringLiteral("-ar"), QStringLiteral("22050"), QStringLiteral("-ac"),
                                            QStringLiteral("1"), QStringLiteral("-q:a"), QStringLiteral("5")});
    tag.setFileName(half);
    EXPECT_EQ(tag.FrameSamples(), 576);
    EXPECT_EQ(tag.MPEGVersion(), 3);
    EXPECT_EQ(tag.SamplingRateFrequency(), 22050);
    EXPECT_EQ(tag.ChannelMode(), 3);
    EXPECT_EQ(tag.Encoding(), 1);
    EXPECT_NEAR(tag.Length(), fixtures::ProbeDuration(half), 0.05);
    // Frame size x rate x 8 / samples per frame, right for MPEG-2 too.
    EXPECT_NEAR(tag.BitRate(), ProbeBitRate(half), ProbeBitRate(half) * 0.05);
}

TEST(MpegHeader, HandMadeVbriHeader)
{
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo; the VBRI header 32 bytes after the 4-byte header.
    QByteArray frame("\xFF\xFB\x90\x00", 4);
    frame += QByteArray(32, '\0');
    frame += "VBRI" + BigEndian(1, 2) + BigEndian(0, 2) + BigEndian(75, 2) + BigEndian(400000, 4) + BigEndian(1000, 4) +
             BigEndian(10, 2) + BigEndian(1, 2) + BigEndian(2, 2) + BigEndian(100, 2);
    frame += QByteArray(417 - frame.size(), '\0');
    QByteArray file = Tag(3, Frame("TIT2", Latin1("x")) + QByteArray("\xFF\xFB", 2)) + frame;
    for (int i = 0; i < 20; ++i)
        file += QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(413, '\x55');
    clsID3 tag;
    tag.setFileName(WriteTemp(QStringLiteral("vbri.mp3"), file));
    EXPECT_EQ(tag.Encoding(), 1);
    EXPECT_DOUBLE_EQ(tag.FrameSize(), 400.0);
    EXPECT_DOUBLE_EQ(tag.Length(), 1000.0 * 1152 / 44100);
    EXPECT_DOUBLE_EQ(tag.BitRate(), 400.0 * 44100 * 8 / 1152);
}

TEST(MpegHeader, NoFrameGivesZeros)
{
    clsID3 tag;
    tag.setFileName(WriteTemp(QStringLiteral("noframe.mp3"),
                              Tag(3, Frame("TIT2", QByteArray("\0\xFF\xFB\x90", 4))) + QByteArray(5000, 'a')));
    EXPECT_EQ(tag.Layer(), 0);
    EXPECT_EQ(tag.Length(), 0);
    EXPECT_EQ(tag.BitRate(), 0);
    EXPECT_EQ(tag.Title(), QString::fromLatin1("\xFF\xFB\x90"));
}

namespace {

const QStringList kUntagged128k{QStringLiteral("-b:a"), QStringLiteral("128k"), QStringLiteral("-id3v2_version"),
                                QStringLiteral("0")};

// Sampling rate, bit rate and length against what ffprobe says of the same file.
void ExpectAsProbed(const clsID3& tag, const QString& path)
{
    EXPECT_EQ(tag.SamplingRateFrequency(), fixtures::ProbeStreamValue(path, QStringLiteral("sample_rate")).toInt());
    EXPECT_EQ(tag.BitRate(), fixtures::ProbeStreamValue(path, QStringLiteral("bit_rate")).toDouble());
    EXPECT_NEAR(tag.Length(), fixtures::ProbeDuration(path), 0.05);
}

} // namespace

TEST(MpegHeader, StraySyncBytesBeforeTheAudioAreNotFrames)
{
    const QString cbr = Encode(QStringLiteral("cbr-for-junk.mp3"), kUntagged128k);
    const QByteArray audio = fixtures::ReadFile(cbr);
    // Junk with an MPEG-2 Layer III header (22050 Hz) and an MPEG-1 Layer I header, neither followed by a frame.
    QByteArray junk(300, ' ');
    junk.replace(10, 4, QByteArray("\xFF\xF3\x90\x44", 4));
    junk.replace(100, 4, QByteArray("\xFF\xFE\x90\x00", 4));
    junk.replace(290, 2, QByteArray("\xFF\xF3", 2));
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"junk before the audio", junk + audio},
        {"junk after the tag", Tag(3, Frame("TIT2", Latin1("t"))) + junk + audio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteTemp(QStringLiteral("junk.mp3"), c.file);
        clsID3 tag;
        tag.setFileName(path);
        EXPECT_EQ(tag.MPEGVersion(), 2);
        ExpectAsProbed(tag, path);
    }

    // One frame alone is no stream (a stray sync near the end of other data looks the same); the next
    // frame's header behind it makes one.
    const qsizetype length = static_cast<qsizetype>(144 * 128000 / 44100) + ((audio[2] >> 1) & 1);
    const QString one =
        WriteTemp(QStringLiteral("one-frame.mp3"), audio.left(length) + ID3v1("t", "", "", "", "", 0, 0));
    const QString two = WriteTemp(QStringLiteral("next-header.mp3"), audio.left(length + 4));
    EXPECT_FALSE(HoldsMpegAudio(one));
    EXPECT_TRUE(HoldsMpegAudio(two));
    clsID3 single;
    single.setFileName(one);
    EXPECT_EQ(single.Layer(), 0);
    EXPECT_EQ(single.BitRate(), 0);
}

TEST(MpegHeader, ConsecutiveTagsAreSkipped)
{
    const QString cbr = Encode(QStringLiteral("cbr-for-tags.mp3"), kUntagged128k);
    // The second tag holds a picture larger than the frame search goes, and a stray sync of another stream.
    const QByteArray second =
        Tag(4, Frame("TIT2", Latin1("second"), 4) + Frame("TXXX", QByteArray("\0a\0\xFF\xF3\x90\x44", 8), 4) +
                   Frame("APIC", QByteArray("\0image/png\0\x03\0", 14) + QByteArray(300 * 1024, 'p'), 4));
    const QString path = WriteTemp(QStringLiteral("two-tags.mp3"),
                                   Tag(3, Frame("TIT2", Latin1("first")) + Frame("TPE1", Latin1("artist")), 0, 20) +
                                       second + fixtures::ReadFile(cbr));
    clsID3 tag;
    tag.setFileName(path);
    EXPECT_EQ(tag.Title(), QStringLiteral("first"));
    EXPECT_EQ(tag.Artist(), QStringLiteral("artist"));
    EXPECT_EQ(tag.ID3RevisionV2(), 3);
    ExpectAsProbed(tag, path);
}

TEST(MpegHeader, XingHeaderCountingNoFrames)
{
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo: a Xing header with every field, counting 0 frames and bytes.
    QByteArray first("\xFF\xFB\x90\x00", 4);
    first += QByteArray(32, '\0') + "Xing" + BigEndian(15, 4) + BigEndian(0, 4) + BigEndian(0, 4) +
             QByteArray(100, '\0') + BigEndian(50, 4);
    first += QByteArray(417 - first.size(), '\0');
    QByteArray file = first;
    for (int i = 0; i < 40; ++i)
        file += QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(413, '\x55');
    clsID3 tag;
    tag.setFileName(WriteTemp(QStringLiteral("xing-zero.mp3"), file));
    EXPECT_EQ(tag.Encoding(), 0);
    EXPECT_EQ(tag.BitRate(), 128000);
    EXPECT_NEAR(tag.Length(), 41 * 1152 / 44100.0, 0.03) << "from the size";
}

namespace {

// Free-format streams as lame writes them: MPEG-1, -2 and -2.5, mono and stereo, rates lame chooses itself.
const char* const kFreeFormats[] = {
    "-b 320",
    "-b 450",
    "-b 640",
    "-b 33 -m m",
    "-b 100 --resample 22.05",
    "-b 24 --resample 8",
    "-b 200 --resample 32",
    "-b 500 --resample 48",
    "-b 160 --resample 16 -m m",
    "-b 8 --resample 11.025 -m m",
    "-b 64 --resample 12",
    "-b 96 --resample 24",
    "-b 130",
    "-b 257 -m j",
    "-b 300 -m s",
    "-b 40 --resample 11.025",
    "-b 56 --resample 16",
    "-b 190 -m m",
    "-b 350 --resample 48 -m m",
    "-b 120 --resample 8 -m m",
};

} // namespace

TEST(MpegHeader, FreeFormatStreamsHoldMpegAudioAndNoiseDoesNot)
{
    const QString wav = fixtures::TempPath(QStringLiteral("free-source.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 440, 0.3));
    int n = 0;
    for (const char* options : kFreeFormats) {
        SCOPED_TRACE(options);
        const QString mp3 = fixtures::TempPath(QStringLiteral("free-%1.mp3").arg(n++));
        QStringList arguments{QStringLiteral("--quiet"), QStringLiteral("--freeformat")};
        arguments += QString::fromLatin1(options).split(QLatin1Char(' '));
        ASSERT_EQ(fixtures::Run(QStringLiteral("lame"), arguments + QStringList{wav, mp3}), 0);
        EXPECT_TRUE(HoldsMpegAudio(mp3));
        clsID3 tag;
        tag.setFileName(mp3);
        const int kbps = QString::fromLatin1(options).section(QLatin1Char(' '), 1, 1).toInt();
        EXPECT_NEAR(tag.BitRate(), kbps * 1000, kbps * 1000 * 0.02);
    }

    // Stereo noise (two sources, so the channels differ) of several colours, rates and lengths, short
    // enough that the search reaches the end; one ffmpeg run with an output per seed.
    const char* const colours[] = {"white", "pink", "white", "blue", "velvet"};
    const int rates[] = {44100, 48000, 22050, 32000};
    constexpr int kNoises = 40;
    QStringList graph;
    QStringList outputs;
    for (int seed = 1; seed <= kNoises; ++seed) {
        const QString source = QStringLiteral("anoisesrc=d=%1:c=%2:r=%3:a=0.5:seed=%4")
                                   .arg(0.5 + (seed % 4) * 0.2)
                                   .arg(QLatin1String(colours[seed % 5]))
                                   .arg(rates[seed % 4]);
        graph << QStringLiteral("%1[l%2];%3[r%2];[l%2][r%2]join=inputs=2:channel_layout=stereo[o%2]")
                     .arg(source.arg(seed))
                     .arg(seed)
                     .arg(source.arg(seed + 1000));
        outputs << QStringLiteral("-map") << QStringLiteral("[o%1]").arg(seed) << QStringLiteral("-f")
                << QStringLiteral("wav") << fixtures::TempPath(QStringLiteral("noise-%1.mp3").arg(seed));
    }
    ASSERT_EQ(fixtures::Run(QStringLiteral("ffmpeg"),
                            QStringList{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                        QStringLiteral("-filter_complex"), graph.join(QLatin1Char(';'))} +
                                outputs),
              0);
    for (int seed = 1; seed <= kNoises; ++seed) {
        const QString path = fixtures::TempPath(QStringLiteral("noise-%1.mp3").arg(seed));
        EXPECT_FALSE(HoldsMpegAudio(path)) << seed;
    }
}
