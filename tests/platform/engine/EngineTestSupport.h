#pragma once
// Measurements on rendered engine output for the engine's tests.

#include "engine/Amp3dj.h"

#include <QString>

#include <algorithm>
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

// The largest difference between neighbouring samples of the left channel over [first, first + count).
inline double LargestStep(const std::vector<float>& stereo, size_t first, size_t count)
{
    double step = 0;
    for (size_t i = first + 1; i < first + count && i * 2 < stereo.size(); ++i)
        step = std::max(step, double(std::abs(stereo[i * 2] - stereo[(i - 1) * 2])));
    return step;
}

// THD+N in dB of a tone of known frequency on the left channel over [first, first + count): what is left
// after the best-fitting sine (and offset) is taken out, against that sine. A notch of zero width.
inline double ThdPlusNoiseDb(const std::vector<float>& stereo, size_t first, size_t count, double hz)
{
    // Least squares over sin, cos and 1: the 3x3 normal equations, solved by Cramer's rule.
    double m[3][3] = {}, v[3] = {};
    for (size_t i = first; i < first + count; ++i) {
        const double w = 2 * M_PI * hz * double(i) / Amp3dj::SampleRate;
        const double basis[3] = {std::sin(w), std::cos(w), 1.0};
        for (int r = 0; r < 3; ++r) {
            v[r] += basis[r] * stereo[i * 2];
            for (int c = 0; c < 3; ++c)
                m[r][c] += basis[r] * basis[c];
        }
    }
    const auto det = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    double coef[3];
    for (int k = 0; k < 3; ++k) {
        double a[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a[r][c] = c == k ? v[r] : m[r][c];
        coef[k] = det(a) / det(m);
    }
    double residual = 0, tone = 0;
    for (size_t i = first; i < first + count; ++i) {
        const double w = 2 * M_PI * hz * double(i) / Amp3dj::SampleRate;
        const double fit = coef[0] * std::sin(w) + coef[1] * std::cos(w);
        residual += std::pow(stereo[i * 2] - fit - coef[2], 2);
        tone += fit * fit;
    }
    return 10 * std::log10(residual / tone);
}

} // namespace enginetest
