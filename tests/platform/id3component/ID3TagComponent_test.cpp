// The program-wide tag object: a write that other programs read back, a read of the same, and no tag
// bytes in files whose kind carries none.
#include "id3component/ID3TagComponent.h"

#include "tags/GenreTable.h"

#include "common/DiskLimits.h"
#include "common/Fixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using id3component::ID3TagComponent;

namespace {

// The tags ffprobe finds in a file's container and first stream, keys in lower case.
QJsonObject ProbeTags(const QString& path)
{
    QByteArray out;
    fixtures::Run(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-of"), QStringLiteral("json"),
                   QStringLiteral("-show_entries"), QStringLiteral("format_tags:stream_tags"), path},
                  &out);
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    QJsonObject tags;
    // ffprobe lists an Ogg file's tags on its stream and those of an MP3 or M4A on the container,
    // so the two objects are merged. The stream's come second and insert() replaces, so the stream
    // wins where both hold a key; a missing part is an empty object and adds nothing.
    for (const QJsonObject& part :
         {root.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject(),
          root.value(QStringLiteral("streams")).toArray().at(0).toObject().value(QStringLiteral("tags")).toObject()})
        for (auto it = part.begin(); it != part.end(); ++it)
            tags.insert(it.key().toLower(), it.value());
    return tags;
}

QString Tone()
{
    // The lambda runs on the first call alone and writes the WAV; later calls return the stored
    // path, so the tests share one file and must not alter it.
    static const QString wav = [] {
        const QString path = fixtures::TempPath(QStringLiteral("tone.wav"));
        fixtures::WriteToneWav(path, 440, 0.4, 22050, 1);
        return path;
    }();
    return wav;
}

QByteArray Hash(const QString& path)
{
    return QCryptographicHash::hash(fixtures::ReadFile(path), QCryptographicHash::Sha256);
}

// Czech and Cyrillic text makes a write limited to Latin-1 fail the comparison. GenreIndex keeps
// its default here, so a test that needs a number sets it itself.
ID3TagComponent Sample()
{
    ID3TagComponent c;
    c.Title = QStringLiteral("Žluťoučký kůň");
    c.Artist = QStringLiteral("Артист");
    c.Album = QStringLiteral("Album");
    c.Comment = QStringLiteral("Note");
    c.Genre = QStringLiteral("Rock");
    c.Year = 1999;
    c.Track = 7;
    return c;
}

} // namespace

TEST(ID3TagComponent, WritesEveryTagCarryingKindAndReadsItBack)
{
    genres::InitGenre();
    // An empty list leaves the encoder to ffmpeg's default for the extension.
    const struct {
        const char* extension;
        QStringList codec;
    } kinds[] = {
        {"mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}},
        {"mp2", {QStringLiteral("-c:a"), QStringLiteral("mp2")}},
        {"ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}},
        {"flac", {}},
        {"wma", {QStringLiteral("-c:a"), QStringLiteral("wmav2")}},
        {"m4a", {QStringLiteral("-c:a"), QStringLiteral("aac")}},
        {"wav", {}},
    };
    for (const auto& kind : kinds) {
        const QString path = fixtures::TempPath(QStringLiteral("song.") + QLatin1String(kind.extension));
        ASSERT_TRUE(fixtures::FfmpegConvert(Tone(), path, kind.codec)) << kind.extension;
        ASSERT_TRUE(ID3TagComponent::CarriesTags(path));
        // Measured before the tags go in, so the comparison after the save shows whether the
        // rewrite lost audio or upset the length.
        const double duration = fixtures::ProbeDuration(path);
        ID3TagComponent written = Sample();
        ASSERT_TRUE(written.SaveTags(path)) << kind.extension;

        // ffprobe gives a second opinion: a mistake made alike in SaveTags and LoadTags would
        // cancel out in the round trip below.
        const QJsonObject tags = ProbeTags(path);
        EXPECT_EQ(tags.value(QStringLiteral("title")).toString(), written.Title) << kind.extension;
        EXPECT_EQ(tags.value(QStringLiteral("artist")).toString(), written.Artist) << kind.extension;
        EXPECT_EQ(tags.value(QStringLiteral("album")).toString(), written.Album) << kind.extension;
        EXPECT_EQ(tags.value(QStringLiteral("genre")).toString(), QStringLiteral("Rock")) << kind.extension;
        EXPECT_NEAR(fixtures::ProbeDuration(path), duration, 0.05) << kind.extension;

        ID3TagComponent read;
        // A stale year that the load has to replace: were the field left alone, the check for 1999
        // would see 1234.
        read.Year = 1234;
        ASSERT_TRUE(read.LoadTags(path)) << kind.extension;
        EXPECT_EQ(read.Title, written.Title) << kind.extension;
        EXPECT_EQ(read.Artist, written.Artist) << kind.extension;
        EXPECT_EQ(read.Album, written.Album) << kind.extension;
        EXPECT_EQ(read.Comment, written.Comment) << kind.extension;
        EXPECT_EQ(read.Genre, QStringLiteral("Rock")) << kind.extension;
        // 17 is Rock's number in the ID3v1 genre list. Nothing here sets it, so it must come from
        // the load.
        EXPECT_EQ(read.GenreIndex, 17) << kind.extension;
        EXPECT_EQ(read.Year, 1999) << kind.extension;
        EXPECT_EQ(read.Track, 7) << kind.extension;
    }
}

TEST(ID3TagComponent, KindsWithoutTagsAreNeitherWrittenNorRead)
{
    for (const char* name : {"song.raw", "song.g726", "song.vox", "song.g721", "song"}) {
        const QString path = fixtures::TempPath(QLatin1String(name));
        ASSERT_TRUE(fixtures::WriteFile(path, QByteArray(4000, '\x11')));
        const QByteArray before = Hash(path);
        ID3TagComponent c = Sample();
        EXPECT_FALSE(ID3TagComponent::CarriesTags(path)) << name;
        EXPECT_FALSE(c.SaveTags(path)) << name;
        EXPECT_EQ(Hash(path), before) << name;
        EXPECT_FALSE(c.LoadTags(path)) << name;
        // A refused load must not clear what the object held, so the title set by Sample() has to
        // survive.
        EXPECT_EQ(c.Title, Sample().Title) << name;
    }
}

TEST(ID3TagComponent, UntaggedOrBrokenFilesLeaveTheFields)
{
    const QString plain = fixtures::TempPath(QStringLiteral("plain.ogg"));
    // -map_metadata -1 drops the source's tags and bitexact keeps the muxer from adding its own
    // version string, which leaves no field for the load to find.
    ASSERT_TRUE(
        fixtures::FfmpegConvert(Tone(), plain,
                                {QStringLiteral("-c:a"), QStringLiteral("libvorbis"), QStringLiteral("-map_metadata"),
                                 QStringLiteral("-1"), QStringLiteral("-fflags"), QStringLiteral("+bitexact")}));
    const QString broken = fixtures::TempPath(QStringLiteral("broken.wma"));
    ASSERT_TRUE(fixtures::WriteFile(broken, QByteArray("0&\xb2u\x8e\x66\xcf\x11", 8) + QByteArray(100, '\xff')));
    const QByteArray brokenHash = Hash(broken);
    for (const QString& path : {plain, broken, fixtures::TempPath(QStringLiteral("missing.mp3"))}) {
        ID3TagComponent c = Sample();
        EXPECT_FALSE(c.LoadTags(path)) << qPrintable(path);
        EXPECT_EQ(c.Artist, Sample().Artist);
        EXPECT_EQ(c.Year, 1999);
    }
    // The load above may fail harmlessly; a save must also refuse the file before it changes a
    // byte of it.
    ID3TagComponent c = Sample();
    EXPECT_FALSE(c.SaveTags(broken));
    EXPECT_EQ(Hash(broken), brokenHash);
}

TEST(ID3TagComponent, ResetEmptiesEveryField)
{
    ID3TagComponent c = Sample();
    // Sample() does not set the index, so without this line the NoGenre check could pass even if
    // Reset() skipped the field.
    c.GenreIndex = 17;
    c.Reset();
    EXPECT_TRUE(c.Title.isEmpty() && c.Artist.isEmpty() && c.Album.isEmpty() && c.Comment.isEmpty() &&
                c.Genre.isEmpty());
    EXPECT_EQ(c.Year, 0);
    EXPECT_EQ(c.Track, 0);
    EXPECT_EQ(c.GenreIndex, ID3TagComponent::NoGenre);
    // Equal addresses from two calls show that the accessor hands out one shared object, not a new
    // one each time.
    EXPECT_EQ(&id3component::TagComponent(), &id3component::TagComponent());
}

// Fields too large for the room left on the song's small file system: the write fails and the song stays
// byte for byte as it was.
TEST(ID3TagComponent, ADiskThatFillsDuringTheWriteLeavesTheSongAsItWas)
{
    fixtures::SmallDisk disk(QStringLiteral("componentfull"), 2 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    ID3TagComponent c = Sample();
    // 307200 characters of one byte each in UTF-8, three times the 102400 bytes that the Fill()
    // call below adds to the song's size.
    c.Comment = QString(300 * 1024, QLatin1Char('c'));
    for (const char* kind : {"m4a", "flac", "ogg"}) {
        SCOPED_TRACE(kind);
        // The filler of the round before has to go first, or ffmpeg would have no room to write
        // the next song.
        QFile::remove(disk.path() + QStringLiteral("/filler"));
        const QString song = disk.path() + QStringLiteral("/song.") + QLatin1String(kind);
        QFile::remove(song);
        ASSERT_TRUE(fixtures::FfmpegConvert(Tone(), song));
        const QByteArray original = fixtures::ReadFile(song);
        ASSERT_TRUE(disk.Fill(original.size() + 100 * 1024));
        EXPECT_FALSE(c.SaveTags(song));
        EXPECT_EQ(fixtures::ReadFile(song), original);
    }
}
