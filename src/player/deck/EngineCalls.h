#pragma once
// The playback-engine operations that the decks, the equalizer, the clip buttons and the clip player make.
// The window sends them through this interface so that a test can watch them, or stand in for the engine,
// while the engine itself stays as it is. GUI thread.

#include <QString>

class Amp3dj;

namespace player {

class EngineCalls {
public:
    virtual ~EngineCalls() = default;

    virtual int LoadSound(int player, const QString& path) = 0;
    virtual int Play(int player) = 0;
    virtual int Stop(int player) = 0;
    virtual int PlayerStatus(int player) = 0;
    virtual int SetVolume(int player, double volume) = 0;
    virtual int SetTempo(int player, float percent) = 0;
    virtual int SetPitch(int player, int pitch) = 0;
    // Writes the engine's PositionUnit property.
    virtual void SetPositionUnit(int unit) = 0;
    virtual int Seek(int player, qint32 position) = 0;
    virtual int SetEqualizerBand(int player, int band, qint32 frequencyHz, int boost, int enabled) = 0;
    virtual int SetEqualizerBandGain(int player, int band, int gain) = 0;
};

// What a deck asks of the engine besides: a CD track, and pausing and resuming.
class DeckCalls : public EngineCalls {
public:
    virtual int LoadCDTrack(int player, int track) = 0;
    virtual int Pause(int player) = 0;
    virtual int Resume(int player) = 0;
};

// The calls made on the window's engine.
class Amp3djCalls : public DeckCalls {
public:
    explicit Amp3djCalls(Amp3dj& engine) : m_engine(engine) {}

    int LoadSound(int player, const QString& path) override;
    int Play(int player) override;
    int Stop(int player) override;
    int PlayerStatus(int player) override;
    int SetVolume(int player, double volume) override;
    int SetTempo(int player, float percent) override;
    int SetPitch(int player, int pitch) override;
    void SetPositionUnit(int unit) override;
    int Seek(int player, qint32 position) override;
    int SetEqualizerBand(int player, int band, qint32 frequencyHz, int boost, int enabled) override;
    int SetEqualizerBandGain(int player, int band, int gain) override;
    int LoadCDTrack(int player, int track) override;
    int Pause(int player) override;
    int Resume(int player) override;

private:
    Amp3dj& m_engine;
};

} // namespace player
