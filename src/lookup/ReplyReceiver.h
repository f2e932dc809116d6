#pragma once
// One HTTP exchange of a lookup window on its own Socket: the reply collected as it arrives, ended by its
// exact Content-Length or by the peer's close, and refused past its cap. GUI thread only.

#include "lookup/HttpReply.h"
#include "lookup/Socket.h"

#include <QObject>

namespace lookup {

class ReplyReceiver : public QObject {
    Q_OBJECT
public:
    explicit ReplyReceiver(qsizetype cap, QObject* parent = nullptr);

    Socket SK;
    const HttpReply& Reply() const { return m_reply; }
    bool ReplyEnded() const { return m_ended; }

    // Closes the connection unless it is closed or closing already (a window's Cancel).
    void Cancel();

signals:
    void Connected();
    void Arrived();  // a piece was added (before a complete reply's Finished)
    void Finished(); // the reply ended, by its length or by the peer's close
    void Failed(const QString& description);

private:
    void SK_DataArrival();
    void SK_CloseSck();

    HttpReply m_reply;
    bool m_ended = false;
};

} // namespace lookup
