/*
 * Forwards each interface call to the engine object and hands its result code back unchanged,
 * without checks or state of its own. The engine is held by reference, so it must outlive this
 * object.
 */
#include "player/deck/EngineCalls.h"

#include "engine/Amp3dj.h"

namespace player {

// An empty path goes through as it is, and the engine takes it as "unload"; DeckController::load
// stops it earlier.
int Amp3djCalls::LoadSound(int player, const QString& path)
{
    return m_engine.LoadSound(player, path);
}

int Amp3djCalls::Play(int player)
{
    return m_engine.Play(player);
}

int Amp3djCalls::Stop(int player)
{
    return m_engine.Stop(player);
}

int Amp3djCalls::PlayerStatus(int player)
{
    return m_engine.PlayerStatus(player);
}

int Amp3djCalls::SetVolume(int player, double volume)
{
    return m_engine.SetVolume(player, volume);
}

int Amp3djCalls::SetTempo(int player, float percent)
{
    return m_engine.SetTempo(player, percent);
}

int Amp3djCalls::SetPitch(int player, int pitch)
{
    return m_engine.SetPitch(player, pitch);
}

void Amp3djCalls::SetPositionUnit(int unit)
{
    // A property write rather than a call, so there is no result to return, and it applies to all
    // players.
    m_engine.PositionUnit = unit;
}

int Amp3djCalls::Seek(int player, qint32 position)
{
    return m_engine.Seek(player, position);
}

int Amp3djCalls::SetEqualizerBand(int player, int band, qint32 frequencyHz, int boost, int enabled)
{
    return m_engine.SetEqualizerBand(player, band, frequencyHz, boost, enabled);
}

int Amp3djCalls::SetEqualizerBandGain(int player, int band, int gain)
{
    return m_engine.SetEqualizerBandGain(player, band, gain);
}

int Amp3djCalls::LoadCDTrack(int player, int track)
{
    // The drive is fixed at 0, the first one.
    return m_engine.LoadCDTrack(player, 0, track);
}

int Amp3djCalls::Pause(int player)
{
    return m_engine.Pause(player);
}

int Amp3djCalls::Resume(int player)
{
    return m_engine.Resume(player);
}

} // namespace player
