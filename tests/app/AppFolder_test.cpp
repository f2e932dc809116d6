/*
 * Checks where the program keeps its files and how paths are turned into places inside those
 * folders. The first test points KORVANE_HOME at a temporary folder and puts the old value back at
 * its end, because the variable belongs to the whole process and the other tests build their
 * expected paths from it. The remaining tests run small tables of inputs and results.
 */
#include "app/AppFolder.h"
#include "app/ExistingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace app;

TEST(AppFolder, FollowsKorvaneHomeAndMakesSubFolders)
{
    QTemporaryDir home;
    const QByteArray old = qgetenv("KORVANE_HOME");
    // Neither "nested" nor "home" exists yet, so the checks below also show that the missing
    // parents are made.
    qputenv("KORVANE_HOME", (home.path() + QStringLiteral("/nested/home")).toUtf8());
    EXPECT_EQ(AppFolder(), home.path() + QStringLiteral("/nested/home"));
    EXPECT_TRUE(QFileInfo(AppFolder()).isDir());
    // It holds a person's play counts, lists and library database: nobody else may look in.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Masking leaves the group's and others' bits, and none of them may be set; the owner's own
    // are not compared.
    EXPECT_EQ(QFileInfo(AppFolder()).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
    EXPECT_TRUE(QFileInfo(CacheFolder()).isDir());
    EXPECT_TRUE(QFileInfo(TmpFilesFolder()).isDir());
    EXPECT_TRUE(TempFolder().endsWith(QStringLiteral("/Temp")));

    // Without the variable the folder's default place is used, of which only the last part is
    // checked.
    qunsetenv("KORVANE_HOME");
    EXPECT_TRUE(AppFolder().endsWith(QStringLiteral("/Korvane")));
    qputenv("KORVANE_HOME", old);
}

// Covers a prefix in other letter case, a closing backslash that leaves no slash behind, files
// directly under C: that move to the Temp folder, and a Linux path that stays unchanged.
TEST(AppFolder, MapsTheFixedWindowsPaths)
{
    const struct {
        QString windows;
        QString expected;
    } cases[] = {
        {QStringLiteral("C:\\Program Files\\Korvane\\VelbrookData.mdb"), AppFolder() + QStringLiteral("/VelbrookData.mdb")},
        {QStringLiteral("c:\\program files\\korvane\\"), AppFolder()},
        {QStringLiteral("C:\\nTemp.wav"), TempFolder() + QStringLiteral("/nTemp.wav")},
        {QStringLiteral("C:\\temphtm.HTM"), TempFolder() + QStringLiteral("/temphtm.HTM")},
        {QStringLiteral("C:\\My Media"), MyMediaFolder()},
        {QStringLiteral("C:\\My Media\\Rock\\a.mp3"), MyMediaFolder() + QStringLiteral("/Rock/a.mp3")},
        {QStringLiteral("/home/u/a.mp3"), QStringLiteral("/home/u/a.mp3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapFixedPath(c.windows), c.expected) << c.windows.toStdString();
}

// A missing folder gives way to its nearest existing parent: "/kept/gone/deeper" climbs two levels
// to "/kept". Where only the root would be left, or nothing was asked for, the home folder is
// expected.
TEST(ExistingFolder, OpensWhereTheWantedFolderWas)
{
    const QString base = TempFolder();
    QDir().mkpath(base + QStringLiteral("/kept"));
    const struct {
        QString wanted;
        QString expected;
    } cases[] = {
        {base + QStringLiteral("/kept"), base + QStringLiteral("/kept")},
        {base + QStringLiteral("/kept/gone/deeper"), base + QStringLiteral("/kept")},
        {QStringLiteral("/no-such-top-folder/x"), QDir::homePath()},
        {QString(), QDir::homePath()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExistingFolder(c.wanted), c.expected) << c.wanted.toStdString();
}

TEST(AppFolder, SafeChildPathStaysInsideItsFolder)
{
    const QString base = TempFolder();
    EXPECT_EQ(SafeChildPath(base, QStringLiteral("Track 01.wav")), base + QStringLiteral("/Track 01.wav"));
    // An empty result is the refusal. Both kinds of slash count as separators, so "a\\b" is
    // refused although Linux allows it as a file name.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b"})
        EXPECT_TRUE(SafeChildPath(base, QString::fromLatin1(bad)).isEmpty()) << bad;
    // A base that already ends in a slash must not gain a second one, as in "//Rips".
    EXPECT_EQ(SafeChildPath(QStringLiteral("/"), QStringLiteral("Rips")), QStringLiteral("/Rips"));
}
