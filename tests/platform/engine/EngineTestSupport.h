#pragma once
// Measurements on rendered engine output for the engine's tests.

#include "engine/Amp3dj.h"

#include <QString>

#include <cmath>
#include <vector>

namespace enginetest {

// Renders `seconds` of the mix (interleaved stereo).
inline std::vector<float> Render(Amp3dj& engine, double seconds)
{
    const int frames = static_cast<int>(std::lround(seconds * Amp3dj::SampleRate));
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    engine.RenderOffline(frames, out.data());
    return out;
}

// Root mean square of the left channel over frames [first, first + count).
inline double Rms(const std::vector<float>& stereo, size_t first, size_t count)
{
    double sum = 0;
    for (size_t i = first; i < first + count && i * 2 < stereo.size(); ++i)
        sum += double(stereo[i * 2]) * stereo[i * 2];
    return count ? std::sqrt(sum / double(count)) : 0;
}

// Frequency of a steady tone on the left channel from its rising zero crossings.
inline double ZeroCrossingHz(const std::vector<float>& stereo, size_t first, size_t count)
{
    int crossings = 0;
    size_t firstCross = 0, lastCross = 0;
    for (size_t i = first + 1; i < first + count && i * 2 < stereo.size(); ++i) {
        if (stereo[(i - 1) * 2] <= 0 && stereo[i * 2] > 0) {
            if (crossings == 0)
                firstCross = i;
            lastCross = i;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * double(Amp3dj::SampleRate) / double(lastCross - firstCross) : 0;
}

inline double Db(double ratio)
{
    return 20 * std::log10(ratio);
}

} // namespace enginetest
