#pragma once
// Encoding interleaved float PCM into one of the formats of EncodeTarget, onto a seekable device.
// The device stays open: the caller commits or drops it (a QSaveFile put in place by savefile::Commit, so
// that a file appears whole or not at all). A write the device refuses or cuts short fails the encoder
// with Status::IoError. One encoder object belongs to one thread at a time.

#include "media/EncodeTarget.h"
#include "media/MediaStatus.h"

#include <memory>

class QIODevice;

namespace media {

class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;

    // Makes the encoder for a normalised target (see Normalise); never null.
    static std::unique_ptr<AudioEncoder> Create(const EncodeTarget& target);

    // Starts the stream on `out`. `tags` is written only by the containers that carry tags here
    // (MP3, MP2, Ogg, ASF); pass nullptr for none.
    virtual Status open(QIODevice* out, const EncodeTarget& target, const TagValues* tags) = 0;
    // Input at the target's rate and channel count, samples in [-1, 1].
    virtual Status write(const float* interleaved, qint64 frames) = 0;
    // Flushes the encoder and completes headers; the device is left open.
    virtual Status finish() = 0;
};

// True when this build can write the codec (FFmpeg may lack an encoder).
bool CanEncode(Codec codec);

// An ID3v2 tag of the values, as written in front of MP3 and MP2 streams; empty when there is nothing to say.
QByteArray Id3v2Tag(const TagValues& tags);

} // namespace media
