// Each run's working folder is its own while it runs, and a crash's leftovers go at the next start.
#include "common/Fixtures.h"

#include "app/AppFolder.h"
#include "app/RunFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <thread>

namespace {

QString Runs() { return app::TempFolder() + QStringLiteral("/Runs"); }

QStringList RunEntries() { return QDir(Runs()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

} // namespace

// Run by the next test: a run that leaves a working file, says where, and waits to be killed.
TEST(RunFolder, AChildRun)
{
    if (!qEnvironmentVariableIsSet("KORVANE_RUN_CHILD"))
        GTEST_SKIP() << "run by ARunsFilesGoOnlyWhenNoRunningInstanceHoldsThem";
    const QString folder = app::RunFolder();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/editor-abc")));
    ASSERT_TRUE(fixtures::WriteFile(folder + QStringLiteral("/editor-abc/TempEd.wav"), QByteArray(4096, 'w')));
    std::printf("folder=%s\n", qPrintable(folder));
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(60));
}

TEST(RunFolder, ARunsFilesGoOnlyWhenNoRunningInstanceHoldsThem)
{
    const QString own = app::RunFolder();
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(QFileInfo(own).path(), Runs());
    EXPECT_EQ(app::RunFolder(), own) << "one folder for the whole run";
    ASSERT_TRUE(fixtures::WriteFile(own + QStringLiteral("/mine.wav"), "own"));
    // The CD work folder's own files and other folders of Temp are not the sweep's.
    const QString ripped = app::TempFolder() + QStringLiteral("/01 Track.wav");
    ASSERT_TRUE(fixtures::WriteFile(ripped, "ripped"));
    ASSERT_TRUE(QDir().mkpath(app::TempFolder() + QStringLiteral("/other")));

    const std::unique_ptr<QProcess> child =
        fixtures::StartChildTest(QStringLiteral("RunFolder.AChildRun"), {QStringLiteral("KORVANE_RUN_CHILD=1")});
    QString childFolder;
    for (int wait = 0; wait < 300 && childFolder.isEmpty(); ++wait) {
        child->waitForReadyRead(100);
        for (const QByteArray& line : child->readAll().split('\n')) {
            if (line.startsWith("folder="))
                childFolder = QString::fromLocal8Bit(line.mid(7));
        }
    }
    ASSERT_FALSE(childFolder.isEmpty());
    const QString working = childFolder + QStringLiteral("/editor-abc/TempEd.wav");
    ASSERT_TRUE(QFileInfo::exists(working));
    // A lock left by a run whose process is gone, without its folder.
    ASSERT_TRUE(fixtures::WriteFile(Runs() + QStringLiteral("/1-dead.lock"),
                                    "999999\nkorvane\n" + QSysInfo::machineHostName().toUtf8() + '\n'));

    // Clearing Temp's files (the burner does) leaves every run's folder and lock alone.
    app::RemoveWorkFiles(app::TempFolder());
    EXPECT_FALSE(QFileInfo::exists(ripped));
    ASSERT_TRUE(fixtures::WriteFile(ripped, "ripped"));

    EXPECT_EQ(app::SweepAbandonedRuns({}), 0) << "both runs are alive";
    EXPECT_FALSE(QFileInfo::exists(Runs() + QStringLiteral("/1-dead.lock")));
    EXPECT_TRUE(QFileInfo::exists(working));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/mine.wav")));
    EXPECT_EQ(RunEntries().size(), 4) << RunEntries().join(u' ').toStdString();

    child->kill();
    child->waitForFinished(5000);
    QStringList salvaged;
    EXPECT_EQ(app::SweepAbandonedRuns([&](const QString& folder) {
                  salvaged << folder;
                  return true;
              }),
              1);
    EXPECT_EQ(salvaged, QStringList{childFolder});
    EXPECT_FALSE(QFileInfo::exists(childFolder));
    EXPECT_EQ(RunEntries(), (QStringList{QFileInfo(own).fileName(), QFileInfo(own).fileName() + QStringLiteral(".lock")}));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/mine.wav")));
    EXPECT_TRUE(QFileInfo::exists(ripped));
    EXPECT_TRUE(QFileInfo::exists(app::TempFolder() + QStringLiteral("/other")));
}

// A folder that salvage cannot finish with stays for the next start; a link in the Runs folder is never
// followed.
TEST(RunFolder, AFolderSalvageKeepsStaysAndLinksAreNotFollowed)
{
    const QString outside = fixtures::TempPath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(fixtures::WriteFile(outside + QStringLiteral("/user.mp3"), "user"));
    ASSERT_TRUE(QDir().mkpath(Runs() + QStringLiteral("/7-kept")));
    ASSERT_TRUE(QFile::link(outside, Runs() + QStringLiteral("/8-link")));

    EXPECT_EQ(app::SweepAbandonedRuns([](const QString&) { return false; }), 0);
    EXPECT_TRUE(QFileInfo(Runs() + QStringLiteral("/7-kept")).isDir());
    EXPECT_EQ(app::SweepAbandonedRuns([](const QString&) { return true; }), 1);
    EXPECT_FALSE(QFileInfo::exists(Runs() + QStringLiteral("/7-kept")));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/user.mp3")));
}
