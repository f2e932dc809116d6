#pragma once
// Pulls a sound source in half-second blocks, converts it to plain PCM of the source's rate and
// channels at 8 or 16 bits, hands each 16-bit block to the sample callback and serves the result in
// pieces of any size. Control thread only.

#include "ripper/PcmConverter.h"
#include "ripper/SoundInterfaces.h"

#include <vector>

namespace quillon {

class PCMPreparator {
public:
    bool InitConversion(ISoundStream& stream, IDSPCallback& DSPCallback, bool Force16Bit);
    // Up to cBytes bytes at pBuffer; false only when no conversion was ever set up.
    bool GetSamples(void* pBuffer, uint32_t cBytes, uint32_t& cBytesReturned);
    // True once the source has run dry and everything converted from it was handed out; the source's
    // last read can bring more than one piece.
    bool EndOfStream() const { return m_endOfStream && m_readOffset >= m_fill; }
    bool CloseConverter();
    int16_t OutputChannels() const { return static_cast<int16_t>(m_output.channels); }
    int16_t OutputBitsPerSample() const { return static_cast<int16_t>(m_output.bitsPerSample); }

private:
    // False when nothing more will come.
    bool Refill();

    ISoundStream* m_stream = nullptr;
    IDSPCallback* m_callback = nullptr;
    WaveFormat m_source;
    WaveFormat m_output;
    PcmConverter m_converter;
    std::vector<uint8_t> m_input;
    std::vector<uint8_t> m_outputBuffer; // 16-bit samples for the callback
    uint32_t m_inputSize = 0;
    uint32_t m_outputSize = 0;
    uint32_t m_fill = 0;
    uint32_t m_readOffset = 0;
    uint32_t m_leftover = 0;
    bool m_endOfStream = false;
};

} // namespace quillon
