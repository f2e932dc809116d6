#pragma once
// The GUI thread's side of the engine: the state of each player as the program sees it, the commands
// to the audio thread, the decode-ahead readers, the CD and tempo workers, and the one ordered queue of
// events that Amp3dj emits as signals.
//
// Threads: GUI thread, except the render callback (audio thread) and the workers, which report back
// through queued calls.

#include "engine/DeckReader.h"
#include "engine/EngineTypes.h"
#include "engine/Mixer.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace audio {
class AudioOutput;
}

namespace engine {

class PlayLists;

struct FaderSettings {
    bool enabled = false;
    bool setupSwitch = true;
    qint64 fadeInTime = 0, fadeOutTime = 0, fadeInDelay = 0, fadeOutDelay = 0, startOffset = 0; // ms
};

class EngineCore : public QObject {
    Q_OBJECT
public:
    using Emitter = std::function<void(const EngineEvent&)>;

    EngineCore();
    ~EngineCore() override;

    void setEmitter(Emitter emitter) { m_emit = std::move(emitter); }

    int start();
    bool outputRunning() const;
    bool outputDeviceMissing() const;
    bool outputSleeping() const;
    void setBpmDetection(bool on) { m_bpmDetection = on; }

    // Players (arguments already checked by Amp3dj).
    int load(int player, const QString& path);
    int loadCDTrack(int player, int track);
    int play(int player);
    int stop(int player);
    int pause(int player);
    int resume(int player);
    int status(int player);
    int seek(int player, int unit, qint32 position);
    qint64 positionFrames(int player);
    qint64 totalFrames(int player);
    int setTrigger(int player, int id, double percent);
    int setVolume(int player, double volume);
    double volume(int player);
    int setTempo(int player, float percent);
    float tempo(int player) const { return m_decks[player].tempo; }
    int setPitch(int player, int percent);
    int pitch(int player) const { return m_decks[player].pitch; }
    int setEqualizerBand(int player, int band, qint32 frequencyHz, int boost, bool on);
    int setEqualizerGain(int player, int band, int gain);
    int setLyrics(int player, const QString& path);

    // Fader.
    int faderPrepare(int incoming, int outgoing);
    int faderStart(const FaderSettings& settings);
    void faderStop();
    bool faderRunning();

    PlayLists& lists() { return *m_lists; }
    const VisualTap& tap(int player) const { return m_mixer->tap(player); }
    bool playing(int player);

    bool renderOffline(int frames, float* out);

private:
    struct Deck {
        quint32 seq = 0;
        quint32 serial = 0;
        bool fresh = true; // the reader is at expectedPosition and nothing has been played from it
        DeckStatus expectedStatus = DeckStatus::Empty;
        qint64 expectedPosition = 0;
        qint64 total = 0;
        float volume = 100;
        float tempo = 0;
        int pitch = 0;
        float bpm = -1; // the detected tempo, -1 while unknown
        bool cdLoading = false;
        bool playPending = false;
        int cdTrack = 0;
        QString lyrics;
        std::vector<int> triggerIds;
        std::array<double, Bands> eqFrequency{};
        std::array<int, Bands> eqGain{};
        std::array<bool, Bands> eqOn{};
    };

    void send(Command command);
    // A deck plays or the fader runs: the audio thread may report at any moment.
    bool busy();
    void rememberState(int player);
    void sendBand(int player, int band);
    void drain();
    void append(const EngineEvent& event);
    void deliver();
    void scheduleDelivery();
    void attach(int player, std::unique_ptr<DeckSource> source, qint64 total);
    void unload(int player);
    void startTempoDetection(int player, const QString& path, std::shared_ptr<const std::vector<float>> pcm);
    void tempoDetected(int player, int generation, float bpm);
    void cdProgress(int player, int generation, int track, int percent);
    void cdFinished(int player, int generation, int track, std::shared_ptr<const std::vector<float>> pcm);
    int renewGeneration(int player);
    bool cancelled(int player, int generation) const;

    Emitter m_emit;
    std::array<std::unique_ptr<DeckReader>, Players> m_readers;
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<audio::AudioOutput> m_output;
    std::atomic<bool> m_offline{false};
    std::array<Deck, Players> m_decks;
    std::unique_ptr<PlayLists> m_lists;
    std::deque<EngineEvent> m_pending;
    bool m_deliveryScheduled = false;
    QTimer m_poll; // runs while busy() and briefly after each command
    int m_idlePolls = 0;
    QThreadPool m_workers;
    std::atomic<bool> m_closing{false};
    std::array<std::atomic<int>, Players> m_generation{}; // CD reads and tempo analyses of older loads stop
    bool m_bpmDetection = false;
    bool m_cdBusy = false;
    int m_fadeIn = -1, m_fadeOut = -1;
    bool m_fadeRunning = false;
};

} // namespace engine
