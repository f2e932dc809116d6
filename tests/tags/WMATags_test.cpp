// WMA header objects read from files that ffmpeg (wmav2) made and mutagen's ASF support tagged.
#include "tags/WMATags.h"

#include "TaggedFiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tags;

namespace {

QString MakeTaggedWMA(const QString& name, const QString& title, const QString& lyrics, const QByteArray& picture,
                      const QString& mime)
{
    // The lyrics go in before the picture, so long lyrics push it past the first 32,000 bytes; a
    // picture over 64 KB lands in the metadata library.
    const QString path = fixtures::TempPath(name);
    const QJsonObject attributes{{QStringLiteral("Title"), title},
                                 {QStringLiteral("Author"), QStringLiteral("Ärtist Š")},
                                 {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Альбом")},
                                 {QStringLiteral("WM/Year"), QStringLiteral("1999")},
                                 {QStringLiteral("WM/Genre"), QStringLiteral("Électro")},
                                 {QStringLiteral("WM/Lyrics"), lyrics}};
    EXPECT_TRUE(taggedfiles::MakeWMA(path, attributes, picture, mime));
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
