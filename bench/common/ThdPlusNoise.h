#pragma once
// THD+N of a steady tone by FFT: a 4-term Blackman-Harris window over a power-of-two span of the left
// channel of interleaved stereo; the tone is the strongest bin and the five bins on either side, and
// everything else from 20 Hz to 20 kHz is distortion and noise.

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

inline double ThdPlusNoiseDb(const std::vector<float>& stereo, size_t first, size_t span, int rate)
{
    std::vector<std::complex<double>> a(span);
    for (size_t i = 0; i < span; ++i) {
        const double x = 2 * M_PI * double(i) / double(span - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        a[i] = stereo[(first + i) * 2] * w;
    }
    for (size_t i = 1, j = 0; i < span; ++i) { // bit-reversed order, then radix-2 butterflies
        size_t bit = span >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= span; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(length));
        for (size_t i = 0; i < span; i += length) {
            std::complex<double> w(1);
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
    const size_t low = size_t(20.0 * double(span) / rate), high = size_t(20000.0 * double(span) / rate);
    size_t peak = low;
    for (size_t k = low; k < high; ++k)
        if (std::norm(a[k]) > std::norm(a[peak]))
            peak = k;
    double tone = 0, rest = 0;
    for (size_t k = low; k < high; ++k)
        (k + 5 >= peak && k <= peak + 5 ? tone : rest) += std::norm(a[k]);
    return 10 * std::log10(rest / tone);
}
