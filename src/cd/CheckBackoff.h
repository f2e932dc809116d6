#pragma once
// Paces the CD window's CD database reachability check on its 200 ms disc poll: the first poll asks, then
// the wait between checks doubles up to MaxTicks polls, and no check is asked while one is unanswered.
// GUI thread.

namespace cdwin {

class CheckBackoff {
public:
    static constexpr int MaxTicks = 32; // 6.4 s at 200 ms

    // One poll: true when a check should be asked now (the caller then asks it).
    bool due();
    // The recorder answered the check asked last.
    void answered() { m_inFlight = false; }
    bool inFlight() const { return m_inFlight; }

private:
    int m_wait = 0;     // polls still to skip
    int m_interval = 1; // polls between the last two checks
    bool m_inFlight = false;
};

} // namespace cdwin
