// WMA header objects read from files that ffmpeg (wmav2) made and mutagen's ASF support tagged.
#include "tags/WMATags.h"

#include "TaggedFiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tags;

namespace {

// argv: file, title, lyrics, picture path, MIME type. The lyrics go in before the picture, so long
// lyrics push it past the first 32,000 bytes; a picture over 64 KB lands in the metadata library.
const char* TagScript = R"(
import sys, struct
from mutagen.asf import ASF, ASFByteArrayAttribute, ASFUnicodeAttribute
f = ASF(sys.argv[1])
f['Title'] = sys.argv[2]
f['Author'] = 'Ärtist Š'
f['WM/AlbumTitle'] = 'Альбом'
f['WM/Year'] = '1999'
f['WM/Genre'] = 'Électro'
f['WM/Lyrics'] = sys.argv[3]
data = open(sys.argv[4], 'rb').read()
def utf16z(s): return s.encode('utf-16-le') + b'\0\0'
value = struct.pack('<BI', 3, len(data)) + utf16z(sys.argv[5]) + utf16z('Cover') + data
f['WM/Picture'] = [ASFByteArrayAttribute(value)]
f.save()
)";

QString MakeTaggedWMA(const QString& name, const QString& title, const QString& lyrics, const QByteArray& picture,
                      const QString& mime)
{
    const QString path = fixtures::TempPath(name);
    const QString picturePath = path + QStringLiteral(".pic");
    EXPECT_TRUE(taggedfiles::MakeAudio(path, QStringLiteral("wmav2")));
    EXPECT_TRUE(fixtures::WriteFile(picturePath, picture));
    EXPECT_TRUE(taggedfiles::Mutagen(TagScript, path, {title, lyrics, picturePath, mime}));
    return path;
}

QByteArray NoisePng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(WMATags, DecodesTextAboveLatin1AndFindsPicturesWhereverTheyLie)
{
    const QByteArray jpeg = taggedfiles::Picture("JPEG");
    const QByteArray bigPng = NoisePng(160);
    ASSERT_GT(bigPng.size(), 65536);
    const QString longLyrics = QStringLiteral("Ça va, Жизнь — ") + QString(20000, QLatin1Char('x'));
    struct Case {
        const char* name;
        QString title;
        QString lyrics;
        QByteArray picture;
        QString mime;
    } cases[] = {
        {"short.wma", QStringLiteral("Čeština"), QStringLiteral("Première ligne\nВторая строка"), jpeg,
         QStringLiteral("image/jpeg")},
        {"far.wma", QStringLiteral("Далеко"), longLyrics, jpeg, QStringLiteral("image\\jpg")},
        {"library.wma", QStringLiteral("Big"), QStringLiteral("short"), bigPng, QStringLiteral("image/png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeTaggedWMA(QString::fromLatin1(c.name), c.title, c.lyrics, c.picture, c.mime);
        const QByteArray bytes = fixtures::ReadFile(path);
        if (QByteArray(c.name) == "far.wma") {
            ASSERT_GT(bytes.indexOf(c.picture), 32000);
        }
        const WMATags t = ReadWMATags(path);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.author, QStringLiteral("Ärtist Š"));
        EXPECT_EQ(t.album, QStringLiteral("Альбом"));
        EXPECT_EQ(t.year, QStringLiteral("1999"));
        EXPECT_EQ(t.genre, QStringLiteral("Électro"));
        EXPECT_EQ(t.lyrics, c.lyrics);
        EXPECT_EQ(t.picture, c.picture);
        EXPECT_EQ(t.pictureMime, c.mime);
    }
}

TEST(WMATags, UntaggedMissingAndForeignFilesGiveNothing)
{
    const QString plain = fixtures::TempPath(QStringLiteral("plain.wma"));
    ASSERT_TRUE(taggedfiles::MakeAudio(plain, QStringLiteral("wmav2")));
    for (const QString& path : {plain, fixtures::TempPath(QStringLiteral("none.wma")), plain + QStringLiteral(".wav")}) {
        const WMATags t = ReadWMATags(path);
        EXPECT_TRUE(t.album.isEmpty() && t.lyrics.isEmpty() && t.picture.isEmpty()) << path.toStdString();
    }
}
