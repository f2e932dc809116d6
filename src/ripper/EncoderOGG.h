#pragma once
// Ogg Vorbis through libvorbis, libvorbisenc and libogg, linked: by quality or by a nominal bit rate,
// eight comments (UTF-8), the header pages flushed before any audio.

#include "ripper/IEncoder.h"
#include "ripper/modFileAccess.h"

#include <memory>
#include <random>

namespace quillon {

class EncoderOGG : public IEncoder {
public:
    // Encode results beside 0: the library refused the audio or a page could not be written, or it gave
    // no analysis buffer.
    enum { EncodeFailed = 4, NoAnalysisBuffer = 7 };
    static constexpr int32_t BufferBytes = 16384;

    EncoderOGG();
    ~EncoderOGG() override;

    // 1 by quality, 0 by nominal bit rate; any other value makes Init fail.
    void SetEncoderMode(int32_t mode) { m_mode = mode; }
    int32_t EncoderMode() const { return m_mode; }
    // A quality outside 0 to 1 keeps the one before.
    void SetQuality(float quality);
    float Quality() const { return m_quality; }
    void SetBitrateNominal(int32_t bitsPerSecond) { m_bitrate = bitsPerSecond; }
    int32_t BitrateNominal() const { return m_bitrate; }

    QString Extension() const override { return QStringLiteral("ogg"); }
    int32_t DeInit() override;
    int32_t Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels, int16_t srcBitsPerSample,
                 int32_t& cbPCMData) override;
    int32_t Encode(const void* pointer, int32_t bytes) override;

private:
    struct Vorbis;
    // Writes the pages the stream has ready (all of them when flush); false on a failed write.
    bool WritePages(bool flush);
    // Encodes the blocks the analysis has ready; false when the library or a write fails.
    bool BlockLoop();
    void Release();

    int32_t m_mode = 1;
    float m_quality = 0.4f;
    int32_t m_bitrate = 128000;
    std::unique_ptr<Vorbis> m_vorbis;
    int m_channels = 0;
    FileRecord m_file;
    std::mt19937 m_serials;
};

} // namespace quillon
