// The sound editor's exports: a range of the held sound encoded on a worker into a file that appears
// whole or not at all (written under a temporary name, renamed at the end). A range that is one unchanged
// stretch of an MP3 file, written as MP3 at the file's own rate and channels, is copied frame by frame
// instead.

#include "recorder/SoundSession.h"

#include "recorder/ActiveSoundRecorder.h"

#include "media/AudioEncoder.h"
#include "media/Mp3Cut.h"
#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/WaveEffects.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace recorder {

namespace {

// Runs on the export worker. Every return before the commit leaves the QSaveFile uncommitted, so
// its temporary file is dropped and a file already at the path stays as it was.
media::Status Encode(const wavplayer::Samples& pcm, const media::EncodeTarget& target, const QString& path,
                     const std::atomic<bool>& cancel)
{
    QSaveFile file(path);
    // A path such as "out/" names a folder and has no file name to create.
    if (QFileInfo(path).fileName().isEmpty())
        return media::Status::failure(media::Status::IoError,
                                      QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::WriteOnly))
        return media::Status::saveFailure(savefile::FaultOf(file), path);
    std::unique_ptr<media::AudioEncoder> encoder = media::AudioEncoder::Create(target);
    if (media::Status s = encoder->open(&file, target, nullptr); !s.ok())
        return media::Status::ofOutput(s, file, path);
    constexpr qint64 BlockFrames = 16384;
    const int channels = target.channels;
    const qint64 frames = static_cast<qint64>(pcm.size()) / channels;
    std::vector<float> block(static_cast<size_t>(BlockFrames * channels));
    for (qint64 at = 0; at < frames; at += BlockFrames) {
        // Polled once per block, so a stop waits for at most one block of 16384 frames, about 0.37
        // s of sound at 44100 Hz, to be encoded.
        if (cancel.load(std::memory_order_relaxed))
            return media::Status::failure(media::Status::Cancelled, QStringLiteral("Stopped"));
        // The last block may be short: 40000 frames go out as 16384, 16384 and 7232.
        const qint64 count = std::min(BlockFrames, frames - at);
        const int16_t* from = pcm.data() + at * channels;
        // Scales to -1.0 up to just under 1.0, since -32768 gives exactly -1 and 32767 gives
        // 0.99997.
        for (qint64 i = 0; i < count * channels; ++i)
            block[static_cast<size_t>(i)] = from[i] / 32768.0f;
        if (media::Status s = encoder->write(block.data(), count); !s.ok())
            return media::Status::ofOutput(s, file, path);
    }
    if (media::Status s = encoder->finish(); !s.ok())
        return media::Status::ofOutput(s, file, path);
    // The encoder was opened on the file, so it is destroyed before the file is committed.
    encoder.reset();
    if (const savefile::Result saved = savefile::Commit(file); !saved.ok())
        return media::Status::saveFailure(saved, path);
    return media::Status::success();
}

} // namespace

void SoundSession::stopExport()
{
    m_export.stop();
}

void SoundSession::startExport(const media::EncodeTarget& target, long long startFrame, long long endFrame,
                               const QString& path)
{
    // Stops and joins an export still running. The id must be read after this, because the stop
    // inside advances it.
    const std::shared_ptr<std::atomic<bool>> cancel = m_export.restart();
    const quint64 id = m_export.id;
    std::optional<media::Mp3CutPlan> copy;
    // A copy plan is sought only for MP3 in an MP3 container; when none comes back, the range is
    // encoded below.
    if (target.container == media::Container::Mp3 && target.codec == media::Codec::Mp3)
        copy = m_sources.mp3Cut(startFrame, endFrame, target.sampleRate, target.channels);
    wavplayer::Samples range;
    int inRate = 44100;
    int inChannels = 2;
    // The range is copied before the worker starts, so later edits cannot touch what is being
    // encoded. Without a sound it stays empty and the worker reports NotAudio.
    if (hasSound() && !copy) {
        const wavplayer::WaveSound& sound = player().sound();
        inRate = sound.rate();
        inChannels = sound.channels();
        range = sound.copy(startFrame, endFrame - startFrame);
    }
    // Everything but the session is captured by value. The session outlives the thread, as its
    // destructor stops and joins the export.
    m_export.thread = std::thread([this, id, cancel, target, path, inRate, inChannels, range = std::move(range),
                                   copy = std::move(copy)] {
        media::Status status;
        if (copy) {
            status = media::WriteMp3Cut(*copy, path, *cancel);
        } else {
            const wavplayer::Samples pcm = wavplayer::ConvertPcm(range, inRate, inChannels, target.sampleRate, target.channels);
            status = pcm.empty() ? media::Status::failure(media::Status::NotAudio, QString())
                                 : Encode(pcm, target, path, *cancel);
        }
        // A stopped export ends silently, without ExportDone.
        if (status.code == media::Status::Cancelled)
            return;
        const int result = status.ok() ? 0 : ActiveSoundRecorder::ConvertResultOf(status);
        QMetaObject::invokeMethod(
            this,
            [this, id, result] {
                // A result may already be queued when its export is stopped or replaced; the
                // changed id drops it here.
                if (id != m_export.id)
                    return;
                m_export.finished();
                // Set before the signal, so that a handler of ExportDone can read it.
                lastError = result;
                emit owner.ExportDone(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace recorder
