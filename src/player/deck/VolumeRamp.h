#pragma once
// One deck's volume ramps of offset play: the fade-in from 0 up to the level for auto fade, and the fade
// stop from the deck's volume down to 0. Each tick moves the level by span / steps; the first tick after
// restart() takes the span. The two ramps of a deck share their span. Plain state and arithmetic: the
// window's timers tick it and move the knob and the engine. GUI thread.

namespace player {

class VolumeRamp {
public:
    // Ramp steps for a fade time in ms: one per 50 ms tick, and at least one, so that a time below one
    // tick ends the ramp at once.
    static double StepsFor(int fadeTimeMs);

    // The next tick starts a new ramp.
    void restart() { m_span = 0; }
    // True before the first tick of a ramp.
    bool starting() const { return m_span == 0; }

    // A fade-in tick; the first one takes `target` as its span. The level after the tick.
    float stepIn(float target, double steps);
    // True once the fade-in level has reached its span (or could not rise).
    bool inEnded() const { return !(m_inLevel > 0 && m_inLevel < m_span); }

    // A fade-out tick; the first one takes `start` as its span. The level after the tick.
    float stepOut(float start, double steps);
    bool outEnded() const { return !(m_outLevel > 0); }

    // Ends the ramp: span and levels back to 0.
    void finish();

    float span() const { return m_span; }
    float inLevel() const { return m_inLevel; }
    float outLevel() const { return m_outLevel; }

private:
    float m_span = 0;
    float m_inLevel = 0;
    float m_outLevel = 0;
};

} // namespace player
