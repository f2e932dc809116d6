/*
 * Changes, mixes, stretches and converts interleaved 16-bit samples. The in-place effects take a
 * span, so a long sound can be worked through piece by piece: Fade is told where its piece lies,
 * and Normalize needs the peak of the whole range measured beforehand with Peak. Echo and
 * Stretcher carry state from one call to the next, so their pieces must arrive in order, and
 * Stretcher needs finish() after the last. Gains are computed in floating point and brought back
 * through Saturate, so loud results clip instead of wrapping round.
 */
#include "wavplayer/WaveEffects.h"

#include <soundtouch/SoundTouch.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wavplayer {

namespace {

int16_t Saturate(double value)
{
    // rounds half away from zero, as lround, without its cost per sample and without a branch on the
    // sample's sign (which noise makes unpredictable)
    const double v = std::clamp(value, -32768.0, 32767.0);
    // The cast drops the fraction, so 2.5 becomes 3 and -2.5 becomes -3. At the limits 32767.5 and
    // -32768.5 still cut to values that fit.
    return static_cast<int16_t>(static_cast<int>(v + std::copysign(0.5, v)));
}

void Scale(std::span<int16_t> samples, double gain)
{
    for (int16_t& s : samples)
        s = Saturate(s * gain);
}

} // namespace

void Amplify(std::span<int16_t> samples, int percent)
{
    Scale(samples, percent / 100.0);
}

void Silence(std::span<int16_t> samples)
{
    std::fill(samples.begin(), samples.end(), int16_t(0));
}

// The gain depends on the frame's place in the whole span, not in this piece, so pieces join
// without a step. Channels must not be 0.
void Fade(std::span<int16_t> samples, int channels, long long firstFrame, long long spanFrames, int fromPercent,
          int toPercent)
{
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const double from = fromPercent / 100.0;
    // Dividing by one less than the span puts toPercent exactly on the last frame: 0 to 100 over 3
    // frames gives gains 0, 0.5 and 1. A single frame just gets fromPercent.
    const double step = spanFrames > 1 ? (toPercent - fromPercent) / 100.0 / static_cast<double>(spanFrames - 1) : 0;
    for (size_t f = 0; f < frames; ++f) {
        const double gain = from + step * static_cast<double>(firstFrame + static_cast<long long>(f));
        for (int c = 0; c < channels; ++c) {
            int16_t& s = samples[f * channels + c];
            s = Saturate(s * gain);
        }
    }
}

void Invert(std::span<int16_t> samples)
{
    // Negated as a double because -32768 has no positive int16 counterpart; it becomes 32767.
    for (int16_t& s : samples)
        s = Saturate(-static_cast<double>(s));
}

int Peak(std::span<const int16_t> samples)
{
    // the extremes on each side, then their distance from zero: a loop without branches
    int16_t high = 0;
    int16_t low = 0;
    for (int16_t s : samples) {
        high = std::max(high, s);
        low = std::min(low, s);
    }
    // Widened to int before negating, so a low of -32768 gives 32768. An empty span gives 0.
    return std::max(static_cast<int>(high), -static_cast<int>(low));
}

void Normalize(std::span<int16_t> samples, int peak, int percent)
{
    // A peak of 0 is silence and stays untouched. With a peak of 8192, 50 percent aims at 16384, a
    // gain of 2.
    if (peak > 0)
        Scale(samples, std::min(32767.0, 32768.0 * std::clamp(percent, 0, 100) / 100.0) / peak);
}

// The ring's length is the delay in samples of all channels, so a sample meets an earlier one of
// its own channel: 500 ms at 44100 Hz stereo is 22050 frames, 44100 samples. It holds at least one
// frame.
Echo::Echo(int channels, int rate, int delayMs, int amplitudePercent)
    : m_ring(static_cast<size_t>(std::max(1LL, static_cast<long long>(rate) * std::max(0, delayMs) / 1000)) *
             static_cast<size_t>(std::max(1, channels))),
      m_amplitude(std::clamp(amplitudePercent, 0, 100) / 100.0)
{
}

void Echo::operator()(std::span<int16_t> samples)
{
    const long long delay = static_cast<long long>(m_ring.size());
    for (int16_t& s : samples) {
        // Until the ring has been filled once it holds no earlier sound, and samples pass
        // unchanged.
        if (m_seen >= delay)
            s = Saturate(s + m_amplitude * m_ring[m_at]);
        // The result is stored, not the input, so echoes repeat and fade: at 50 percent they come
        // back at 50, 25, 12.5 percent.
        m_ring[m_at] = s;
        if (++m_at == m_ring.size())
            m_at = 0;
        ++m_seen;
    }
}

namespace {

constexpr unsigned StretchFrames = 8192; // frames handed to SoundTouch at a time

} // namespace

// The percentage is the new length, the inverse of the tempo: 1000 frames at 200 percent run at
// tempo 0.5 and may give at most 2000 frames.
Stretcher::Stretcher(int channels, int rate, int percent, long long frames, FrameSink out)
    : m_touch(std::make_unique<soundtouch::SoundTouch>()), m_channels(std::max(1, channels)),
      m_left(std::llround(static_cast<double>(std::max(0LL, frames)) * std::max(1, percent) / 100.0)),
      m_out(std::move(out)), m_in(StretchFrames * static_cast<size_t>(m_channels)), m_got(m_in.size()),
      m_pcm(m_in.size())
{
    m_touch->setSampleRate(static_cast<unsigned>(std::max(1, rate)));
    m_touch->setChannels(static_cast<unsigned>(m_channels));
    m_touch->setTempo(100.0 / std::max(1, percent));
}

Stretcher::~Stretcher() = default;

void Stretcher::operator()(std::span<const int16_t> samples)
{
    const size_t frames = samples.size() / static_cast<size_t>(m_channels);
    for (size_t f = 0; f < frames; f += StretchFrames) {
        const size_t n = std::min<size_t>(StretchFrames, frames - f);
        const int16_t* from = samples.data() + f * m_channels;
        for (size_t i = 0; i < n * m_channels; ++i)
            m_in[i] = from[i] / 32768.0f;
        m_touch->putSamples(m_in.data(), static_cast<unsigned>(n));
        drain();
    }
}

void Stretcher::finish()
{
    // Pushes out what SoundTouch still holds back, so it belongs after the last samples.
    m_touch->flush();
    drain();
}

void Stretcher::drain()
{
    for (;;) {
        const unsigned n = m_touch->receiveSamples(m_got.data(), StretchFrames);
        if (n == 0)
            break;
        // flush() pads with silence: keep the length the tempo asks for
        const long long keep = std::min<long long>(n, m_left);
        for (size_t i = 0; i < static_cast<size_t>(keep) * m_channels; ++i)
            m_pcm[i] = Saturate(m_got[i] * 32768.0);
        if (keep > 0)
            m_out(m_pcm.data(), keep);
        // Once this reaches 0 the loop still empties SoundTouch, but nothing more goes to the
        // sink.
        m_left -= keep;
    }
}

void MixInto(std::span<int16_t> samples, std::span<const int16_t> other, int blockPercent, int otherPercent)
{
    const double a = blockPercent / 100.0;
    const double b = otherPercent / 100.0;
    // Past the end of the other sound only the block's own gain applies.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = Saturate(samples[i] * a + (i < other.size() ? other[i] * b : 0));
}

Samples Mix(Samples block, const Samples& other, int blockPercent, int otherPercent)
{
    // Padded with silence, so the result is as long as the longer of the two.
    if (other.size() > block.size())
        block.resize(other.size(), 0);
    MixInto(block, other, blockPercent, otherPercent);
    return block;
}

Samples ConvertPcm(const Samples& block, int inRate, int inChannels, int outRate, int outChannels)
{
    if ((inRate == outRate && inChannels == outChannels) || block.empty() || inChannels <= 0 || outChannels <= 0)
        return block;
    AVChannelLayout inLayout;
    AVChannelLayout outLayout;
    av_channel_layout_default(&inLayout, inChannels);
    av_channel_layout_default(&outLayout, outChannels);
    SwrContext* swr = nullptr;
    Samples out;
    if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, outRate, &inLayout, AV_SAMPLE_FMT_S16, inRate, 0,
                            nullptr) == 0 &&
        swr_init(swr) == 0) {
        const int inFrames = static_cast<int>(block.size() / inChannels);
        // An upper estimate of the output, with some room to spare, since the converter is given
        // the whole block in one call.
        const int capacity = swr_get_out_samples(swr, inFrames) + 64;
        out.resize(static_cast<size_t>(capacity) * outChannels);
        const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(block.data())};
        uint8_t* dst[] = {reinterpret_cast<uint8_t*>(out.data())};
        int done = swr_convert(swr, dst, capacity, in, inFrames);
        if (done >= 0) {
            uint8_t* rest[] = {reinterpret_cast<uint8_t*>(out.data() + static_cast<size_t>(done) * outChannels)};
            // A null input drains the frames the resampler kept back; without it the end of the
            // sound would be lost.
            const int tail = swr_convert(swr, rest, capacity - done, nullptr, 0);
            done += std::max(0, tail);
        }
        // Cut to the frames really produced; a failed conversion leaves an empty result, as does a
        // converter that could not be set up.
        out.resize(static_cast<size_t>(std::max(0, done)) * outChannels);
    }
    swr_free(&swr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    return out;
}

} // namespace wavplayer
