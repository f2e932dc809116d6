#pragma once
// Writes PCM WAV files (16-bit, or 24/32-bit integer) with a correct header, atomically: the file appears
// under its name only when finish() succeeds. One thread at a time.

#include "media/MediaStatus.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace media {

class WavWriter {
public:
    WavWriter();
    ~WavWriter(); // an unfinished file is discarded
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // `sync` as savefile::Commit takes it at finish().
    Status open(const QString& path, int sampleRate, int channels, int bitsPerSample = 16,
                savefile::Sync sync = savefile::Sync::ToDisk);
    Status write(const int16_t* interleaved, qint64 frames); // 16-bit files only
    Status write(const float* interleaved, qint64 frames);   // any bit depth; clipped to [-1, 1]
    Status finish();
    qint64 framesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace media
