#pragma once
// Windows Media Audio through FFmpeg's WMA encoders in an ASF file: the codecs FFmpeg has, a table of
// rate, channel and bit-rate formats for each, the seven attributes through the muxer's metadata.

#include "ripper/IEncoder.h"
#include "ripper/PcmConverter.h"

#include <vector>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace quillon {

class EncoderWMA : public IEncoder {
public:
    // Encode results beside 0.
    enum { NoSampleBuffer = 4, SampleRefused = 5 };
    static constexpr int32_t BufferBytes = 8192;

    EncoderWMA();
    ~EncoderWMA() override;

    bool SelectFormat(int32_t codec, int32_t format);
    QString codecname(int32_t index) const;
    int32_t CodecsCount() const;
    int32_t CodecFormatCount(int32_t codec) const;
    QString CodecFormatName(int32_t codec, int32_t index) const;
    // The time of the next sample, in 100 ns.
    uint64_t PresentationTime() const { return m_time; }

    QString Extension() const override { return QStringLiteral("wma"); }
    int32_t DeInit() override;
    int32_t Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels, int16_t srcBitsPerSample,
                 int32_t& cbPCMData) override;
    int32_t Encode(const void* pointer, int32_t bytes) override;

private:
    // Encodes what the queue holds in whole frames (all of it when flushing); false on failure.
    bool Drain(bool flush);
    bool WritePackets();
    void Release();

    std::vector<const char*> m_codecs; // FFmpeg encoder names this build has
    int32_t m_codec = -1;
    int32_t m_format = -1;
    AVFormatContext* m_output = nullptr;
    AVCodecContext* m_encoder = nullptr;
    SwrContext* m_swr = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int64_t m_pts = 0;
    int32_t m_bytesPerSecond = 0;
    int16_t m_blockAlign = 0;
    uint64_t m_time = 0;
};

} // namespace quillon
