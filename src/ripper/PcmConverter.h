#pragma once
// Converts interleaved PCM from one wave format to another (rate, channels, sample width of 8, 16, 24
// or 32 bits) through libswresample; equal formats are copied byte for byte. Whole source blocks only.

#include "ripper/modMultimediaAPI.h"

#include <cstdint>
#include <vector>

struct SwrContext;

namespace quillon {

class PcmConverter {
public:
    PcmConverter() = default;
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    // False when either format is not PCM that can be converted.
    bool Open(const WaveFormat& from, const WaveFormat& to);
    void Close();
    bool IsOpen() const { return m_open; }
    // Open between equal formats: bytes pass unchanged, so a caller may skip the conversion.
    bool Identity() const { return m_open && !m_swr; }
    // Output bytes that converting inputBytes may produce at most (buffered samples included).
    uint32_t OutputCapacity(uint32_t inputBytes) const;
    // Converts the whole blocks of in; consumed and produced are byte counts. False on failure.
    bool Convert(const uint8_t* in, uint32_t inBytes, uint8_t* out, uint32_t capacity, uint32_t& consumed,
                 uint32_t& produced);
    // Hands out what the resampler still holds at the end of the stream.
    bool Flush(uint8_t* out, uint32_t capacity, uint32_t& produced);

private:
    bool Run(const uint8_t* in, int frames, uint8_t* out, uint32_t capacity, uint32_t& produced);

    WaveFormat m_from;
    WaveFormat m_to;
    SwrContext* m_swr = nullptr;
    bool m_open = false;
    std::vector<int32_t> m_wideIn;  // 24-bit input widened to 32
    std::vector<int32_t> m_wideOut; // 32-bit output before packing to 24
};

} // namespace quillon
