#pragma once
// The one audio output stream: pulls mixed audio from a render callback and sends it to the sound card
// (PortAudio's default output device), or to a null sink that consumes audio in real time from its own
// clock when there is no device or KORVANE_AUDIO=null. An offline render call pulls N frames at once for
// exact tests.
//
// Threads: construction, start(), stop(), pause(), resume() and renderOffline() on the owning (GUI) thread;
// the callback runs on the audio thread and must not allocate, lock or do I/O.

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace audio {

// Fills `frames` frames of interleaved stereo float at sampleRate(); must write every sample.
using RenderCallback = std::function<void(float* out, int frames)>;

class AudioOutput : public QObject {
    Q_OBJECT
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
    static constexpr int BlockFrames = 512; // frames per callback

    explicit AudioOutput(RenderCallback render, QObject* parent = nullptr);
    ~AudioOutput() override;

    // Opens the device (or the null sink) and starts pulling. False only when neither can run.
    bool start();
    void stop();
    // While paused the device stays open but nothing pulls, so an idle program costs no processor time;
    // once pause() returns the callback is not running. resume() pulls again at once (it falls back to the
    // null sink when the device has gone). Both only while running.
    void pause();
    bool resume();
    bool isPaused() const { return m_paused; }
    bool isRunning() const;
    bool isNullSink() const;
    // The null sink runs because no sound device could be opened (not because KORVANE_AUDIO asked for it).
    bool deviceMissing() const;
    int sampleRate() const { return SampleRate; }
    // Frames between the callback and the listener: what the device holds once it runs (0 on the null sink).
    int latencyFrames() const;

    // Pulls `frames` frames through the callback on the calling thread, in blocks of at most BlockFrames as
    // live output does. Only while not running (gives silence otherwise).
    void renderOffline(float* out, int frames);

    // Frames pulled so far (any thread).
    qint64 framesRendered() const { return m_frames.load(std::memory_order_relaxed); }

    // Set by the audio thread when it could not keep up; read and cleared by the GUI thread.
    bool takeUnderrun() { return m_underrun.exchange(false); }

private:
    void pull(float* out, int frames); // audio thread

    struct Impl;
    RenderCallback m_render;
    std::unique_ptr<Impl> d;
    std::atomic<qint64> m_frames{0};
    std::atomic<bool> m_underrun{false};
    bool m_paused = false;
};

} // namespace audio
