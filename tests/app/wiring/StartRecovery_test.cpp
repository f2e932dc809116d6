// The start after a crash, as main() runs it: a song whose tag write was killed half-way is put back and
// named, and the killed run's working files are gone; what cannot be checked is kept and named.
#include "common/Fixtures.h"

#include "app/AppFolder.h"
#include "app/RunFolder.h"
#include "tags/SafeRewrite.h"
#include "wiring/StartRecovery.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

// Run by the next test: the editor's working file of a run, then a tag write in place killed half-way.
TEST(StartRecovery, AKilledRun)
{
    const QString song = qEnvironmentVariable("KORVANE_CRASH_SONG");
    if (song.isEmpty())
        GTEST_SKIP() << "run by TheNextStartPutsTheSongBackAndSaysSo";
    const QString editor = app::RunFolder() + QStringLiteral("/editor-x");
    ASSERT_TRUE(QDir().mkpath(editor));
    ASSERT_TRUE(fixtures::WriteFile(editor + QStringLiteral("/TempEd.wav"), QByteArray(100000, 'w')));
    // Larger than a file's write buffer, so that half of it is on the disk when the kill comes.
    const QByteArray changed(100000, 'n');
    saferewrite::Rewrite(song).Replace([&](QFileDevice& out) { return out.write(changed) == changed.size(); },
                                       [](saferewrite::Step step) {
                                           if (step == saferewrite::Step::Overwrite)
                                               ::raise(SIGKILL);
                                           return false;
                                       });
    ADD_FAILURE() << "not killed";
}

TEST(StartRecovery, TheNextStartPutsTheSongBackAndSaysSo)
{
    const QString song = fixtures::TempPath(QStringLiteral("song.mp3"));
    const QByteArray original = QByteArray("ID3") + QByteArray(5000, 'a');
    ASSERT_TRUE(fixtures::WriteFile(song, original));
    const QString alias = fixtures::TempPath(QStringLiteral("alias.mp3"));
    ASSERT_EQ(::link(QFile::encodeName(song).constData(), QFile::encodeName(alias).constData()), 0);
    EXPECT_EQ(app::RecoverAbandonedRuns(), QString()) << "nothing to say after a clean end";

    ASSERT_TRUE(fixtures::ChildTestKilled(QStringLiteral("StartRecovery.AKilledRun"),
                                          {QStringLiteral("KORVANE_CRASH_SONG=") + song}));
    ASSERT_NE(fixtures::ReadFile(song), original);
    const QString runs = app::TempFolder() + QStringLiteral("/Runs");
    ASSERT_EQ(QDir(runs).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // The program folder may lose its other files before the next start: none is needed.
    for (const QFileInfo& entry : QDir(app::AppFolder()).entryInfoList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::remove(entry.filePath()));

    EXPECT_EQ(app::RecoverAbandonedRuns(),
              QStringLiteral("The program ended while it was writing the tags of these songs; each was put back as "
                             "it was before:\n") +
                  QFileInfo(song).canonicalFilePath());
    EXPECT_EQ(fixtures::ReadFile(song), original);
    EXPECT_EQ(fixtures::ReadFile(alias), original);
    EXPECT_EQ(QDir(runs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(app::RecoverAbandonedRuns(), QString()) << "said once";
}

// A copy cut off while it was made and a note of an earlier build: the next start says where each is kept
// and which file beside a song the note names, start after start until the user removes them.
TEST(StartRecovery, FilesThatCannotBeCheckedAreNamedWithWhereTheyLie)
{
    const QString temporary = fixtures::TempPath(QStringLiteral(".song.mp3.Xy34Zw"));
    ASSERT_TRUE(fixtures::WriteFile(temporary, "a whole copy of the song"));
    // The folder of kept files is there from before, older than the dead run's.
    const QString kept = QDir::toNativeSeparators(app::NextStartFolder());
    const QString dead = app::TempFolder() + QStringLiteral("/Runs/1-dead");
    ASSERT_TRUE(QDir().mkpath(dead));
    ASSERT_TRUE(fixtures::WriteFile(dead + QStringLiteral("/backup-1f"), "Korvane song backup 4\n"));
    ASSERT_TRUE(fixtures::WriteFile(dead + QStringLiteral("/renaming-Ab12Cd34"), QFile::encodeName(temporary)));
    const QString said =
        QStringLiteral("These files that the program left when it ended could not be checked, so they were neither "
                       "used nor deleted; each lies where it is named:\n%1/renaming-Ab12Cd34\n%1/backup-1f\n\n"
                       "The program ended while it was replacing songs and may have left these files beside them "
                       "(each may be a whole copy of its song); they were not removed:\n%2")
            .arg(kept, QDir::toNativeSeparators(temporary));
    EXPECT_EQ(app::RecoverAbandonedRuns().toStdString(), said.toStdString());
    EXPECT_EQ(app::RecoverAbandonedRuns().toStdString(), said.toStdString());
    EXPECT_EQ(fixtures::ReadFile(temporary), QByteArray("a whole copy of the song"));
    EXPECT_FALSE(QFileInfo::exists(dead));
    ASSERT_TRUE(QDir(app::NextStartFolder()).removeRecursively());
    EXPECT_EQ(app::RecoverAbandonedRuns(), QString());
}
