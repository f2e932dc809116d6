#pragma once
// The master output's limiter: keeps the mix under full scale without clipping it. Below its threshold
// (-1 dBFS) it does nothing at all: the gain is exactly 1 and every sample passes bit for bit. A peak
// above it lowers the gain at once (no sample leaves above the threshold); the gain holds while peaks
// keep coming, so a steady loud tone is only turned down, not distorted, and then recovers slowly.
// Audio thread; no allocation.

namespace engine {

class Limiter {
public:
    static constexpr float Threshold = 0.891250938f; // -1 dBFS

    Limiter();
    void process(float* stereo, int frames);

private:
    float m_envelope = 0; // the peak the gain answers to; at or under Threshold means unity gain
    int m_hold = 0;       // frames left before the envelope may fall
    float m_release;      // per frame, toward Threshold
};

} // namespace engine
