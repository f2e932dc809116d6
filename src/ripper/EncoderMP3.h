#pragma once
// MP3 through LAME, linked: constant or variable bit rate (the "new" VBR method), no bit reservoir, the
// VBR header (Xing, or Info at a constant rate) written over the first frame, an ID3v2.3 tag at the start
// (written before the audio, and again in its place when the file is finished) and an ID3v1 tag at the
// end.

#include "ripper/ID3Writer.h"
#include "ripper/IEncoder.h"
#include "ripper/modFileAccess.h"

#include <vector>

struct lame_global_struct;

namespace quillon {

class EncoderMP3 : public IEncoder {
public:
    enum { WriteFailed = 2 };

    ~EncoderMP3() override;

    void SetVBR(bool on) { m_vbr = on; }
    bool VBR() const { return m_vbr; }
    void SetBitrate(int32_t kbps) { m_bitrate = kbps; }
    int32_t Bitrate() const { return m_bitrate; }
    void SetVBRMaxBitrate(int32_t kbps) { m_vbrMax = kbps; }
    int32_t VBRMaxBitrate() const { return m_vbrMax; }
    void SetVBRQuality(int32_t quality) { m_vbrQuality = quality; }
    int32_t VBRQuality() const { return m_vbrQuality; }

    QString Extension() const override { return QStringLiteral("mp3"); }
    int32_t DeInit() override;
    // cbPCMData is LAME's samples per frame times the channels, taken as a byte count.
    int32_t Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels, int16_t srcBitsPerSample,
                 int32_t& cbPCMData) override;
    int32_t Encode(const void* pointer, int32_t bytes) override;

private:
    bool Write(const unsigned char* data, int bytes);
    ID3TagFields Fields() const;

    bool m_vbr = false;
    int32_t m_bitrate = 0;
    int32_t m_vbrMax = 0;
    int32_t m_vbrQuality = 0;
    lame_global_struct* m_lame = nullptr;
    int m_channels = 0;
    FileRecord m_file;
    QString m_destination;
    int64_t m_audioStart = 0; // where the audio starts: after the ID3v2 tag
    std::vector<unsigned char> m_output;
    bool m_writeFailed = false;
};

} // namespace quillon
