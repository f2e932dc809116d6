#pragma once
// The wave editor's effects on interleaved int16 frames. Levels saturate at the int16 limits. Any thread;
// no shared state.

#include "wavplayer/WaveSound.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace wavplayer {

// The level effects work in place on a stretch of a span; a span longer than one stretch comes in turn,
// in order, so the sound's blocks change where they lie.
void Amplify(std::span<int16_t> samples, int percent);
void Silence(std::span<int16_t> samples);
// A linear ramp of gain from `fromPercent` on a span's first frame to `toPercent` on its last; the span
// has `spanFrames` frames, and `samples` are its frames from `firstFrame` on.
void Fade(std::span<int16_t> samples, int channels, long long firstFrame, long long spanFrames, int fromPercent,
          int toPercent);
void Invert(std::span<int16_t> samples);
// The loudest sample's distance from zero.
int Peak(std::span<const int16_t> samples);
// Scales so that a span whose loudest sample is `peak` reaches `percent` of full scale; silence stays.
void Normalize(std::span<int16_t> samples, int peak, int percent);
// Feedback echo: each frame gets `amplitudePercent` of the output `delayMs` earlier added to it. One
// object per span, fed its stretches in order.
class Echo {
public:
    Echo(int channels, int rate, int delayMs, int amplitudePercent);
    void operator()(std::span<int16_t> samples);

private:
    Samples m_ring; // the last `delay` samples put out
    size_t m_at = 0;
    long long m_seen = 0;
    double m_amplitude = 0;
};

// Where an effect that makes new frames puts them, in order.
using FrameSink = std::function<void(const int16_t* samples, long long frames)>;

// Changes the length of a span of `frames` frames to `percent` of it (at least 1) keeping the pitch
// (SoundTouch). One object per span, fed its stretches in order, then finished; the output goes to `out`
// as it is made.
class Stretcher {
public:
    Stretcher(int channels, int rate, int percent, long long frames, FrameSink out);
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;
    void operator()(std::span<const int16_t> samples);
    // After the last stretch: the rest of the output, cut to the length asked for.
    void finish();

private:
    void drain();

    std::unique_ptr<soundtouch::SoundTouch> m_touch;
    int m_channels = 1;
    long long m_left = 0; // output frames still wanted
    FrameSink m_out;
    std::vector<float> m_in;
    std::vector<float> m_got;
    Samples m_pcm;
};

// Mixes `other` into `samples` from their first sample: samples × blockPercent + other × otherPercent;
// past the end of `other`, samples × blockPercent.
void MixInto(std::span<int16_t> samples, std::span<const int16_t> other, int blockPercent, int otherPercent);
// The same on a copy of `block`, extended when `other` is longer.
Samples Mix(Samples block, const Samples& other, int blockPercent, int otherPercent);

// Rate and channel conversion through libswresample; equal formats return the block.
Samples ConvertPcm(const Samples& block, int inRate, int inChannels, int outRate, int outChannels);

} // namespace wavplayer
