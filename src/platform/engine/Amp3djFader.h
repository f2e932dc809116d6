#pragma once
// The engine's crossfader: brings a prepared incoming player in while it takes the outgoing one out.
//
// Use: Prepare(0, incoming, outgoing), set the properties, Start(). The properties are read by Start.
// - Start: after FadeInDelay ms the incoming player starts (a stopped one from StartOffset ms into its
//   song, a paused one from where it paused, a playing one goes on) and its volume ramps from 0 to its
//   own volume (the outgoing player's volume when its own is 0) over FadeInTime ms. After FadeOutDelay
//   ms the outgoing player ramps from its volume to 0 over FadeOutTime ms; then, with SetupSwitch set,
//   it is stopped, put back to the start and given its volume back; without SetupSwitch it keeps
//   playing silently. Times are clamped to 0..600000 ms and StartOffset to the incoming song.
// - Events (see Amp3dj.h for the full order): FadeStarted(in), FaderActive(in), VolumeChanged...,
//   FadeFinished(in), SongEnded(out).
// - Stop freezes a running fade where it is (both players keep their current volumes) and raises no
//   event. Stopping either player with Amp3dj::Stop also ends the fade: the incoming one cancels it,
//   the outgoing one leaves the fade-in to finish alone.
//
// Threads: GUI thread only.

#include <QtGlobal>

namespace engine {
class EngineCore;
}

class Amp3djFader {
public:
    explicit Amp3djFader(engine::EngineCore& core);
    Amp3djFader(const Amp3djFader&) = delete;
    Amp3djFader& operator=(const Amp3djFader&) = delete;

    // Properties, in milliseconds where they are times.
    bool Enabled = false;    // Start is refused while false
    bool SetupSwitch = true; // stop the outgoing player at the end of the fade
    qint32 FadeInTime = 1000;
    qint32 FadeOutTime = 1000;
    qint32 FadeInDelay = 0;
    qint32 FadeOutDelay = 0;
    qint32 StartOffset = 0;

    // fader must be 0. Returns Amp3dj::Ok, or non-zero when the incoming player has nothing loaded
    // (Amp3dj::ErrNotLoaded), a number is out of range or both are the same (ErrArgument), or a fade is
    // running (ErrFader).
    int Prepare(int fader, int incoming, int outgoing);
    // Ok, or ErrFader when disabled, not prepared or already running; ErrNotLoaded when the incoming
    // player was unloaded since Prepare.
    int Start();
    void Stop();

    bool isRunning() const;

private:
    engine::EngineCore& m_core;
};
