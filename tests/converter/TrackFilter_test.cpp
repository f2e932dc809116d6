// The filter step on ripped tracks: silence crops, fades, normalise, and the track's safety.
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/TrackFilter.h"
#include "converter/frmNormalise.h"

#include "common/Fixtures.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

using namespace converter;

namespace {

constexpr int Rate = 44100;

// The filter steps are chosen through global settings, so all six are switched off before each
// test and a test turns on just those it is about. The player is a member and is used both by the
// filter and to read the result back.
class Filter : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int* setting :
             {&FilterNormalise, &FilterAmplify, &FilterFadeIn, &FilterFadeOut, &FilterCropStart, &FilterCropEnd})
            *setting = 0;
        FilterFadeInSecs = 2;
        FilterFadeOutSecs = 2;
    }

    // Mono 16-bit: quiet frames (amplitude `quiet`), a 441 Hz tone at half scale, quiet frames.
    static std::vector<int16_t> Track(int before, int tone, int after, int quiet = 0)
    {
        // The quiet parts alternate in sign, so they average zero while each sample has the full
        // given size. The tone has 100 samples per cycle and starts at phase 0.7, about 10300, so
        // its very first sample is already loud.
        std::vector<int16_t> samples;
        for (int i = 0; i < before; ++i)
            samples.push_back(static_cast<int16_t>(quiet * ((i & 1) ? 1 : -1)));
        for (int i = 0; i < tone; ++i)
            samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * M_PI * 441 * i / Rate + 0.7)));
        for (int i = 0; i < after; ++i)
            samples.push_back(static_cast<int16_t>(quiet * ((i & 1) ? 1 : -1)));
        return samples;
    }

    // The filtered track's samples.
    std::vector<int16_t> Filtered(const std::vector<int16_t>& samples)
    {
        // The filter rewrites the file in place, so the result is read from the same path. Closing
        // the player at the end lets the next call, which uses the same file name, write it anew.
        const QString path = fixtures::TempPath("track.wav");
        EXPECT_TRUE(fixtures::WriteWav(path, samples, Rate, 1));
        TrackFilter filter(wave);
        EXPECT_TRUE(filter.Run(path));
        EXPECT_TRUE(wave.OpenFile(path));
        const std::vector<int16_t> out = wave.sound().copy(0, wave.SampleCount());
        wave.Close();
        return out;
    }

    // The limit of 700 lies above the loudest quiet value used, 650, and far below the tone's
    // 16000, so it counts tone samples and none of the hiss. Tone samples near a zero crossing are
    // not counted.
    static long long Loud(const std::vector<int16_t>& samples)
    {
        return std::count_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 700; });
    }

    wavplayer::NCTWavPlayer wave;
};

} // namespace

TEST_F(Filter, CropsCutSilenceAroundTheMusicAndNothingElse)
{
    FilterCropStart = 1;
    FilterCropEnd = 1;
    // The two limits allow some silence to remain, as the crop need not hit the exact sample. In
    // the all quiet row they are -1 and play no part, because an untouched track is compared as a
    // whole and the loop moves on.
    const struct {
        const char* name;
        int before, tone, after, quiet;
        long long maxBefore, maxAfter; // quiet frames left at each end
        bool untouched;
    } cases[] = {
        {"silence, tone, silence", 30000, 60000, 25000, 0, 800, 600, false},
        {"hiss below the threshold", 40000, 50000, 40000, 600, 800, 600, false},
        {"loud from the first sample", 0, 60000, 20000, 0, 0, 600, false},
        {"all quiet", 50000, 0, 50000, 300, -1, -1, true},
        // a soft opening, quiet for more than half the track, is music: the start stays
        {"soft opening", 70000, 50000, 0, 650, 70000, 0, false},
    };
    for (const auto& c : cases) {
        const std::vector<int16_t> in = Track(c.before, c.tone, c.after, c.quiet);
        const std::vector<int16_t> out = Filtered(in);
        // The start must be unchanged where there is nothing to crop, or where the limit allows
        // the whole opening to stay, as with the 70000 soft samples.
        if (c.before == 0 || c.maxBefore >= c.before) { // the start is kept
            EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 1000),
                      std::vector<int16_t>(in.begin(), in.begin() + 1000))
                << c.name;
        }
        if (c.untouched) {
            EXPECT_EQ(out, in) << c.name;
            continue;
        }
        // the end crop cuts from its last loud probe, up to one probe step of the music's tail
        EXPECT_LE(Loud(in) - Loud(out), 600) << c.name;
        // The count can never rise, as cropping adds no sound. A negative difference would mean
        // that samples were changed and not just cut away.
        EXPECT_GE(Loud(in) - Loud(out), 0) << c.name;
        const auto first = std::find_if(out.begin(), out.end(), [](int16_t s) { return std::abs(s) > 700; });
        const auto last = std::find_if(out.rbegin(), out.rend(), [](int16_t s) { return std::abs(s) > 700; });
        EXPECT_LE(first - out.begin(), c.maxBefore) << c.name;
        EXPECT_LE(last - out.rbegin(), c.maxAfter) << c.name;
    }
}

TEST_F(Filter, FadeOutOfA200AndAHalfSecondTrack)
{
    FilterFadeOut = 1;
    // This makes 8842050 frames, and the fade is expected to start 88420 before the end, at
    // 8753630. The ramp is linear: 44210 frames in, half way, 20000 has become 10000.
    const int frames = 200 * Rate + Rate / 2;
    const std::vector<int16_t> in(static_cast<std::size_t>(frames), 20000);
    const std::vector<int16_t> out = Filtered(in);
    ASSERT_EQ(out.size(), in.size());
    const std::size_t fadeStart = static_cast<std::size_t>(frames - 88420);
    EXPECT_EQ(out[fadeStart - 1], 20000);
    EXPECT_EQ(out[fadeStart], 20000);
    EXPECT_NEAR(out[fadeStart + 44210], 10000, 2);
    EXPECT_EQ(out.back(), 0);
    EXPECT_LT(out[out.size() - 2], 5);
}

TEST_F(Filter, FadesLongerThanTheTrackCoverItAndShortTracksGetNone)
{
    FilterFadeIn = 1;
    FilterFadeOut = 1;
    // Ten seconds are asked of a three-second track, so the two fades overlap. Both ends must
    // reach zero, and the middle lies inside both fades and so below its old level.
    FilterFadeInSecs = 10;
    FilterFadeOutSecs = 10;
    const std::vector<int16_t> threeSeconds(3 * Rate, 20000);
    std::vector<int16_t> out = Filtered(threeSeconds);
    ASSERT_EQ(out.size(), threeSeconds.size());
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), 0);
    EXPECT_LT(out[out.size() / 2], 20000);

    // Half a second is too short for a fade, and the samples must come back exactly as they were.
    const std::vector<int16_t> halfSecond(Rate / 2, 20000);
    EXPECT_EQ(Filtered(halfSecond), halfSecond);
}

TEST_F(Filter, NormaliseBringsThePeakJustBelowFullScale)
{
    FilterNormalise = 1;
    const QString path = fixtures::TempPath("normalise.wav");
    // The two channels get different tones at low volume, so there is room to raise the level, and
    // a mix-up of the channel count would be noticed by the last check.
    ASSERT_EQ(fixtures::Run("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "1", "sine", "300",
                                    "sine", "500", "vol", "0.3"}),
              0);
    TrackFilter filter(wave);
    ASSERT_TRUE(filter.Run(path));
    QByteArray stat;
    // The statistics of sox go to its error stream, hence the shell with its redirection.
    fixtures::Run("sh", {"-c", "sox \"" + path + "\" -n stat 2>&1"}, &stat);
    double peak = 0;
    for (const QByteArray& line : stat.split('\n'))
        if (line.startsWith("Maximum amplitude"))
            peak = line.split(':').last().trimmed().toDouble();
    // A level of -0.18 dB is about 0.98 of full scale. If the line was not found, the peak stays 0
    // and its logarithm is minus infinity, so the check fails instead of passing unnoticed.
    EXPECT_NEAR(20 * std::log10(peak), -0.18, 0.02);
    EXPECT_EQ(fixtures::ProbeStreamValue(path, "channels"), "2");
}

TEST_F(Filter, ATrackThatCannotBeOpenedIsLeftAsItWas)
{
    // All steps are switched on, so the false result cannot come from there being nothing to do.
    for (int* setting :
         {&FilterNormalise, &FilterAmplify, &FilterFadeIn, &FilterFadeOut, &FilterCropStart, &FilterCropEnd})
        *setting = 1;
    const QString path = fixtures::TempPath("broken.wav");
    const QByteArray bytes = QByteArray("RIFF\x10\0\0\0WAVEjunk", 16) + QByteArray(3000, '\x42');
    ASSERT_TRUE(fixtures::WriteFile(path, bytes));
    TrackFilter filter(wave);
    EXPECT_FALSE(filter.Run(path));
    EXPECT_EQ(fixtures::ReadFile(path), bytes);
    EXPECT_FALSE(filter.Run(fixtures::TempPath("missing.wav")));
    EXPECT_FALSE(QFileInfo::exists(fixtures::TempPath("missing.wav")));
}

TEST_F(Filter, WindowShowsTheChosenStepsTicksThemAndClosesWhenSaved)
{
    FilterCropEnd = 1;
    FilterAmplify = 1;
    const std::vector<int16_t> in = Track(0, 50000, 30000);
    FilterTargetFile = fixtures::TempPath("window.wav");
    ASSERT_TRUE(fixtures::WriteWav(FilterTargetFile, in, Rate, 1));
    frmNormalise window(wave, nullptr);
    // The test asks for isHidden because the window is not shown yet, and the children of an
    // unshown window are not visible even when they are meant to appear.
    for (int i = 0; i < FilterStepCount; ++i)
        EXPECT_EQ(!window.imgSelected[i]->isHidden(), i == 1 || i == 5) << i;
    // Nobody presses a button here: the window runs the chosen steps and accepts itself when they
    // are finished. If it failed to do so, this call would not return.
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    for (int i = 0; i < FilterStepCount; ++i)
        EXPECT_EQ(!window.imgDone[i]->isHidden(), i == 1 || i == 5) << i;
    EXPECT_EQ(window.lblFilter->text(), "Updating");
    // The track was 80000 frames, about 1.81 seconds. Without its silent end it must be under
    // about 1.15, the tone's 1.13 plus a small margin.
    EXPECT_LT(fixtures::ProbeDuration(FilterTargetFile), 50000.0 / Rate + 0.02);
    EXPECT_EQ(wave.SampleCount(), 0); // closed
}
