#include "lookup/ReplyReceiver.h"

namespace lookup {

ReplyReceiver::ReplyReceiver(qsizetype cap, QObject* parent) : QObject(parent), m_reply(cap)
{
    connect(&SK, &Socket::ConnectEvent, this, &ReplyReceiver::Connected);
    connect(&SK, &Socket::DataArrival, this, &ReplyReceiver::SK_DataArrival);
    connect(&SK, &Socket::CloseSckEvent, this, &ReplyReceiver::SK_CloseSck);
    connect(&SK, &Socket::Error,
            this, [this](int, QString& description, int, const QString&, const QString&, int, bool&) {
                SK.CloseSck();
                m_ended = true;
                emit Failed(description);
            });
}

void ReplyReceiver::Cancel()
{
    if (SK.State() != Socket::sckClosed && SK.State() != Socket::sckClosing)
        SK.CloseSck();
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
        SK.CloseSck();
        m_ended = true;
        emit Failed(QStringLiteral("Reply too large."));
        return;
    }
    emit Arrived();
    if (progress == HttpReply::Complete)
        SK_CloseSck();
}

void ReplyReceiver::SK_CloseSck()
{
    if (m_ended)
        return;
    SK.CloseSck();
    m_ended = true;
    emit Finished();
}

} // namespace lookup
