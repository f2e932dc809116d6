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
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

constexpr size_t ProgressBlock = 1 << 18;

void Report(const EffectProgress& progress, size_t done, size_t total)
{
    if (progress && total > 0)
        progress(static_cast<int>(done * 100 / total));
}

} // namespace

Samples Amplify(Samples block, int percent)
{
    const double gain = percent / 100.0;
    for (int16_t& s : block)
        s = Saturate(s * gain);
    return block;
}

Samples Silence(Samples block)
{
    std::fill(block.begin(), block.end(), int16_t(0));
    return block;
}

Samples Fade(Samples block, int channels, int fromPercent, int toPercent)
{
    const size_t frames = block.size() / static_cast<size_t>(channels);
    const double from = fromPercent / 100.0;
    const double step = frames > 1 ? (toPercent - fromPercent) / 100.0 / static_cast<double>(frames - 1) : 0;
    for (size_t f = 0; f < frames; ++f) {
        const double gain = from + step * static_cast<double>(f);
        for (int c = 0; c < channels; ++c) {
            int16_t& s = block[f * channels + c];
            s = Saturate(s * gain);
        }
    }
    return block;
}

Samples Invert(Samples block)
{
    for (int16_t& s : block)
        s = Saturate(-static_cast<double>(s));
    return block;
}

Samples Reverse(Samples block, int channels)
{
    const size_t frames = block.size() / static_cast<size_t>(channels);
    for (size_t a = 0, b = frames; a + 1 < b; ++a) {
        --b;
        std::swap_ranges(block.begin() + a * channels, block.begin() + (a + 1) * channels,
                         block.begin() + b * channels);
    }
    return block;
}

Samples Normalize(Samples block, int percent, const EffectProgress& progress)
{
    int peak = 0;
    for (int16_t s : block)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    if (peak == 0)
        return block;
    const double gain = std::min(32767.0, 32768.0 * std::clamp(percent, 0, 100) / 100.0) / peak;
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = Saturate(block[i] * gain);
        if (i % ProgressBlock == 0)
            Report(progress, i, block.size());
    }
    return block;
}

Samples Echo(Samples block, int channels, int rate, int delayMs, int amplitudePercent, const EffectProgress& progress)
{
    const size_t delay =
        static_cast<size_t>(std::max(1LL, static_cast<long long>(rate) * std::max(0, delayMs) / 1000)) * channels;
    const double amplitude = std::clamp(amplitudePercent, 0, 100) / 100.0;
    for (size_t i = delay; i < block.size(); ++i) {
        block[i] = Saturate(block[i] + amplitude * block[i - delay]);
        if (i % ProgressBlock == 0)
            Report(progress, i, block.size());
    }
    return block;
}

Samples Stretch(const Samples& block, int channels, int rate, int percent, const EffectProgress& progress)
{
    if (percent <= 0 || block.empty() || channels <= 0)
        return block;
    soundtouch::SoundTouch touch;
    touch.setSampleRate(static_cast<unsigned>(rate));
    touch.setChannels(static_cast<unsigned>(channels));
    touch.setTempo(100.0 / percent);
    const size_t frames = block.size() / channels;
    Samples out;
    out.reserve(static_cast<size_t>(frames * percent / 100.0 + 8192) * channels);
    std::vector<float> in(8192 * static_cast<size_t>(channels));
    std::vector<float> got(in.size());
    auto drain = [&] {
        for (;;) {
            const unsigned n = touch.receiveSamples(got.data(), 8192);
            if (n == 0)
                break;
            for (size_t i = 0; i < n * static_cast<size_t>(channels); ++i)
                out.push_back(Saturate(got[i] * 32768.0));
        }
    };
    for (size_t f = 0; f < frames; f += 8192) {
        const size_t n = std::min<size_t>(8192, frames - f);
        for (size_t i = 0; i < n * channels; ++i)
            in[i] = block[f * channels + i] / 32768.0f;
        touch.putSamples(in.data(), static_cast<unsigned>(n));
        drain();
        Report(progress, f, frames);
    }
    touch.flush();
    drain();
    // flush() pads with silence: keep the length the tempo asks for
    out.resize(std::min(out.size(), static_cast<size_t>(std::llround(frames * percent / 100.0)) * channels));
    return out;
}

Samples Mix(Samples block, const Samples& other, int blockPercent, int otherPercent)
{
    if (other.size() > block.size())
        block.resize(other.size(), 0);
    const double a = blockPercent / 100.0;
    const double b = otherPercent / 100.0;
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = Saturate(block[i] * a + (i < other.size() ? other[i] * b : 0));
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
        const int capacity = swr_get_out_samples(swr, inFrames) + 64;
        out.resize(static_cast<size_t>(capacity) * outChannels);
        const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(block.data())};
        uint8_t* dst[] = {reinterpret_cast<uint8_t*>(out.data())};
        int done = swr_convert(swr, dst, capacity, in, inFrames);
        if (done >= 0) {
            uint8_t* rest[] = {reinterpret_cast<uint8_t*>(out.data() + static_cast<size_t>(done) * outChannels)};
            const int tail = swr_convert(swr, rest, capacity - done, nullptr, 0);
            done += std::max(0, tail);
        }
        out.resize(static_cast<size_t>(std::max(0, done)) * outChannels);
    }
    swr_free(&swr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    return out;
}

} // namespace wavplayer
