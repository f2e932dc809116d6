#include "recorder/ActiveSoundRecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using recorder::ActiveSoundRecorder;

namespace {

// Runs the check and returns the reported value, or -1 when nothing was reported.
int checkConnection(ActiveSoundRecorder& recorder)
{
    QSignalSpy spy(&recorder, &ActiveSoundRecorder::CddbConnectionChecked);
    recorder.CddbCheckConnection();
    EXPECT_EQ(spy.count(), 0) << "the answer must come later, not during the call";
    if (!spy.wait(ActiveSoundRecorder::CddbTimeoutMs + 2000))
        return -1;
    EXPECT_EQ(spy.count(), 1);
    return spy.takeFirst().at(0).toInt();
}

} // namespace

TEST(ActiveSoundRecorder, CddbCheckReportsAListeningServerAsReachable)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    ActiveSoundRecorder recorder;
    recorder.setCddbServer(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    EXPECT_EQ(checkConnection(recorder), 1);
}

TEST(ActiveSoundRecorder, CddbCheckReportsUnreachableServers)
{
    // A port that was just freed refuses connections.
    quint16 closedPort = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closedPort = server.serverPort();
    }
    const QString cases[] = {
        QString(),                                      // none configured
        QStringLiteral("127.0.0.1:%1").arg(closedPort), // refused
        QStringLiteral("127.0.0.1:99999"),              // not a port
        QStringLiteral("no-such-host.invalid:8880"),    // does not resolve
    };
    for (const QString& server : cases) {
        ActiveSoundRecorder recorder;
        recorder.setCddbServer(server);
        EXPECT_EQ(checkConnection(recorder), 0) << server.toStdString();
    }
}

TEST(ActiveSoundRecorder, InitAndCdEnableSucceed)
{
    ActiveSoundRecorder recorder;
    EXPECT_EQ(recorder.Init(nullptr, 0, -1), 0);
    EXPECT_FALSE(recorder.cdEnabled());
    EXPECT_EQ(recorder.CdEnable(1), 0);
    EXPECT_TRUE(recorder.cdEnabled());
}

TEST(ActiveSoundRecorder, AnImageFileCountsAsOneDrive)
{
    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("disc.cue"));
    QFile file(cue);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray saved = qgetenv("KORVANE_CD_IMAGE");
    ActiveSoundRecorder recorder;
    qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
    EXPECT_EQ(recorder.CdDriveCount(), 1);
    qputenv("KORVANE_CD_IMAGE", dir.filePath(QStringLiteral("gone.cue")).toLocal8Bit());
    EXPECT_EQ(recorder.CdDriveCount(), 0);
    qputenv("KORVANE_CD_IMAGE", saved);
}
