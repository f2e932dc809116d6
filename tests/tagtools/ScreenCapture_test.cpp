// The screen capture's two sources: the whole desktop read through the platform, and the desktop portal's
// Screenshot call, answered here by a fake portal on a private session bus (dbus-daemon).
#include "tagtools/PortalScreenshot.h"
#include "tagtools/ScreenCapture.h"

#include "app/SharedState.h"
#include "app/Wait.h"
#include "common/Fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A private dbus-daemon carries a fake Screenshot service, and the tests check what the client
// makes of its answers: a picture, a refusal, or no service at all. The same service then feeds
// ScreenCapture, whose editor and notice hooks are replaced to see what reaches the clipboard and
// when. Client and fake share one thread, so answers arrive only while app::WaitUntil lets events
// run. The last test needs no bus and reads the desktop directly. This limit is in milliseconds
// and ends a wait that would otherwise hang.
constexpr int kWait = 15000;

// A session bus of the test's own.
struct PrivateBus {
    QProcess daemon;
    QString address;
    PrivateBus()
    {
        // The daemon prints its address on descriptor 1, where QProcess can read it, and --nofork
        // keeps it a direct child that the destructor can end.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // If the program is missing or stays silent, address remains empty, and the test checks
        // for that before it connects.
        if (daemon.waitForStarted() && daemon.waitForReadyRead(kWait))
            address = QString::fromLatin1(daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        daemon.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        daemon.waitForFinished();
    }
    // Qt keeps connections by name, so different names give the client and the portal separate
    // connections with bus names of their own.
    QDBusConnection Connect(const QString& name) const { return QDBusConnection::connectToBus(address, name); }
};

// The portal's Screenshot call: it replies with the request path and then answers on it.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit FakePortal(QDBusConnection bus) : m_bus(bus) {}
    uint response = 0;
    QString uri;
    bool renamePath = false; // answer on a path of its own, as older portals do
    QVariantMap options;

public slots:
    // The last parameter is not part of the D-Bus signature: Qt fills it with the incoming
    // message, which gives the caller's bus name.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& given, const QDBusMessage& call)
    {
        options = given;
        // A caller ":1.5" becomes "1_5", and with the token "abc" the path ends in
        // "request/1_5/abc". A client can therefore work out the path before it calls.
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
            (renamePath ? QStringLiteral("other") : given.value(QStringLiteral("handle_token")).toString());
        // The delay lets the method's reply leave first. With renamePath the client learns the
        // path only from that reply, and a signal sent earlier would go unheard.
        QTimer::singleShot(20, this, [this, path] {
            QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            // The uri is sent even with a refusal, so the client has to go by the response code.
            signal << response << QVariantMap{{QStringLiteral("uri"), uri}};
            m_bus.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
};

// Two kinds of failure are kept apart: answered is false when no service replied, and true with a
// null picture when the user declined.
struct Answer {
    QImage picture;
    bool answered = false;
};

std::optional<Answer> Ask(const QDBusConnection& bus)
{
    // Declared before the request, so it outlives the object whose signal writes to it. It is
    // returned empty if the time runs out.
    std::optional<Answer> got;
    tagtools::PortalScreenshot request(bus);
    QObject::connect(&request, &tagtools::PortalScreenshot::Finished, [&](const QImage& picture, bool answered) {
        got = Answer{picture, answered};
    });
    request.Request();
    EXPECT_FALSE(got) << "the answer comes later";
    app::WaitUntil([&] { return got.has_value(); }, kWait);
    return got;
}

} // namespace

TEST(ScreenCapture, TheDesktopPortalAnswersWithThePictureOrWithNone)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    QDBusConnection client = bus.Connect(QStringLiteral("client"));
    ASSERT_TRUE(client.isConnected());

    // Asked before any service is registered, which is what makes this the case without a portal.
    std::optional<Answer> got = Ask(client);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->answered) << "no portal on the bus";

    QDBusConnection service = bus.Connect(QStringLiteral("portal"));
    FakePortal portal(service);
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                       QDBusConnection::ExportAllSlots));
    QImage shot(40, 30, QImage::Format_RGB32);
    shot.fill(QColor(200, 10, 90));
    // The space in the name checks that the client turns the URI back into a proper file path.
    const QString file = fixtures::TempPath(QStringLiteral("portal shot.png"));
    ASSERT_TRUE(shot.save(file));

    const struct {
        const char* name;
        uint response;
        bool renamePath;
        bool picture;
    } cases[] = {{"picture", 0, false, true}, {"own request path", 0, true, true}, {"declined", 1, false, false}};
    for (const auto& c : cases) {
        portal.response = c.response;
        portal.renamePath = c.renamePath;
        portal.uri = QUrl::fromLocalFile(file).toString();
        got = Ask(client);
        ASSERT_TRUE(got) << c.name;
        EXPECT_TRUE(got->answered) << c.name;
        EXPECT_EQ(got->picture.isNull(), !c.picture) << c.name;
        if (c.picture) {
            // Images of different formats do not compare equal, and a loaded PNG need not come
            // back as RGB32.
            EXPECT_EQ(got->picture.convertToFormat(QImage::Format_RGB32), shot) << c.name;
        }
        // A missing option would give an invalid QVariant, so this also proves that false was
        // really sent.
        EXPECT_EQ(portal.options.value(QStringLiteral("interactive")), QVariant(false)) << c.name;
    }

    // Through the capture button's path: the picture reaches the clipboard before the editor opens.
    QWidget owner;
    tagtools::ScreenCapture capture(&owner);
    capture.UsePortal = true;
    capture.Bus = client;
    portal.response = 0;
    portal.renamePath = false;
    QImage pasted;
    // The clipboard is read at the moment the editor would open; a picture placed there later
    // would leave pasted null and the wait below would fail.
    capture.ShowEditor = [&](QWidget*) { pasted = QApplication::clipboard()->image(); };
    QStringList notices;
    capture.ShowNotice = [&](QWidget*, const QString& text) { notices << text; };
    capture.Capture();
    ASSERT_TRUE(app::WaitUntil([&] { return !pasted.isNull(); }, kWait));
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32), shot);
    EXPECT_TRUE(notices.isEmpty());

    // With no portal the user is told, and the editor opens on an empty clipboard.
    service.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bool opened = false;
    capture.ShowEditor = [&](QWidget*) { opened = true; };
    capture.Capture();
    ASSERT_TRUE(app::WaitUntil([&] { return opened; }, kWait));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QLatin1String("No screenshot service answered")));
    // The clipboard held the picture from the capture before, so an empty one shows that it was
    // cleared.
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

TEST(ScreenCapture, TheDesktopPictureCoversEveryMonitor)
{
    // Offscreen screens show only exposed windows: one window over the whole desktop gives the picture.
    QWidget cover;
    // The virtual geometry joins the areas of all screens of the desktop, not just the primary
    // one.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    cover.setGeometry(desktop);
    cover.setStyleSheet(QStringLiteral("background: rgb(10, 120, 240)"));
    cover.show();
    // windowHandle() is null until the native window exists, so it is tested first.
    ASSERT_TRUE(app::WaitUntil([&] { return cover.windowHandle() && cover.windowHandle()->isExposed(); }, kWait));
    const QImage picture = tagtools::GrabDesktop();
    ASSERT_FALSE(picture.isNull());
    // The picture is measured in device pixels: 1600 x 1200 at a ratio of 2 stands for a desktop
    // of 800 x 600.
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), desktop.size());
}

#include "ScreenCapture_test.moc"
