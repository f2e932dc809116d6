/*
 * Fills a PCM format record from rate, channels and bits, and writes it out field by field, so the
 * bytes depend neither on struct padding nor on the machine's byte order.
 */
#include "ripper/modMultimediaAPI.h"

#include <QtEndian>

#include <cmath>

namespace quillon {

QByteArray WaveFormat::Bytes() const
{
    QByteArray bytes(18, '\0');
    uchar* p = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<uint16_t>(formatTag, p);
    qToLittleEndian<uint16_t>(channels, p + 2);
    qToLittleEndian<uint32_t>(samplesPerSec, p + 4);
    qToLittleEndian<uint32_t>(avgBytesPerSec, p + 8);
    qToLittleEndian<uint16_t>(blockAlign, p + 12);
    qToLittleEndian<uint16_t>(bitsPerSample, p + 14);
    qToLittleEndian<uint16_t>(extraSize, p + 16);
    return bytes;
}

WaveFormat BuildWaveFormat(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample)
{
    WaveFormat format;
    format.channels = channels;
    format.samplesPerSec = sampleRate;
    format.bitsPerSample = bitsPerSample;
    // 1 channel at 12 bits is 1.5 and gives 2; at 20 bits it is 2.5 and also gives 2.
    format.blockAlign = static_cast<uint16_t>(std::nearbyint(channels * bitsPerSample / 8.0)); // half to even
    // Uses the rounded alignment: 44100 x 4 = 176400 for 16-bit stereo.
    format.avgBytesPerSec = sampleRate * format.blockAlign;
    return format;
}

} // namespace quillon
