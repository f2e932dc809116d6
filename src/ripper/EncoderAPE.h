#pragma once
// Monkey's Audio through its compressor library, loaded by absolute path (SetAPELibrary) and called by
// name; after the compressor has finished the file an APE tag (footer version 1000) with the seven tag
// texts follows its last byte.

#include "ripper/IEncoder.h"
#include "ripper/clsDLL.h"

namespace quillon {

class EncoderAPE : public IEncoder {
public:
    enum { TooManyBytes = 3 };
    static constexpr int32_t BufferBytes = 8192;

    ~EncoderAPE() override;

    void SetCompressionLevel(int32_t level) { m_level = level; }
    int32_t CompressionLevel() const { return m_level; }

    QString Extension() const override { return QStringLiteral("ape"); }
    // Raises a run-time error when the finished file cannot take the tag.
    int32_t DeInit() override;
    // 4 without the library; a library without one of its functions raises "Export missing!".
    int32_t Init(const QString& dstFilename, int32_t srcSampleRate, int16_t srcChannels, int16_t srcBitsPerSample,
                 int32_t& cbPCMData) override;
    int32_t Encode(const void* pointer, int32_t bytes) override;

    // The seven items and the footer.
    QByteArray Tag() const;

private:
    int32_t m_level = 0;
    clsDLL m_library;
    void* m_compressor = nullptr;
    QString m_destination;
};

} // namespace quillon
