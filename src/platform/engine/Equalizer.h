#pragma once
// The 18-band peaking equalizer of one player. Design (the coefficients) on the GUI thread, filtering on
// the audio thread. Units: frequency in Hz, gain in 1 dB steps, boost 0..8 with 4 as none.

#include "engine/EngineTypes.h"

namespace engine {

constexpr double EqQ = 1.41;       // one octave between the -3 dB points
constexpr int EqMaxGainSteps = 15; // dB
constexpr int EqBoostNone = 4;
constexpr int EqBoostMax = 8;
constexpr double EqBoostStepDb = 1.5;

// A peaking filter (the usual bilinear design) for a gain in dB at a centre frequency in Hz; values are
// clamped to the ranges documented in Amp3dj.h.
Biquad PeakingBand(double frequencyHz, double gainDb);
// The pre-gain, as a linear factor, of a boost value.
float BoostGain(int boost);

// Audio thread: a chain of biquads over interleaved stereo, in place.
class EqualizerChain {
public:
    void setBand(int band, const Biquad& coefficients, bool on);
    void setPreGain(float gain) { m_preGain = gain; }
    bool active() const;
    void process(float* stereo, int frames);
    void reset();

private:
    struct Band {
        Biquad c;
        bool on = false;
        float z1[2] = {0, 0}, z2[2] = {0, 0};
    };
    Band m_bands[Bands];
    float m_preGain = 1;
};

} // namespace engine
