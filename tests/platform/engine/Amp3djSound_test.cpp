// What the listener hears: songs start exactly as ffmpeg decodes them, transport commands never click,
// the master limiter is transparent below its threshold and clean above it, stretched songs end softly,
// and a long offline render keeps its memory.
#include "EngineTestSupport.h"

#include "common/Fixtures.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>

using namespace enginetest;

namespace {

// Music-like stereo (pink noise left, a tone right) in a format and rate, made once per process.
QString Song(const QString& extension, const QStringList& codec, int rate)
{
    const QString path = fixtures::TempPath(QStringLiteral("song%1.%2").arg(rate).arg(extension));
    if (!QFile::exists(path)) {
        fixtures::Run(QStringLiteral("ffmpeg"),
                      QStringList{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"),
                                  QStringLiteral("-filter_complex"),
                                  QStringLiteral("anoisesrc=d=3:c=pink:a=0.3:r=%1[a];sine=f=997:d=3:r=%1[b];"
                                                 "[a][b]amerge=inputs=2")
                                      .arg(rate)} +
                          codec + QStringList{path});
    }
    return path;
}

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

double LargestDifference(const std::vector<float>& a, const std::vector<float>& b, size_t samples)
{
    double worst = 0;
    for (size_t i = 0; i < samples && i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, double(std::abs(a[i] - b[i])));
    return worst;
}

qint64 PositionFrames(Amp3dj& engine, qint64 total)
{
    return std::llround(engine.PositionPercent(0) / 100 * double(total));
}

} // namespace

TEST(Amp3djSound, SongsPlayedFromTheStartAreFfmpegsDecode)
{
    struct Case {
        const char* extension;
        QStringList codec;
        int rate;
    };
    const Case cases[] = {
        {"mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}, 44100},
        // Without noise substitution, whose random state a restart cannot repeat.
        {"m4a",
         {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-aac_pns"), QStringLiteral("0")},
         44100},
        {"flac", {QStringLiteral("-c:a"), QStringLiteral("flac")}, 96000},
        {"wav", {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")}, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString path = Song(QLatin1String(c.extension), c.codec, c.rate);
        const std::vector<float> oracle = FfmpegDecode(path);
        ASSERT_GT(oracle.size(), size_t(44100 * 2));
        const double sourceStep = std::max(LargestStep(oracle, 0, 44100), 1e-6);
        Amp3dj engine;
        ASSERT_EQ(engine.LoadSound(0, path), 0);
        // Load and play, then stop and play again: both starts are the decode itself, with no seam.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            engine.Play(0);
            const std::vector<float> out = Render(engine, 1.0);
            EXPECT_LT(LargestDifference(out, oracle, out.size()), 1e-4);
            EXPECT_LE(LargestStep(out, 0, 44100), 1.5 * sourceStep);
            engine.Stop(0);
            Render(engine, 0.1);
        }
    }
}

TEST(Amp3djSound, TransportCommandsNeitherClickNorMoveThePosition)
{
    const QString tone = fixtures::TempPath(QStringLiteral("half440.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 10, 44100, 2, 0.5));
    const double natural = 0.5 * 2 * std::sin(M_PI * 440 / 44100) * 1.001; // the tone's own largest step
    Amp3dj engine;
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    const qint64 total = 10 * 44100;
    engine.PositionUnit = Amp3dj::UnitMilliseconds;

    std::vector<float> all;
    const auto render = [&](int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        engine.RenderOffline(frames, out.data());
        all.insert(all.end(), out.begin(), out.end());
    };
    engine.Play(0);
    render(13000);
    engine.Pause(0);
    render(3000);
    const qint64 paused = PositionFrames(engine, total);
    EXPECT_NEAR(paused, 13000 + 256, 1); // the fade-out is heard, and counted
    render(5000);
    EXPECT_EQ(PositionFrames(engine, total), paused);
    engine.Resume(0);
    render(7000);
    EXPECT_NEAR(PositionFrames(engine, total), paused + 7000, 1);
    for (int ms : {2345, 6000, 1000}) { // jumps while playing, like a scratch
        engine.Seek(0, ms);
        render(4410);
        EXPECT_NEAR(PositionFrames(engine, total), ms * 441 / 10 + 4410, 1) << ms;
    }
    engine.Stop(0);
    render(3000);
    engine.Seek(0, 3000); // then started away from the song's beginning
    engine.Play(0);
    render(3000);
    EXPECT_NEAR(PositionFrames(engine, total), 3 * 44100 + 3000, 1);
    EXPECT_LE(LargestStep(all, 0, all.size() / 2), 1.5 * natural);
}

TEST(Amp3djSound, TheLimiterLeavesQuietMixesAloneAndTamesLoudOnes)
{
    const QString tone = fixtures::TempPath(QStringLiteral("half1k.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 1000, 3, 44100, 2, 0.5)); // -6 dBFS
    Amp3dj flat;
    ASSERT_EQ(flat.LoadSound(0, tone), 0);
    flat.Play(0);
    const std::vector<float> out = Render(flat, 1.0);
    const std::vector<float> source = FfmpegDecode(tone);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), source.begin())); // bit for bit

    // +15 dB at the tone and the full boost: about +21 dB over -6 dBFS, limited back under full scale.
    Amp3dj loud;
    ASSERT_EQ(loud.LoadSound(0, tone), 0);
    ASSERT_EQ(loud.SetEqualizerBand(0, 0, 1000, 8, 1), 0);
    ASSERT_EQ(loud.SetEqualizerBandGain(0, 0, 15), 0);
    loud.Play(0);
    const std::vector<float> limited = Render(loud, 1.5);
    float peak = 0;
    for (float s : limited)
        peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(Rms(limited, 44100 / 2, 22050), 0.5);                  // turned down, not silenced
    EXPECT_LT(ThdPlusNoiseDb(limited, 44100 / 2, 44100, 1000), -40); // under 1 %
}

TEST(Amp3djSound, AStretchedSongEndsWithAFadeNotACut)
{
    const QString tone = fixtures::TempPath(QStringLiteral("half1k2s.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 1000, 2, 44100, 2, 0.5));
    for (float tempo : {8.0f, -8.0f}) {
        SCOPED_TRACE(tempo);
        Amp3dj engine;
        QSignalSpy ended(&engine, &Amp3dj::SongEnded);
        ASSERT_EQ(engine.LoadSound(0, tone), 0);
        engine.SetTempo(0, tempo);
        engine.Play(0);
        const std::vector<float> out = Render(engine, 2.5);
        ASSERT_EQ(ended.count(), 1);
        size_t last = out.size() / 2;
        while (last > 0 && out[(last - 1) * 2] == 0)
            --last;
        ASSERT_GT(last, size_t(44100));
        EXPECT_NEAR(double(last), 2 * 44100 / (1 + tempo / 100), 600);
        EXPECT_GT(Rms(out, last - 2000, 1000), 0.3);                  // full level until shortly before
        EXPECT_LT(std::abs(out[(last - 1) * 2]), 0.01);               // the last sample is all but silent
        EXPECT_LT(Rms(out, last - 20, 20), 0.01);                     // and so is the end of the fade
        EXPECT_LE(LargestStep(out, last - 2000, 2100), 1.5 * 0.0713); // the tone's own step is 0.0712
    }
}

TEST(Amp3djSound, ALongOfflineRenderWithoutAnEventLoopKeepsItsMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory aside";
#endif
    const QString song = fixtures::TempPath(QStringLiteral("ten-minutes.mp3"));
    ASSERT_TRUE(
        fixtures::Run(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                       QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:d=600"),
                       QStringLiteral("-b:a"), QStringLiteral("32k"), song}) == 0);
    Amp3dj engine;
    ASSERT_EQ(engine.LoadSound(0, song), 0);
    engine.Play(0);
    const auto used = [] { return static_cast<double>(mallinfo2().uordblks); };
    for (int i = 0; i < 2000; ++i) // settle
        engine.RenderOffline(Amp3dj::BlockFrames);
    const double before = used();
    for (int i = 0; i < 40000; ++i) // nearly eight minutes, a block at a time, as a host would pull
        engine.RenderOffline(Amp3dj::BlockFrames);
    EXPECT_LT(used() - before, 1e6);
    EXPECT_EQ(engine.PlayerStatus(0), Amp3dj::StatusPlaying);
}
