#include "engine/Limiter.h"

#include "engine/EngineTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int HoldFrames = Rate * 30 / 1000; // longer than a period of the deepest bass
constexpr double ReleaseSeconds = 0.15;
} // namespace

Limiter::Limiter() : m_release(static_cast<float>(std::exp(-1.0 / (ReleaseSeconds * Rate))))
{
}

void Limiter::process(float* stereo, int frames)
{
    for (int i = 0; i < frames; ++i) {
        float& left = stereo[i * 2];
        float& right = stereo[i * 2 + 1];
        const float peak = std::max(std::abs(left), std::abs(right));
        if (peak > m_envelope) {
            m_envelope = peak;
            m_hold = HoldFrames;
        } else if (m_hold > 0) {
            --m_hold;
        } else if (m_envelope > Threshold) {
            m_envelope = Threshold + (m_envelope - Threshold) * m_release;
            if (m_envelope < Threshold * 1.000001f)
                m_envelope = Threshold;
        }
        if (m_envelope > Threshold) {
            const float gain = Threshold / m_envelope;
            left *= gain;
            right *= gain;
        }
        // A last guard for values no gain can tame (infinities from a damaged file).
        left = std::clamp(left, -1.0f, 1.0f);
        right = std::clamp(right, -1.0f, 1.0f);
    }
}

} // namespace engine
