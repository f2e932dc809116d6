/*
 * Encodes a generated waveform to WAV, then checks the result with two independent readers:
 * ffprobe for the header values and the project's own decoder for the samples. Other cases cover
 * how output replaces an older file and which requests are refused. A writer goes through open,
 * one or more writes and finish, in that order. Write counts in frames, while the buffers hold
 * interleaved samples.
 */
#include "media/WavWriter.h"

#include "media/AudioDecoder.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <vector>

using media::Status;
using media::WavWriter;

namespace {

// Interleaved sine samples that peak at 0.8, so only the two values overwritten at the end exceed
// full scale. The buffer must hold at least two samples. In stereo those two are the channels of
// the first frame; in mono they are the first two frames.
std::vector<float> Ramp(qint64 frames, int channels)
{
    std::vector<float> pcm(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<float>(std::sin(double(i) * 0.001)) * 0.8f;
    pcm[0] = 1.5f; // clipped to full scale
    pcm[1] = -1.5f;
    return pcm;
}

} // namespace

TEST(WavWriterTest, WritesFilesFfprobeAcceptsAtEachBitDepth)
{
    struct Case {
        int bits;
        int rate;
        int channels;
        const char* codec;
        double tolerance; // half a step of the bit depth
    };
    // The 32-bit case can't use half a step, about 2.3e-10, because neighbouring floats near 0.8
    // already lie 6e-8 apart. Its tolerance therefore covers float rounding.
    for (const Case& c : {Case{16, 44100, 2, "pcm_s16le", 0.5 / 32768}, Case{24, 48000, 1, "pcm_s24le", 0.5 / 8388608},
                          Case{32, 22050, 3, "pcm_s32le", 1e-7}}) {
        SCOPED_TRACE(c.bits);
        const QString path = fixtures::TempPath(QStringLiteral("out%1.wav").arg(c.bits));
        const qint64 frames = 12345;
        const std::vector<float> pcm = Ramp(frames, c.channels);
        WavWriter writer;
        ASSERT_TRUE(writer.open(path, c.rate, c.channels, c.bits).ok());
        ASSERT_TRUE(writer.write(pcm.data(), 1000).ok()); // in two pieces
        // The pointer advances in samples and the count in frames, so only the offset is
        // multiplied by the channel count.
        ASSERT_TRUE(writer.write(pcm.data() + 1000 * c.channels, frames - 1000).ok());
        EXPECT_EQ(writer.framesWritten(), frames);
        ASSERT_TRUE(writer.finish().ok());

        EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("codec_name")), QLatin1String(c.codec));
        EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("duration_ts")).toLongLong(), frames);
        EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("sample_rate")).toInt(), c.rate);
        EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("channels")).toInt(), c.channels);

        std::vector<float> back;
        ASSERT_TRUE(media::DecodeAll(path, 0, 0, back).ok());
        ASSERT_EQ(back.size(), pcm.size());
        // Positive full scale gets twice the tolerance: the largest 16-bit value is 32767, which
        // reads back as 1 - 1/32768, a whole step below 1.0. The negative side reaches -32768,
        // exactly -1.0.
        EXPECT_NEAR(back[0], 1.0, 2 * c.tolerance);
        EXPECT_NEAR(back[1], -1.0, c.tolerance);
        for (size_t i = 2; i < pcm.size(); ++i)
            ASSERT_NEAR(back[i], pcm[i], c.tolerance) << i;
    }
}

TEST(WavWriterTest, TheFileAppearsOnlyWhenFinished)
{
    const QString folder = fixtures::TempPath(QStringLiteral("atomic"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/song.wav");
    ASSERT_TRUE(fixtures::WriteFile(path, "the old file"));
    const std::vector<int16_t> pcm(2 * 100, 1000);
    {
        // The inner scope destroys this writer without finish, which must discard its output and
        // leave the old file's bytes alone.
        WavWriter abandoned;
        ASSERT_TRUE(abandoned.open(path, 44100, 2).ok());
        ASSERT_TRUE(abandoned.write(pcm.data(), 100).ok());
        EXPECT_EQ(fixtures::ReadFile(path), QByteArray("the old file"));
    }
    EXPECT_EQ(fixtures::ReadFile(path), QByteArray("the old file"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("song.wav")}); // no temporary left

    WavWriter writer;
    ASSERT_TRUE(writer.open(path, 44100, 2).ok());
    ASSERT_TRUE(writer.write(pcm.data(), 100).ok());
    ASSERT_TRUE(writer.finish().ok());
    // A 44-byte header, then 100 frames of 2 channels at 2 bytes each, which is 400 bytes.
    EXPECT_EQ(fixtures::ReadFile(path).size(), 44 + 400);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("song.wav")});
}

TEST(WavWriterTest, RejectsWhatItCannotWrite)
{
    WavWriter writer;
    EXPECT_EQ(writer.open(fixtures::TempPath(QStringLiteral("bad.wav")), 44100, 2, 12).code, Status::Unsupported);
    EXPECT_EQ(writer.open(fixtures::TempPath(QStringLiteral("bad.wav")), 0, 2).code, Status::Unsupported);
    EXPECT_EQ(writer.open(fixtures::TempPath(QStringLiteral("no/such/folder/x.wav")), 44100, 2).code, Status::IoError);
    const int16_t samples[4] = {};
    // After three refused opens the writer holds no file, so both write and finish must report
    // failure.
    EXPECT_FALSE(writer.write(samples, 2).ok());
    EXPECT_FALSE(writer.finish().ok());

    // The same object is used again, so a failed open must not prevent a later one from
    // succeeding.
    ASSERT_TRUE(writer.open(fixtures::TempPath(QStringLiteral("deep.wav")), 44100, 2, 24).ok());
    EXPECT_EQ(writer.write(samples, 2).code, Status::Unsupported); // 16-bit samples need a 16-bit file
}
