/*
 * Turns peak levels, latch reports and tempo reports into requests to pause the incoming deck or
 * start the fade. StartSearch opens a search, peaks of the incoming deck lead to the pause, a
 * latch report then arms the fade, and a regular beat of the playing deck triggers it. Until
 * TempoReported has supplied a tempo, peaks are ignored.
 */
#include "player/mix/BeatDetector.h"

#include "app/RuntimeText.h"

#include <QElapsedTimer>

#include <cmath>

namespace player {

MonotonicClock SteadyClock()
{
    return [] {
        // One timer, started on the first reading, serves every clock made here; only differences
        // between readings matter.
        static QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return clock.elapsed();
    };
}

// ---- TickCounter ----

void TickCounter::Enable()
{
    if (m_enabled)
        return;
    m_enabled = true;
    m_origin = m_clock();
}

qint64 TickCounter::Value() const
{
    // Multiplying before dividing keeps the fraction of a tick until the end: 312 ms gives 20
    // ticks, 311 ms gives 19.
    return m_enabled ? (m_clock() - m_origin) * 1000 / TickMicroseconds : 0;
}

void TickCounter::Clear()
{
    if (m_enabled)
        m_origin = m_clock();
}

// ---- BeatDetector ----

BeatDetector::BeatDetector(MonotonicClock clock)
    : m_clock(std::move(clock)), BeatTicks(m_clock), IncomingBeatTicks(m_clock)
{
}

std::optional<float> BeatDetector::MatchPercent(float playingBPM, double incomingBPM)
{
    // 120.2 and 120.9 count as equal; 128 against 120 gives about 6.86 percent.
    if (std::floor(static_cast<double>(playingBPM)) == std::floor(incomingBPM))
        return std::nullopt;
    // The divisor is rounded to single precision before use.
    const float divisor = static_cast<float>(incomingBPM / 205.88);
    const float difference = static_cast<float>(static_cast<double>(playingBPM) - incomingBPM);
    return difference / divisor / 2.0f;
}

qint64 BeatDetector::BeatWindow(double detectorBPM)
{
    return app::RoundHalfEven(detectorBPM / 4);
}

void BeatDetector::StartSearch()
{
    // The beat count and the latch and pause flags keep their values here; Reset is what clears
    // them.
    LatchSearch = 1;
    WatchIncoming = 1;
}

BeatDetector::Step BeatDetector::PeakLevels(int player, int incomingDeck, int left, int right)
{
    if (LatchSearch == 0 || DetectorBPM == 0)
        return Step::None;
    const qint64 window = BeatWindow(DetectorBPM);
    if (player != incomingDeck) {
        const std::optional<qint64> ticks =
            peakPastWindow(BeatTicks, PlayingTracker, PlayingLevel, left, right, window);
        if (!ticks)
            return Step::None;
        Step step = Step::None;
        // At 120 BPM the window is 30, so counts 31 to 59 pass. Clearing the flags lets one search
        // start only one fade.
        if (*ticks < window + 30 && IncomingLatched == 1 && AnyDeckLatched == 1 && IncomingPaused == -1) {
            step = Step::StartFade;
            LatchSearch = 0;
            IncomingLatched = 0;
            AnyDeckLatched = 0;
        }
        // Restarts after a late beat too, so the next one is timed from here.
        BeatTicks.Clear();
        return step;
    }
    if (WatchIncoming != 1)
        return Step::None;
    const std::optional<qint64> ticks =
        peakPastWindow(IncomingBeatTicks, IncomingTracker, IncomingLevel, left, right, window);
    if (!ticks)
        return Step::None;
    Step step = Step::None;
    if (*ticks < window + 30) {
        ++IncomingBeatCount;
        // A latch that comes before the third beat suppresses the pause, and without the pause no
        // fade can start.
        if (IncomingLatched == 0 && AnyDeckLatched == 0 && IncomingBeatCount == 3) {
            step = Step::PauseIncoming;
            IncomingPaused = -1;
            WatchIncoming = 0;
        }
    } else {
        // Too late for a regular beat: the count starts again.
        IncomingBeatCount = 0;
    }
    IncomingBeatTicks.Clear();
    return step;
}

std::optional<qint64> BeatDetector::peakPastWindow(TickCounter& ticks, BeatTracker& tracker, double& level, int left,
                                                   int right, qint64 window)
{
    // The first peak only starts the count at 0, so it can never pass the window itself.
    ticks.Enable();
    level = static_cast<double>(left) + right;
    tracker.Update(left, right);
    // Peaks before the window has passed are ignored and do not restart the count.
    if (!tracker.AboveThreshold())
        return std::nullopt;
    const qint64 count = ticks.Value();
    if (count <= window)
        return std::nullopt;
    return count;
}

bool BeatDetector::BeatLatched(int player, int incomingDeck)
{
    if (LatchSearch != 1)
        return false;
    // A latch on the playing deck sets only AnyDeckLatched, which is not enough for the fade.
    if (player == incomingDeck)
        IncomingLatched = 1;
    AnyDeckLatched = 1;
    return true;
}

void BeatDetector::TempoReported(int player, double bpm)
{
    // Written as a negation so that NaN is rejected as well.
    if (!(bpm > 0))
        return;
    if (player == 0 || player == 1)
        DetectedBPM[player] = bpm;
    // The window always follows deck A's last tempo, whichever deck plays.
    DetectorBPM = DetectedBPM[0];
}

void BeatDetector::Reset()
{
    PlayingTracker = BeatTracker();
    const double runAvg = IncomingTracker.RunAvg;
    const double prev = IncomingTracker.Prev;
    IncomingTracker = BeatTracker();
    IncomingTracker.RunAvg = runAvg;
    IncomingTracker.Prev = prev;
    PlayingLevel = 0;
    BeatTicks.Clear();
    IncomingBeatTicks.Clear();
    IncomingBeatCount = 0;
    IncomingPaused = 0;
    IncomingLatched = 0;
    AnyDeckLatched = 0;
    // Peaks stay ignored until the next valid report from either deck, which restores deck A's
    // remembered tempo.
    DetectorBPM = 0;
}

} // namespace player
