/*
 * Wraps libswresample behind byte counts. Open checks both formats and creates a resampler only
 * when they differ, so a null m_swr on an open converter means a plain copy. Otherwise Convert and
 * Flush go through Run, which widens 24-bit samples to 32 bits on the way in and packs them on the
 * way out, because the library has no packed 24-bit format. Convert refuses to work until Open has
 * succeeded.
 */
#include "ripper/PcmConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cstring>

namespace quillon {

namespace {

// Ties blockAlign to the packed size, for example 6 for 2 channels of 24 bits, so divisions by it
// after a successful Open cannot meet zero.
bool Supported(const WaveFormat& f)
{
    const bool width = f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32;
    return f.formatTag == 1 && width && f.channels >= 1 && f.channels <= 8 && f.samplesPerSec >= 1000
        && f.samplesPerSec <= 384000 && f.blockAlign == f.channels * f.bitsPerSample / 8;
}

AVSampleFormat SampleFormat(int bits)
{
    switch (bits) {
    case 8:
        return AV_SAMPLE_FMT_U8;
    case 16:
        return AV_SAMPLE_FMT_S16;
    default:
        return AV_SAMPLE_FMT_S32; // 24-bit samples travel widened
    }
}

// Leaves out formatTag and blockAlign: Open calls this after Supported, which has already tied
// them down.
bool Same(const WaveFormat& a, const WaveFormat& b)
{
    return a.channels == b.channels && a.samplesPerSec == b.samplesPerSec && a.bitsPerSample == b.bitsPerSample;
}

} // namespace

PcmConverter::~PcmConverter()
{
    Close();
}

bool PcmConverter::Open(const WaveFormat& from, const WaveFormat& to)
{
    // Drops the former resampler first, so a failed Open leaves the converter closed rather than
    // on its old formats.
    Close();
    if (!Supported(from) || !Supported(to))
        return false;
    m_from = from;
    m_to = to;
    if (!Same(from, to)) {
        AVChannelLayout inLayout;
        AVChannelLayout outLayout;
        av_channel_layout_default(&inLayout, from.channels);
        av_channel_layout_default(&outLayout, to.channels);
        const int status = swr_alloc_set_opts2(&m_swr, &outLayout, SampleFormat(to.bitsPerSample),
                                               static_cast<int>(to.samplesPerSec), &inLayout,
                                               SampleFormat(from.bitsPerSample),
                                               static_cast<int>(from.samplesPerSec), 0, nullptr);
        if (status < 0 || !m_swr || swr_init(m_swr) < 0) {
            swr_free(&m_swr);
            return false;
        }
    }
    m_open = true;
    return true;
}

void PcmConverter::Close()
{
    swr_free(&m_swr);
    m_open = false;
}

uint32_t PcmConverter::OutputCapacity(uint32_t inputBytes) const
{
    const int frames = static_cast<int>(inputBytes / m_from.blockAlign);
    if (!m_swr)
        return static_cast<uint32_t>(frames) * m_to.blockAlign;
    // The library's figure is an upper bound that includes what it has buffered; 16 frames are
    // added as a margin.
    const int out = swr_get_out_samples(m_swr, frames);
    return static_cast<uint32_t>(out > 0 ? out + 16 : 16) * m_to.blockAlign;
}

bool PcmConverter::Convert(const uint8_t* in, uint32_t inBytes, uint8_t* out, uint32_t capacity,
                           uint32_t& consumed, uint32_t& produced)
{
    consumed = 0;
    produced = 0;
    if (!m_open)
        return false;
    const int frames = static_cast<int>(inBytes / m_from.blockAlign);
    // Cuts off a trailing partial block: 1001 bytes in 4-byte blocks are 250 frames, so 1000 bytes
    // are consumed and the caller keeps 1.
    const uint32_t bytes = static_cast<uint32_t>(frames) * m_from.blockAlign;
    if (!m_swr) {
        if (bytes > capacity)
            return false;
        std::memcpy(out, in, bytes);
        consumed = produced = bytes;
        return true;
    }
    if (!Run(in, frames, out, capacity, produced))
        return false;
    // Frames that found no room in the output stay buffered in the resampler, so the whole blocks
    // count as consumed even then.
    consumed = bytes;
    return true;
}

bool PcmConverter::Flush(uint8_t* out, uint32_t capacity, uint32_t& produced)
{
    produced = 0;
    return !m_swr || Run(nullptr, 0, out, capacity, produced);
}

bool PcmConverter::Run(const uint8_t* in, int frames, uint8_t* out, uint32_t capacity, uint32_t& produced)
{
    const uint8_t* source = in;
    if (in && m_from.bitsPerSample == 24) {
        const size_t samples = static_cast<size_t>(frames) * m_from.channels;
        m_wideIn.resize(samples);
        for (size_t i = 0; i < samples; ++i) {
            const uint8_t* s = in + 3 * i;
            // Puts the sample in the top three bytes, which keeps its sign: bytes 01 02 03 become
            // 0x03020100. Packing further down drops the low byte again.
            m_wideIn[i] = static_cast<int32_t>((uint32_t(s[0]) << 8) | (uint32_t(s[1]) << 16) | (uint32_t(s[2]) << 24));
        }
        source = reinterpret_cast<const uint8_t*>(m_wideIn.data());
    }
    const int room = static_cast<int>(capacity / m_to.blockAlign);
    uint8_t* target = out;
    if (m_to.bitsPerSample == 24) {
        m_wideOut.resize(static_cast<size_t>(room) * m_to.channels);
        target = reinterpret_cast<uint8_t*>(m_wideOut.data());
    }
    // Interleaved data is a single plane, so one pointer each way is enough; a null input makes
    // the library drain what it holds.
    const int done = swr_convert(m_swr, &target, room, in ? &source : nullptr, frames);
    if (done < 0)
        return false;
    if (m_to.bitsPerSample == 24) {
        const size_t samples = static_cast<size_t>(done) * m_to.channels;
        for (size_t i = 0; i < samples; ++i) {
            const uint32_t v = static_cast<uint32_t>(m_wideOut[i]);
            out[3 * i] = static_cast<uint8_t>(v >> 8);
            out[3 * i + 1] = static_cast<uint8_t>(v >> 16);
            out[3 * i + 2] = static_cast<uint8_t>(v >> 24);
        }
    }
    produced = static_cast<uint32_t>(done) * m_to.blockAlign;
    return true;
}

} // namespace quillon
