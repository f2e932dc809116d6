#pragma once
// A picture of the screen from the desktop portal (org.freedesktop.portal.Screenshot on the session bus),
// the way a Wayland desktop hands one out: the call names a request object, whose Response signal brings
// the address of the saved picture. GUI thread.

#include <QDBusConnection>
#include <QImage>
#include <QObject>

class QTimer;

namespace tagtools {

class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    // How long the portal may take (it may ask the user first).
    static constexpr int AnswerMs = 30000;

    explicit PortalScreenshot(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asks for a screenshot without the portal's own dialog. Finished follows once, never during the call.
    void Request();

signals:
    // The picture, null when none came; `answered` is false when no portal answered the call at all.
    void Finished(const QImage& picture, bool answered);

private slots:
    void Response(uint response, const QVariantMap& results);

private:
    void Listen(const QString& requestPath);
    void Finish(const QImage& picture, bool answered);

    QDBusConnection m_bus;
    QString m_listening;
    QTimer* m_timeout;
    bool m_finished = false;
};

} // namespace tagtools
