#pragma once
// The player's own beat detector for beat-matched crossfades, and the beat-match state it works on.
//
// A beat-matched fade starts the incoming deck silently at the playing song's tempo. The detector follows
// the peak levels of both decks: it asks for the incoming deck to be paused on its third regular beat and,
// once the engine has latched the beat, for the fader to be started on the next regular beat of the
// playing deck. The window carries out what it asks; everything here is plain state and arithmetic, so
// it runs without widgets or engine. GUI thread.
//
// Beats are timed in 5 ms ticks counted from a monotonic clock (elapsed ms / 5), never from timer events,
// so the beat window means the same on any machine; tests inject their own clock.

#include "player/BeatTracker.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

namespace player {

// Milliseconds from a clock that never goes back.
using MonotonicClock = std::function<qint64()>;
MonotonicClock SteadyClock();

// A tick count that grows by one every 5 ms of the clock while it runs (the design's 5 ms timers).
class TickCounter {
public:
    static constexpr qint64 TickMs = 5;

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
