/*
 * Turns a pulled sound source into a queue of converted bytes. InitConversion picks the output
 * width and sizes both buffers; GetSamples then copies out of the converted block and calls Refill
 * when that block is used up. The part not yet handed out lies between m_readOffset and m_fill.
 * CloseConverter ends the run and clears this state.
 */
#include "ripper/PCMPreparator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillon {

bool PCMPreparator::InitConversion(ISoundStream& stream, IDSPCallback& DSPCallback, bool Force16Bit)
{
    m_source = stream.WFXPointer();
    int bits = m_source.bitsPerSample == 8 ? 8 : m_source.bitsPerSample < 8 ? 8 : 16;
    if (Force16Bit || stream.Info().Force16Bit())
        bits = 16;
    m_output = BuildWaveFormat(m_source.samplesPerSec, m_source.channels, static_cast<uint16_t>(bits));
    if (!m_converter.Open(m_source, m_output)) {
        // The other width is a second chance, barred when the caller insisted on 16 bits; a wish
        // for 16 bits from the stream alone does not bar it.
        if (Force16Bit)
            return false;
        bits = bits == 16 ? 8 : 16;
        m_output = BuildWaveFormat(m_source.samplesPerSec, m_source.channels, static_cast<uint16_t>(bits));
        if (!m_converter.Open(m_source, m_output))
            return false;
    }
    // Half a second of output in whole blocks, and the source bytes that fill it (same rate and channels).
    const uint32_t blocks = static_cast<uint32_t>(std::nearbyint(m_output.avgBytesPerSec / 2.0)) / m_output.blockAlign;
    // 16-bit stereo at 44100 Hz gives 88200 / 4 = 22050 blocks, so 88200 output bytes; a 24-bit
    // stereo source then needs 22050 * 6 = 132300 input bytes.
    m_outputSize = blocks * m_output.blockAlign;
    m_inputSize = blocks * m_source.blockAlign;
    if (m_outputSize == 0 || m_inputSize == 0) {
        m_converter.Close();
        return false;
    }
    m_outputBuffer.assign(m_outputSize, 0);
    m_input.assign(m_inputSize, 0);
    m_stream = &stream;
    m_callback = &DSPCallback;
    m_endOfStream = false;
    m_leftover = 0;
    return true;
}

bool PCMPreparator::GetSamples(void* pBuffer, uint32_t cBytes, uint32_t& cBytesReturned)
{
    if (!m_stream)
        return false;
    auto* out = static_cast<uint8_t*>(pBuffer);
    cBytesReturned = 0;
    while (cBytesReturned < cBytes) {
        const uint8_t* converted = m_outputBuffer.data(); // a refill may swap the buffers
        const uint32_t held = m_fill - m_readOffset;
        const uint32_t missing = cBytes - cBytesReturned;
        if (held >= missing) {
            std::memcpy(out + cBytesReturned, converted + m_readOffset, missing);
            m_readOffset += missing;
            cBytesReturned = cBytes;
            break;
        }
        if (held > 0) {
            std::memcpy(out + cBytesReturned, converted + m_readOffset, held);
            cBytesReturned += held;
            m_readOffset = m_fill;
        }
        if (!Refill())
            break;
    }
    return true;
}

bool PCMPreparator::Refill()
{
    if (m_endOfStream || !m_converter.IsOpen()) {
        std::fill(m_input.begin(), m_input.end(), 0);
        std::fill(m_outputBuffer.begin(), m_outputBuffer.end(), 0);
        m_fill = 0;
        m_readOffset = 0;
        return false;
    }
    uint32_t read = 0;
    // A nonzero result marks the end, yet bytes that came with it are still converted below; the
    // next refill is the one that returns false.
    if (m_stream->Read(m_input.data() + m_leftover, m_inputSize - m_leftover, read) != 0)
        m_endOfStream = true;
    const uint32_t given = m_leftover + read;
    uint32_t consumed = 0;
    uint32_t produced = 0;
    if (m_converter.Identity() && given % m_source.blockAlign == 0 && m_input.size() == m_outputBuffer.size()) {
        // Equal formats: what was read is the output, so the buffers change places instead of copying.
        m_input.swap(m_outputBuffer);
        m_leftover = 0;
        m_fill = given;
    } else if (m_converter.Convert(m_input.data(), given, m_outputBuffer.data(), m_outputSize, consumed, produced)) {
        // The width changes keep the rate, so the converter holds nothing back at the end.
        m_leftover = given - consumed;
        // Moves a split block to the front so that the next read joins on behind it: of 10 bytes
        // in 4-byte blocks, 8 are converted and 2 stay.
        std::memmove(m_input.data(), m_input.data() + consumed, m_leftover);
        m_fill = produced;
    } else {
        m_fill = 0;
    }
    m_readOffset = 0;
    // Runs before GetSamples copies from the block, so changes the callback makes in place reach
    // the caller.
    if (m_fill > 0 && m_output.bitsPerSample > 15)
        m_callback->Samples(reinterpret_cast<int16_t*>(m_outputBuffer.data()), m_fill, OutputChannels());
    return true;
}

// The end mark is cleared as well, so EndOfStream has to be asked before this call.
bool PCMPreparator::CloseConverter()
{
    m_converter.Close();
    m_input.clear();
    m_outputBuffer.clear();
    m_endOfStream = false;
    m_fill = 0;
    m_readOffset = 0;
    m_inputSize = 0;
    m_outputSize = 0;
    m_leftover = 0;
    return true;
}

} // namespace quillon
