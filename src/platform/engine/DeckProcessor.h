#pragma once
// One player on the audio thread: takes decoded slots from its reader, changes tempo (TimeStretcher) and
// pitch (resampling), equalizes, measures peaks, applies its volume and keeps its position and its
// position triggers. Everything here runs on the audio thread (or on the GUI thread while rendering
// offline) and allocates nothing after construction.
//
// No transport command cuts the waveform: pause, stop, a load over a playing song and a seek take the
// next RampFrames of sound as a tail that fades out while the deck goes on (a seek's new sound fades in
// under it: a crossfade); resume, and a start anywhere but the song's beginning, fade in. The song's
// own start is played as it is. A song played through the stretcher fades out over its last RampFrames.
// The position always names the next source frame to be heard.

#include "engine/DeckReader.h"
#include "engine/EngineTypes.h"
#include "engine/Equalizer.h"
#include "engine/Resampler.h"
#include "engine/TimeStretcher.h"

#include <chrono>
#include <vector>

namespace engine {

class DeckProcessor {
public:
    static constexpr int RampFrames = 256; // 5.8 ms: every de-click ramp and crossfade
    struct BlockResult {
        bool started = false; // sound started in this block (a start, not a resume)
        bool ended = false;   // the song ended in this block; the player is now stopped at 0
        int peakLeft = 0, peakRight = 0;
        int fired[Triggers]; // ids of the triggers passed in this block
        int firedCount = 0;
    };

    explicit DeckProcessor(DeckReader& reader);
    ~DeckProcessor();
    DeckProcessor(const DeckProcessor&) = delete;
    DeckProcessor& operator=(const DeckProcessor&) = delete;

    void load(quint32 serial, qint64 totalFrames); // 0 frames: empty
    void play();                                   // from stopped; paused resumes
    void stop();                                   // to the start; reading waits for the next seek
    void pause();
    void resume();
    void seek(quint32 serial, qint64 frame);
    void setVolume(float volume, bool immediate);
    void setTempo(float percent);
    void setPitch(float percent);
    void setTrigger(int id, float percent);
    EqualizerChain& equalizer() { return m_eq; }

    DeckStatus status() const { return m_status; }
    bool starting() const { return m_starting; }
    float volume() const { return m_volumeTarget; }
    qint64 position() const;
    qint64 totalFrames() const { return m_total; }

    // Renders one block of up to Block frames into out (interleaved stereo, overwritten).
    void render(float* out, int frames, bool offline, BlockResult& result);

    // While the output sleeps, on the thread that owns the deck then: waits until `deadline` at most
    // for the reader to hold the sound a playing deck goes on with, so that the first block after the
    // wake is that sound and not silence the device would play first.
    void prime(std::chrono::steady_clock::time_point deadline);

private:
    const DeckReader::Slot* currentSlot();
    int readSource(float* out, int frames);
    int pullStretched(float* out, int frames);
    int produce(float* out, int frames);
    void resetChain();
    void rewind();
    void captureTail();
    void fadeIn(float* out, int frames);
    void mixTail(float* out, int frames);
    void fadeStretchedEnd(float* out, int frames, qint64 owed);
    void updateTriggers(double startPercent, double endPercent, BlockResult& result);
    double percentAt(qint64 frame) const;

    DeckReader& m_reader;
    TimeStretcher m_stretch;
    Resampler m_resampler;
    Resampler::Pull m_pullStretched;
    EqualizerChain m_eq;
    std::vector<float> m_scratch;
    std::vector<float> m_ramp;      // RampFrames gains rising from near 0 to near 1
    std::vector<float> m_tail;      // the fading sound left by the last transport command
    std::vector<float> m_tailSpare; // a new tail is made here, then swapped in
    int m_tailLength = 0, m_tailPos = 0;
    int m_fadeIn = RampFrames; // frames of the fade-in done; RampFrames when none runs

    DeckStatus m_status = DeckStatus::Empty;
    bool m_starting = false;
    bool m_offline = false;
    quint32 m_serial = 0;
    qint64 m_total = 0;
    qint64 m_readPos = 0;       // next source frame to take from the reader
    bool m_sourceEnded = false; // the reader's last slot was taken
    bool m_stretching = false;  // sound goes through the stretcher until the next reset
    double m_expectedOut = 0;   // stretcher output owed for the input given since the last reset
    qint64 m_stretchedOut = 0;  // stretcher output taken since the last reset
    bool m_stretchDone = false;
    float m_tempo = 1, m_pitch = 1;
    float m_volumeTarget = 100, m_volumeNow = 100;

    struct Trigger {
        int id = 0;
        float percent = -1; // negative: free
        bool armed = false;
    };
    Trigger m_triggers[Triggers];
};

} // namespace engine
