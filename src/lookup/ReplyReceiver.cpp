/*
 * Runs one exchange from the first connect to a single end. Socket events feed the reply, and the
 * exchange ends in Finished or Failed, with both timers stopped and the socket closed before the
 * signal goes out. m_ended then keeps late data, closes and timeouts from ending it again.
 */
#include "lookup/ReplyReceiver.h"

#include "app/NetworkLimits.h"

namespace lookup {

ReplyReceiver::ReplyReceiver(qsizetype cap, QObject* parent) : QObject(parent), m_reply(cap)
{
    const app::RequestLimits limits = app::NetworkRequestLimits();
    m_connectTimer.setSingleShot(true);
    m_deadline.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this, limits] {
        TimeOut(QStringLiteral("No connection to the server within %1 seconds.").arg(limits.connectSeconds));
    });
    connect(&m_deadline, &QTimer::timeout, this, [this, limits] {
        TimeOut(QStringLiteral("The server did not send its reply within %1 seconds.").arg(limits.deadlineSeconds));
    });
    m_connectTimer.start(limits.connectSeconds * 1000);
    m_deadline.start(limits.deadlineSeconds * 1000);

    connect(&SK, &Socket::ConnectEvent, this, [this] {
        m_connectTimer.stop();
        emit Connected();
    });
    connect(&SK, &Socket::DataArrival, this, &ReplyReceiver::SK_DataArrival);
    connect(&SK, &Socket::CloseSckEvent, this, &ReplyReceiver::SK_CloseSck);
    connect(&SK, &Socket::Error,
            this, [this](int, QString& description, int, const QString&, const QString&, int, bool&) {
                Fail(description);
            });
}

// Emits nothing and leaves m_ended alone, so ReplyEnded() stays false for an exchange cancelled
// before its end.
void ReplyReceiver::Cancel()
{
    m_connectTimer.stop();
    m_deadline.stop();
    if (SK.State() != Socket::sckClosed && SK.State() != Socket::sckClosing)
        SK.CloseSck();
}

void ReplyReceiver::Fail(const QString& description)
{
    m_connectTimer.stop();
    m_deadline.stop();
    SK.CloseSck();
    m_ended = true;
    emit Failed(description);
}

void ReplyReceiver::TimeOut(const QString& description)
{
    if (m_ended)
        return;
    // Set before Fail, so that a handler of Failed can already ask TimedOut().
    m_timedOut = true;
    Fail(description);
}

void ReplyReceiver::SK_DataArrival()
{
    if (m_ended)
        return;
    QVariant data;
    int type = 8209; // the bytes as they came
    SK.GetData(data, &type);
    const HttpReply::Progress progress = m_reply.Append(data.toByteArray());
    if (progress == HttpReply::TooLarge) {
        Fail(QStringLiteral("Reply too large."));
        return;
    }
    emit Arrived();
    // A complete reply ends the same way as a peer's close, without waiting for one.
    // Socket::CloseSck emits no event, so this does not come back here a second time.
    if (progress == HttpReply::Complete)
        SK_CloseSck();
}

void ReplyReceiver::SK_CloseSck()
{
    if (m_ended)
        return;
    m_connectTimer.stop();
    m_deadline.stop();
    SK.CloseSck();
    m_ended = true;
    emit Finished();
}

} // namespace lookup
