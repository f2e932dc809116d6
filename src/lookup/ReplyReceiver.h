#pragma once
// One HTTP exchange of a lookup window on its own Socket: the reply collected as it arrives, ended by its
// exact Content-Length or by the peer's close, and refused past its cap. The exchange's clock starts with
// the object: a connect that takes longer than the connect timeout, or an exchange not ended by the
// deadline (app::NetworkRequestLimits), fails with a message that says so. GUI thread only.

#include "lookup/HttpReply.h"
#include "lookup/Socket.h"

#include <QObject>
#include <QTimer>

namespace lookup {

class ReplyReceiver : public QObject {
    Q_OBJECT
public:
    explicit ReplyReceiver(qsizetype cap, QObject* parent = nullptr);

    Socket SK;
    const HttpReply& Reply() const { return m_reply; }
    bool ReplyEnded() const { return m_ended; }
    // Whether the exchange failed for lack of time (connect timeout or deadline).
    bool TimedOut() const { return m_timedOut; }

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
    void Fail(const QString& description);
    void TimeOut(const QString& description);

    HttpReply m_reply;
    bool m_ended = false;
    bool m_timedOut = false;
    QTimer m_connectTimer;
    QTimer m_deadline;
};

} // namespace lookup
