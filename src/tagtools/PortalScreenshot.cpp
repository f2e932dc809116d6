/*
 * Runs one screenshot request over D-Bus. Request subscribes to the answer signal, sends the call
 * and starts the timeout; the reply to the call brings just the path of the request object, while
 * the picture comes later through Response. An error, a timeout and a Response all end in Finish,
 * which lets the first of them through. As the finished mark is not reset, an object serves a
 * single request.
 */
#include "tagtools/PortalScreenshot.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QTimer>
#include <QUrl>

namespace tagtools {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

PortalScreenshot::PortalScreenshot(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus), m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    // Running out of time is reported as answered, so ScreenCapture shows no notice for it.
    connect(m_timeout, &QTimer::timeout, this, [this] { Finish({}, true); });
}

void PortalScreenshot::Request()
{
    if (!m_bus.isConnected()) {
        // Queued, so that Finished reaches the caller after Request has returned, as it does on
        // the other paths.
        QMetaObject::invokeMethod(
            this, [this] { Finish({}, false); }, Qt::QueuedConnection);
        return;
    }
    // The request object's path is known before the call, so its answer cannot come before we listen.
    static int serial = 0;
    const QString token = QStringLiteral("korvane%1").arg(++serial);
    // The portal builds the path from the caller's bus name: ":1.42" loses its colon and becomes
    // "1_42", giving .../request/1_42/korvane1 for the first request.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    Listen(kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            Finish({}, false);
            return;
        }
        // An older portal names a request path of its own.
        if (reply.value().path() != m_listening)
            Listen(reply.value().path());
    });
    m_timeout->start(AnswerMs);
}

void PortalScreenshot::Listen(const QString& requestPath)
{
    // One path is listened to at a time, so the old subscription goes before the new one is made.
    if (!m_listening.isEmpty())
        m_bus.disconnect(kService, m_listening, QStringLiteral("org.freedesktop.portal.Request"),
                         QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    m_listening = requestPath;
    m_bus.connect(kService, requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                  this, SLOT(Response(uint, QVariantMap)));
}

void PortalScreenshot::Response(uint response, const QVariantMap& results)
{
    // 0 is success; 1 the user declined, 2 any other end.
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    // Anything but a local file gives a null picture, as does a file QImage cannot read.
    Finish(response == 0 && uri.isLocalFile() ? QImage(uri.toLocalFile()) : QImage(), true);
}

void PortalScreenshot::Finish(const QImage& picture, bool answered)
{
    // A Response may still arrive after the timeout or an error; it is dropped here.
    if (m_finished)
        return;
    m_finished = true;
    m_timeout->stop();
    emit Finished(picture, answered);
}

} // namespace tagtools
