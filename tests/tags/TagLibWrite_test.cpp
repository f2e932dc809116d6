// Tag writes through TagLib on real files (ffmpeg's M4A, FLAC and Ogg Vorbis): tags that grow or shrink
// the file move its audio intact, and a disk that fills during the write leaves the song as it was.
#include "tags/TagFixtures.h"
#include "tags/TaggedFiles.h"

#include "tags/TagRecord.h"

#include "common/DiskLimits.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tagfix;

namespace {

struct Kind {
    const char* extension;
    const char* codec;
    QStringList options;
    bool shrinks; // TagLib keeps room an M4A's tag gave up as padding
};

// moov ahead of the audio in the M4A, so that a tag that grows moves every byte of the audio.
const Kind Kinds[] = {
    {"m4a", "aac", {QStringLiteral("-movflags"), QStringLiteral("+faststart")}, false},
    {"flac", "flac", {}, true},
    {"ogg", "libvorbis", {}, true},
};

bool MakeSong(const QString& path, const Kind& kind)
{
    const QString wav = path + QStringLiteral(".wav");
    const bool made = fixtures::WriteToneWav(wav, 440, 1.0, 22050, 1) &&
                      fixtures::FfmpegConvert(
                          wav, path, QStringList{QStringLiteral("-c:a"), QLatin1String(kind.codec)} + kind.options);
    QFile::remove(wav);
    return made;
}

// A picture of `size` bytes that no encoder would make smaller: a JPEG's start and noise.
QByteArray LargePicture(qsizetype size)
{
    QByteArray bytes = taggedfiles::Picture("JPEG");
    quint32 seed = 12345;
    while (bytes.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        bytes += static_cast<char>(seed >> 24);
    }
    return bytes;
}

tags::TagRecord LyricsAndPicture(const QByteArray& picture)
{
    tags::TagRecord record;
    record.lyrics = QStringLiteral("la la la\nand more");
    record.albumArtist = QStringLiteral("Album Band");
    record.pictures << tags::TagPicture{picture, QStringLiteral("image/jpeg"), QStringLiteral("front"), 3};
    return record;
}

// mutagen's view: the size of the file's first picture, or -1.
int MutagenPictureSize(const QString& path)
{
    QByteArray out;
    fixtures::RunPython(QStringLiteral("import sys, base64, mutagen\nfrom mutagen.flac import Picture\n"
                                       "f = mutagen.File(sys.argv[1])\nt = f.tags or {}\n"
                                       "if getattr(f, 'pictures', None): d = f.pictures[0].data\n"
                                       "elif 'covr' in t: d = bytes(t['covr'][0])\n"
                                       "elif 'metadata_block_picture' in t:\n"
                                       "    d = Picture(base64.b64decode(t['metadata_block_picture'][0])).data\n"
                                       "else: d = None\nprint(-1 if d is None else len(d))"),
                        {path}, &out);
    return out.trimmed().isEmpty() ? -2 : out.trimmed().toInt();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Pictures and lyrics added (the tag grows, the song replaced by rename) and the pictures taken out again
// (it shrinks, the hard-linked song rewritten in place): the audio stays the same packets, and what was
// written reads back, here and in mutagen.
TEST(TagLibWrite, GrowingAndShrinkingTagsKeepTheAudio)
{
    const QByteArray picture = LargePicture(300 * 1024);
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.extension);
        const QString song = fixtures::TempPath(QStringLiteral("moved.") + QLatin1String(kind.extension));
        ASSERT_TRUE(MakeSong(song, kind));
        const QByteArray audio = AudioMd5(song);
        ASSERT_FALSE(audio.isEmpty());

        ASSERT_TRUE(tags::WriteTagRecord(song, LyricsAndPicture(picture),
                                         tags::LyricsPart | tags::PicturesPart | tags::AlbumArtistPart));
        tags::TagRecord read = tags::ReadTagRecord(song);
        EXPECT_EQ(read.lyrics, QStringLiteral("la la la\nand more"));
        EXPECT_EQ(read.albumArtist, QStringLiteral("Album Band"));
        ASSERT_EQ(read.pictures.size(), 1);
        EXPECT_EQ(read.pictures.first().data, picture);
        EXPECT_EQ(MutagenPictureSize(song), picture.size());
        EXPECT_EQ(AudioMd5(song), audio);
        const qint64 grown = QFileInfo(song).size();

        // A second name makes the next write go in place.
        const QString alias = song + QStringLiteral(".alias");
        QFile::remove(alias);
        ASSERT_EQ(::link(QFile::encodeName(song).constData(), QFile::encodeName(alias).constData()), 0);
        ASSERT_TRUE(tags::WriteTagRecord(song, tags::TagRecord(), tags::PicturesPart));
        EXPECT_EQ(fixtures::ReadFile(alias), fixtures::ReadFile(song));
        read = tags::ReadTagRecord(song);
        EXPECT_TRUE(read.pictures.isEmpty());
        EXPECT_EQ(MutagenPictureSize(song), -1);
        EXPECT_EQ(read.lyrics, QStringLiteral("la la la\nand more"));
        if (kind.shrinks) {
            EXPECT_LT(QFileInfo(song).size(), grown - 250 * 1024);
        }
        EXPECT_EQ(AudioMd5(song), audio);
    }
}

// The song on a small file system of its own with room for its copy but not for the copy's new tags: the
// write fails, the song is byte for byte as it was and no copy is left beside it. With room again the
// same write goes through.
TEST(TagLibWrite, ADiskThatFillsDuringTheWriteLeavesTheSongAsItWas)
{
    fixtures::SmallDisk disk(QStringLiteral("taglibfull"), 4 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    const QByteArray picture = LargePicture(400 * 1024);
    const int parts = tags::LyricsPart | tags::PicturesPart;
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.extension);
        QFile::remove(disk.path() + QStringLiteral("/filler"));
        const QString song = disk.path() + QStringLiteral("/song.") + QLatin1String(kind.extension);
        ASSERT_TRUE(MakeSong(song, kind));
        const QByteArray original = fixtures::ReadFile(song);
        ASSERT_TRUE(disk.Fill(original.size() + picture.size() / 2));
        const QStringList names = Entries(disk.path());

        EXPECT_FALSE(tags::WriteTagRecord(song, LyricsAndPicture(picture), parts));
        EXPECT_EQ(fixtures::ReadFile(song), original);
        EXPECT_EQ(Entries(disk.path()), names);

        QFile::remove(disk.path() + QStringLiteral("/filler"));
        EXPECT_TRUE(tags::WriteTagRecord(song, LyricsAndPicture(picture), parts));
        EXPECT_EQ(tags::ReadTagRecord(song).pictures.size(), 1);
        QFile::remove(song);
    }
}
