#pragma once
// The wave editor's effects, each on a block of interleaved int16 frames, returning the new block (the
// same length except Stretch). Levels saturate at the int16 limits. Any thread; no shared state.

#include "wavplayer/WaveSound.h"

#include <functional>

namespace wavplayer {

// Reports 0..100 while a long effect runs.
using EffectProgress = std::function<void(int percent)>;

Samples Amplify(Samples block, int percent);
Samples Silence(Samples block);
// A linear ramp of gain from `fromPercent` on the first frame to `toPercent` on the last.
Samples Fade(Samples block, int channels, int fromPercent, int toPercent);
Samples Invert(Samples block);
Samples Reverse(Samples block, int channels);
// Scales so that the loudest sample reaches `percent` of full scale; silence stays silence.
Samples Normalize(Samples block, int percent, const EffectProgress& progress = {});
// Feedback echo: each frame gets `amplitudePercent` of the output `delayMs` earlier added to it.
Samples Echo(Samples block, int channels, int rate, int delayMs, int amplitudePercent,
             const EffectProgress& progress = {});
// Changes the length to `percent` of it keeping the pitch (SoundTouch). 0 or less returns the block.
Samples Stretch(const Samples& block, int channels, int rate, int percent, const EffectProgress& progress = {});
// Mixes `other` into `block` from its first frame: block × blockPercent + other × otherPercent, and
// extends the block when `other` is longer.
Samples Mix(Samples block, const Samples& other, int blockPercent, int otherPercent);

// Rate and channel conversion through libswresample; equal formats return the block.
Samples ConvertPcm(const Samples& block, int inRate, int inChannels, int outRate, int outChannels);

} // namespace wavplayer
