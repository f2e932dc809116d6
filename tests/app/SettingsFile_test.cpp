/*
 * Settings are written through SettingsWriter and read back by SettingsReader one line per value,
 * so reads must follow the order of the writes. The tests check the exact bytes on disk, the
 * defaults kept when a file is missing or damaged, and the text encoding on reading. Others
 * interrupt or fail a write and check that the earlier file survives, because new content takes
 * its place only through a successful commit. WriteTextLines and ReadTextLines are held to the
 * same rules for whole lists of lines.
 */
#include "app/SettingsFile.h"

#include "common/DiskLimits.h"
#include "common/Fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace app;

TEST(SettingsFile, RoundTripWritesCrLfAndTheNumberForm)
{
    const QString path = fixtures::TempPath(QStringLiteral("round.dat"));
    SettingsWriter w(path);
    w.writeNumber(1);
    w.writeNumber(-4);
    w.writeText(QStringLiteral("C:/Music, Old/\u00e9t\u00e9"));
    // A line break inside a value would shift every later read by one line, so it is written as a
    // single blank.
    w.writeText(QStringLiteral("two\r\nlines"));
    w.writeBool(true);
    w.writeNumber(0.5);
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(fixtures::ReadFile(path),
              QByteArray(" 1 \r\n-4 \r\nC:/Music, Old/\xc3\xa9t\xc3\xa9\r\ntwo lines\r\nTrue\r\n .5 \r\n"));

    SettingsReader r(path);
    int a = 0, b = 0;
    QString text, joined;
    bool flag = false;
    double half = 0;
    EXPECT_TRUE(r.readInt(a));
    EXPECT_TRUE(r.readInt(b));
    EXPECT_TRUE(r.readText(text));
    EXPECT_TRUE(r.readText(joined));
    EXPECT_TRUE(r.readBool(flag));
    EXPECT_TRUE(r.readDouble(half));
    // Six values were written and six read, so nothing may be left over.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -4);
    EXPECT_EQ(text, QStringLiteral("C:/Music, Old/\u00e9t\u00e9"));
    EXPECT_EQ(joined, QStringLiteral("two lines"));
    EXPECT_TRUE(flag);
    EXPECT_DOUBLE_EQ(half, 0.5);
}

TEST(SettingsFile, MissingShortAndGarbageKeepDefaults)
{
    const struct {
        const char* name;
        QByteArray content; // empty name means no file
        // The values expected after three reads into variables that start as 7, 8 and 9; a
        // starting value that remains means that the read failed and left its variable alone.
        int first, second, third;
    } cases[] = {
        {"missing.dat", QByteArray(), 7, 8, 9},
        {"short.dat", QByteArray(" 1 \n"), 1, 8, 9},
        {"garbage.dat", QByteArray("x\r\n\xff\xfe\r\n 3 "), 7, 8, 3},
        {"lf-only.dat", QByteArray(" 1 \n 2 \n 3 \n"), 1, 2, 3},
        {"cr-only.dat", QByteArray(" 1 \r 2 \r 3 \r"), 1, 2, 3},
        {"range.dat", QByteArray(" 1 \r\n 99999 \r\n 3 \r\n"), 1, 8, 3},
    };
    for (const auto& c : cases) {
        const QString path = fixtures::TempPath(QString::fromLatin1(c.name));
        // Only the first case has a null array, and for it no file is made.
        if (!c.content.isNull()) {
            ASSERT_TRUE(fixtures::WriteFile(path, c.content));
        }
        SettingsReader r(path);
        int a = 7, b = 8, d = 9;
        r.readInt(a);
        // 99999 lies outside 0 to 100, so b stays 8. The refused line is still used up: in
        // range.dat the next read gets 3, not 99999 again. The same holds for lines that aren't
        // numbers, as in garbage.dat.
        r.readInt(b, 0, 100);
        r.readInt(d);
        EXPECT_EQ(a, c.first) << c.name;
        EXPECT_EQ(b, c.second) << c.name;
        EXPECT_EQ(d, c.third) << c.name;
    }
}

TEST(SettingsFile, FailedWriteLeavesTheOldFileWhole)
{
    const QString dir = fixtures::TempPath(QStringLiteral("ro"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/keep.dat");
    ASSERT_TRUE(WriteTextLines(path, {QStringLiteral("old")}));
    // Without write permission on the folder no new file can be created in it, which makes the
    // commit below fail.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    // Where the folder can be written all the same, the commit would succeed, so that half of the
    // test is left out.
    const bool writable = QFileInfo(dir).isWritable(); // root ignores permissions
    {
        SettingsWriter w(path);
        w.writeText(QStringLiteral("new"));
        // An interrupted write: the object goes away without commit.
    }
    EXPECT_EQ(fixtures::ReadFile(path), QByteArray("old\r\n"));
    if (!writable) {
        SettingsWriter w(path);
        w.writeText(QStringLiteral("new"));
        EXPECT_FALSE(w.commit());
        EXPECT_EQ(fixtures::ReadFile(path), QByteArray("old\r\n"));
    }
    // Write permission comes back before the test ends, as the folder's content couldn't be
    // deleted without it.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Hidden files are listed too, so a temporary file left by either abandoned write would show
    // up here.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.dat")});
}

// A disk that fills while a settings file is written: every line fits Qt's write buffer, so only the last
// flush fails, which Qt's own commit lets pass. The old file stays and the writer says so.
TEST(SettingsFile, AFullDiskKeepsTheOldFile)
{
    const QString dir = fixtures::TempPath(QStringLiteral("full-settings"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/Stats.dat");
    ASSERT_TRUE(WriteTextLines(path, {QStringLiteral("old")}));
    // Each line is 39 characters plus CR LF, so the hundred make 4100 bytes, far over the limit of
    // 64 set below.
    const QStringList lines(100, QStringLiteral("a play count line of some forty letters"));
    {
        // The limit lasts until this block closes; the checks after it read and write without it.
        const fixtures::FileSizeLimit full(64);
        SettingsWriter w(path);
        for (const QString& line : lines)
            w.writeText(line);
        const savefile::Result result = w.commit();
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(WriteTextLines(path, lines));
    }
    EXPECT_EQ(fixtures::ReadFile(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Stats.dat")});
    // The same lines now go through, which shows that the limit alone caused the failures.
    EXPECT_TRUE(WriteTextLines(path, lines));
    EXPECT_EQ(ReadTextLines(path), lines);
}

TEST(SettingsFile, TextThatIsNotUtf8IsReadAsWindows1252)
{
    // Each text holds the expected lines joined by a line feed and is split again for the
    // comparison. Byte 92 becomes the curly apostrophe U+2019, while the five bytes that
    // Windows-1252 leaves undefined keep their own codes, 81 as U+0081. A UTF-8 byte order mark is
    // dropped. One invalid sequence is enough to have the file read as Windows-1252.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("caf\xe9\r\nb"), QStringLiteral("caf\u00e9\nb")},
        {QByteArray("Don\x92t Stop\r\n\x93Hi\x94 \x80 5 \x96 \x85"),
         QStringLiteral("Don\u2019t Stop\n\u201cHi\u201d \u20ac 5 \u2013 \u2026")},
        {QByteArray("\x81\x8d\x8f\x90\x9d"), QStringLiteral("\u0081\u008d\u008f\u0090\u009d")},
        // Valid UTF-8 stays UTF-8, also when it holds the same signs.
        {QByteArray("Don\xe2\x80\x99t\r\n\xe2\x82\xac"), QStringLiteral("Don\u2019t\n\u20ac")},
        {QByteArray("\xef\xbb\xbf" "a"), QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().constData());
        const QString path = fixtures::TempPath(QStringLiteral("cp1252.txt"));
        ASSERT_TRUE(fixtures::WriteFile(path, c.bytes));
        EXPECT_EQ(ReadTextLines(path), c.text.split(QLatin1Char('\n')));
    }
}
