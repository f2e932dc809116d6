// WMA header objects read from files that ffmpeg (wmav2) made and mutagen's ASF support tagged.
#include "tags/WMATags.h"

#include "TaggedFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tags;

namespace {

// A failed write is reported with EXPECT, because ASSERT cannot be used in a function that returns
// a value. The path comes back all the same, so the caller's own checks then fail too.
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

// Random pixels hardly compress, so the PNG stays close to its raw size: a side of 160 gives 160 ×
// 160 × 3 = 76,800 bytes of colour. A plain image would shrink far below the 64 KB this test data
// has to exceed.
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
    // Without this size the "library.wma" case would pass without its picture ever reaching the
    // metadata library.
    ASSERT_GT(bigPng.size(), 65536);
    // ASF stores text as UTF-16, so 20,000 characters take 40,000 bytes, enough on their own to
    // push the picture past byte 32,000.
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
            // Proves the layout the case depends on. It also fails when the picture is not in the
            // file as one unbroken run, since indexOf then gives -1.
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
        // The type must come back exactly as stored, so the odd "image\jpg" is expected unchanged
        // and not tidied into "image/jpeg".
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

TEST(WMATags, DeeplyNestedHeaderExtensionsEndWithoutExhaustingTheStack)
{
    // Header extension objects inside header extension objects, each holding the rest: a few megabytes
    // of them would take a reader that follows every level down a level of the stack each time.
    constexpr int Depth = 150000;
    // Bytes one level adds before its nested data: identifier, object size, two reserved fields
    // and data length, 46 in all.
    constexpr int Level = 16 + 8 + 16 + 2 + 4;
    const QByteArray extension = QByteArray::fromHex("B503BF5F2EA9CF118EE300C00C205365");
    QByteArray bytes = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
    bytes += QByteArray(8, '\0') + QByteArray(6, '\0');
    // The top header's size, at offset 16, covers its own 30 bytes and every level: 30 + 46 ×
    // 150,000 = 6,900,030.
    qToLittleEndian<quint64>(quint64(30) + quint64(Level) * Depth, bytes.data() + 16);
    bytes.reserve(30 + qsizetype(Level) * Depth);
    for (int i = 0; i < Depth; ++i) {
        char field[8];
        bytes += extension;
        // Sizes shrink by 46 per level so that each object ends exactly where the data ends: the
        // first is 6,900,000 long with 6,899,954 of data, the last 46 with none.
        qToLittleEndian<quint64>(quint64(Level) * (Depth - i), field);
        bytes += QByteArray(field, 8) + QByteArray(18, '\0');
        qToLittleEndian<quint32>(quint32(Level) * (Depth - i - 1), field);
        bytes += QByteArray(field, 4);
    }
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Returning at all is the main check, as running out of stack would end the whole test process
    // before the expectation below.
    const WMATags t = ReadWMATags(buffer);
    EXPECT_TRUE(t.title.isEmpty() && t.album.isEmpty() && t.picture.isEmpty());
}
