// Writes never damage a song: all or nothing, attributes kept, read-only files refused.
#include "tags/TagFixtures.h"

#include "tags/SafeRewrite.h"
#include "tags/clsID3.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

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

} // namespace

TEST(WriteSafety, ModeOwnerAndTimesAreKept)
{
    const QString path = Song(QStringLiteral("times"));
    clsID3 tag;
    tag.setFileName(path);
    tag.setTitle(QStringLiteral("new title"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const struct timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const struct stat before = Stat(path);

    ASSERT_TRUE(tag.UpdateID3Tags());
    const struct stat after = Stat(path);
    EXPECT_NE(after.st_ino, before.st_ino); // a new file took the song's place
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_atim.tv_sec, times[0].tv_sec);
    EXPECT_EQ(after.st_atim.tv_nsec, times[0].tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, times[1].tv_nsec);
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
