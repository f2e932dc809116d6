#pragma once
// Writes PCM, converted to the format set with SetFormatX, as a RIFF/WAVE file, or the bare samples
// when the header is off. Source bytes that do not fill a whole sample frame wait for the next call.

#include "ripper/IEncoder.h"
#include "ripper/PcmConverter.h"
#include "ripper/modFileAccess.h"

#include <vector>

namespace quillon {

class EncoderWAV : public IEncoder {
public:
    // Encode results beside 0.
    enum { WriteFailed = 2, TooManyBytes = 6, ConversionFailed = 8 };
    static constexpr int32_t BufferBytes = 16384;

    EncoderWAV();
    ~EncoderWAV() override;

    void SetFormatX(int32_t lSampleRate, int16_t nChannels, int16_t nBitsPerSample);
    void SetWriteWAVHeader(bool on) { m_writeHeader = on; }
    bool WriteWAVHeader() const { return m_writeHeader; }

    QString Extension() const override { return QStringLiteral("wav"); }
    int32_t DeInit() override;
    int32_t Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels, int16_t srcBitsPerSample,
                 int32_t& cbPCMData) override;
    int32_t Encode(const void* pointer, int32_t bytes) override;

private:
    bool Write(const uint8_t* data, uint32_t bytes);

    WaveFormat m_format;
    bool m_writeHeader = true;
    PcmConverter m_converter;
    FileRecord m_file;
    std::vector<uint8_t> m_source;
    std::vector<uint8_t> m_destination;
    uint32_t m_leftover = 0;
    uint32_t m_sourceAlign = 1;
    bool m_writeFailed = false;
};

} // namespace quillon
