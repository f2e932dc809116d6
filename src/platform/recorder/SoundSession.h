#pragma once
// What the recorder's sound editor share keeps: the wave editor control that holds and plays the sound,
// the selection in milliseconds, the peak analysis on its worker and the paste settings. Owned by one
// ActiveSoundRecorder; its sub-objects (SoundEditor.h) reach it through the recorder. GUI thread, except
// the analysis and export workers, which only read the sound, and the load worker, which reads a file.

#include "media/EncodeTarget.h"
#include "media/MediaStatus.h"
#include "recorder/SoundSources.h"
#include "wavplayer/WaveSound.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace wavplayer {
class NCTWavPlayer;
}

namespace recorder {

class ActiveSoundRecorder;
class SpectrumView;
struct DecodedSound;

// One of the session's workers: its thread, its stop flag and the number of its run; reports of a run that
// was stopped carry an older number and are dropped. GUI thread.
struct WorkerRun {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancel;
    quint64 id = 0;
    // Stops the run under way (and waits for its thread).
    void stop();
    // Stops the run under way and gives the next run's stop flag.
    std::shared_ptr<std::atomic<bool>> restart();
    // The run's last report has arrived: its thread is ending.
    void finished();
};

class SoundSession : public QObject {
    Q_OBJECT
public:
    explicit SoundSession(ActiveSoundRecorder& owner);
    ~SoundSession() override;

    ActiveSoundRecorder& owner;

    // The control that holds the sound, made on first use (without a parent until the view is created).
    wavplayer::NCTWavPlayer& player();
    bool hasSound() const;
    int rate() const;
    long long toFrames(long long ms) const;
    long long toMs(long long frames) const;
    // An end in ms (-1 = the sound's end) as a frame, clamped.
    long long endFrame(int endMs) const;

    // Runs `call` from the event loop (the events' queue).
    void post(std::function<void()> call);

    // Stops the analysis (and waits for its worker): every change of the sound calls it first.
    void stopAnalysis();
    // The peaks of the held sound, reported as an analysis: at once when they are current (built by the
    // load or the last analysis, the sound unchanged since), else built on the worker.
    void startAnalysis();
    // The peak cache the view was last given (wavplayer::WaveformView::BuildPeaks' layout).
    const std::vector<int16_t>& peaks() const { return m_peaks; }

    // Decodes `path` at rate and channels on the load worker (SoundLoad.cpp), LoadProgress as it goes, and
    // writes it to the WAV file `wavCopy` in the same pass when one is named; then hands the result and the
    // sound (null when it failed) to `decoded`. With a `source`, its frames are scanned before the sound
    // counts as decoded. A new decode, stopLoad and close end one under way without calling `decoded`.
    void startDecode(const QString& path, int rate, int channels, const QString& wavCopy,
                     std::shared_ptr<SoundSource> source,
                     std::function<void(const media::Status&, std::shared_ptr<DecodedSound>)> decoded);
    // startDecode without a copy, the sound then taken in as loadOrAppend does before `done` gets the
    // result; a failed decode changes nothing.
    void startLoad(const QString& path, int rate, int channels, std::shared_ptr<SoundSource> source,
                   std::function<void(const media::Status&)> done);
    void stopLoad();
    bool loading() const { return m_load.thread.joinable(); }
    // An export of frames [start, end) of the sound to `path` on its worker (SoundExport.cpp); ExportDone
    // with the result. stopExport ends it without an event (and waits for its worker).
    void startExport(const media::EncodeTarget& target, long long startFrame, long long endFrame, const QString& path);
    void stopExport();

    // Takes `data` (16-bit, rate, channels) as the sound, or appends it (converted) when one is held;
    // `source` is the file it was decoded from (null: made here).
    void loadOrAppend(int rate, int channels, wavplayer::Samples data, std::shared_ptr<SoundSource> source = nullptr);
    void loadOrAppend(wavplayer::WaveSound sound, std::shared_ptr<SoundSource> source = nullptr);
    // Every change of the held sound goes through these, so that its sources follow.
    void replaceFrames(long long start, long long count, wavplayer::Samples with);
    void close();
    // Reports an edit: EditStarted, EditDone(0, result), and DurationChanged when it changed the sound.
    void reportEdit(bool changed);

    // The selection: flag 1 with start..end in ms (start = end is a caret), or none.
    bool selected = false;
    int selStartMs = 0;
    int selEndMs = 0;
    void applySelection(bool active, int startMs, int endMs); // clamps, shows, reports SelectionChanged

    int volume = 100;
    int loadMode = 0;
    int insertPosMs = 0;
    int mixPosMs = 0;
    int lastError = 0;
    int lengthCode = 0;
    QPointer<SpectrumView> spectrum;

    // RangeChanged with the visible range.
    void reportRange();

private:
    void watchPlayback();

    SoundSources m_sources;
    // Owned here until the view is put on a window, which then owns it.
    QPointer<wavplayer::NCTWavPlayer> m_player;
    WorkerRun m_export;
    WorkerRun m_load;
    std::vector<int16_t> m_peaks;
    bool m_peaksCurrent = false; // m_peaks are those of the held sound
    WorkerRun m_analysis;
    int m_lastPercent = -1;
    bool m_wasRunning = false;
    bool m_ended = false;
};

} // namespace recorder
