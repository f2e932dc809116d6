/*
 * Exercises the recorder's CD side without hardware or an outside service. The connection check
 * runs against local sockets and answers through a signal. The drive calls read a disc image named
 * by the KORVANE_CD_IMAGE environment variable, which the tests point at generated cue sheets and
 * clear again, since it is shared by the whole process. The disc watch is tested by deleting and
 * rewriting that image while the recorder is running.
 */
#include "recorder/ActiveSoundRecorder.h"

#include "app/Wait.h"
#include "common/Fixtures.h"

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
    // The wait outlasts the recorder's own timeout by two seconds, so a check that ends by timing
    // out is still received as an answer and not mistaken for silence.
    if (!spy.wait(ActiveSoundRecorder::CddbTimeoutMs + 2000))
        return -1;
    EXPECT_EQ(spy.count(), 1);
    return spy.takeFirst().at(0).toInt();
}

} // namespace

TEST(ActiveSoundRecorder, CddbCheckReportsAListeningServerAsReachable)
{
    // This server listens but sends nothing, so the connection alone has to count as reachable.
    // Listening without a port number lets the system pick a free one.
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
    // Every kind of failure must give the same 0. Ports end at 65535, which rules out 99999, and
    // the .invalid domain is reserved so that it never resolves.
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

TEST(ActiveSoundRecorder, ANamedImageIsOneDriveWhoseDiscComesAndGoesWithTheFile)
{
    // Track lengths are in CD frames, 75 to the second, so 150 and 75 frames give durations of 2
    // and 1. Track 3 is marked as data: it counts as a track but has duration 0. Drives are
    // numbered from 0 and tracks from 1.
    const QString cue = fixtures::WriteCdImage(QStringLiteral("drive"), {150, 75, 300}, {3});
    ActiveSoundRecorder recorder;
    // The variable is set after the recorder was built and changed again further down, so the
    // recorder must look it up when called, not keep the value from its construction.
    qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
    EXPECT_EQ(recorder.CdDriveCount(), 1);
    EXPECT_EQ(recorder.CdDriveName(0), QStringLiteral("Image: drive.cue"));
    EXPECT_EQ(recorder.CdDriveStatus(0), 2);
    EXPECT_EQ(recorder.CdTrackCount(0), 3);
    EXPECT_EQ(recorder.CdTrackDuration(0, 1), 2);
    EXPECT_EQ(recorder.CdTrackDuration(0, 2), 1);
    EXPECT_EQ(recorder.CdTrackDuration(0, 3), 0) << "a data track";
    EXPECT_EQ(recorder.CdTrackDuration(0, 4), 0);
    // Status 0 is a drive that does not exist, 1 a drive without a disc and 2 a disc that is in.
    // Track count returns -36 for both of the first two.
    EXPECT_EQ(recorder.CdDriveStatus(1), 0);
    EXPECT_EQ(recorder.CdTrackCount(1), -36);

    qputenv("KORVANE_CD_IMAGE", fixtures::TempPath(QStringLiteral("gone.cue")).toLocal8Bit());
    EXPECT_EQ(recorder.CdDriveCount(), 1) << "the drive stays; its disc is out";
    EXPECT_EQ(recorder.CdDriveStatus(0), 1);
    EXPECT_EQ(recorder.CdTrackCount(0), -36);
    EXPECT_EQ(recorder.CdDiscId(0, 1), QString());
    qunsetenv("KORVANE_CD_IMAGE");
}

TEST(ActiveSoundRecorder, DiscIdMatchesTheFreedbFormulaOnTheImage)
{
    // Worked out from the cue sheet and the image size alone, without libcdio.
    const QString script = QStringLiteral(R"(
import os, re, sys
cue = sys.argv[1]
offsets = []
for m in re.finditer(r'INDEX 01 (\d+):(\d+):(\d+)', open(cue).read()):
    offsets.append((int(m[1]) * 60 + int(m[2])) * 75 + int(m[3]) + 150)
leadout = os.path.getsize(cue[:-4] + '.bin') // 2352 + 150
n = sum(sum(int(d) for d in str(o // 75)) for o in offsets)
t = leadout // 75 - offsets[0] // 75
print('%08x' % ((n % 255) << 24 | t << 8 | len(offsets)))
)");
    // Example of the script's formula: starts at 150, 300 and 450 frames are seconds 2, 4 and 6,
    // with digit sum 12. A lead-out at 600 is second 8, so the length is 6 and the id 0c000603.
    // The other discs add lengths that are not whole seconds, which tests the rounding down, and a
    // disc of a single frame.
    const std::vector<std::vector<int>> discs = {{150, 150, 150}, {13 * 75 + 17, 4 * 60 * 75 + 3, 75 * 61, 2}, {1}};
    for (size_t i = 0; i < discs.size(); ++i) {
        const QString cue = fixtures::WriteCdImage(QStringLiteral("id%1").arg(i), discs[i]);
        QByteArray expected;
        ASSERT_EQ(fixtures::RunPython(script, {cue}, &expected), 0);
        qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
        ActiveSoundRecorder recorder;
        EXPECT_EQ(recorder.CdDiscId(0, 1), QString::fromLatin1(expected.trimmed())) << i;
    }
    qunsetenv("KORVANE_CD_IMAGE");
}

TEST(ActiveSoundRecorder, DiscWatchReportsInsertionRemovalAndSwapOfTheImage)
{
    const QString cue = fixtures::WriteCdImage(QStringLiteral("watch"), {150});
    qputenv("KORVANE_CD_IMAGE", cue.toLocal8Bit());
    ActiveSoundRecorder recorder;
    QList<int> states;
    // In this signal 0 means the disc went out and 2 that one came in; CdDriveStatus reports an
    // empty drive as 1 instead.
    QObject::connect(&recorder, &ActiveSoundRecorder::CdDiscChanged, [&](int drive, int state) {
        EXPECT_EQ(drive, 0);
        states << state;
    });
    recorder.CdEnable(1);
    ASSERT_TRUE(app::WaitUntil([&] { return states.size() == 1; }, 5000));
    EXPECT_EQ(states, QList<int>({2})) << "a disc in at the start counts as inserted";

    ASSERT_TRUE(QFile::remove(cue));
    ASSERT_TRUE(app::WaitUntil([&] { return states.size() == 2; }, 5000));
    fixtures::WriteCdImage(QStringLiteral("watch"), {150, 75});
    ASSERT_TRUE(app::WaitUntil([&] { return states.size() == 3; }, 5000));
    // Rewriting the image under the same name is a swap, which must arrive as two reports, 0 and
    // then 2. That is why the count goes from 3 to 5.
    fixtures::WriteCdImage(QStringLiteral("watch"), {300});
    ASSERT_TRUE(app::WaitUntil([&] { return states.size() == 5; }, 5000));
    EXPECT_EQ(states, QList<int>({2, 0, 2, 0, 2}));

    recorder.CdEnable(0);
    // Removing the image gives a watch that is still running something to report. The condition
    // below is never true, so the wait lasts its full two watch intervals.
    QFile::remove(cue);
    app::WaitUntil([] { return false; }, 2 * ActiveSoundRecorder::DiscWatchMs);
    EXPECT_EQ(states.size(), 5) << "no reports once the watch is off";
    qunsetenv("KORVANE_CD_IMAGE");
}
