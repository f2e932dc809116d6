// The recorder's album cover: after a CD database answer the cover is fetched through FetchAlbumCover;
// the picture is checked and written to the recorder's working folder on a worker, and CddbCoverReady
// reports it.
#include "recorder/ActiveSoundRecorder.h"

#include "app/RunFolder.h"
#include "recorder/AlbumCoverHook.h"
#include "savefile/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

namespace recorder {

app::Hook<void(QObject*, const QString&, const QString&, std::function<void(const QByteArray&)>)>
    FetchAlbumCover("recorder::FetchAlbumCover");

namespace {

// Writes `bytes` as `base` with the picture's own extension when they decode as a picture; "" otherwise.
QString WritePicture(const QByteArray& bytes, const QString& base)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty() || reader.read().isNull())
        return {};
    const QString path = base + QLatin1Char('.') + QString::fromLatin1(format);
    return savefile::Save(path, bytes).ok() ? path : QString();
}

} // namespace

void ActiveSoundRecorder::startCoverFetch(int drive, const QString& album, const QString& artist)
{
    stopCoverFetch(drive);
    auto* owner = new QObject(this);
    m_coverFetches.insert(drive, owner);
    const auto finish = [this, drive, owner](const QString& path) {
        if (m_coverFetches.value(drive) != owner)
            return;
        m_coverFetches.remove(drive);
        owner->deleteLater();
        if (!path.isEmpty())
            m_covers.insert(drive, path);
        emit CddbCoverReady(drive, path.isEmpty() ? 0 : 2);
    };
    if (!FetchAlbumCover || album.isEmpty()) {
        QMetaObject::invokeMethod(
            owner, [finish] { finish({}); }, Qt::QueuedConnection);
        return;
    }
    // A request is cancelled by deleting its owner (a child of the recorder): an answer that comes anyway
    // finds no owner and is dropped.
    FetchAlbumCover(
        owner, album, artist, [this, guard = QPointer<QObject>(owner), drive, finish](const QByteArray& picture) {
            if (!guard)
                return;
            QObject* request = guard.data();
            if (picture.isEmpty() || !coverFolder()) {
                finish({});
                return;
            }
            // Decoding a large picture takes a while: the check and the write run on a worker.
            const QString base = QDir(m_coverFolder->path()).filePath(QStringLiteral("CddbCover%1").arg(drive));
            auto* watcher = new QFutureWatcher<QString>(request);
            QObject::connect(watcher, &QFutureWatcher<QString>::finished, request,
                             [watcher, finish] { finish(watcher->result()); });
            watcher->setFuture(QtConcurrent::run(WritePicture, picture, base));
        });
}

void ActiveSoundRecorder::stopCoverFetch(int drive)
{
    // Deleting the owner cancels the request and drops a worker's answer.
    if (QObject* owner = m_coverFetches.take(drive))
        delete owner;
    if (m_covers.contains(drive))
        QFile::remove(m_covers.take(drive));
}

bool ActiveSoundRecorder::coverFolder()
{
    if (!m_coverFolder)
        m_coverFolder = std::make_unique<QTemporaryDir>(app::RunFolder() + QStringLiteral("/cover-XXXXXX"));
    return m_coverFolder->isValid();
}

QString ActiveSoundRecorder::CddbCoverPicture(int drive, int status) const
{
    return status == 2 ? m_covers.value(drive) : QString();
}

} // namespace recorder
