// Whole-file writes: a write that fails (a full disk, a read-only folder, a write cut short) leaves the old
// file as it was and no temporary file, and says why.
#include "savefile/SaveFile.h"

#include "common/DiskLimits.h"
#include "common/Fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using savefile::Fault;

namespace {

const QByteArray OldBytes("the old file\r\n");
const QByteArray NewBytes(200 * 1024, 'n');

using Writer = std::function<savefile::Result(const QString&, const QByteArray&)>;

// The ways callers write a whole file: all at once, or streamed in small pieces as a settings file or an
// encoder does (Qt buffers those, and its own commit passes over a failure of the last buffer).
const std::vector<std::pair<const char*, Writer>> Writers = {
    {"at once", [](const QString& path, const QByteArray& bytes) { return savefile::Save(path, bytes); }},
    {"in pieces",
     [](const QString& path, const QByteArray& bytes) {
         QSaveFile file(path);
         if (!file.open(QIODevice::WriteOnly))
             return savefile::FaultOf(file);
         for (qsizetype at = 0; at < bytes.size(); at += 100)
             if (file.write(bytes.mid(at, 100)) != bytes.mid(at, 100).size())
                 return savefile::FaultOf(file);
         return savefile::Commit(file);
     }},
};

QString OldFileIn(const QString& dir)
{
    const QString path = dir + QStringLiteral("/list.m3u");
    EXPECT_TRUE(fixtures::WriteFile(path, OldBytes));
    return path;
}

QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(SaveFile, AWriteThatFailsKeepsTheOldFileAndLeavesNothingElse)
{
    for (const auto& [how, write] : Writers) {
        SCOPED_TRACE(how);
        const QString dir = fixtures::TempPath(QStringLiteral("cut-") + QString::fromLatin1(how).replace(QLatin1Char(' '), QLatin1Char('-')));
        QDir().mkpath(dir);
        const QString path = OldFileIn(dir);
        savefile::Result result;
        {
            const fixtures::FileSizeLimit limit(16 * 1024);
            result = write(path, NewBytes);
        }
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(fixtures::ReadFile(path), OldBytes);
        EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("list.m3u")});
        // With room again the same write goes through whole.
        EXPECT_TRUE(write(path, NewBytes).ok());
        EXPECT_EQ(fixtures::ReadFile(path), NewBytes);
    }
}

TEST(SaveFile, AFullDiskIsToldAsNoSpace)
{
    for (const auto& [how, write] : Writers) {
        SCOPED_TRACE(how);
        fixtures::SmallDisk disk(QStringLiteral("full-") + QString::fromLatin1(how).replace(QLatin1Char(' '), QLatin1Char('-')), 256 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no small file system can be mounted here";
        const QString path = OldFileIn(disk.path());
        ASSERT_TRUE(disk.Fill(16 * 1024));
        const savefile::Result result = write(path, NewBytes);
        EXPECT_EQ(result.fault, Fault::NoSpace) << result.error.toStdString();
        EXPECT_EQ(fixtures::ReadFile(path), OldBytes);
        EXPECT_EQ(FilesIn(disk.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("list.m3u")}));
    }
}

TEST(SaveFile, AFolderThatMayNotBeWrittenIsToldAsNoPermission)
{
    fixtures::SmallDisk disk(QStringLiteral("locked"), 256 * 1024);
    QString dir = disk.path();
    const QString path = OldFileIn(dir);
    if (disk.mounted()) {
        ASSERT_TRUE(disk.MakeReadOnly());
    } else if (::geteuid() != 0) {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    } else {
        GTEST_SKIP() << "root may write any folder, and no read-only file system can be mounted here";
    }
    for (const auto& [how, write] : Writers) {
        SCOPED_TRACE(how);
        const savefile::Result result = write(path, NewBytes);
        EXPECT_EQ(result.fault, Fault::NoPermission) << result.error.toStdString();
        EXPECT_EQ(fixtures::ReadFile(path), OldBytes);
        EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("list.m3u")});
    }
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
