/*
 * Turns audio files into CD sectors, first as an estimate from probed durations, then as decoded
 * samples written to a device. Both paths apply the same four-second minimum per track, but only
 * the decoded count is exact.
 */
#include "burner/CdAudio.h"

#include "media/AudioDecoder.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace burner {

namespace {

// A disc's tracks last at least four seconds; shorter ones are filled with silence.
constexpr qint64 MinimumTrackSectors = 4 * SectorsPerSecond;

bool WriteAll(QIODevice& out, const char* data, qint64 bytes)
{
    return out.write(data, bytes) == bytes;
}

} // namespace

qint64 EstimatedSectors(const QStringList& files)
{
    qint64 sectors = 0;
    for (const QString& file : files) {
        media::MediaInfo info;
        const double seconds = media::Probe(file, info).ok() ? std::max(0.0, info.durationSeconds) : 0.0;
        // Part sectors round up: 200.5 s gives 15037.5, so 15038. A one-second or unreadable file
        // counts as 300.
        sectors += std::max<qint64>(MinimumTrackSectors, static_cast<qint64>(std::ceil(seconds * SectorsPerSecond)));
    }
    return sectors;
}

qint64 WriteCdAudio(const QString& file, QIODevice& out, const std::function<bool(qint64)>& written, QString& error)
{
    media::AudioDecoder decoder;
    const media::Status opened = decoder.open(file, 44100, 2, media::AudioDecoder::SampleFormat::Int16);
    if (!opened.ok()) {
        error = opened.message;
        return -1;
    }
    // One second of audio, 44100 frames, which is also how often the callback can stop the work.
    constexpr qint64 ChunkFrames = SectorFrames * SectorsPerSecond;
    std::vector<int16_t> samples(static_cast<size_t>(ChunkFrames) * 2);
    qint64 frames = 0;
    for (;;) {
        const qint64 got = decoder.read(samples.data(), ChunkFrames);
        if (got <= 0)
            break;
        for (qint64 i = 0; i < got * 2; ++i)
            samples[static_cast<size_t>(i)] = qToLittleEndian(samples[static_cast<size_t>(i)]);
        if (!WriteAll(out, reinterpret_cast<const char*>(samples.data()), got * 4)) {
            error = out.errorString();
            return -1;
        }
        frames += got;
        // Counts whole sectors only; a part sector is carried in frames until later chunks or the
        // padding complete it.
        if (!written(frames / SectorFrames)) {
            error = QStringLiteral("Stopped");
            return -1;
        }
    }
    // For 200000 frames this gives 341 sectors, leaving 2032 bytes of silence to add.
    const qint64 sectors = std::max(MinimumTrackSectors, (frames + SectorFrames - 1) / SectorFrames);
    const std::vector<char> silence(static_cast<size_t>(SectorBytes), 0);
    for (qint64 padding = sectors * SectorFrames * 4 - frames * 4; padding > 0;) {
        const qint64 n = std::min<qint64>(padding, SectorBytes);
        if (!WriteAll(out, silence.data(), n)) {
            error = out.errorString();
            return -1;
        }
        padding -= n;
    }
    // The track is complete here, so the callback's answer no longer matters; this report adds the
    // padding.
    written(sectors);
    return sectors;
}

} // namespace burner
