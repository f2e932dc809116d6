/*
 * Runs FolderWalk over real folder trees and checks the order of its reports, its handling of
 * links, stopping and destruction. The walk gets its sub-folders and files from two functions
 * passed to the constructor and reports through signals while the event loop runs. Each test
 * therefore connects its slots, starts the walk and then waits with WaitUntil. Recorder gathers
 * the signals so that the order can be compared afterwards.
 */
#include "filepick/FolderWalk.h"

#include "filepick/FilePattern.h"

#include "PickerFixture.h"

#include "app/Wait.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

using namespace filepick;

namespace {

// The pattern is upper case, yet the tests expect a.mp3 as well as b.MP3, so matching has to
// ignore case.
QStringList Mp3Files(const QString& folder)
{
    return ListMatchingFiles(folder, QStringLiteral("*.MP3"));
}

// The lambdas capture this without a context object that could end the connection, so a recorder
// must not move or die while the walk can still emit.
struct Recorder {
    QStringList names;
    QStringList paths;
    QStringList folders;
    bool finished = false;
    bool stopped = false;

    void attach(FolderWalk& walk)
    {
        QObject::connect(&walk, &FolderWalk::fileFound, [this](const QString& n, const QString& p) {
            names << n;
            paths << p;
        });
        QObject::connect(&walk, &FolderWalk::folderChanged, [this](const QString& f) { folders << f; });
        QObject::connect(&walk, &FolderWalk::finished, [this](bool s) {
            finished = true;
            stopped = s;
        });
    }
};

} // namespace

TEST(FolderWalk, VisitsDepthFirstFromTheLastSubFolderAndEndsALinkLoop)
{
    const QString root = pickertest::MakeMusicTree(QStringLiteral("walk-order"));
    FolderWalk walk(ListSubFolders, Mp3Files);
    Recorder seen;
    seen.attach(walk);
    walk.start(root);
    EXPECT_TRUE(walk.isRunning());
    ASSERT_TRUE(app::WaitUntil([&] { return seen.finished; }, 10000));
    EXPECT_FALSE(seen.stopped);
    // Sub-folders come before a folder's own files, and the last sub-folder comes first: B, then A
    // with A1 ahead of a1.mp3, and the root's two files at the end.
    EXPECT_EQ(seen.names, (QStringList{"b1.mp3", "a11.mp3", "a1.mp3", "a.mp3", "b.MP3"}));
    EXPECT_EQ(seen.paths, (QStringList{root + "/B/b1.mp3", root + "/A/A1/a11.mp3", root + "/A/a1.mp3", root + "/a.mp3",
                                       root + "/b.MP3"}));
    // B/loop points back to the root, which the walk has already entered, so it must not even be
    // reported as a folder change.
    EXPECT_FALSE(seen.folders.join(QLatin1Char('|')).contains(QLatin1String("loop")));
    EXPECT_EQ(walk.currentFolder(), root);
    EXPECT_EQ(seen.folders.last(), root);
}

TEST(FolderWalk, FollowsALinkedFolderOnceAndEndsALoopThroughIt)
{
    // root/Linked -> disk (music on another drive), disk/back -> root: a loop that runs through the link.
    const QString root = fixtures::TempPath(QStringLiteral("walk-linked"));
    const QString disk = fixtures::TempPath(QStringLiteral("walk-linked-disk"));
    QDir().mkpath(root + QStringLiteral("/Own"));
    QDir().mkpath(disk + QStringLiteral("/Album"));
    pickertest::Touch(root + QStringLiteral("/Own/own.mp3"));
    pickertest::Touch(disk + QStringLiteral("/Album/far.mp3"));
    ASSERT_TRUE(QFile::link(disk, root + QStringLiteral("/Linked")));
    ASSERT_TRUE(QFile::link(root, disk + QStringLiteral("/back")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/Dangling")));

    FolderWalk walk(ListSubFolders, Mp3Files);
    Recorder seen;
    seen.attach(walk);
    walk.start(root);
    ASSERT_TRUE(app::WaitUntil([&] { return seen.finished; }, 10000));
    // The file behind the link is reported under the path through root/Linked, not under the disk
    // folder's own path. Dangling adds nothing and does not end the walk.
    EXPECT_EQ(seen.paths, (QStringList{root + "/Own/own.mp3", root + "/Linked/Album/far.mp3"}));
    EXPECT_FALSE(seen.folders.join(QLatin1Char('|')).contains(QLatin1String("back")));
}

TEST(FolderWalk, ManyLinksToOneFolderListItsFilesOnce)
{
    // Four links to Mid, each holding four links to Deep: 16 paths lead to Deep, but it is one folder.
    const QString root = fixtures::TempPath(QStringLiteral("walk-fan"));
    QDir().mkpath(root + QStringLiteral("/Mid"));
    QDir().mkpath(root + QStringLiteral("/Deep"));
    pickertest::Touch(root + QStringLiteral("/Deep/deep.mp3"));
    pickertest::Touch(root + QStringLiteral("/Mid/mid.mp3"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/Mid"), root + QStringLiteral("/M%1").arg(i)));
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/Deep"), root + QStringLiteral("/Mid/D%1").arg(i)));
    }
    FolderWalk walk(ListSubFolders, Mp3Files);
    Recorder seen;
    seen.attach(walk);
    walk.start(root);
    ASSERT_TRUE(app::WaitUntil([&] { return seen.finished; }, 10000));
    // deep.mp3 comes first because the links inside Mid are followed before Mid's own files are
    // listed.
    EXPECT_EQ(seen.names, (QStringList{"deep.mp3", "mid.mp3"})) << seen.paths.join(QLatin1Char(' ')).toStdString();

    // A second walk starts afresh.
    Recorder again;
    // The first recorder is still connected and its finished flag is already true, so the second
    // run needs a recorder of its own to wait on and compare.
    again.attach(walk);
    walk.start(root);
    ASSERT_TRUE(app::WaitUntil([&] { return again.finished; }, 10000));
    EXPECT_EQ(again.names, (QStringList{"deep.mp3", "mid.mp3"}));
}

TEST(FolderWalk, StopEndsAtOnceAndKeepsWhatWasFound)
{
    const QString root = pickertest::MakeMusicTree(QStringLiteral("walk-stop"));
    FolderWalk walk(ListSubFolders, Mp3Files);
    Recorder seen;
    seen.attach(walk);
    // Slots run in the order they were connected, so the recorder has noted b1.mp3 before this one
    // stops the walk.
    QObject::connect(&walk, &FolderWalk::fileFound, [&] { walk.stop(); });
    walk.start(root);
    ASSERT_TRUE(app::WaitUntil([&] { return seen.finished; }, 10000));
    EXPECT_TRUE(seen.stopped);
    EXPECT_EQ(seen.names, QStringList{"b1.mp3"});
    // A stopped walk stays on the folder it had reached instead of going back to the root.
    EXPECT_EQ(walk.currentFolder(), root + "/B");
    EXPECT_FALSE(walk.isRunning());

    // A stop on entering a folder: nothing more is entered or listed.
    FolderWalk second(ListSubFolders, Mp3Files);
    Recorder again;
    again.attach(second);
    QObject::connect(&second, &FolderWalk::folderChanged, [&](const QString& f) {
        if (f.endsWith(QLatin1String("/A")))
            second.stop();
    });
    second.start(root);
    ASSERT_TRUE(app::WaitUntil([&] { return again.finished; }, 10000));
    EXPECT_TRUE(again.stopped);
    // B was done before A was entered, so b1.mp3 is there, while a11.mp3 and a1.mp3 below A are
    // not.
    EXPECT_EQ(again.names, QStringList{"b1.mp3"});
    EXPECT_TRUE(again.folders.last().endsWith(QLatin1String("/A")));
}

TEST(FolderWalk, CanBeDestroyedWhileRunning)
{
    const QString root = pickertest::MakeMusicTree(QStringLiteral("walk-destroy"));
    auto* walk = new FolderWalk(ListSubFolders, Mp3Files);
    QPointer<FolderWalk> guard(walk);
    walk->start(root);
    int found = 0;
    QObject::connect(walk, &FolderWalk::fileFound, [&] {
        ++found;
        // deleteLater only takes effect once control is back in the event loop, so more files may
        // be reported first. That is why the count is checked as at least one.
        walk->deleteLater();
    });
    EXPECT_TRUE(app::WaitUntil([&] { return guard.isNull(); }, 10000));
    app::WaitUntil([] { return false; }, 50); // more passes of the event loop: no stray slice may run
    EXPECT_GE(found, 1);
}
