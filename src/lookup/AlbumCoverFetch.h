#pragma once
// The cover of an album found by its album title and artist, for the CD window after a CD database answer:
// the metadata query names the album's cover (its cover identifier), then the cover GET fetches it from the
// cover host. Both requests go the lookup windows' way (ReplyReceiver, with the reply caps of HttpReply),
// and the whole chain has one deadline. An unset host, a failed or late step, a status other than 200 or a
// reply that names no cover all end in "no cover". Each request has the lookup's connect timeout and
// deadline, and the whole chain too ends by that deadline (app::NetworkRequestLimits). GUI thread; the
// network never blocks it.

#include "lookup/modWMRetrieval.h"

#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace lookup {

class ReplyReceiver;

class AlbumCoverFetch : public QObject {
    Q_OBJECT
public:
    // `done` is called once, never during Start(), with the cover's bytes (empty: no cover); the object then
    // deletes itself. Deleting it (or its parent) first cancels the fetch without a call. An empty album
    // asks nothing. `deadlineMs` 0 takes the network deadline of the settings.
    AlbumCoverFetch(const QString& album, const QString& artist, std::function<void(const QByteArray&)> done,
                    QObject* parent, int deadlineMs = 0);
    ~AlbumCoverFetch() override;
    void Start();

private:
    void QueryArrived();
    void CoverArrived();
    void Finish(const QByteArray& picture);
    // A new exchange in m_receiver, ending in `arrived`; `connectTo` points its socket at a host. False when
    // that failed. Once connected it sends the query, or the cover GET once the cover is named.
    bool Open(qsizetype cap, void (AlbumCoverFetch::*arrived)(), SocketError (*connectTo)(Socket&));

    modWMRetrieval::MetadataQuery m_query;
    QString m_coverParams;
    std::function<void(const QByteArray&)> m_done;
    std::unique_ptr<ReplyReceiver> m_receiver;
    QTimer* m_deadline;
    int m_deadlineMs;
    bool m_finished = false;
};

} // namespace lookup
