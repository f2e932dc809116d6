// The converter's Setup window under a real window manager, which adds a title bar the program learns of only
// once a window is mapped: opened three times, it shows in the same place, centred on the converter, each
// time. The test starts its own X server (Xvfb) and window manager (openbox), and skips without them.
#include "converter/frmDialog.h"
#include "converter/frmSetup.h"
#include "player/ModalDriver.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include "app/Wait.h"
#include "common/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where `window` shows once the window manager has mapped it and its place has stopped changing: the client
// area as the window system last reported it.
QRect ShownClientArea(QWidget& window)
{
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return {};
    QRect last = window.geometry();
    for (int same = 0, wait = 0; same < 3 && wait < 100; ++wait) {
        QTest::qWait(30);
        same = window.geometry() == last ? same + 1 : 0;
        last = window.geometry();
    }
    return last;
}

// An X server on a free display between :50 and :99, with openbox managing it.
class WindowManagedDisplay {
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty())
            return false;
        const int first = 50 + int(QCoreApplication::applicationPid() % 50);
        for (int i = 0; i < 50 && display.isEmpty(); ++i) {
            const int n = 50 + (first - 50 + i) % 50;
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (server.waitForStarted(5000) &&
                app::WaitUntil([&] { return QFileInfo::exists(socket) || server.state() != QProcess::Running; },
                               10000) &&
                server.state() == QProcess::Running)
                display = QStringLiteral(":%1").arg(n);
            else
                stop(server);
        }
        if (display.isEmpty())
            return false;
        QStringList environment = QProcess::systemEnvironment();
        environment << QStringLiteral("DISPLAY=") + display;
        manager.setEnvironment(environment);
        manager.start(openbox, {});
        // The manager is up once it names itself on the root window.
        return manager.waitForStarted(5000) &&
               app::WaitUntil(
                   [&] {
                       QByteArray said;
                       fixtures::Run(xprop,
                                     {QStringLiteral("-display"), display, QStringLiteral("-root"),
                                      QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                                     &said, 5000);
                       return said.contains("window id");
                   },
                   10000);
    }
    ~WindowManagedDisplay()
    {
        stop(manager);
        stop(server);
    }

    QString display;

private:
    static void stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QProcess server;
    QProcess manager;
};

TEST(CentredUnderWindowManager, TheConverterSetupOpensInTheSamePlaceEachTime)
{
    WindowManagedDisplay x;
    if (!x.start())
        GTEST_SKIP() << "Xvfb, openbox or xprop is not installed, or no display between :50 and :99 is free";
    const std::unique_ptr<QProcess> child =
        fixtures::StartChildTest(QStringLiteral("CentredUnderWindowManager.OnTheDisplay"),
                                 {QStringLiteral("KORVANE_TEST_WM_DISPLAY=") + x.display,
                                  QStringLiteral("DISPLAY=") + x.display, QStringLiteral("QT_QPA_PLATFORM=xcb")});
    ASSERT_TRUE(child->waitForFinished(120000));
    const QByteArray output = child->readAll();
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Run by the test above, on its display.
TEST(CentredUnderWindowManager, OnTheDisplay)
{
    if (qEnvironmentVariableIsEmpty("KORVANE_TEST_WM_DISPLAY"))
        GTEST_SKIP() << "run by TheConverterSetupOpensInTheSamePlaceEachTime";
    player::OutputFolder = fixtures::TempDir();
    player::frmPlayerMain player;
    converter::frmDialog converter(&player);
    {
        ModalDriver answers;
        converter.Form_Load();
    }
    converter.show();
    ASSERT_FALSE(ShownClientArea(converter).isNull());
    converter.setGeometry(QRect(QPoint(300, 200), converter.size()));
    const QPoint centre = ShownClientArea(converter).center();
    ASSERT_EQ(ShownClientArea(converter).topLeft(), QPoint(300, 200));

    QList<QRect> opened;
    for (int opening = 1; opening <= 3; ++opening) {
        ModalDriver driver({[&](QWidget* window) {
            opened << ShownClientArea(*window);
            qobject_cast<converter::frmSetup*>(window)->cmdQuit->click();
        }});
        if (converter.Setup)
            converter.Setup->setProperty("driven", false); // shown again: the driver acts on it again
        converter.Image5_Click();
        ASSERT_EQ(opened.size(), opening);
        const QRect& shown = opened.last();
        EXPECT_LE((shown.center() - centre).manhattanLength(), 2)
            << "opening " << opening << ": client area at " << shown.x() << "," << shown.y() << ", centre "
            << shown.center().x() << "," << shown.center().y() << ", converter's centre " << centre.x() << ","
            << centre.y();
        EXPECT_EQ(shown, opened.first()) << "opening " << opening;
    }
}

} // namespace
