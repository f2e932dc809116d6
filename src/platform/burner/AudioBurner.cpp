/*
 * Drives a burn from the GUI thread while one worker thread does the writing. Init() must fill the
 * drive list before Burn() can accept an index: real writers come first, the image target last.
 * Burn() hands the worker a copy of the track list and a BurnStatus, whose phase and counters
 * poll() turns into signals. A set m_worker marks a burn in progress, so it blocks a second burn
 * and ejecting until endWorker() has joined it.
 */
#include "burner/AudioBurner.h"

#include "app/Settings.h"
#include "burner/CdImageTarget.h"
#include "burner/LibburnWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace burner {

AudioBurner::AudioBurner(QObject* parent) : QObject(parent), m_poll(new QTimer(this))
{
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &AudioBurner::poll);
}

AudioBurner::~AudioBurner()
{
    if (m_worker) {
        m_status->cancel = true;
        m_worker->join();
    }
}

int AudioBurner::Init()
{
    m_drives.clear();
    m_writerAddresses.clear();
    for (const WriterInfo& writer : ScanWriters()) {
        m_drives.push_back({writer.address, writer.name});
        m_writerAddresses << writer.address;
    }
    m_imagePath = app::Settings().value(QStringLiteral("Burner/ImageFile")).toString();
    if (!m_imagePath.isEmpty())
        m_drives.push_back({QStringLiteral("Image"), QDir::toNativeSeparators(m_imagePath)});
    return 0;
}

void AudioBurner::NewCompilation()
{
    m_tracks.clear();
}

void AudioBurner::AddTrack(const QString& path)
{
    m_tracks << path;
}

QString AudioBurner::ImageInTheWay() const
{
    // With two writers and an image set, index 2 is the image; 0 and 1 are real drives, and 3
    // selects nothing.
    if (m_imagePath.isEmpty() || m_driveIndex < m_writerAddresses.size() || m_driveIndex >= m_drives.size())
        return {};
    // exists() follows links and is false for one whose target is gone, so links are tested
    // separately.
    for (const QString& file : {m_imagePath, ImageBinPath(m_imagePath)})
        if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
            return file;
    return {};
}

int AudioBurner::Burn(bool, bool, bool)
{
    if (m_worker || m_tracks.isEmpty() || m_driveIndex < 0 || m_driveIndex >= m_drives.size())
        return 0;
    m_status = std::make_unique<BurnStatus>();
    m_workerOk = false;
    m_workerError.clear();
    const QStringList tracks = m_tracks;
    // The raw pointer stays valid for the worker because m_status is replaced only when no worker
    // exists.
    BurnStatus* status = m_status.get();
    if (m_driveIndex >= m_writerAddresses.size()) {
        if (!ImageTargetBlank(m_imagePath))
            return 0;
        m_worker = std::make_unique<std::thread>([this, tracks, status, cue = m_imagePath] {
            m_workerOk = WriteCdImage(cue, tracks, *status, m_workerError);
            status->phase = m_workerOk ? BurnStatus::Finished : BurnStatus::Failed;
        });
    } else {
        // Kept local until the grab succeeds, so a refused disc leaves m_writer as it was.
        auto writer = std::make_unique<LibburnWriter>();
        if (!writer->grab(m_writerAddresses[m_driveIndex]))
            return 0;
        m_writer = std::move(writer);
        m_worker = std::make_unique<std::thread>([this, tracks, status, writer = m_writer.get()] {
            m_workerOk = writer->write(tracks, *status, m_workerError);
            status->phase = m_workerOk ? BurnStatus::Finished : BurnStatus::Failed;
        });
    }
    // -1 matches no sector count, so even a first report of 0 sectors goes out.
    m_reportedDone = -1;
    m_closingReported = false;
    m_poll->start();
    return 1;
}

void AudioBurner::Eject()
{
    if (m_writer && !m_worker) {
        m_writer->release(true);
        m_writer.reset();
    }
}

void AudioBurner::poll()
{
    // The phase is read before the counters, and the worker stores its result before the final
    // phase, so a finished phase comes with final values.
    const int phase = m_status->phase;
    const qint64 total = m_status->total;
    const qint64 done = m_status->done;
    if ((phase == BurnStatus::Writing || phase == BurnStatus::Closing) && done != m_reportedDone && total > 0) {
        m_reportedDone = done;
        emit BurnProgress(done, total);
    }
    if (phase == BurnStatus::Closing && !m_closingReported) {
        m_closingReported = true;
        emit SessionClosing(0);
    }
    if (phase != BurnStatus::Finished && phase != BurnStatus::Failed)
        return;
    // Joined before any closing signal, so a slot on BurnFinished can already call Eject().
    endWorker();
    if (!m_workerOk) {
        if (m_writer) {
            m_writer->release(false);
            m_writer.reset();
        }
        emit BurnError(m_workerError);
        return;
    }
    // A burn can end between two polls: if 950 of 1000 was reported last, 1000 of 1000 is sent
    // here.
    if (m_reportedDone != total) {
        m_reportedDone = total;
        emit BurnProgress(total, total);
    }
    if (!m_closingReported) {
        m_closingReported = true;
        emit SessionClosing(0);
    }
    emit BurnFinished();
}

void AudioBurner::endWorker()
{
    m_poll->stop();
    m_worker->join();
    m_worker.reset();
}

} // namespace burner
