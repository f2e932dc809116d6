// MP4/M4A metadata read from files that ffmpeg made and mutagen tagged.
#include "tags/M4ATags.h"

#include "TaggedFiles.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tags;

namespace {

// argv: file, cover path, cover data type (13 JPEG, 14 PNG). mutagen writes no "gnre" item, so one is
// added by hand at the end of "ilst"; ffmpeg puts "moov" after "mdat", so no chunk offset moves.
const char* TagScript = R"(
import sys, struct
from mutagen.mp4 import MP4, MP4Cover
f = MP4(sys.argv[1])
f['\xa9nam'] = 'Ünïcödé Тест 日本'
f['\xa9ART'] = 'Ärtist'
f['\xa9alb'] = 'Album'
f['\xa9cmt'] = 'A comment'
f['\xa9day'] = '2005-03-01'
f['\xa9lyr'] = 'First line\nSecond line ü'
f['trkn'] = [(300, 301)]
if sys.argv[2]:
    f['covr'] = [MP4Cover(open(sys.argv[2], 'rb').read(), imageformat=int(sys.argv[3]))]
f.save()
b = bytearray(open(sys.argv[1], 'rb').read())
item = struct.pack('>I4sI4sII', 26, b'gnre', 18, b'data', 0, 0) + struct.pack('>H', 18)
def find(start, end, name):
    p = start
    while p + 8 <= end:
        size, typ = struct.unpack('>I4s', b[p:p+8])
        if typ == name:
            return p, size
        p += size
    raise SystemExit('no ' + name.decode())
chain = []
start, end = 0, len(b)
for name in [b'moov', b'udta', b'meta', b'ilst']:
    p, size = find(start, end, name)
    chain.append(p)
    start, end = p + (12 if name == b'meta' else 8), p + size
b[end:end] = item
for p in chain:
    b[p:p+4] = struct.pack('>I', struct.unpack('>I', b[p:p+4])[0] + len(item))
open(sys.argv[1], 'wb').write(b)
)";QString MakeTaggedM4A(const QString& name, const QByteArray& cover, int format)
{
    const QString path = fixtures::TempPath(name);
    const QString coverPath = path + QStringLiteral(".cover");
    EXPECT_TRUE(taggedfiles::MakeAudio(path, QStringLiteral("aac")));
    if (!cover.isEmpty()) {
        EXPECT_TRUE(fixtures::WriteFile(coverPath, cover));
    }
    EXPECT_TRUE(taggedfiles::Mutagen(TagScript, path, {cover.isEmpty() ? QString() : coverPath, QString::number(format)}));
    return path;
}

} // namespace

TEST(M4ATags, ReadsEveryItemOfATaggedFile)
{
    const QByteArray jpeg = taggedfiles::Picture("JPEG");
    const QByteArray png = taggedfiles::Picture("PNG", 10, 10, Qt::blue);
    struct Case {
        const char* name;
        QByteArray cover;
        int format;
        CoverKind kind;
    } cases[] = {{"jpeg.m4a", jpeg, 13, CoverKind::Jpeg}, {"png.m4a", png, 14, CoverKind::Png}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeTaggedM4A(QString::fromLatin1(c.name), c.cover, c.format);
        ASSERT_LT(QFile(path).size(), 32000) << "a small file is read whole, not in blocks";
        const M4ATags t = ReadM4ATags(path);
        EXPECT_EQ(t.title, QStringLiteral("Ünïcödé Тест 日本"));
        EXPECT_EQ(t.artist, QStringLiteral("Ärtist"));
        EXPECT_EQ(t.album, QStringLiteral("Album"));
        EXPECT_EQ(t.comment, QStringLiteral("A comment"));
        EXPECT_EQ(t.year, QStringLiteral("2005-03-01"));
        EXPECT_EQ(t.lyrics, QStringLiteral("First line\nSecond line ü"));
        EXPECT_TRUE(t.hasGenre);
        EXPECT_EQ(t.genreCode, 18);
        EXPECT_EQ(t.track, 300);
        EXPECT_EQ(t.coverKind, c.kind);
        EXPECT_EQ(t.cover, c.cover) << "the whole picture and nothing after it";
    }
}

TEST(M4ATags, CoverOfAnUnknownDataTypeAndUntaggedFilesGiveNothing)
{
    const QString odd = MakeTaggedM4A(QStringLiteral("bmp.m4a"), taggedfiles::Picture("BMP"), 27);
    EXPECT_EQ(ReadM4ATags(odd).coverKind, CoverKind::None);
    EXPECT_TRUE(ReadM4ATags(odd).cover.isEmpty());

    const QString plain = fixtures::TempPath(QStringLiteral("plain.m4a"));
    ASSERT_TRUE(taggedfiles::MakeAudio(plain, QStringLiteral("aac")));
    const M4ATags t = ReadM4ATags(plain);
    EXPECT_TRUE(t.title.isEmpty());
    EXPECT_FALSE(t.hasGenre);
    EXPECT_EQ(t.track, 0);
    EXPECT_TRUE(ReadM4ATags(fixtures::TempPath(QStringLiteral("missing.m4a"))).title.isEmpty());
}

TEST(M4ATags, LyricsItemAppendedAfterTheBoxTreeIsFound)
{
    // The layout that earlier converter versions appended: sizes 0, then the text, then a "free" box.
    const QString path = fixtures::TempPath(QStringLiteral("appended.m4a"));
    ASSERT_TRUE(taggedfiles::MakeAudio(path, QStringLiteral("aac")));
    QByteArray item = QByteArray::fromHex("00000000A96C797200000000646174610000000100000000");
    item += "Appended words";
    item += QByteArray::fromHex("0000000066726565") + QByteArray(2040, '\0');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(item);
    file.close();
    EXPECT_EQ(ReadM4ATags(path).lyrics, QStringLiteral("Appended words"));
}
