// Writes never damage a song: all or nothing, attributes kept, read-only files refused.
#include "tags/TagFixtures.h"

#include "tags/RenameNote.h"
#include "tags/RewriteBackup.h"
#include "tags/SafeRewrite.h"
#include "tags/clsID3.h"

#include "app/AppFolder.h"
#include "app/RunFolder.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace tagfix;

namespace {

struct stat Stat(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

QString Song(const QString& name)
{
    const QString folder = fixtures::TempPath(name);
    QDir().mkpath(folder);
    return WriteTemp(name + QStringLiteral("/song.mp3"), Tag(3, Frame("TIT2", Latin1("old title")), 0, 100) + Mp3Audio());
}

// Our own files left in this run's working folder.
QStringList TempLeftovers() { return Entries(app::RunFolder()); }

using saferewrite::Step;
const Step kInPlaceSteps[] = {Step::Create, Step::Write, Step::Flush, Step::Backup, Step::Overwrite, Step::Truncate,
                              Step::Sync};

// Makes each step of a rewrite in place fail in turn: the song keeps its bytes and nothing is left in Temp;
// then the rewrite succeeds. New contents shorter than the song, so that a failed cut would show.
void EveryInPlaceStepFailsWhole(const QString& path, const QStringList& names)
{
    const QByteArray original = fixtures::ReadFile(path);
    const QByteArray changed(static_cast<int>(original.size() / 3), 'n');
    const auto write = [&](QFileDevice& out) { return out.write(changed) == changed.size(); };
    ASSERT_FALSE(saferewrite::Rewrite(path).RenameKeepsEverything());
    for (Step step : kInPlaceSteps) {
        EXPECT_FALSE(saferewrite::Rewrite(path).Replace(write, [step](Step now) { return now == step; }));
        for (const QString& name : names)
            EXPECT_EQ(fixtures::ReadFile(name), original) << static_cast<int>(step) << ' ' << qPrintable(name);
        EXPECT_EQ(TempLeftovers(), QStringList()) << static_cast<int>(step);
    }
    const ino_t inode = Stat(path).st_ino;
    EXPECT_TRUE(saferewrite::Rewrite(path).Replace(write));
    for (const QString& name : names)
        EXPECT_EQ(fixtures::ReadFile(name), changed) << qPrintable(name);
    EXPECT_EQ(Stat(path).st_ino, inode) << "rewritten in place";
    EXPECT_EQ(TempLeftovers(), QStringList());
}

// Tags the song and reads the title back.
QString Retitled(const QString& path, const QString& title)
{
    clsID3 tag;
    tag.setFileName(path);
    tag.setTitle(title);
    if (!tag.UpdateID3Tags())
        return QStringLiteral("(not written)");
    clsID3 back;
    back.setFileName(path);
    return back.Title();
}

} // namespace

TEST(WriteSafety, ModeOwnerAndTimesAreKept)
{
    const QString path = Song(QStringLiteral("times"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const struct timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};

    // A title that fits the old tag's room is written there; a long one makes a new file.
    const struct {
        QString title;
        bool inPlace;
    } writes[] = {{QStringLiteral("new title"), true}, {QString(5000, u'x'), false}};
    for (const auto& write : writes) {
        clsID3 tag;
        tag.setFileName(path);
        tag.setTitle(write.title);
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0); // after the read
        const struct stat before = Stat(path);
        ASSERT_TRUE(tag.UpdateID3Tags());
        const struct stat after = Stat(path);
        EXPECT_EQ(after.st_ino == before.st_ino, write.inPlace);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_atim.tv_sec, times[0].tv_sec);
        EXPECT_EQ(after.st_atim.tv_nsec, times[0].tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, times[1].tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, times[1].tv_nsec);
        clsID3 back;
        back.setFileName(path);
        EXPECT_EQ(back.Title(), write.title);
        EXPECT_TRUE(fixtures::ReadFile(path).contains(Mp3Audio())) << "the audio's bytes are whole";
    }
    clsID3 tag;
    tag.setFileName(path);
    ASSERT_TRUE(tag.DeleteID3Tags());
    EXPECT_EQ(Stat(path).st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList{QStringLiteral("song.mp3")});
}

TEST(WriteSafety, RefusedFilesStayByteIdentical)
{
    const QString path = Song(QStringLiteral("readonly"));
    const QByteArray original = fixtures::ReadFile(path);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    clsID3 tag;
    tag.setFileName(path);
    tag.setTitle(QStringLiteral("new title"));
    EXPECT_FALSE(tag.UpdateID3Tags());
    EXPECT_FALSE(tag.DeleteID3Tags());
    EXPECT_TRUE(tag.Title().isEmpty()); // removal empties the fields all the same
    EXPECT_EQ(fixtures::ReadFile(path), original);

    // A tag whose size runs past the end of the file: rewriting would drop the audio.
    const QString damaged = WriteTemp(QStringLiteral("overlong.mp3"), QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) + Mp3Audio());
    tag.setFileName(damaged);
    tag.setTitle(QStringLiteral("x"));
    EXPECT_FALSE(tag.UpdateID3Tags());
    EXPECT_EQ(fixtures::ReadFile(damaged), QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) + Mp3Audio());
    tag.setFileName(fixtures::TempPath(QStringLiteral("missing.mp3")));
    EXPECT_FALSE(tag.UpdateID3Tags());
    EXPECT_FALSE(QFile::exists(fixtures::TempPath(QStringLiteral("missing.mp3"))));
}

TEST(WriteSafety, AFailureAtAnyStepLeavesTheOriginal)
{
    using saferewrite::Step;
    const QString path = Song(QStringLiteral("steps"));
    const QByteArray original = fixtures::ReadFile(path);
    const auto write = [](QFileDevice& out) { return out.write(QByteArray(5000, 'n')) == 5000; };
    for (Step step : {Step::Check, Step::Create, Step::Write, Step::Flush, Step::Attributes, Step::Rename}) {
        EXPECT_FALSE(saferewrite::Rewrite(path).Replace(write, [step](Step now) { return now == step; }));
        EXPECT_EQ(fixtures::ReadFile(path), original) << static_cast<int>(step);
        EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList{QStringLiteral("song.mp3")}) << static_cast<int>(step);
    }
    // The writer itself failing half-way.
    EXPECT_FALSE(saferewrite::Rewrite(path).Replace([](QFileDevice& out) { out.write("half"); return false; }));
    EXPECT_EQ(fixtures::ReadFile(path), original);
    EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList{QStringLiteral("song.mp3")});

    // The song's two ends rewritten where they stand; the tail shrinks, so that a failed cut would show.
    const QByteArray head(300, 'h'), tail(20, 't');
    const qint64 tailStart = original.size() - 128;
    for (Step step : {Step::Check, Step::Backup, Step::Overwrite, Step::Truncate}) {
        EXPECT_FALSE(saferewrite::Rewrite(path).ReplaceEnds(head, tailStart, tail, [step](Step now) { return now == step; }));
        EXPECT_EQ(fixtures::ReadFile(path), original) << static_cast<int>(step);
        EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList{QStringLiteral("song.mp3")}) << static_cast<int>(step);
        EXPECT_EQ(TempLeftovers(), QStringList()) << static_cast<int>(step);
    }
    EXPECT_FALSE(saferewrite::Rewrite(path).ReplaceEnds(head, original.size() + 1, tail)) << "past the end";
    const ino_t inode = Stat(path).st_ino;
    EXPECT_TRUE(saferewrite::Rewrite(path).ReplaceEnds(head, tailStart, tail));
    EXPECT_EQ(fixtures::ReadFile(path), head + original.mid(300, tailStart - 300) + tail);
    EXPECT_EQ(Stat(path).st_ino, inode);
    EXPECT_EQ(TempLeftovers(), QStringList());

    EXPECT_TRUE(saferewrite::Rewrite(path).Replace(write));
    EXPECT_EQ(fixtures::ReadFile(path), QByteArray(5000, 'n'));
}

TEST(WriteSafety, ALinkKeepsPointingAtTheRewrittenSong)
{
    const QString path = Song(QStringLiteral("linked"));
    const QString link = fixtures::TempPath(QStringLiteral("linked/link.mp3"));
    ASSERT_TRUE(QFile::link(path, link));
    clsID3 tag;
    tag.setFileName(link);
    tag.setTitle(QStringLiteral("through the link"));
    ASSERT_TRUE(tag.UpdateID3Tags());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    clsID3 back;
    back.setFileName(path);
    EXPECT_EQ(back.Title(), QStringLiteral("through the link"));
}

// 1,000 writes over ten files of every revision.
TEST(WriteSafety, AThousandWritesKeepEveryAudioStream)
{
    const int rounds = 100;
    const QByteArray audio = Mp3Audio();
    QStringList paths;
    QList<QByteArray> sums;
    for (int i = 0; i < 10; ++i) {
        const int revision = 2 + i % 3;
        const QByteArray frames = revision == 2 ? Frame("TT2", Latin1("t"), 2) : Frame("TIT2", Latin1("t"), revision);
        paths << WriteTemp(QStringLiteral("collection%1.mp3").arg(i), Tag(revision, frames, 0, 300 * i) + audio);
        sums << AudioMd5(paths.last());
    }
    QByteArray picture("\0image/png\0\x03\0", 13);
    picture += QByteArray(400, 'p');
    for (int round = 0; round < rounds; ++round) {
        for (const QString& path : paths) {
            clsID3 tag;
            tag.setFileName(path);
            tag.setTitle(QString(round % 7 == 0 ? 40 : 10, QChar(u'a' + round % 26)) + QString::number(round));
            tag.setLyrics(round % 2 ? QStringLiteral("Строка %1").arg(round) : QString());
            tag.setTrackNumber(QString::number(round % 20));
            tag.setGenreID(round % 150);
            if (round % 3 == 0)
                tag.AttachedPictures()->Add(picture + QByteArray::number(round), std::nullopt, std::nullopt, true);
            else if (tag.AttachedPictures()->Count() > 2)
                tag.AttachedPictures()->Remove(1);
            ASSERT_TRUE(tag.UpdateID3Tags()) << path.toStdString() << " " << round;
        }
    }
    for (int i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(AudioMd5(paths[i]), sums[i]) << paths[i].toStdString();
        clsID3 tag;
        tag.setFileName(paths[i]);
        const int last = rounds - 1;
        EXPECT_EQ(tag.Title(), QString(last % 7 == 0 ? 40 : 10, QChar(u'a' + last % 26)) + QString::number(last));
        EXPECT_EQ(tag.Lyrics(), last % 2 ? QStringLiteral("Строка %1").arg(last) : QString());
        EXPECT_EQ(tag.ID3RevisionV2(), 2 + i % 3);
        EXPECT_EQ(tag.Lyrics3v2Exists(), last % 7 == 0);
        EXPECT_EQ(tag.Layer(), 1);
    }
}

TEST(WriteSafety, AHardLinkedSongKeepsBothNamesAndEveryStepFailsWhole)
{
    const QString path = Song(QStringLiteral("hardlink"));
    const QString alias = fixtures::TempPath(QStringLiteral("hardlink/alias.mp3"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(alias).constData()), 0);
    EveryInPlaceStepFailsWhole(path, {path, alias});
    ASSERT_TRUE(fixtures::WriteFile(path, Tag(3, Frame("TIT2", Latin1("old title")), 0, 100) + Mp3Audio()));
    EXPECT_EQ(Retitled(alias, QStringLiteral("tagged through the other name")),
              QStringLiteral("tagged through the other name"));
    clsID3 first;
    first.setFileName(path);
    EXPECT_EQ(first.Title(), QStringLiteral("tagged through the other name"));
    EXPECT_EQ(Stat(path).st_nlink, 2u);
    EXPECT_EQ(Entries(QFileInfo(path).path()), (QStringList{QStringLiteral("alias.mp3"), QStringLiteral("song.mp3")}));
}

namespace {

// Runs test in a child as the user nobody (in a program folder of its own), with the variables set: it passes.
void PassesAsNobody(const QString& test, const QList<std::pair<QString, QString>>& variables = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    environment.remove(QStringLiteral("KORVANE_HOME"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + test});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

} // namespace

// Run by the next test as the user nobody: a writable song in a folder it may not write in, and a song of
// root's that its group may write, both in KORVANE_OTHER_USER_DIR.
TEST(WriteSafety, AsAnotherUser)
{
    const QString folder = qEnvironmentVariable("KORVANE_OTHER_USER_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by WritableSongsOfOthersAndInReadOnlyFoldersAreTagged";
    const QString readOnlyFolder = folder + QStringLiteral("/readonly/song.mp3");
    const QString shared = folder + QStringLiteral("/shared/song.mp3");
    EveryInPlaceStepFailsWhole(readOnlyFolder, {readOnlyFolder});
    EveryInPlaceStepFailsWhole(shared, {shared});
    // Whole songs again, tagged for real.
    for (const QString& path : {readOnlyFolder, shared}) {
        ASSERT_TRUE(fixtures::WriteFile(path, Tag(3, Frame("TIT2", Latin1("old title")), 0, 100) + Mp3Audio()));
        EXPECT_EQ(Retitled(path, QStringLiteral("by nobody")), QStringLiteral("by nobody"));
    }
}

TEST(WriteSafety, WritableSongsOfOthersAndInReadOnlyFoldersAreTagged)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the writes as another user (nobody)";
    QTemporaryDir root(QStringLiteral("/tmp/korvane-other-user-XXXXXX"));
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path();
    const QByteArray song = Tag(3, Frame("TIT2", Latin1("old title")), 0, 100) + Mp3Audio();
    const uid_t nobody = 65534;
    const gid_t nogroup = 65534;
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/readonly")) && QDir().mkpath(folder + QStringLiteral("/shared")));
    const auto own = [](const QString& path, uid_t uid, gid_t gid, mode_t mode) {
        return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0 &&
               ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    ASSERT_TRUE(fixtures::WriteFile(folder + QStringLiteral("/readonly/song.mp3"), song));
    ASSERT_TRUE(fixtures::WriteFile(folder + QStringLiteral("/shared/song.mp3"), song));
    ASSERT_TRUE(own(folder, 0, 0, 0755));
    ASSERT_TRUE(own(folder + QStringLiteral("/readonly"), 0, 0, 0755));
    ASSERT_TRUE(own(folder + QStringLiteral("/readonly/song.mp3"), nobody, nogroup, 0644));
    ASSERT_TRUE(own(folder + QStringLiteral("/shared"), 0, nogroup, 0775));
    ASSERT_TRUE(own(folder + QStringLiteral("/shared/song.mp3"), 0, nogroup, 0664));

    PassesAsNobody(QStringLiteral("WriteSafety.AsAnotherUser"), {{QStringLiteral("KORVANE_OTHER_USER_DIR"), folder}});

    const struct {
        const char* name;
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } kept[] = {{"/readonly/song.mp3", nobody, nogroup, 0644}, {"/shared/song.mp3", 0, nogroup, 0664}};
    for (const auto& k : kept) {
        const QString path = folder + QLatin1String(k.name);
        const struct stat after = Stat(path);
        EXPECT_EQ(after.st_uid, k.uid) << k.name;
        EXPECT_EQ(after.st_gid, k.gid) << k.name;
        EXPECT_EQ(after.st_mode & 07777, k.mode) << k.name;
        clsID3 back;
        back.setFileName(path);
        EXPECT_EQ(back.Title(), QStringLiteral("by nobody")) << k.name;
        EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList{QStringLiteral("song.mp3")}) << k.name;
    }
}

// Run by the tests below: a rewrite of KORVANE_CRASH_SONG that kills its own process at the step
// KORVANE_CRASH_STEP, as a crash or kill -9 would; with KORVANE_CRASH_ENDS set, a rewrite of the song's
// two ends where they stand.
TEST(WriteSafety, KilledAtAStep)
{
    const QString song = qEnvironmentVariable("KORVANE_CRASH_SONG");
    if (song.isEmpty())
        GTEST_SKIP() << "run by ASongCutOffByAKillIsPutBackAtTheNextStart";
    const int step = qEnvironmentVariableIntValue("KORVANE_CRASH_STEP");
    const auto kill = [step](Step now) {
        if (static_cast<int>(now) == step)
            ::raise(SIGKILL);
        return false;
    };
    if (qEnvironmentVariableIsSet("KORVANE_CRASH_ENDS")) {
        const qint64 size = QFileInfo(song).size();
        saferewrite::Rewrite(song).ReplaceEnds(QByteArray(size / 4, 'h'), size - 200, QByteArray(50, 't'), kill);
    } else {
        // Larger than a file's write buffer, so that half of it is on the disk when the kill comes.
        const QByteArray changed(100000, 'n');
        saferewrite::Rewrite(song).Replace([&](QFileDevice& out) { return out.write(changed) == changed.size(); },
                                           kill);
    }
    ADD_FAILURE() << "not killed";
}

namespace {

// Everything of the program folder but its working folders goes, as it may between a crash and the next
// start: recovery needs nothing but what the cut-off run left.
void ProgramFolderEmptiedButTemp()
{
    for (const QFileInfo& entry : QDir(app::AppFolder()).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::remove(entry.filePath());
}

QStringList OtherRuns()
{
    const QString own = QFileInfo(app::RunFolder()).fileName();
    QStringList others = Entries(app::TempFolder() + QStringLiteral("/Runs"));
    others.removeAll(own);
    others.removeAll(own + QStringLiteral(".lock"));
    return others;
}

} // namespace

// A hard-linked song is rewritten in place, whole or at its two ends; the writing process is killed at
// each step in turn, and the program folder loses its other files. The next start puts back every song
// that was touched, says which, and leaves nothing behind.
TEST(WriteSafety, ASongCutOffByAKillIsPutBackAtTheNextStart)
{
    const QString path = Song(QStringLiteral("killed"));
    const QString alias = fixtures::TempPath(QStringLiteral("killed/alias.mp3"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(alias).constData()), 0);
    const QByteArray original = fixtures::ReadFile(path);
    const QString song = QFileInfo(path).canonicalFilePath();
    const struct {
        bool ends;
        QList<Step> steps;
    } routes[] = {{false, {std::begin(kInPlaceSteps), std::end(kInPlaceSteps)}},
                  {true, {Step::Backup, Step::Overwrite, Step::Truncate}}};
    for (const auto& route : routes) {
        for (Step step : route.steps) {
            SCOPED_TRACE(QStringLiteral("ends %1, step %2").arg(route.ends).arg(static_cast<int>(step)).toStdString());
            const bool touched = step == Step::Overwrite || step == Step::Truncate || step == Step::Sync;
            QStringList environment = {QStringLiteral("KORVANE_CRASH_SONG=") + path,
                                       QStringLiteral("KORVANE_CRASH_STEP=%1").arg(static_cast<int>(step))};
            if (route.ends)
                environment << QStringLiteral("KORVANE_CRASH_ENDS=1");
            ASSERT_TRUE(fixtures::ChildTestKilled(QStringLiteral("WriteSafety.KilledAtAStep"), environment));
            if (touched) {
                EXPECT_NE(fixtures::ReadFile(path), original) << "the kill came after the song changed";
            }
            ProgramFolderEmptiedButTemp();
            const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
            EXPECT_EQ(restored.songs, touched ? QStringList{song} : QStringList());
            EXPECT_EQ(restored.missing, QStringList());
            EXPECT_EQ(restored.unchecked, QStringList());
            EXPECT_EQ(fixtures::ReadFile(path), original);
            EXPECT_EQ(fixtures::ReadFile(alias), original);
            EXPECT_EQ(Stat(path).st_nlink, 2u);
            EXPECT_EQ(OtherRuns(), QStringList()) << "new contents and backups of the killed run are gone";
        }
    }

    // A song that is gone when the next start comes keeps its copy, start after start, until it can be
    // put back.
    ASSERT_TRUE(fixtures::ChildTestKilled(QStringLiteral("WriteSafety.KilledAtAStep"),
                                          {QStringLiteral("KORVANE_CRASH_SONG=") + path,
                                           QStringLiteral("KORVANE_CRASH_STEP=%1").arg(static_cast<int>(Step::Overwrite))}));
    ASSERT_TRUE(QFile::remove(path) && QFile::remove(alias));
    for (int start = 0; start < 2; ++start) {
        const saferewrite::Restored kept = saferewrite::RecoverAbandonedRuns();
        EXPECT_EQ(kept.songs, QStringList());
        EXPECT_EQ(kept.missing, QStringList{song});
        ASSERT_EQ(kept.kept.size(), 1);
        EXPECT_TRUE(fixtures::ReadFile(kept.kept.first()).contains(original));
    }
    ASSERT_TRUE(fixtures::WriteFile(path, "replaced by something else"));
    EXPECT_EQ(saferewrite::RecoverAbandonedRuns().songs, QStringList{song});
    EXPECT_EQ(fixtures::ReadFile(path), original);
    EXPECT_EQ(OtherRuns(), QStringList());
}

// Two runs cut off while each was rewriting one song: the next start names the song once, and the copy
// made before either touched it is what stays.
TEST(WriteSafety, ASongSavedByTwoCutOffRunsIsPutBackOnceAsItFirstWas)
{
    const QString path = Song(QStringLiteral("killedtwice"));
    // A second name: the song is rewritten in place, with a saved copy.
    const QString alias = fixtures::TempPath(QStringLiteral("killedtwice/alias.mp3"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(alias).constData()), 0);
    const QByteArray original = fixtures::ReadFile(path);
    const QStringList whole = {QStringLiteral("KORVANE_CRASH_SONG=") + path,
                               QStringLiteral("KORVANE_CRASH_STEP=%1").arg(static_cast<int>(Step::Overwrite))};
    ASSERT_TRUE(fixtures::ChildTestKilled(QStringLiteral("WriteSafety.KilledAtAStep"), whole));
    const QByteArray damaged = fixtures::ReadFile(path);
    ASSERT_NE(damaged, original);
    ASSERT_TRUE(fixtures::ChildTestKilled(QStringLiteral("WriteSafety.KilledAtAStep"),
                                          whole + QStringList{QStringLiteral("KORVANE_CRASH_ENDS=1")}));
    ASSERT_NE(fixtures::ReadFile(path), damaged);
    EXPECT_EQ(saferewrite::RecoverAbandonedRuns().songs, QStringList{QFileInfo(path).canonicalFilePath()});
    EXPECT_EQ(fixtures::ReadFile(path), original);
    EXPECT_EQ(OtherRuns(), QStringList());
}

// A song rewritten by rename; the writing process is killed at each step in turn. The song is whole, and
// the next start removes the temporary beside it but no file of the user's that merely looks like one.
TEST(WriteSafety, ATemporaryCutOffByAKillIsRemovedAtTheNextStart)
{
    const QString path = Song(QStringLiteral("killedrename"));
    const QString folder = QFileInfo(path).path();
    const QString lookalike = folder + QStringLiteral("/.song.mp3.Ab12Cd");
    ASSERT_TRUE(fixtures::WriteFile(lookalike, "the user's"));
    const QStringList own = Entries(folder);
    const QByteArray original = fixtures::ReadFile(path);
    ASSERT_TRUE(saferewrite::Rewrite(path).RenameKeepsEverything());
    for (Step step : {Step::Create, Step::Write, Step::Flush, Step::Attributes, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        ASSERT_TRUE(fixtures::ChildTestKilled(QStringLiteral("WriteSafety.KilledAtAStep"),
                                              {QStringLiteral("KORVANE_CRASH_SONG=") + path,
                                               QStringLiteral("KORVANE_CRASH_STEP=%1").arg(static_cast<int>(step))}));
        if (step != Step::Create) {
            EXPECT_EQ(Entries(folder).size(), own.size() + 1) << "the kill left the temporary";
        }
        EXPECT_EQ(saferewrite::RecoverAbandonedRuns().songs, QStringList());
        EXPECT_EQ(Entries(folder), own);
        EXPECT_EQ(fixtures::ReadFile(path), original);
        EXPECT_EQ(fixtures::ReadFile(lookalike), QByteArray("the user's"));
        EXPECT_EQ(OtherRuns(), QStringList());
    }
}

namespace {

// Saves a copy of the song, changes the song and keeps the copy, as a write that cannot put the song back.
void DamageKeepingACopy(const QString& path)
{
    QFile song(path);
    ASSERT_TRUE(song.open(QIODevice::ReadWrite));
    saferewrite::Backup backup;
    ASSERT_TRUE(backup.Make(song, QFileInfo(path).canonicalFilePath(), Stat(path)));
    ASSERT_EQ(song.write("damaged"), 7);
    backup.Keep();
}

} // namespace

// A copy that could not be put back at once outlives the run that made it; the next start puts the song
// back from it, times and all.
TEST(WriteSafety, AKeptCopyOutlivesItsRun)
{
    const QString path = Song(QStringLiteral("kept"));
    const QByteArray original = fixtures::ReadFile(path);
    const struct timespec times[2] = {{1000000000, 5}, {1100000000, 7}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    DamageKeepingACopy(path);
    EXPECT_EQ(TempLeftovers(), QStringList()) << "nothing in the run's own folder, which goes with the run";
    EXPECT_EQ(saferewrite::RecoverAbandonedRuns().songs, QStringList{QFileInfo(path).canonicalFilePath()});
    EXPECT_EQ(fixtures::ReadFile(path), original);
    EXPECT_EQ(Stat(path).st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(Stat(path).st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(OtherRuns(), QStringList());
}

// Run by the next test: a run that keeps a copy of KORVANE_KEEP_SONG, damages the song and ends normally.
TEST(WriteSafety, ARunThatKeepsACopy)
{
    const QString path = qEnvironmentVariable("KORVANE_KEEP_SONG");
    if (path.isEmpty())
        GTEST_SKIP() << "run by ACopyThatCannotBeMovedOutlivesItsRunInItsFolder";
    DamageKeepingACopy(path);
}

// A kept copy that cannot be moved to where the next start looks stays in its run's folder, and the run
// leaves that folder behind when it ends: the next start puts the song back from it.
TEST(WriteSafety, ACopyThatCannotBeMovedOutlivesItsRunInItsFolder)
{
    const QString path = Song(QStringLiteral("keptinplace"));
    const QByteArray original = fixtures::ReadFile(path);
    // A file where the kept copies' folder would be: nothing can be moved there.
    const QString kept = app::NextStartFolder();
    ASSERT_TRUE(QDir(kept).removeRecursively() && fixtures::WriteFile(kept, "in the way"));
    const std::unique_ptr<QProcess> child = fixtures::StartChildTest(QStringLiteral("WriteSafety.ARunThatKeepsACopy"),
                                                                     {QStringLiteral("KORVANE_KEEP_SONG=") + path});
    ASSERT_TRUE(child->waitForFinished(60000));
    const QByteArray output = child->readAll();
    ASSERT_TRUE(child->exitStatus() == QProcess::NormalExit && output.contains("[  PASSED  ] 1 test"))
        << output.constData();
    ASSERT_NE(fixtures::ReadFile(path), original);
    ASSERT_TRUE(QFile::remove(kept));
    EXPECT_EQ(saferewrite::RecoverAbandonedRuns().songs, QStringList{QFileInfo(path).canonicalFilePath()});
    EXPECT_EQ(fixtures::ReadFile(path), original);
    EXPECT_EQ(OtherRuns(), QStringList());
}

namespace {

// A folder like one a cut-off run left, holding the given files.
QString DeadRun(const QString& name, const QList<std::pair<QString, QByteArray>>& files)
{
    const QString dead = app::TempFolder() + QStringLiteral("/Runs/") + name;
    QDir().mkpath(dead);
    for (const auto& [file, bytes] : files)
        fixtures::WriteFile(dead + QLatin1Char('/') + file, bytes);
    return dead;
}

QByteArray Flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    return bytes;
}

QByteArray Bytes(const QStringList& paths)
{
    QByteArrayList all;
    for (const QString& path : paths)
        all << fixtures::ReadFile(path);
    std::sort(all.begin(), all.end());
    return all.join('|');
}

} // namespace

// Copies and notes that do not check complete (cut off, changed, or of a layout that cannot be checked)
// are neither used nor deleted, start after start: they are kept, and named with where they lie and with
// the files beside songs they seem to name. The songs and look-alikes they name stay as they are, while
// the files of a run that check are still acted on.
TEST(WriteSafety, StartUpFilesThatDoNotCheckAreKeptUnusedAndNamed)
{
    const QString victim = Song(QStringLiteral("unchecked"));
    const QString canonical = QFileInfo(victim).canonicalFilePath();
    const QString lookalike = QFileInfo(victim).path() + QStringLiteral("/.song.mp3.Ab12Cd");
    ASSERT_TRUE(fixtures::WriteFile(lookalike, "the user's"));
    const QByteArray current = fixtures::ReadFile(victim);

    // A genuine copy of the song and a genuine note of a temporary beside it.
    QByteArray copy;
    QByteArray note;
    QString noted;
    {
        QFile song(victim);
        ASSERT_TRUE(song.open(QIODevice::ReadOnly));
        saferewrite::Backup backup;
        ASSERT_TRUE(backup.Make(song, canonical, Stat(victim), {}, false));
        saferewrite::RenameNote rename;
        noted = rename.NoteTemporary(victim);
        ASSERT_FALSE(noted.isEmpty());
        for (const QString& name : Entries(app::RunFolder()))
            (name.startsWith(QStringLiteral("backup-")) ? copy : note) =
                fixtures::ReadFile(app::RunFolder() + QLatin1Char('/') + name);
    }
    ASSERT_TRUE(copy.contains(current));
    ASSERT_TRUE(note.contains(QFile::encodeName(noted)));
    ASSERT_TRUE(fixtures::WriteFile(noted, "a temporary of ours"));
    ASSERT_TRUE(fixtures::WriteFile(victim, "written since"));
    const QList<std::pair<QString, QByteArray>> unchecked = {
        {QStringLiteral("backup-cut"), copy.chopped(1)},
        {QStringLiteral("backup-half"), copy.left(copy.size() / 2)},
        {QStringLiteral("backup-header"), Flipped(copy, 30)}, // in the song's name
        {QStringLiteral("backup-trailer"), Flipped(copy, copy.size() - 1)},
        {QStringLiteral("renaming-cut"), note.chopped(1)},
        {QStringLiteral("renaming-damaged"), Flipped(note, note.indexOf("song.mp3"))},
        // Notes of earlier layouts: the name alone, and the name with a seal.
        {QStringLiteral("renaming-plain"), QFile::encodeName(noted)},
        {QStringLiteral("renaming-sealed"), QFile::encodeName(lookalike) + QByteArray(32, 's')},
    };
    QByteArrayList inputs;
    for (const auto& file : unchecked)
        inputs << file.second;
    std::sort(inputs.begin(), inputs.end());
    DeadRun(QStringLiteral("dead-unchecked"), unchecked);

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
        EXPECT_EQ(restored.songs, QStringList());
        EXPECT_EQ(restored.missing, QStringList());
        EXPECT_EQ(Bytes(restored.unchecked), inputs.join('|')) << "every one kept whole, and named";
        for (const QString& kept : restored.unchecked)
            EXPECT_EQ(QFileInfo(kept).path(), app::NextStartFolder());
        EXPECT_EQ(restored.leftovers, (QStringList{noted, lookalike}));
        EXPECT_EQ(fixtures::ReadFile(victim), QByteArray("written since"));
        EXPECT_EQ(fixtures::ReadFile(lookalike), QByteArray("the user's"));
        EXPECT_EQ(fixtures::ReadFile(noted), QByteArray("a temporary of ours"));
        EXPECT_EQ(OtherRuns(), QStringList{QStringLiteral("Kept")});
    }

    // The genuine files are acted on.
    ASSERT_TRUE(QDir(app::NextStartFolder()).removeRecursively());
    DeadRun(QStringLiteral("dead-genuine"), {{QStringLiteral("backup-1"), copy}, {QStringLiteral("renaming-1"), note}});
    const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
    EXPECT_EQ(restored.songs, QStringList{canonical});
    EXPECT_EQ(restored.unchecked, QStringList());
    EXPECT_EQ(fixtures::ReadFile(victim), current);
    EXPECT_FALSE(QFileInfo::exists(noted));
    EXPECT_EQ(fixtures::ReadFile(lookalike), QByteArray("the user's"));
    EXPECT_EQ(OtherRuns(), QStringList());
}

// A note that cannot be read cannot be checked: it is kept unused, start after start, and the temporary it
// names stays. Run as the user nobody where the tests run as root, who may read any file.
TEST(WriteSafety, ANoteThatCannotBeReadIsKeptUnused)
{
    if (::geteuid() == 0) {
        PassesAsNobody(QStringLiteral("WriteSafety.ANoteThatCannotBeReadIsKeptUnused"));
        return;
    }
    const QString victim = Song(QStringLiteral("unreadable"));
    QByteArray note;
    QString noted;
    {
        saferewrite::RenameNote rename;
        noted = rename.NoteTemporary(victim);
        ASSERT_FALSE(noted.isEmpty());
        const QStringList own = Entries(app::RunFolder());
        ASSERT_EQ(own.size(), 1);
        note = fixtures::ReadFile(app::RunFolder() + QLatin1Char('/') + own.first());
    }
    ASSERT_TRUE(fixtures::WriteFile(noted, "a temporary of ours"));
    const QString dead = DeadRun(QStringLiteral("dead-unreadable"), {{QStringLiteral("renaming-1"), note}});
    ASSERT_EQ(::chmod(QFile::encodeName(dead + QStringLiteral("/renaming-1")).constData(), 0), 0);
    QString kept;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
        ASSERT_EQ(restored.unchecked.size(), 1);
        kept = restored.unchecked.first();
        EXPECT_EQ(QFileInfo(kept).path(), app::NextStartFolder());
        EXPECT_EQ(fixtures::ReadFile(noted), QByteArray("a temporary of ours"));
        EXPECT_EQ(OtherRuns(), QStringList{QStringLiteral("Kept")});
    }
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0600), 0);
    EXPECT_EQ(fixtures::ReadFile(kept), note);
}

// Copies made by earlier builds are put back when their header's stretches add up to their length (the
// seal of the last such layout is past checking), and are kept and named when they do not.
TEST(WriteSafety, CopiesInEarlierLayoutsArePutBackWhenWhole)
{
    const QString path = Song(QStringLiteral("layouts"));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QByteArray original = fixtures::ReadFile(path);
    const qint64 size = original.size();
    const qint64 tail = size - 40;
    const auto stream = [&](const char* magic, bool spans, qint64 last) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.writeRawData(magic, 22);
        out << canonical << size << qint64(1000000000) << qint64(0) << qint64(1100000000) << qint64(0);
        if (spans)
            out << qint32(2) << qint64(0) << qint64(10) << tail << last;
        return bytes;
    };
    const QByteArray stretches = original.left(10) + original.mid(tail);
    const auto sealed = [&](qint64 last) {
        QByteArray header;
        QDataStream out(&header, QIODevice::WriteOnly);
        out << canonical << size << qint64(1000000000) << qint64(0) << qint64(1100000000) << qint64(0) << qint32(2)
            << qint64(0) << qint64(10) << tail << last;
        QByteArray length(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(header.size()), length.data());
        return QByteArray("Korvane song backup 3\n") + length + header;
    };
    const struct {
        const char* layout;
        QByteArray copy;
        bool whole;
    } copies[] = {
        {"whole song", stream("Korvane song backup 1\n", false, 0) + original, true},
        {"whole song, cut", stream("Korvane song backup 1\n", false, 0) + original.chopped(1), false},
        {"stretches", stream("Korvane song backup 2\n", true, 40) + stretches, true},
        {"stretches, one byte more", stream("Korvane song backup 2\n", true, 40) + stretches + 'x', false},
        {"stretches that run past the song", stream("Korvane song backup 2\n", true, 41) + stretches + 'x', false},
        {"sealed", sealed(40) + stretches + QByteArray(32, 's'), true},
        {"sealed, cut in its seal", sealed(40) + stretches + QByteArray(31, 's'), false},
    };
    // A cut-off write that changed the song's two ends.
    const QByteArray damaged = QByteArray(10, 'h') + original.mid(10, tail - 10) + 't';
    for (const auto& c : copies) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(fixtures::WriteFile(path, damaged));
        DeadRun(QStringLiteral("dead-layout"), {{QStringLiteral("backup-old"), c.copy}});
        const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
        EXPECT_EQ(restored.songs, c.whole ? QStringList{canonical} : QStringList());
        EXPECT_EQ(fixtures::ReadFile(path), c.whole ? original : damaged);
        if (c.whole) {
            EXPECT_EQ(Stat(path).st_mtim.tv_sec, 1100000000);
            EXPECT_EQ(restored.unchecked, QStringList());
            EXPECT_EQ(OtherRuns(), QStringList());
        } else {
            ASSERT_EQ(restored.unchecked.size(), 1);
            EXPECT_EQ(fixtures::ReadFile(restored.unchecked.first()), c.copy);
            ASSERT_TRUE(QDir(app::NextStartFolder()).removeRecursively());
        }
    }

    // A copy naming a larger song than its stretches and the song hold would put back a run of zeros: it
    // is kept, and the song named as not put back.
    QByteArray hole;
    QDataStream out(&hole, QIODevice::WriteOnly);
    out.writeRawData("Korvane song backup 2\n", 22);
    out << canonical << size + 4096 << qint64(1000000000) << qint64(0) << qint64(1100000000) << qint64(0)
        << qint32(2) << qint64(0) << qint64(10) << tail << qint64(40);
    hole += stretches;
    ASSERT_TRUE(fixtures::WriteFile(path, damaged));
    DeadRun(QStringLiteral("dead-layout"), {{QStringLiteral("backup-old"), hole}});
    const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
    EXPECT_EQ(restored.songs, QStringList());
    EXPECT_EQ(restored.missing, QStringList{canonical});
    EXPECT_EQ(fixtures::ReadFile(path), damaged);
    ASSERT_EQ(restored.kept.size(), 1);
    EXPECT_EQ(fixtures::ReadFile(restored.kept.first()), hole);
}
