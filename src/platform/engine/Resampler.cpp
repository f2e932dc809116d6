/*
 * Steps a fractional read position through buffered stereo input and interpolates one output frame
 * at each stop. process() calls refill() when the position nears the end of the buffer; position
 * and leftover input carry over to the next call, so successive blocks join.
 */
#include "engine/Resampler.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int Capacity = 2048;

// Gives y1 at t = 0 and y2 at t = 1; y0 and y3 only shape the curve between them.
float CatmullRom(float y0, float y1, float y2, float y3, float t)
{
    const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
    const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    const float c = -0.5f * y0 + 0.5f * y2;
    return ((a * t + b) * t + c) * t + y1;
}
} // namespace

Resampler::Resampler() : m_in(static_cast<size_t>(Capacity) * 2)
{
    reset();
}

void Resampler::reset()
{
    std::memset(m_in.data(), 0, sizeof(float) * 2);
    m_length = 1;
    m_phase = 1;
}

bool Resampler::refill(const Pull& pull)
{
    // Keep the frame before the current one as history.
    const int keep = static_cast<int>(std::floor(m_phase)) - 1;
    // At position 2000.3, 1999 frames are dropped and the position becomes 1.3, so its history is
    // frame 0 again.
    if (keep > 0) {
        std::memmove(m_in.data(), m_in.data() + keep * 2, sizeof(float) * 2 * (m_length - keep));
        m_length -= keep;
        m_phase -= keep;
    }
    const int got = pull(m_in.data() + m_length * 2, Capacity - m_length);
    m_length += got;
    return got > 0;
}

int Resampler::process(float* out, int frames, double ratio, const Pull& pull)
{
    int done = 0;
    while (done < frames) {
        const int i = static_cast<int>(std::floor(m_phase));
        // Interpolation reads frames i - 1 to i + 2. One pull may bring too few, so the test runs
        // again after each.
        if (i + 2 >= m_length) {
            if (!refill(pull))
                break;
            continue;
        }
        const float t = static_cast<float>(m_phase - i);
        const float* p = m_in.data() + (i - 1) * 2;
        for (int ch = 0; ch < 2; ++ch)
            out[done * 2 + ch] = CatmullRom(p[ch], p[2 + ch], p[4 + ch], p[6 + ch], t);
        ++done;
        m_phase += ratio;
    }
    return done;
}

} // namespace engine
