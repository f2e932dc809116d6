#pragma once
// The player's own beat detector for beat-matched crossfades, and the beat-match state it works on.
//
// A beat-matched fade starts the incoming deck silently at the playing song's tempo. The detector follows
// the peak levels of both decks: it asks for the incoming deck to be paused on its third regular beat and,
// once the engine has latched the beat, for the fader to be started on the next regular beat of the
// playing deck. The window carries out what it asks; everything here is plain state and arithmetic, so
// it runs without widgets or engine. GUI thread.
//
// Beats are timed in ticks of 15.6 ms counted from a monotonic clock, never from timer events, so the beat
// window means the same on any machine; tests inject their own clock.
//
// The tick length and the tracker's window (BeatTracker.h) were chosen by measurement through the engine:
// click tracks and sox-made drum loops (kick on every beat, hats on the eighths) at 80 to 160 BPM, 20
// beat-matched fades per loop from random start points, the detector fed every peak event with the
// rendered audio's own time (bench/beats). A fade counts when it starts within 4 s of the request with the
// incoming deck's latched point and the fade start both within 30 ms of a true beat. Share of such fades:
//
//                      clicks at BPM                 drums at BPM
//   tick, window    80  100  120  128  140  160    80  100  120  128  140  160
//   5 ms, 5         0    0    0    0    0    5     0    0    0    0    0    0   (as designed)
//   15.6 ms, 5      0    0    0    0    0    5     0    0    0    0    0    5   (faded late: 30-60 ms)
//   15.6 ms, 2      0    0    0    0    0    0    60   45   75   75   50   60
//   5 ms, 1         0    0    0    0    0    0     0    0    0    0    0    0
//   10 ms, 1        0    0  100  100    0    0     0    0  100  100  100  100
//   14 ms, 1        0  100  100  100  100  100     0  100  100  100  100  100
//   15.6 ms, 1    100  100  100  100  100  100   100  100  100  100  100  100   (chosen)
//   17 ms, 1      100  100  100  100  100  100   100  100  100  100  100  100
//   20 ms, 1      100  100  100  100  100   45   100  100  100  100  100  100
//
// With 15.6 ms ticks the fades start 1.3 to 3.3 s after the request on average, at most 13.5 ms from the
// beat, and the rates hold with up to 25 ms of lateness in handling the events. Why the range is narrow:
// the beat window is a quarter of the tempo in ticks and a regular beat must come within 30 ticks after
// it, so at 80 BPM (750 ms a beat, window 20 ticks) a tick must be longer than 15 ms, and at 120 BPM
// (500 ms, window 30 ticks) shorter than 16.7 ms; at 128 and 140 BPM every second beat counts. The
// engine's own tempo reports are used, as the program uses them (it reports 140 BPM clicks and 160 BPM
// drums at a third of their tempo, which the window also tolerates).

#include "player/mix/BeatTracker.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace player {

// Milliseconds from a clock that never goes back.
using MonotonicClock = std::function<qint64()>;
MonotonicClock SteadyClock();

// A tick count that grows by one every 15.6 ms of the clock while it runs: the design's 5 ms timers as they
// really ticked where they were designed, which never ran a timer faster than that.
class TickCounter {
public:
    static constexpr qint64 TickMicroseconds = 15600;
    // The first whole millisecond at which `ticks` ticks have passed.
    static constexpr qint64 MillisecondsFor(qint64 ticks) { return (ticks * TickMicroseconds + 999) / 1000; }

    explicit TickCounter(const MonotonicClock& clock) : m_clock(clock) {}
    TickCounter(const TickCounter&) = delete;
    TickCounter& operator=(const TickCounter&) = delete;

    bool Enabled() const { return m_enabled; }
    // Starts counting from 0; nothing when already counting. Nothing stops a counter.
    void Enable();
    qint64 Value() const;
    // Back to 0; a running counter goes on counting from now.
    void Clear();

private:
    const MonotonicClock& m_clock;
    bool m_enabled = false;
    qint64 m_origin = 0; // clock time of count 0 while enabled
};

class BeatDetector {
    // First member: the tick counters count on it.
    MonotonicClock m_clock;

public:
    explicit BeatDetector(MonotonicClock clock = SteadyClock());
    BeatDetector(const BeatDetector&) = delete;
    BeatDetector& operator=(const BeatDetector&) = delete;

    void SetClock(MonotonicClock clock) { m_clock = std::move(clock); }

    // What a peak event asks of the window.
    enum class Step {
        None,
        StartFade,    // the playing deck's beat with the incoming deck latched: start the fader now
        PauseIncoming // the incoming deck's third regular beat: pause it and give it the other deck's volume
    };

    // The tempo change (percent) that brings the incoming song to the playing song's tempo, or nothing
    // when the whole parts of the two tempos agree. Single precision, as the engine takes it.
    static std::optional<float> MatchPercent(float playingBPM, double incomingBPM);
    // The beat window in ticks: a quarter of the tempo, halves to even.
    static qint64 BeatWindow(double detectorBPM);

    // Opens the latch search of a beat-matched fade.
    void StartSearch();
    // One peak event of deck `player` (0 or 1) while `incomingDeck` is the deck being brought in.
    Step PeakLevels(int player, int incomingDeck, int left, int right);
    // A beat latch reported for `player`; true when the search counts it (the window then lights the
    // latch LED and gives the incoming deck its volume).
    bool BeatLatched(int player, int incomingDeck);
    // A tempo the engine found for `player`: deck A's tempo sets the beat window.
    void TempoReported(int player, double bpm);
    // The detector's part of the beat-match reset: statistics, ticks, latch flags and the tempo. The
    // incoming deck's running level and previous level, its last level, and the search flags stay.
    void Reset();

    // The beat-match state (1/0 flags unless noted).
    int LatchSearch = 0;
    int WatchIncoming = 0;
    int IncomingPaused = 0; // -1 once paused
    int IncomingLatched = 0;
    int AnyDeckLatched = 0;
    BeatTracker PlayingTracker;
    BeatTracker IncomingTracker;
    double PlayingLevel = 0;
    double IncomingLevel = 0;
    TickCounter BeatTicks;         // Timer1's count
    TickCounter IncomingBeatTicks; // Timer2's count
    qint32 IncomingBeatCount = 0;
    double DetectorBPM = 0;
    std::array<double, 2> DetectedBPM{}; // last tempo reported for deck A and deck B

private:
    // Counts one peak event of a deck (its tick counter, tracker and last level); the ticks since the deck's
    // last beat when the peak is above the threshold after the beat window, else nothing.
    std::optional<qint64> peakPastWindow(TickCounter& ticks, BeatTracker& tracker, double& level, int left, int right,
                                         qint64 window);
};

} // namespace player
