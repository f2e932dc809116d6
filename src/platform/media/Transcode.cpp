/*
 * Pulls blocks of float samples from a decoder that already delivers the target's rate and channel
 * count, and pushes them into an encoder writing to a QSaveFile. The percent range becomes frame
 * numbers at the target rate once the source's duration is known. Each early return drops the save
 * file uncommitted, so an existing destination stays as it was. The order at the end matters:
 * finish the encoder, destroy it, then commit.
 */
#include "media/Transcode.h"

#include "media/AudioDecoder.h"
#include "media/AudioEncoder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace media {

Status Transcode(const TranscodeJob& job, const std::atomic<bool>& cancel, const std::function<void(int)>& progress,
                 TranscodeWatch* watch)
{
    const double start = std::clamp(job.startPercent, 0.0, 100.0);
    const double end = std::clamp(job.endPercent, 0.0, 100.0);
    // Written as a negation so that a NaN percentage is refused as well.
    if (!(start < end))
        return Status::failure(Status::Unsupported,
                               QStringLiteral("The part to convert is empty (start %1 %, end %2 %)")
                                   .arg(job.startPercent)
                                   .arg(job.endPercent));
    const EncodeTarget target = Normalise(job.target);

    AudioDecoder decoder;
    if (Status s = decoder.open(job.source, target.sampleRate, target.channels); !s.ok())
        return s;
    const double seconds = decoder.info().durationSeconds;
    qint64 firstFrame = 0;
    qint64 lastFrame = -1; // -1 = to the end of the stream
    // Without a known duration a percentage has no place in the stream, so conversion runs from
    // the start to the end.
    if (seconds > 0) {
        // For 200 seconds at 48000 Hz, 25 % to 75 % becomes frames 2400000 to 7200000. An end of
        // 100 % keeps -1, so a source longer than its stated duration is still read to its real
        // end.
        firstFrame = qint64(std::llround(seconds * start / 100.0 * target.sampleRate));
        if (end < 100.0)
            lastFrame = qint64(std::llround(seconds * end / 100.0 * target.sampleRate));
        if (firstFrame > 0 && !decoder.seek(double(firstFrame) / target.sampleRate))
            return Status::failure(Status::Damaged, QStringLiteral("Cannot reach the start of the part to convert"));
    }
    // Serves the percentage only; the loop stops by lastFrame or when the decoder gives no more.
    const qint64 totalFrames =
        lastFrame >= 0 ? lastFrame - firstFrame : qint64(std::llround(seconds * target.sampleRate)) - firstFrame;

    // Declared before the encoder, which writes to it, so that on every return the encoder is
    // destroyed first.
    QSaveFile file(job.destination);
    if (QFileInfo(job.destination).fileName().isEmpty())
        return Status::failure(Status::IoError, QStringLiteral("Cannot create %1: no file name")
                                                    .arg(QDir::toNativeSeparators(job.destination)));
    if (!file.open(QIODevice::WriteOnly))
        return Status::saveFailure(savefile::FaultOf(file), job.destination);
    std::unique_ptr<AudioEncoder> encoder = AudioEncoder::Create(target);
    if (Status s = encoder->open(&file, target, job.writeTags ? &job.tags : nullptr); !s.ok())
        return Status::ofOutput(s, file, job.destination);

    // 500 ms at 48000 Hz make blocks of 24000 frames; the buffer holds one float per channel for
    // each.
    const qint64 blockFrames =
        std::max<qint64>(256, qint64(target.sampleRate) * std::clamp(job.blockMilliseconds, 10, 5000) / 1000);
    std::vector<float> block(size_t(blockFrames * target.channels));
    qint64 written = 0;
    int lastPercent = 0;
    for (;;) {
        if (cancel.load(std::memory_order_relaxed))
            return Status::failure(Status::Cancelled, QStringLiteral("Stopped"));
        qint64 want = blockFrames;
        if (lastFrame >= 0)
            want = std::min(want, lastFrame - decoder.positionFrames());
        if (want <= 0)
            break;
        const qint64 got = decoder.read(block.data(), want);
        if (got <= 0)
            break;
        if (Status s = encoder->write(block.data(), got); !s.ok())
            return Status::ofOutput(s, file, job.destination);
        written += got;
        if (watch)
            watch->frames.store(written, std::memory_order_relaxed);
        // With 1200000 of 4800000 frames written this is 25. The clamp keeps it at 99 when more
        // frames come than expected.
        const int percent = totalFrames > 0 ? int(std::clamp<qint64>(written * 100 / totalFrames, 1, 99)) : 1;
        if (percent > lastPercent && progress) {
            lastPercent = percent;
            progress(percent);
        }
    }
    if (written == 0)
        return Status::failure(
            decoder.hitDamage() ? Status::Damaged : Status::NotAudio,
            QStringLiteral("No audio could be read from %1").arg(QDir::toNativeSeparators(job.source)));
    // The last look at `cancel`, for a stop that came during the final block. From here on the
    // output is completed even if it is set.
    if (cancel.load())
        return Status::failure(Status::Cancelled, QStringLiteral("Stopped"));
    if (watch)
        watch->finishing.store(true);
    if (Status s = encoder->finish(); !s.ok())
        return Status::ofOutput(s, file, job.destination);
    encoder.reset();
    if (const savefile::Result saved = savefile::Commit(file); !saved.ok())
        return Status::saveFailure(saved, job.destination);
    return Status::success();
}

} // namespace media
