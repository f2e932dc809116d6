// The 18-band equalizer: a +12 step at 1 kHz lifts a 1 kHz tone by 12 dB and leaves 100 Hz alone.
#include "EngineTestSupport.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

namespace {

const int Frequencies[18] = {80,   95,   110,  125,  187,  250,  375,  500,   750,
                             1000, 1500, 2000, 3000, 4000, 6000, 8000, 12000, 14000};

// The level in dB of a tone through deck A with the equalizer set as the player window sends it.
double LevelDb(const QString& tone, int band1kGain, int boost, bool on)
{
    Amp3dj engine;
    EXPECT_EQ(engine.LoadSound(0, tone), 0);
    for (int band = 0; band < 18; ++band)
        engine.SetEqualizerBand(0, band, Frequencies[band], boost, on ? 1 : 0);
    for (int band = 0; band < 18; ++band)
        engine.SetEqualizerBandGain(0, band, band == 9 ? band1kGain : 0);
    engine.Play(0);
    const std::vector<float> out = enginetest::Render(engine, 1.0);
    return enginetest::Db(enginetest::Rms(out, 22050, 22050) / (0.1 / std::sqrt(2.0)));
}

} // namespace

TEST(Amp3djEqualizer, StepsAreDecibelsAtTheBandAndFarBandsStayPut)
{
    const QString tone1k = fixtures::TempPath("t1k.wav");
    const QString tone100 = fixtures::TempPath("t100.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone1k, 1000, 1, 44100, 2, 0.1));
    ASSERT_TRUE(fixtures::WriteToneWav(tone100, 100, 1, 44100, 2, 0.1));

    EXPECT_NEAR(LevelDb(tone1k, 0, 4, true), 0, 0.1);
    EXPECT_NEAR(LevelDb(tone1k, 12, 4, true), 12, 0.3);
    EXPECT_NEAR(LevelDb(tone1k, -12, 4, true), -12, 0.3);
    EXPECT_NEAR(LevelDb(tone100, 12, 4, true), 0, 1.0);
    // Off: gains kept but not heard.
    EXPECT_NEAR(LevelDb(tone1k, 12, 4, false), 0, 0.1);
    // Boost is a pre-gain of 1.5 dB a step around 4; values out of range are clamped.
    EXPECT_NEAR(LevelDb(tone100, 0, 6, true), 3, 0.2);
    EXPECT_NEAR(LevelDb(tone100, 0, 0, true), -6, 0.2);
    EXPECT_NEAR(LevelDb(tone100, 0, 99, true), 6, 0.2);
    EXPECT_NEAR(LevelDb(tone1k, 500, 4, true), 15, 0.3);
}
