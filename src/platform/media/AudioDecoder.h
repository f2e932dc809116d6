#pragma once
// Decoding any audio file FFmpeg reads into interleaved PCM at a chosen rate and channel count.
// One decoder object belongs to one thread at a time (usually a worker); it allocates only in open().

#include "media/MediaStatus.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

struct MediaInfo {
    double durationSeconds = 0; // from the container, or counted when the container does not say
    int sampleRate = 0;         // the file's own rate
    int channels = 0;           // the file's own channel count
    qint64 bitRate = 0;         // bits per second, 0 when unknown
    QString codec;              // FFmpeg's short codec name ("mp3", "flac", "vorbis", ...)
    QString container;          // FFmpeg's short format name ("mp3", "wav", "ogg", "mov,mp4,m4a,...")
    QString title, artist, album, genre, year, comment, track; // container metadata, empty when absent
};

// Reads the facts of a file without decoding it.
Status Probe(const QString& path, MediaInfo& info);

class AudioDecoder {
public:
    enum class SampleFormat { Float32, Int16 };

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens the file's first audio stream and converts to outRate / outChannels (0 keeps the file's own).
    Status open(const QString& path, int outRate = 0, int outChannels = 0,
                SampleFormat format = SampleFormat::Float32);
    void close();
    bool isOpen() const;

    const MediaInfo& info() const;
    int outputRate() const;
    int outputChannels() const;

    // Decodes up to `frames` frames of interleaved output into the buffer matching the open format.
    // Returns the frames written; 0 at the end of the stream (or after damage: the audio before it is kept).
    qint64 read(float* out, qint64 frames);
    qint64 read(int16_t* out, qint64 frames);

    // Moves to a time in seconds; the next read starts there (sample-exact for PCM, nearest frame otherwise).
    bool seek(double seconds);
    // Output frames delivered since open or the last seek, counted from the stream start.
    qint64 positionFrames() const;

    // True when reading stopped at damage rather than at a clean end.
    bool hitDamage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Decodes a whole file into memory (interleaved float). For short sounds and tests.
Status DecodeAll(const QString& path, int outRate, int outChannels, std::vector<float>& out);

} // namespace media
