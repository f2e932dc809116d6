#pragma once
// The MPEG audio frames of an MP3 file: the header facts of one frame, and for a Layer III file the
// place and size of every frame, how far back its main data begins (the bit reservoir) and the encoder
// delay and padding its LAME tag gives. A stream is scanned once on a worker and read-only after that,
// so it is shared between threads.

#include "media/MediaStatus.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace media {

// The table bit rate in kbit/s of a version code (0 MPEG 2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1), a layer
// code (1 Layer III, 2 Layer II, 3 Layer I) and a bit-rate index; 0 for free format or a reserved
// version or layer, -1 for index 15.
int MpegBitRateKbps(int versionCode, int layerCode, int index);
// Hz of a version code and a sampling-rate index; -1 for a reserved version or index.
int MpegSampleRate(int versionCode, int index);

// The facts of the 4-byte header that starts an MPEG audio frame.
struct MpegFrameHeader {
    std::array<quint8, 4> bytes{};
    int versionCode() const { return (bytes[1] >> 3) & 3; }
    int layerCode() const { return (bytes[1] >> 1) & 3; }
    bool hasCrc() const { return !(bytes[1] & 1); }
    int bitRateIndex() const { return bytes[2] >> 4; }
    int sampleRate() const { return MpegSampleRate(versionCode(), (bytes[2] >> 2) & 3); }
    int channels() const { return (bytes[3] >> 6) == 3 ? 1 : 2; }
    int samplesPerFrame() const;
    // Layer III side information after the header (and its CRC).
    int sideInfoBytes() const;
    // The whole frame, header included; 0 when the header starts no usable frame (no sync, reserved
    // fields, free format).
    int length() const;
    // Another frame of the same stream: version, layer, rate and channel count agree.
    bool sameStream(const MpegFrameHeader& other) const;
};

// The header at bytes[0..3].
MpegFrameHeader MpegHeaderAt(const char* bytes);

struct Mp3Frame {
    qint64 offset = 0;     // in the file
    int size = 0;          // bytes, header included
    int mainDataBegin = 0; // bytes of main data this frame takes from the frames before it
    int mainDataBytes = 0; // what it holds after its header, CRC and side information
    int bitRateIndex = 0;
};

class Mp3Stream {
public:
    // The Layer III frames of the file at `path`, after an ID3v2 tag and any Xing/Info/VBRI frame, up to
    // trailing tags. Null, with the reason in `status`, for a file that is not one Layer III stream of one
    // rate and channel count from end to end (another layer, a damaged or free-format stream).
    static std::shared_ptr<const Mp3Stream> Scan(const QString& path, Status* status = nullptr);

    QString path;
    qint64 fileSize = 0;
    QDateTime modified;
    MpegFrameHeader first; // the header of the first audio frame
    // The LAME tag's encoder delay and padding: with the tag, a decoder drops its own delay (529) and the
    // encoder's at the start and the padding less its own delay at the end; without one (both 0) it plays
    // every sample of every frame.
    int encoderDelay = 0;
    int encoderPadding = 0;
    // The source's LAME tag (36 bytes from its version text), empty when it had none.
    QByteArray lameTag;
    std::vector<Mp3Frame> frames;

    int sampleRate() const { return first.sampleRate(); }
    int channels() const { return first.channels(); }
    int samplesPerFrame() const { return first.samplesPerFrame(); }
    // Decoded samples per channel, delay and padding removed.
    qint64 samples() const;
    // The decoder's output samples dropped before the first it plays: frame k begins where the decoded
    // sample k * samplesPerFrame() - decoderSkip() stands.
    int decoderSkip() const;
    // The file still has the size and time it had when scanned.
    bool unchanged() const;
};

// Samples that any Layer III decoder delays its output by; a LAME tag's delay comes on top.
constexpr int Mp3DecoderDelay = 529;

} // namespace media
