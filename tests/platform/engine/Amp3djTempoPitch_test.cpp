// Tempo changes the length, pitch changes the frequency.
#include "EngineTestSupport.h"

#include "common/Fixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(Amp3djTempoPitch, TempoPlusTenPlaysTenSecondsInAboutNinePointOne)
{
    const QString tone = fixtures::TempPath("tone10.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 10));
    Amp3dj engine;
    QSignalSpy ended(&engine, &Amp3dj::SongEnded);
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    ASSERT_EQ(engine.SetTempo(0, 10), 0);
    EXPECT_FLOAT_EQ(engine.GetTempo(0), 10);
    engine.Play(0);
    qint64 rendered = 0;
    // The cap of 12 s (529200 frames) lies well past the expected end, so a song that never
    // reports its end fails the count check below instead of looping forever.
    while (ended.isEmpty() && rendered < 12 * 44100) {
        engine.RenderOffline(Amp3dj::BlockFrames);
        rendered += Amp3dj::BlockFrames;
    }
    ASSERT_EQ(ended.count(), 1);
    // Ten seconds played 10 % faster last 10 / 1.1 = 9.09 s. Whole blocks are counted, so the
    // measured length can run past the true end by up to one block, which the tolerance has to
    // cover.
    EXPECT_NEAR(rendered / 44100.0, 10 / 1.1, 0.05);
    // The tone keeps its frequency.
    engine.Play(0);
    // Playing again after the end starts a new pass. The measurement skips the first half second
    // and takes the following full second, so the start does not disturb the crossing count.
    const std::vector<float> out = enginetest::Render(engine, 2.0);
    EXPECT_NEAR(enginetest::ZeroCrossingHz(out, 22050, 44100), 440, 2);
}

TEST(Amp3djTempoPitch, PitchShiftsTheFrequencyAndKeepsTheLength)
{
    const QString tone = fixtures::TempPath("tone1k.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 1000, 10));
    struct Case {
        int pitch;
        double hz;
    };
    // Pitch is a percentage of frequency: 1000 Hz at 10 gives 1100 Hz, at -20 gives 800 Hz, and 0
    // must leave the tone alone.
    for (const Case c : {Case{10, 1100}, Case{-20, 800}, Case{0, 1000}}) {
        SCOPED_TRACE(c.pitch);
        Amp3dj engine;
        ASSERT_EQ(engine.LoadSound(0, tone), 0);
        ASSERT_EQ(engine.SetPitch(0, c.pitch), 0);
        EXPECT_EQ(engine.GetPitch(0), c.pitch);
        engine.Play(0);
        const std::vector<float> out = enginetest::Render(engine, 3.0);
        EXPECT_NEAR(enginetest::ZeroCrossingHz(out, 44100, 44100), c.hz, c.hz * 0.005);
        // Position moves at normal speed.
        EXPECT_NEAR(engine.PositionPercent(0), 30, 1);
    }
}

TEST(Amp3djTempoPitch, BackToNormalTempoKeepsPlayingWithoutAGap)
{
    const QString tone = fixtures::TempPath("tone5.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 5));
    Amp3dj engine;
    ASSERT_EQ(engine.LoadSound(0, tone), 0);
    engine.SetTempo(0, -20);
    engine.Play(0);
    enginetest::Render(engine, 1.0);
    // At -20 one rendered second uses up 0.8 s of the song, which is 16 % of its five seconds.
    EXPECT_NEAR(engine.PositionPercent(0), 16, 1);
    engine.SetTempo(0, 0);
    const std::vector<float> out = enginetest::Render(engine, 1.0);
    // The windows start at the first frame after the tempo change, with nothing skipped, so a
    // dropout at the switch itself is caught. At normal speed this second adds another 20 %,
    // taking the position from 16 to 36.
    for (size_t at = 0; at + 441 < out.size() / 2; at += 441)
        EXPECT_GT(enginetest::Rms(out, at, 441), 0.3) << at; // never a silent 10 ms
    EXPECT_NEAR(engine.PositionPercent(0), 36, 1);
}

TEST(Amp3djTempoPitch, ATempoChangeKeepsAToneClean)
{
    const QString tone = fixtures::TempPath("clean1k.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 1000, 6, 44100, 2, 0.5));
    struct Case {
        float tempo;
        double worstDb;
    };
    for (const Case c : {Case{8, -80}, Case{-8, -80}, Case{20, -70}, Case{-20, -70}}) {
        SCOPED_TRACE(c.tempo);
        Amp3dj engine;
        ASSERT_EQ(engine.LoadSound(0, tone), 0);
        engine.SetTempo(0, c.tempo);
        engine.Play(0);
        // Even at +20 these four seconds use only 4.8 s of the six-second song, so its end stays
        // out of the measurement.
        const std::vector<float> out = enginetest::Render(engine, 4.0);
        // The sine is fitted at exactly 1000 Hz, so a drifting pitch counts as residue just as
        // noise does. A limit of -80 dB allows a residue of one ten-thousandth of the tone's
        // amplitude.
        EXPECT_LT(enginetest::ThdPlusNoiseDb(out, 44100, 2 * 44100, 1000), c.worstDb);
        EXPECT_NEAR(enginetest::ZeroCrossingHz(out, 44100, 2 * 44100), 1000, 0.5); // the pitch stays
    }
}
