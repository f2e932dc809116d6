#include "player/mix/BeatDetector.h"
#include "player/mix/BeatLeds.h"

#include "BeatScript.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace player;

namespace {

TEST(MatchBPM, TempoChangeInSinglePrecision)
{
    const struct {
        float playing;
        double incoming;
        std::optional<float> percent;
    } cases[] = {
        {128, 124, 3.3206f},        // the slower incoming song is sped up
        {120, 128, -6.43375f},      // and a faster one slowed down
        {125, 125.5, std::nullopt}, // the same whole part: no change
        {125.9f, 125.1, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<float> percent = BeatDetector::MatchPercent(c.playing, c.incoming);
        ASSERT_EQ(percent.has_value(), c.percent.has_value()) << c.playing << " / " << c.incoming;
        if (percent) {
            EXPECT_NEAR(*percent, *c.percent, 5e-5) << c.playing << " / " << c.incoming;
        }
    }
}

TEST(BeatWindow, QuarterOfTheTempoHalvesToEven)
{
    EXPECT_EQ(BeatDetector::BeatWindow(120), 30);
    EXPECT_EQ(BeatDetector::BeatWindow(122), 30); // 30.5
    EXPECT_EQ(BeatDetector::BeatWindow(126), 32); // 31.5
    EXPECT_EQ(BeatDetector::BeatWindow(124.4), 31);
}

TEST(TickCounter, CountsTicksOfFifteenPointSixMillisecondsOfTheClock)
{
    qint64 now = 1000;
    const MonotonicClock clock = [&now] { return now; };
    TickCounter ticks(clock);
    now += 50;
    EXPECT_EQ(ticks.Value(), 0) << "a counter not yet enabled stays at 0";
    ticks.Enable();
    now += 15;
    EXPECT_EQ(ticks.Value(), 0);
    now += 1;
    EXPECT_EQ(ticks.Value(), 1);
    now += 451; // 467 ms
    EXPECT_EQ(ticks.Value(), 29);
    now += 1; // 468 ms, exactly 30 ticks
    EXPECT_EQ(ticks.Value(), 30);
    ticks.Enable(); // already running: goes on
    EXPECT_EQ(ticks.Value(), 30);
    ticks.Clear();
    EXPECT_EQ(ticks.Value(), 0);
    now += 32;
    EXPECT_EQ(ticks.Value(), 2);
    EXPECT_EQ(TickCounter::MillisecondsFor(30), 468);
    EXPECT_EQ(TickCounter::MillisecondsFor(31), 484);
}

TEST(BeatTracker, WindowOfOneEventAndOneSidedPeaks)
{
    BeatTracker t;
    t.Update(100, 0); // counts, adds nothing
    EXPECT_EQ(t.Count, 0);
    EXPECT_EQ(t.Windows, 1);
    EXPECT_DOUBLE_EQ(t.Avg, 0);
    EXPECT_FALSE(t.HasThreshold());
    t.Update(100, 100);
    EXPECT_DOUBLE_EQ(t.Avg, 200);
    EXPECT_DOUBLE_EQ(t.RunAvg, 200 / 2.0); // divided by the window count each time
    EXPECT_DOUBLE_EQ(t.Max, 200);
    EXPECT_DOUBLE_EQ(t.Prev, 200);
    t.Update(50, 50);
    EXPECT_DOUBLE_EQ(t.RunAvg, (100 + 100) / 3.0);
    EXPECT_DOUBLE_EQ(t.Max, 200); // a falling level keeps the maximum
    EXPECT_DOUBLE_EQ(t.Prev, 100);
    EXPECT_DOUBLE_EQ(t.Threshold(), (200 - 200 / 3.0) / 5 * 3);
    EXPECT_TRUE(t.AboveThreshold()); // 100 over 80
    t.Update(20, 20);
    EXPECT_DOUBLE_EQ(t.RunAvg, (200 / 3.0 + 40) / 4);
    EXPECT_FALSE(t.AboveThreshold()); // 40 under 104
}

// Drives the detector with scripted beats; ticks are counted from the detector's last restart of the deck's
// count.
class Detector : public ::testing::Test {
protected:
    static constexpr int Playing = 0;
    static constexpr int Incoming = 1;

    void SetUp() override
    {
        detector.SetClock(script.clock());
        detector.TempoReported(0, 120); // beat window 30 ticks
        detector.StartSearch();
    }

    // A beat `ticks` ticks after the previous one; returns what it asked for (the last request made).
    BeatDetector::Step beat(int player, int ticks)
    {
        BeatDetector::Step asked = BeatDetector::Step::None;
        script.beat(ticks, [&](int left, int right) {
            const BeatDetector::Step step = detector.PeakLevels(player, Incoming, left, right);
            if (step != BeatDetector::Step::None)
                asked = step;
        });
        return asked;
    }

    // The first loud window starts the deck's count and sets its level statistics; it is no beat.
    void warmUp(int player) { EXPECT_EQ(beat(player, 0), BeatDetector::Step::None); }

    playertest::BeatScript script;
    BeatDetector detector;
};

TEST_F(Detector, IncomingBeatsInsideTheWindowCountAndTheThirdPauses)
{
    warmUp(Incoming);
    const struct {
        int gap;
        qint32 count;
    } script[] = {
        {31, 1}, // just past the window: a beat
        {59, 2}, // the last tick inside
        {60, 0}, // late: the count starts again
        {30, 0}, // not past the window: ignored, and the ticks go on counting
        {1, 1},  // 31 ticks since the late beat
        {20, 1}, // ignored
        {20, 2}, // 40 since the last counted one
    };
    for (const auto& s : script) {
        EXPECT_EQ(beat(Incoming, s.gap), BeatDetector::Step::None) << s.gap;
        EXPECT_EQ(detector.IncomingBeatCount, s.count) << s.gap;
    }
    EXPECT_EQ(detector.IncomingPaused, 0);
    EXPECT_EQ(beat(Incoming, 45), BeatDetector::Step::PauseIncoming);
    EXPECT_EQ(detector.IncomingBeatCount, 3);
    EXPECT_EQ(detector.IncomingPaused, -1);
    EXPECT_EQ(detector.WatchIncoming, 0);
    // The paused deck is no longer watched.
    EXPECT_EQ(beat(Incoming, 40), BeatDetector::Step::None);
    EXPECT_EQ(detector.IncomingBeatCount, 3);
}

TEST_F(Detector, LatchStartsTheFaderOnTheNextPlayingBeat)
{
    warmUp(Incoming);
    for (int gap : {40, 40})
        beat(Incoming, gap);
    ASSERT_EQ(beat(Incoming, 40), BeatDetector::Step::PauseIncoming);

    warmUp(Playing);
    EXPECT_EQ(beat(Playing, 40), BeatDetector::Step::None) << "no latch yet";
    EXPECT_TRUE(detector.BeatLatched(Incoming, Incoming));
    EXPECT_EQ(detector.IncomingLatched, 1);
    EXPECT_EQ(detector.AnyDeckLatched, 1);
    EXPECT_EQ(beat(Playing, 20), BeatDetector::Step::None) << "inside the window";
    EXPECT_EQ(beat(Playing, 60), BeatDetector::Step::None) << "late: only restarts the count";
    EXPECT_EQ(beat(Playing, 35), BeatDetector::Step::StartFade);
    EXPECT_EQ(detector.LatchSearch, 0);
    EXPECT_EQ(detector.IncomingLatched, 0);
    EXPECT_EQ(detector.AnyDeckLatched, 0);
    // The search is over: further peaks ask nothing and latches are not counted.
    EXPECT_EQ(beat(Playing, 40), BeatDetector::Step::None);
    EXPECT_FALSE(detector.BeatLatched(Incoming, Incoming));
}

TEST_F(Detector, LatchBeforeThePauseLeavesTheFadeToTheOverride)
{
    EXPECT_TRUE(detector.BeatLatched(Playing, Incoming));
    EXPECT_EQ(detector.IncomingLatched, 0);
    EXPECT_EQ(detector.AnyDeckLatched, 1);
    warmUp(Incoming);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(beat(Incoming, 40), BeatDetector::Step::None);
    EXPECT_EQ(detector.IncomingBeatCount, 4);
    EXPECT_EQ(detector.IncomingPaused, 0);
    warmUp(Playing);
    EXPECT_EQ(beat(Playing, 40), BeatDetector::Step::None);
}

TEST_F(Detector, NothingWithoutTempoOrSearch)
{
    detector.Reset(); // forgets the tempo; the search flags stay
    EXPECT_EQ(detector.LatchSearch, 1);
    warmUp(Incoming);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(beat(Incoming, 40), BeatDetector::Step::None);
    EXPECT_EQ(detector.IncomingBeatCount, 0);
    EXPECT_FALSE(detector.IncomingBeatTicks.Enabled());

    BeatDetector idle;
    idle.TempoReported(0, 120);
    EXPECT_EQ(idle.PeakLevels(Incoming, Incoming, 9000, 9000), BeatDetector::Step::None);
    EXPECT_FALSE(idle.BeatLatched(Incoming, Incoming));
    EXPECT_EQ(idle.AnyDeckLatched, 0);
}

TEST(BeatDetectorTempo, DeckATempoSetsTheWindow)
{
    BeatDetector d;
    d.TempoReported(1, 128);
    EXPECT_DOUBLE_EQ(d.DetectedBPM[1], 128);
    EXPECT_DOUBLE_EQ(d.DetectorBPM, 0) << "deck A has no tempo yet";
    d.TempoReported(0, 120);
    d.TempoReported(3, 90); // stores nothing
    d.TempoReported(0, 0);  // no tempo found: ignored
    d.TempoReported(0, -5);
    EXPECT_DOUBLE_EQ(d.DetectedBPM[0], 120);
    EXPECT_DOUBLE_EQ(d.DetectorBPM, 120);
}

TEST(BeatDetectorReset, KeepsWhatTheDesignKeeps)
{
    qint64 now = 0;
    BeatDetector d([&now] { return now; });
    d.TempoReported(0, 120);
    d.StartSearch();
    for (int i = 0; i < 12; ++i) {
        d.PeakLevels(0, 1, 3000 + i, 3000);
        d.PeakLevels(1, 1, 2000 + i, 2000);
    }
    d.IncomingBeatCount = 2;
    d.IncomingPaused = -1;
    d.BeatLatched(1, 1);
    now += 500;
    const BeatTracker incoming = d.IncomingTracker;
    const double incomingLevel = d.IncomingLevel;
    ASSERT_GT(incoming.RunAvg, 0);
    d.Reset();
    EXPECT_EQ(d.PlayingTracker.Max + d.PlayingTracker.Prev + d.PlayingTracker.Sum + d.PlayingTracker.Avg +
                  d.PlayingTracker.RunAvg,
              0);
    EXPECT_EQ(d.PlayingTracker.Count + d.PlayingTracker.Windows, 0);
    EXPECT_EQ(d.IncomingTracker.Max + d.IncomingTracker.Sum + d.IncomingTracker.Avg, 0);
    EXPECT_EQ(d.IncomingTracker.Count + d.IncomingTracker.Windows, 0);
    EXPECT_DOUBLE_EQ(d.IncomingTracker.RunAvg, incoming.RunAvg);
    EXPECT_DOUBLE_EQ(d.IncomingTracker.Prev, incoming.Prev);
    EXPECT_DOUBLE_EQ(d.IncomingLevel, incomingLevel);
    EXPECT_EQ(d.PlayingLevel, 0);
    EXPECT_EQ(d.BeatTicks.Value(), 0);
    EXPECT_EQ(d.IncomingBeatTicks.Value(), 0);
    EXPECT_EQ(std::make_tuple(d.IncomingBeatCount, d.IncomingPaused, d.IncomingLatched, d.AnyDeckLatched),
              std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(d.DetectorBPM, 0);
    EXPECT_EQ(std::make_pair(d.LatchSearch, d.WatchIncoming), std::make_pair(1, 1));
}

TEST(BeatLeds, BlinkRearmAndAverage)
{
    constexpr qint32 margin = 4000;
    BeatLedState a;
    // The first 50 events only learn the average: 49 of 100 and one of 125 give 100.5, to even 100.
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(StepBeatLed(a, 100, margin), BeatLed::Unchanged);
    EXPECT_EQ(StepBeatLed(a, 125, margin), BeatLed::Unchanged);
    EXPECT_EQ(a.Average, 100);
    EXPECT_EQ(a.Count, 0);
    EXPECT_EQ(a.Sum, 0);

    EXPECT_EQ(StepBeatLed(a, 4100, margin), BeatLed::Unchanged) << "not above average + margin";
    EXPECT_EQ(StepBeatLed(a, 4101, margin), BeatLed::First);
    EXPECT_EQ(a.HoldCount, 1) << "the beat's own event counts";
    // Held for 20 events: the 19 after the beat show nothing, however loud.
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(StepBeatLed(a, 9000, margin), BeatLed::Unchanged) << i;
    EXPECT_EQ(a.Held, 0);
    EXPECT_EQ(a.HoldCount, 0);
    EXPECT_EQ(StepBeatLed(a, 9000, margin), BeatLed::Second) << "re-armed: the other LED";
    EXPECT_EQ(a.BeatPeak, 9000);
    // 22 events since the average was taken: 28 more renew it.
    for (int i = 0; i < 27; ++i)
        StepBeatLed(a, 100, margin);
    EXPECT_EQ(a.Count, 49);
    StepBeatLed(a, 100, margin);
    EXPECT_EQ(a.Average, 3820); // (4100 + 4101 + 20 x 9000 + 28 x 100) / 50 = 3820.02
}

} // namespace
