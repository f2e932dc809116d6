/*
 * Fetches an album cover in two exchanges, one after the other: a metadata query by album and
 * artist, then a download of the large cover named in its reply. Each exchange has its own
 * receiver, whose signals drive the next step. Success, failure and the deadline all end in
 * Finish, which reports once, with empty bytes for no cover, and then deletes the object.
 */
#include "lookup/AlbumCoverFetch.h"

#include "app/NetworkLimits.h"
#include "lookup/CandidateList.h"
#include "lookup/ReplyReceiver.h"

#include <QMetaObject>
#include <QTimer>

namespace lookup {

AlbumCoverFetch::AlbumCoverFetch(const QString& album, const QString& artist,
                                 std::function<void(const QByteArray&)> done, QObject* parent, int deadlineMs)
    : QObject(parent), m_done(std::move(done)), m_deadline(new QTimer(this)), m_deadlineMs(deadlineMs)
{
    m_query.album = album;
    m_query.artist = artist;
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { Finish({}); });
}

AlbumCoverFetch::~AlbumCoverFetch() = default;

void AlbumCoverFetch::Start()
{
    // Started once, so this one limit covers both exchanges together.
    m_deadline->start(m_deadlineMs > 0 ? m_deadlineMs : app::NetworkRequestLimits().deadlineSeconds * 1000);
    if (m_query.album.isEmpty() ||
        !Open(HttpReply::kReplyCap, &AlbumCoverFetch::QueryArrived, &modWMRetrieval::ConnectToMetadataService))
        QMetaObject::invokeMethod(
            this, [this] { Finish({}); }, Qt::QueuedConnection);
}

bool AlbumCoverFetch::Open(qsizetype cap, void (AlbumCoverFetch::*arrived)(), SocketError (*connectTo)(Socket&))
{
    m_receiver = std::make_unique<ReplyReceiver>(cap);
    connect(m_receiver.get(), &ReplyReceiver::Connected, this, [this] {
        // Empty cover parameters mark the first exchange; QueryArrived opens the second only once
        // they are filled.
        if (m_coverParams.isEmpty())
            modWMRetrieval::SendMetadataQuery(m_receiver->SK, m_query);
        else
            modWMRetrieval::SendGetRequest(m_receiver->SK, modWMRetrieval::CoverHostSetting(),
                                           QStringLiteral("/cover/"), m_coverParams);
    });
    connect(m_receiver.get(), &ReplyReceiver::Finished, this, arrived);
    connect(m_receiver.get(), &ReplyReceiver::Failed, this, [this] { Finish({}); });
    return !connectTo(m_receiver->SK);
}

void AlbumCoverFetch::QueryArrived()
{
    QString reason;
    if (m_receiver->Reply().Status(reason) == 200)
        m_coverParams = ReadCandidates(m_receiver->Reply().Content().value_or(QByteArray())).LargeCoverParams;
    // The finished exchange is dropped once its handler has returned.
    m_receiver.release()->deleteLater();
    if (m_coverParams.isEmpty() ||
        !Open(HttpReply::kCoverCap, &AlbumCoverFetch::CoverArrived, &modWMRetrieval::ConnectToCoverService))
        Finish({});
}

void AlbumCoverFetch::CoverArrived()
{
    QString reason;
    const HttpReply& reply = m_receiver->Reply();
    // A picture cut short by the server's close is no cover.
    const bool whole = !reply.HaveLength() || reply.Received() == reply.ContentLength();
    // With 50000 bytes announced and 30000 received the result is empty; with no announced length
    // the body is accepted as it is.
    Finish(reply.Status(reason) == 200 && whole ? reply.Body() : QByteArray());
}

void AlbumCoverFetch::Finish(const QByteArray& picture)
{
    if (m_finished)
        return;
    // Set before Cancel and the callback, so a call back into Finish from either returns at once.
    m_finished = true;
    m_deadline->stop();
    if (m_receiver)
        m_receiver->Cancel();
    if (m_done)
        m_done(picture);
    // Deletion is deferred because Finish can be running inside a signal of the timer or receiver
    // this object owns.
    deleteLater();
}

} // namespace lookup
