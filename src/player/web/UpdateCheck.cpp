/*
 * Fetches one web page at a time and reads a five-digit version number from a fixed place in its
 * text. Navigate starts the fetch, the bytes gather in m_body, and finish turns them into plain
 * text for NavigateComplete, with an empty text standing for failure. DottedVersion and IsNewer
 * then work on that text alone.
 */
#include "player/web/UpdateCheck.h"

#include "app/NetworkLimits.h"
#include "app/RuntimeText.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace player {

namespace {

constexpr int PublishedFirst = 27; // page character 28, from 0
constexpr int PublishedLength = 5;

QString publishedDigits(const QString& pageText)
{
    return pageText.mid(PublishedFirst, PublishedLength);
}

qint64 readNumber(const QString& text)
{
    return app::RoundHalfEven(app::Val(text));
}

} // namespace

UpdateCheck::UpdateCheck(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    // Aborting ends the reply with an error: finish reports no text.
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

UpdateCheck::~UpdateCheck()
{
    // The owner (the player window) is going: the aborted fetch must not call back into it.
    dropReply();
}

void UpdateCheck::dropReply()
{
    m_deadline->stop();
    if (!m_reply)
        return;
    QNetworkReply* old = m_reply;
    m_reply = nullptr;
    // Cut off before the abort, because abort emits finished at once and would otherwise run
    // finish for a dropped fetch.
    old->disconnect(this);
    old->abort();
    old->deleteLater();
}

void UpdateCheck::Navigate(const QUrl& address)
{
    dropReply();
    m_body.clear();
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Reported from the event loop, so the answer comes after Navigate has returned, as with a
        // real fetch.
        QTimer::singleShot(0, this, [this] { emit NavigateComplete(QString()); });
        return;
    }
    QNetworkRequest request(address);
    // Redirects may go from http to https but not back.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(RedirectLimit);
    // The transfer timeout ends a connect, or a server, silent that long; the deadline ends a slow drip.
    const app::RequestLimits limits = app::NetworkRequestLimits();
    request.setTransferTimeout(limits.connectSeconds * 1000);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    m_deadline->start(limits.deadlineSeconds * 1000);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        m_body += reply->readAll();
        if (m_body.size() > PageSizeLimit)
            reply->abort(); // finished follows, with an error
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void UpdateCheck::finish(QNetworkReply* reply)
{
    reply->deleteLater();
    // A reply that is no longer the current one is freed, but must not touch the body or deadline
    // of its successor.
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    m_deadline->stop();
    m_body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The size is tested again because the readAll above may have added the bytes that pass the
    // limit.
    const bool read =
        reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && m_body.size() <= PageSizeLimit;
    // The body is moved out and m_reply already cleared before the signal, so a receiver can call
    // Navigate again from its handler.
    const QByteArray body = std::exchange(m_body, QByteArray());
    emit NavigateComplete(read ? PageText(body, reply->header(QNetworkRequest::ContentTypeHeader).toString())
                               : QString());
}

QString UpdateCheck::PageText(const QByteArray& body, const QString& contentType)
{
    // A declared type decides; only without one does a first non-blank '<' mark the page as HTML.
    const bool html = contentType.contains(QLatin1String("html"), Qt::CaseInsensitive) ||
                      (contentType.isEmpty() && body.trimmed().startsWith('<'));
    if (!html)
        return QString::fromUtf8(body);
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    const QString markup = decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body);
    QTextDocument document;
    document.setHtml(markup);
    return document.toPlainText();
}

QString UpdateCheck::DottedVersion(const QString& pageText)
{
    const QString digits = publishedDigits(pageText);
    QStringList parts;
    for (const QChar c : digits)
        parts.append(QString(c));
    return parts.join(QLatin1Char('.'));
}

bool UpdateCheck::IsNewer(const QString& pageText, const QString& ownCaption)
{
    // Characters 9, 11, 13, 15 and 17 of the caption, counted from 1, are the digits without their
    // dots: eight characters followed by 5.1.6.5.3 give 51653. A page with 51660 is then newer,
    // one with 51653 is not.
    QString own;
    for (int position : {9, 11, 13, 15, 17})
        own += ownCaption.mid(position - 1, 1);
    return readNumber(own) < readNumber(publishedDigits(pageText));
}

} // namespace player
