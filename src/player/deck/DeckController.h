#pragma once
// One deck's song in the engine: loading it (a file or a CD track) at the deck's volume, starting and
// stopping it, pausing and resuming, its remembered speed and pitch, moving its position by percent, and its
// volume ramps of offset play. The window
// names the song, shows the deck's buttons and keeps the deck's program-wide variables; this is what it asks of the
// engine. GUI thread.

#include "player/deck/VolumeRamp.h"

#include <QString>

namespace player {

class DeckCalls;

class DeckController {
public:
    DeckController(int player, DeckCalls& engine) : m_player(player), m_engine(engine) {}

    int player() const { return m_player; }
    // The engine's status of the deck (Amp3dj::Status).
    int status() const;
    // True while the deck plays or pauses.
    bool active() const;

    // Sets the deck's volume, then loads `path`; the engine's result. An empty path (no list entry behind
    // the deck) fails without reaching the engine, which would take it as "unload".
    int load(const QString& path, int volume);
    // Sets the deck's volume, then loads CD track `track` of the first drive.
    int loadCDTrack(int track, int volume);
    void play();
    void stop();

    enum class Pause { None, Paused, Resumed };
    // Pauses a playing deck or resumes a paused one; a deck doing neither is left alone.
    Pause pauseOrResume();

    // As the deck starts `path`: the speed and pitch that the memory holds for it, or normal ones for a song
    // it does not hold. A beat-matched fade sets the tempo itself: with `beatMatchOn` a remembered speed is
    // left out, and with `fadeSetsTempo` the tempo of a song the memory does not hold stays.
    void applySpeedPitch(const QString& path, bool beatMatchOn, bool fadeSetsTempo);

    // Moves the deck to `percent` of its song; later positions are read in milliseconds.
    void seekPercent(int percent);

    // The deck's fade-in and fade-out ramps; the window's timers tick them.
    VolumeRamp& ramp() { return m_ramp; }
    const VolumeRamp& ramp() const { return m_ramp; }

private:
    int m_player;
    DeckCalls& m_engine;
    VolumeRamp m_ramp;
};

} // namespace player
