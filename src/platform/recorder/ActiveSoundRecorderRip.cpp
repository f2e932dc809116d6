// The recorder's rip members: one track of a drive into a WAV file, read through libcdio-paranoia on a
// worker thread; progress and the end are queued back to the GUI thread.
#include "recorder/ActiveSoundRecorder.h"

#include "cddrive/CdDisc.h"
#include "media/WavWriter.h"

#include <QFile>
#include <QMetaObject>

#include <atomic>
#include <thread>

namespace recorder {

struct ActiveSoundRecorder::RipJob {
    int drive = 0;
    int track = 0;
    std::atomic<bool> cancel{false};
    // CdRipCancel was called (GUI thread): the track counts as cancelled even when it was already written.
    bool cancelled = false;
    std::thread worker;

    void stop()
    {
        cancel = true;
        if (worker.joinable())
            worker.join();
    }
};

ActiveSoundRecorder::~ActiveSoundRecorder()
{
    if (m_rip)
        m_rip->stop();
}

bool ActiveSoundRecorder::ripping() const
{
    return m_rip != nullptr;
}

void ActiveSoundRecorder::CdRipCancel()
{
    if (m_rip) {
        m_rip->cancelled = true;
        m_rip->cancel = true;
    }
}

void ActiveSoundRecorder::CdRipTrack(int drive, int track, const QString& wavPath)
{
    if (m_rip) {
        // Its RipDone is already on its way or follows from the stop.
        m_rip->stop();
        m_rip.reset();
    }
    auto job = std::make_shared<RipJob>();
    job->drive = drive;
    job->track = track;
    m_rip = job;
    // A weak reference: a job whose recorder is gone posts into nothing.
    std::weak_ptr<RipJob> weak = job;
    job->worker = std::thread([this, weak, drive, track, wavPath] {
        const std::shared_ptr<RipJob> self = weak.lock();
        if (!self)
            return;
        media::WavWriter wav;
        int result = 2;
        // What went wrong with the file, when anything did; a read that failed otherwise is the disc's fault.
        media::Status written = wav.open(wavPath, 44100, 2, 16);
        int error = ConvertInputUnreadable;
        if (written.ok()) {
            const cd::RipResult read = cd::RipTrack(
                drive, track,
                [&](const int16_t* frames, int count) {
                    if (self->cancel)
                        return false;
                    written = wav.write(frames, count);
                    return written.ok();
                },
                [&](int percent) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, weak, drive, track, percent] {
                            if (m_rip && m_rip == weak.lock())
                                emit RipProgress(drive, track, percent);
                        },
                        Qt::QueuedConnection);
                    return !self->cancel.load();
                });
            if (self->cancel)
                result = 1;
            else if (read == cd::RipResult::Done && (written = wav.finish()).ok())
                result = 0;
        }
        if (!written.ok())
            error = ConvertResultOf(written);
        QMetaObject::invokeMethod(
            this,
            [this, weak, drive, track, wavPath, result, error]() mutable {
                if (const std::shared_ptr<RipJob> finished = weak.lock()) {
                    if (finished->worker.joinable())
                        finished->worker.join();
                    if (m_rip == finished)
                        m_rip.reset();
                    // A cancel that came after the last sector but before this end: the caller gave the
                    // track up, so its file goes as a cancelled rip's would.
                    if (finished->cancelled && result == 0) {
                        QFile::remove(wavPath);
                        result = 1;
                    }
                }
                m_ripResult = result;
                m_ripError = result == 2 ? error : 0;
                emit RipDone(drive, track);
            },
            Qt::QueuedConnection);
    });
}

} // namespace recorder
