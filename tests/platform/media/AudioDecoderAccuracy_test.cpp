// The decoder against the ffmpeg command line's own decode of the same file: from the start, after
// seeks (the decoder's warm-up and the resampler's phase must not show), and the 5.1 down-mix.
#include "media/AudioDecoder.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

using media::AudioDecoder;

namespace {

// Music-like stereo: pink noise on one side, a tone on the other, made once per extension and rate.
QString Song(const QString& extension, const QStringList& codec, int rate, int seconds)
{
    const QString path = fixtures::TempPath(QStringLiteral("song%1-%2.%3").arg(rate).arg(seconds).arg(extension));
    if (!QFile::exists(path)) {
        fixtures::Run(QStringLiteral("ffmpeg"),
                      QStringList{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                  QStringLiteral("-filter_complex"),
                                  QStringLiteral("anoisesrc=d=%1:c=pink:a=0.3:r=%2[a];sine=f=997:d=%1:r=%2[b];"
                                                 "[a][b]amerge=inputs=2")
                                      .arg(seconds)
                                      .arg(rate)} +
                          codec + QStringList{path});
    }
    return path;
}

// ffmpeg's decode of the whole file as 44.1 kHz stereo float.
std::vector<float> FfmpegDecode(const QString& path)
{
    QByteArray raw;
    fixtures::Run(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-ar"),
                   QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-f"),
                   QStringLiteral("f32le"), QStringLiteral("-")},
                  &raw);
    std::vector<float> pcm(static_cast<size_t>(raw.size()) / sizeof(float));
    std::memcpy(pcm.data(), raw.constData(), pcm.size() * sizeof(float));
    return pcm;
}

double LargestDifference(const float* a, const float* b, size_t samples)
{
    double worst = 0;
    for (size_t i = 0; i < samples; ++i)
        worst = std::max(worst, double(std::abs(a[i] - b[i])));
    return worst;
}

struct SongCase {
    const char* extension;
    QStringList codec;
    int rate;
};

} // namespace

TEST(AudioDecoderAccuracyTest, StartsAndSeeksLandOnFfmpegsDecode)
{
    const SongCase cases[] = {
        {"mp3",
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k")},
         44100},
        // Noise substitution draws on the decoder's random state, which no seek can restore: this AAC
        // is made without it, as most encoders make theirs.
        {"m4a",
         {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-aac_pns"), QStringLiteral("0")},
         44100},
        {"flac", {QStringLiteral("-c:a"), QStringLiteral("flac")}, 96000},
        {"wav", {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")}, 48000},
    };
    for (const SongCase& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString path = Song(QLatin1String(c.extension), c.codec, c.rate, 4);
        const std::vector<float> oracle = FfmpegDecode(path);
        ASSERT_GT(oracle.size(), size_t(3 * 44100 * 2));
        AudioDecoder decoder;
        ASSERT_TRUE(decoder.open(path, 44100, 2).ok());
        std::vector<float> got(44100 * 2);
        ASSERT_EQ(decoder.read(got.data(), 44100), 44100);
        EXPECT_LT(LargestDifference(got.data(), oracle.data(), got.size()), 1e-4);

        // Back to a frame that follows no codec frame boundary, then the start again: each seek lands on
        // the very sample ffmpeg decodes there.
        for (double seconds : {1.0, 2.3456, 0.0, 0.5}) {
            SCOPED_TRACE(seconds);
            ASSERT_TRUE(decoder.seek(seconds));
            const auto at = static_cast<size_t>(std::llround(seconds * 44100));
            ASSERT_EQ(decoder.read(got.data(), 2205), 2205); // 50 ms
            EXPECT_LT(LargestDifference(got.data(), oracle.data() + at * 2, 2205 * 2), 1e-4);
        }
    }
}

TEST(AudioDecoderAccuracyTest, SeekDeepIntoAnMp3LandsOnFfmpegsDecode)
{
    const QString path =
        Song(QStringLiteral("mp3"),
             {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k")},
             44100, 62);
    const std::vector<float> oracle = FfmpegDecode(path);
    AudioDecoder decoder;
    ASSERT_TRUE(decoder.open(path, 44100, 2).ok());
    std::vector<float> got(2205 * 2);
    for (double seconds : {60.0, 1.0, 31.7}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(decoder.seek(seconds));
        const auto at = static_cast<size_t>(std::llround(seconds * 44100));
        ASSERT_EQ(decoder.read(got.data(), 2205), 2205);
        EXPECT_LT(LargestDifference(got.data(), oracle.data() + at * 2, got.size()), 1e-4);
    }
}

TEST(AudioDecoderAccuracyTest, FiveOneFoldsToStereoWithoutClippingAndKeepsTheLfe)
{
    // Every channel a full-scale-ish tone of its own frequency at -1 dBFS, in phase at the start.
    const QString path = fixtures::TempPath(QStringLiteral("surround.wav"));
    const double level = std::pow(10.0, -1.0 / 20);
    const int hz[6] = {300, 500, 700, 60, 900, 1300}; // FL FR FC LFE SL SR: the LFE gets a bass tone
    std::vector<int16_t> pcm(44100 * 6);
    for (int i = 0; i < 44100; ++i)
        for (int ch = 0; ch < 6; ++ch)
            pcm[size_t(i) * 6 + ch] =
                static_cast<int16_t>(std::lround(32767 * level * std::sin(2 * M_PI * hz[ch] * i / 44100.0)));
    ASSERT_TRUE(fixtures::WriteWav(path, pcm, 44100, 6));
    std::vector<float> stereo;
    ASSERT_TRUE(media::DecodeAll(path, 44100, 2, stereo).ok());
    ASSERT_EQ(stereo.size(), size_t(44100 * 2));

    float peak = 0;
    for (float s : stereo)
        peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 1.0f);

    // Each input's share of the left output, by correlation with its tone over the whole second.
    const auto share = [&](int frequency) {
        double sum = 0;
        for (int i = 0; i < 44100; ++i)
            sum += stereo[size_t(i) * 2] * std::sin(2 * M_PI * frequency * i / 44100.0);
        return sum * 2 / 44100 / level;
    };
    // The standard matrix (1, -3 dB centre, -3 dB surround, -3 dB LFE), scaled so a row sums to 1.
    const double norm = 1 + 3 * M_SQRT1_2;
    EXPECT_NEAR(share(300), 1 / norm, 0.01);         // front left
    EXPECT_NEAR(share(700), M_SQRT1_2 / norm, 0.01); // centre
    EXPECT_NEAR(share(60), M_SQRT1_2 / norm, 0.01);  // LFE
    EXPECT_NEAR(share(900), M_SQRT1_2 / norm, 0.01); // surround left
    EXPECT_NEAR(share(500), 0, 0.01);                // front right stays right
}
