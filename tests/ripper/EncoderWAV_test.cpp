// The WAV encoder: pass-through, the header, conversions checked by sox, partial frames, limits.
#include "common/Fixtures.h"

#include "ripper/EncoderWAV.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Makes 16-bit stereo, 4 bytes a frame, with the left sample first. The channels differ in height
// and pitch, so swapped or merged channels would change the bytes.
QByteArray Tone(int frames)
{
    QByteArray data(frames * 4, '\0');
    auto* p = reinterpret_cast<uchar*>(data.data());
    for (int i = 0; i < frames; ++i) {
        qToLittleEndian<int16_t>(static_cast<int16_t>(10000 * std::sin(i * 0.05)), p + 4 * i);
        qToLittleEndian<int16_t>(static_cast<int16_t>(-8000 * std::sin(i * 0.03)), p + 4 * i + 2);
    }
    return data;
}

// Feeds data in pieces of the given sizes, repeated until it is all in.
bool EncodeAll(EncoderWAV& encoder, const QByteArray& data, const std::vector<int>& pieces)
{
    qsizetype at = 0;
    for (size_t i = 0; at < data.size(); ++i) {
        // The last piece is cut to what remains: with the single size 16384, 176400 bytes go in as
        // ten full pieces and one of 12560.
        const int n = static_cast<int>(std::min<qsizetype>(pieces[i % pieces.size()], data.size() - at));
        if (encoder.Encode(data.constData() + at, n) != 0)
            return false;
        at += n;
    }
    return true;
}

// Does no bounds check of its own; the caller asserts the file's size before reading from it.
uint32_t Le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

} // namespace

TEST(EncoderWAV, PassesCDAudioThroughWithAHeader)
{
    const QString path = fixtures::TempPath(QStringLiteral("pass.wav"));
    const QByteArray pcm = Tone(44100);
    EncoderWAV encoder;
    int32_t cb = 0;
    ASSERT_EQ(encoder.Init(path, 44100, 2, 16, cb), 0);
    // The largest piece that one Encode call takes: 4096 stereo frames of 4 bytes.
    EXPECT_EQ(cb, 16384);
    // Pieces that split sample frames: the bytes left over wait for the next call.
    ASSERT_TRUE(EncodeAll(encoder, pcm, {16384, 3, 1, 4093, 2}));
    EXPECT_EQ(encoder.DeInit(), 0);
    const QByteArray file = fixtures::ReadFile(path);
    // The header is 12 bytes of RIFF and WAVE, 8 + 18 for the fmt chunk and 8 for the data chunk's
    // name and size, 46 in all.
    ASSERT_EQ(file.size(), 46 + pcm.size());
    EXPECT_EQ(file.left(4), "RIFF");
    // The RIFF size leaves out its own 8 bytes: 46 + 176400 - 8 = 176438.
    EXPECT_EQ(Le32(file, 4), static_cast<uint32_t>(file.size() - 8));
    EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
    // An 18-byte fmt chunk carries the extra size field after the basic 16 bytes, which puts the
    // data chunk at 12 + 8 + 18 = 38.
    EXPECT_EQ(Le32(file, 16), 18u);
    EXPECT_EQ(file.mid(38, 4), "data");
    EXPECT_EQ(Le32(file, 42), static_cast<uint32_t>(pcm.size()));
    EXPECT_EQ(file.mid(46), pcm);
    EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("sample_rate")), QStringLiteral("44100"));
}

TEST(EncoderWAV, ConvertsToTheFormatSet)
{
    struct Case {
        int rate, channels, bits;
    };
    for (const Case& c : {Case{22050, 1, 8}, Case{48000, 2, 24}, Case{8000, 1, 16}, Case{44100, 2, 32}}) {
        const QString path = fixtures::TempPath(QStringLiteral("fmt%1_%2_%3.wav").arg(c.rate).arg(c.channels).arg(c.bits));
        EncoderWAV encoder;
        // SetFormatX sets what is written and must come before Init, whose own arguments describe
        // the incoming audio.
        encoder.SetFormatX(c.rate, static_cast<int16_t>(c.channels), static_cast<int16_t>(c.bits));
        int32_t cb = 0;
        ASSERT_EQ(encoder.Init(path, 44100, 2, 16, cb), 0);
        // 88200 frames are 2 seconds at 44100 Hz. The length must stay 2 seconds at each output
        // rate, so 8000 Hz has to give about 16000 frames.
        ASSERT_TRUE(EncodeAll(encoder, Tone(88200), {16384}));
        // The file has to be finished before sox and ffprobe read its header.
        encoder.DeInit();
        QByteArray info;
        ASSERT_EQ(fixtures::Run(QStringLiteral("sox"), {QStringLiteral("--i"), path}, &info), 0) << path.toStdString();
        EXPECT_TRUE(info.contains(QByteArray("Sample Rate    : ") + QByteArray::number(c.rate))) << info.toStdString();
        EXPECT_TRUE(info.contains(QByteArray("Channels       : ") + QByteArray::number(c.channels)));
        EXPECT_TRUE(info.contains(QByteArray("Precision      : ") + QByteArray::number(c.bits) + "-bit"));
        EXPECT_NEAR(fixtures::ProbeDuration(path), 2.0, 0.01) << path.toStdString();
    }
}

TEST(EncoderWAV, LimitsAndFailures)
{
    const QString path = fixtures::TempPath(QStringLiteral("raw.pcm"));
    EncoderWAV encoder;
    encoder.SetWriteWAVHeader(false);
    int32_t cb = 0;
    ASSERT_EQ(encoder.Init(path, 44100, 2, 16, cb), 0);
    const QByteArray big(16385, '\1');
    // One byte over the limit of 16384 refuses the whole call instead of writing a part. The
    // encoder stays usable, as the next call shows.
    EXPECT_EQ(encoder.Encode(big.constData(), 16385), EncoderWAV::TooManyBytes);
    EXPECT_EQ(encoder.Encode(big.constData(), 8), 0);
    encoder.DeInit();
    EXPECT_EQ(fixtures::ReadFile(path), QByteArray(8, '\1')); // no header, nothing of the refused call

    // A file that cannot be opened gives 1; a format that is not accepted, for output or input,
    // gives 4.
    EXPECT_EQ(encoder.Init(QStringLiteral("/nonexistent/dir/x.wav"), 44100, 2, 16, cb), 1);
    encoder.SetFormatX(44100, 3, 12);
    EXPECT_EQ(encoder.Init(path, 44100, 2, 16, cb), 4);
    // Puts back a valid output format, so that the zero input channels are the sole cause of the
    // next refusal.
    encoder.SetFormatX(44100, 2, 16);
    EXPECT_EQ(encoder.Init(path, 44100, 0, 16, cb), 4);
}

TEST(EncoderWAV, ReportsAFullDisk)
{
    // On Linux this device opens normally but fails each write with "no space left".
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    EncoderWAV encoder;
    // With no header to write, Init has nothing that could fail here and the error shows up in
    // Encode.
    encoder.SetWriteWAVHeader(false);
    int32_t cb = 0;
    ASSERT_EQ(encoder.Init(QStringLiteral("/dev/full"), 44100, 2, 16, cb), 0);
    const QByteArray pcm = Tone(100);
    // Just 400 bytes go in, so the encoder must pass them on at once: data held in a buffer would
    // hide the error until later.
    EXPECT_EQ(encoder.Encode(pcm.constData(), static_cast<int32_t>(pcm.size())), EncoderWAV::WriteFailed);
    encoder.DeInit();
}
