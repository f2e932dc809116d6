#pragma once
// The wave editor's effects on interleaved int16 frames. Levels saturate at the int16 limits. Any thread;
// no shared state.

#include "wavplayer/WaveSound.h"

#include <functional>
#include <span>

namespace wavplayer {

// Reports 0..100 while a long effect runs.
using EffectProgress = std::function<void(int percent)>;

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

// Changes the length to `percent` of it keeping the pitch (SoundTouch). 0 or less returns the block.
Samples Stretch(const Samples& block, int channels, int rate, int percent, const EffectProgress& progress = {});
// Mixes `other` into `block` from its first frame: block × blockPercent + other × otherPercent, and
// extends the block when `other` is longer.
Samples Mix(Samples block, const Samples& other, int blockPercent, int otherPercent);

// Rate and channel conversion through libswresample; equal formats return the block.
Samples ConvertPcm(const Samples& block, int inRate, int inChannels, int outRate, int outChannels);

} // namespace wavplayer
