/*
 * Passes one deck's requests to the engine under that deck's player number. It keeps no play state
 * of its own: status() asks the engine each time, and active() and pauseOrResume() decide by the
 * answer.
 */
#include "player/deck/DeckController.h"

#include "engine/Amp3dj.h"
#include "player/deck/EngineCalls.h"
#include "player/deck/SpeedPitchMemory.h"

namespace player {

int DeckController::status() const
{
    return m_engine.PlayerStatus(m_player);
}

bool DeckController::active() const
{
    const int now = status();
    return now == Amp3dj::StatusPlaying || now == Amp3dj::StatusPaused;
}

int DeckController::load(const QString& path, int volume)
{
    // The volume is set before loading, so it changes even when the empty path then makes the load
    // fail.
    m_engine.SetVolume(m_player, volume);
    return path.isEmpty() ? Amp3dj::ErrLoad : m_engine.LoadSound(m_player, path);
}

int DeckController::loadCDTrack(int track, int volume)
{
    m_engine.SetVolume(m_player, volume);
    return m_engine.LoadCDTrack(m_player, track);
}

void DeckController::play()
{
    m_engine.Play(m_player);
}

void DeckController::stop()
{
    m_engine.Stop(m_player);
}

DeckController::Pause DeckController::pauseOrResume()
{
    // One reading decides both branches, so a deck just resumed is not paused again in the same
    // call.
    const int now = status();
    if (now == Amp3dj::StatusPaused) {
        m_engine.Resume(m_player);
        return Pause::Resumed;
    }
    if (now == Amp3dj::StatusPlaying) {
        m_engine.Pause(m_player);
        return Pause::Paused;
    }
    return Pause::None;
}

void DeckController::applySpeedPitch(const QString& path, bool beatMatchOn, bool fadeSetsTempo)
{
    // A song without a row gets normal values. A song with a row but an unreadable speed or pitch
    // leaves that engine value as it was.
    const std::optional<RememberedSpeedPitch> remembered = RememberSpeedPitch(path);
    if (!remembered) {
        if (!fadeSetsTempo)
            m_engine.SetTempo(m_player, 0);
        m_engine.SetPitch(m_player, 0);
        return;
    }
    if (!beatMatchOn && remembered->speed)
        m_engine.SetTempo(m_player, static_cast<float>(*remembered->speed));
    if (remembered->pitch)
        m_engine.SetPitch(m_player, *remembered->pitch);
}

void DeckController::seekPercent(int percent)
{
    // The unit belongs to the whole engine, not to one player, so it must go back to milliseconds
    // before any other position is read or set.
    m_engine.SetPositionUnit(Amp3dj::UnitPercent);
    m_engine.Seek(m_player, percent);
    m_engine.SetPositionUnit(Amp3dj::UnitMilliseconds);
}

} // namespace player
