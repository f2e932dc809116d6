/*
 * Works out filter coefficients from decibel settings and runs them over one player's stereo
 * samples. setBand() and setPreGain() take such results; process() applies the pre-gain once, then
 * runs each active band in turn on the previous band's output. Two remembered values per band and
 * channel join one block to the next until reset() clears them.
 */
#include "engine/Equalizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Biquad PeakingBand(double frequencyHz, double gainDb)
{
    // The upper bound works out at 0.45 * 44100 = 19845, which keeps w0 below pi.
    const double f = std::clamp(frequencyHz, 20.0, std::min(20000.0, 0.45 * Rate));
    const double g = std::clamp(gainDb, -double(EqMaxGainSteps), double(EqMaxGainSteps));
    if (g == 0)
        return {};
    // The gain is split between numerator and denominator: 12 dB gives a = 1.995, and a * a = 3.98
    // at the centre.
    const double a = std::pow(10.0, g / 40.0);
    const double w0 = 2 * M_PI * f / Rate;
    const double alpha = std::sin(w0) / (2 * EqQ);
    const double cosw = std::cos(w0);
    const double a0 = 1 + alpha / a;
    Biquad c;
    c.b0 = float((1 + alpha * a) / a0);
    c.b1 = float(-2 * cosw / a0);
    c.b2 = float((1 - alpha * a) / a0);
    c.a1 = float(-2 * cosw / a0);
    c.a2 = float((1 - alpha / a) / a0);
    return c;
}

float BoostGain(int boost)
{
    const int b = std::clamp(boost, 0, EqBoostMax);
    return float(std::pow(10.0, (b - EqBoostNone) * EqBoostStepDb / 20.0));
}

void EqualizerChain::setBand(int band, const Biquad& coefficients, bool on)
{
    if (band < 0 || band >= Bands)
        return;
    Band& b = m_bands[band];
    // Only a band being switched on starts from zero; a running band keeps its memory when its
    // coefficients change.
    if (!b.on && on)
        b.z1[0] = b.z1[1] = b.z2[0] = b.z2[1] = 0;
    b.c = coefficients;
    b.on = on;
}

bool EqualizerChain::active() const
{
    return std::any_of(std::begin(m_bands), std::end(m_bands), [](const Band& b) { return b.on; });
}

void EqualizerChain::process(float* stereo, int frames)
{
    if (!active())
        return;
    if (m_preGain != 1) {
        for (int i = 0; i < frames * 2; ++i)
            stereo[i] *= m_preGain;
    }
    for (Band& b : m_bands) {
        if (!b.on || b.c.isIdentity())
            continue;
        const Biquad c = b.c;
        for (int ch = 0; ch < 2; ++ch) {
            float z1 = b.z1[ch], z2 = b.z2[ch];
            for (int i = 0; i < frames; ++i) {
                const float x = stereo[i * 2 + ch];
                const float y = c.b0 * x + z1;
                // z1 takes in the old z2, so it must be updated first.
                z1 = c.b1 * x - c.a1 * y + z2;
                z2 = c.b2 * x - c.a2 * y;
                stereo[i * 2 + ch] = y;
            }
            // Keep denormals out of the state in long silences.
            b.z1[ch] = std::abs(z1) < 1e-20f ? 0.0f : z1;
            b.z2[ch] = std::abs(z2) < 1e-20f ? 0.0f : z2;
        }
    }
}

void EqualizerChain::reset()
{
    for (Band& b : m_bands)
        b.z1[0] = b.z1[1] = b.z2[0] = b.z2[1] = 0;
}

} // namespace engine
