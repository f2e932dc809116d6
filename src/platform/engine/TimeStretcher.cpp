#include "engine/TimeStretcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Enough input for the longest stride (a segment at the highest tempo) plus a search and a segment.
constexpr int InCapacity = static_cast<int>(TimeStretcher::SegmentFrames * TimeStretcher::MaxTempo) +
                           TimeStretcher::SearchFrames + TimeStretcher::SegmentFrames + 2 * TimeStretcher::PutLimit;
constexpr int Stride = TimeStretcher::SegmentFrames - TimeStretcher::OverlapFrames; // output per segment
// At the lowest tempo one put makes a few segments.
constexpr int OutCapacity =
    Stride * (static_cast<int>(TimeStretcher::PutLimit / (Stride * TimeStretcher::MinTempo)) + 2);
} // namespace

TimeStretcher::TimeStretcher()
    : m_in(static_cast<size_t>(InCapacity) * 2), m_out(static_cast<size_t>(OutCapacity) * 2),
      m_overlap(static_cast<size_t>(OverlapFrames) * 2), m_fade(OverlapFrames)
{
    for (int i = 0; i < OverlapFrames; ++i)
        m_fade[static_cast<size_t>(i)] = float(0.5 - 0.5 * std::cos(M_PI * (i + 0.5) / OverlapFrames));
}

void TimeStretcher::setTempo(double tempo)
{
    m_tempo = std::clamp(tempo, MinTempo, MaxTempo);
}

void TimeStretcher::clear()
{
    m_inLength = 0;
    m_inFirst = 0;
    m_next = 0;
    m_outLength = m_outPos = 0;
    m_first = true;
    m_made = m_taken = 0;
    m_endIn = m_endOut = -1;
}

void TimeStretcher::put(const float* stereo, int frames)
{
    frames = std::clamp(frames, 0, std::min(PutLimit, InCapacity - m_inLength));
    // Input that a fast tempo strides over entirely is never kept (the buffer is then empty).
    const long long skip = std::clamp<long long>(keepFrom() - (m_inFirst + m_inLength), 0, frames);
    m_inFirst += skip;
    stereo += skip * 2;
    frames -= static_cast<int>(skip);
    std::memcpy(m_in.data() + static_cast<size_t>(m_inLength) * 2, stereo,
                sizeof(float) * 2 * static_cast<size_t>(frames));
    m_inLength += frames;
    makeSegments();
}

int TimeStretcher::receive(float* stereo, int frames)
{
    const int n = std::min(frames, available());
    std::memcpy(stereo, m_out.data() + static_cast<size_t>(m_outPos) * 2, sizeof(float) * 2 * static_cast<size_t>(n));
    m_outPos += n;
    m_taken += n;
    if (m_outPos == m_outLength)
        m_outPos = m_outLength = 0;
    return n;
}

long long TimeStretcher::keepFrom() const
{
    return static_cast<long long>(m_next) - SearchFrames / 2;
}

int TimeStretcher::bestOffset(const float* candidates) const
{
    int best = 0;
    float least = -1;
    for (int k = 0; k < SearchFrames; ++k) {
        const float* a = candidates + static_cast<size_t>(k) * 2;
        const float* b = m_overlap.data();
        // Eight running sums, so that the compiler can keep them in one vector register.
        float part[8] = {};
        for (int i = 0; i < OverlapFrames * 2; i += 8) {
            for (int j = 0; j < 8; ++j) {
                const float d = a[i + j] - b[i + j];
                part[j] += d * d;
            }
        }
        const float sum = ((part[0] + part[1]) + (part[2] + part[3])) + ((part[4] + part[5]) + (part[6] + part[7]));
        if (least < 0 || sum < least) {
            least = sum;
            best = k;
        }
    }
    return best;
}

void TimeStretcher::makeSegments()
{
    for (;;) {
        // The search spans the nominal start, so that on average the sound keeps its place in time.
        const long long start = m_first ? static_cast<long long>(m_next) : keepFrom();
        const int at = static_cast<int>(start - m_inFirst);
        if (at < 0 || at + SearchFrames + SegmentFrames > m_inLength || m_outLength + Stride > OutCapacity)
            break;
        const float* base = m_in.data() + static_cast<size_t>(at) * 2;
        float* out = m_out.data() + static_cast<size_t>(m_outLength) * 2;
        if (m_first) {
            // The very start plays untouched: no joint to match yet.
            std::memcpy(out, base, sizeof(float) * 2 * Stride);
            m_first = false;
        } else {
            base += static_cast<size_t>(bestOffset(base)) * 2;
            for (int i = 0; i < OverlapFrames; ++i) {
                const float in = m_fade[static_cast<size_t>(i)], out0 = 1 - in;
                for (int ch = 0; ch < 2; ++ch)
                    out[i * 2 + ch] = base[i * 2 + ch] * in + m_overlap[static_cast<size_t>(i) * 2 + ch] * out0;
            }
            std::memcpy(out + OverlapFrames * 2, base + OverlapFrames * 2,
                        sizeof(float) * 2 * (Stride - OverlapFrames));
        }
        std::memcpy(m_overlap.data(), base + Stride * 2, sizeof(float) * 2 * OverlapFrames);
        const long long from = m_inFirst + (base - m_in.data()) / 2; // the input this segment plays
        if (m_endIn >= 0 && m_endOut < 0 && from + Stride >= m_endIn)
            m_endOut = m_made + std::max(0LL, m_endIn - from);
        m_outLength += Stride;
        m_made += Stride;
        m_next += Stride * m_tempo;

        // Drop input no later segment can reach.
        const int drop = static_cast<int>(std::clamp<long long>(keepFrom() - m_inFirst, 0, m_inLength));
        if (drop > 0) {
            std::memmove(m_in.data(), m_in.data() + static_cast<size_t>(drop) * 2,
                         sizeof(float) * 2 * static_cast<size_t>(m_inLength - drop));
            m_inLength -= drop;
            m_inFirst += drop;
        }
    }
}

} // namespace engine
