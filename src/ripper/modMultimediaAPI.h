#pragma once
// The PCM wave format record shared by the CD manager, the preparator and the encoders.

#include <QByteArray>

#include <cstdint>

namespace quillon {

struct WaveFormat {
    uint16_t formatTag = 1; // PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;

    // The 18 little-endian bytes of the record as files store it.
    QByteArray Bytes() const;
};

// Block alignment is channels x bits / 8 rounded half to even (1 channel at 4 bits gives 0).
WaveFormat BuildWaveFormat(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample);

} // namespace quillon
