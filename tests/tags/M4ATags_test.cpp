// MP4/M4A metadata read from files that ffmpeg made and mutagen tagged.
#include "tags/M4ATags.h"

#include "TaggedFiles.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tags;

namespace {

// Writes one file with all the text items, a track and both kinds of genre. The format is the type
// stored with the cover and may disagree with the picture itself. A failed build is reported here,
// but the path is returned all the same.
QString MakeTaggedM4A(const QString& name, const QByteArray& cover, int format)
{
    const QString path = fixtures::TempPath(name);
    // Track 300 does not fit in one byte: a reader that took the low byte alone would give 44. The
    // number 18 and the text "Big Beat" name different genres, so mixing up the two items would
    // show.
    const QJsonObject items{{QStringLiteral("\u00A9nam"), QStringLiteral("Ünïcödé Тест 日本")},
                            {QStringLiteral("\u00A9ART"), QStringLiteral("Ärtist")},
                            {QStringLiteral("\u00A9alb"), QStringLiteral("Album")},
                            {QStringLiteral("\u00A9cmt"), QStringLiteral("A comment")},
                            {QStringLiteral("\u00A9day"), QStringLiteral("2005-03-01")},
                            {QStringLiteral("\u00A9lyr"), QStringLiteral("First line\nSecond line ü")},
                            {QStringLiteral("trkn"), QStringLiteral("300/301")},
                            {QStringLiteral("gnre"), 18},
                            {QStringLiteral("\u00A9gen"), QStringLiteral("Big Beat")}};
    EXPECT_TRUE(taggedfiles::MakeM4A(path, items, cover, format));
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
    } cases[] = {{"jpeg.m4a", jpeg, 13, CoverKind::Jpeg},
                 {"png.m4a", png, 14, CoverKind::Png},
                 // The implicit type 0 that some taggers use, and a wrong type: the picture's signature tells.
                 {"jpeg0.m4a", jpeg, 0, CoverKind::Jpeg},
                 {"png0.m4a", png, 0, CoverKind::Png},
                 {"png-as-jpeg.m4a", png, 13, CoverKind::Png}};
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
        // The stored number is returned unchanged. "gnre" counts from 1, so 18 stands for ID3
        // genre 17, "Rock".
        EXPECT_EQ(t.genreCode, 18);
        EXPECT_EQ(t.genreText, QStringLiteral("Big Beat"));
        // The part before the slash; the total of 301 is not included.
        EXPECT_EQ(t.track, 300);
        EXPECT_EQ(t.coverKind, c.kind);
        EXPECT_EQ(t.cover, c.cover) << "the whole picture and nothing after it";
    }
}

TEST(M4ATags, CoverOfAnUnknownDataTypeAndUntaggedFilesGiveNothing)
{
    // Neither the stored type nor the bytes say JPEG or PNG, so the picture is dropped along with
    // its kind.
    const QString odd = MakeTaggedM4A(QStringLiteral("bmp.m4a"), taggedfiles::Picture("BMP"), 27);
    EXPECT_EQ(ReadM4ATags(odd).coverKind, CoverKind::None);
    EXPECT_TRUE(ReadM4ATags(odd).cover.isEmpty());

    const QString plain = fixtures::TempPath(QStringLiteral("plain.m4a"));
    ASSERT_TRUE(taggedfiles::MakeAudio(plain, QStringLiteral("aac")));
    // Without tags the fields keep their empty values, and track 0 stands for no number.
    const M4ATags t = ReadM4ATags(plain);
    EXPECT_TRUE(t.title.isEmpty());
    EXPECT_FALSE(t.hasGenre);
    EXPECT_EQ(t.track, 0);
    // A file that does not exist gives the same empty result as an untagged one.
    EXPECT_TRUE(ReadM4ATags(fixtures::TempPath(QStringLiteral("missing.m4a"))).title.isEmpty());
}

TEST(M4ATags, FreeTextGenreIsReadBesideTheNumber)
{
    const QString path = fixtures::TempPath(QStringLiteral("free-genre.m4a"));
    ASSERT_TRUE(taggedfiles::MakeM4A(path, {{QStringLiteral("\u00A9gen"), QStringLiteral("Audiobook")}}));
    const M4ATags t = ReadM4ATags(path);
    // hasGenre speaks for the numeric item alone; a text genre leaves it false, so callers have to
    // look at genreText as well.
    EXPECT_FALSE(t.hasGenre);
    EXPECT_EQ(t.genreText, QStringLiteral("Audiobook"));
}

TEST(M4ATags, LyricsItemAppendedAfterTheBoxTreeIsFound)
{
    // The layout that earlier converter versions appended: sizes 0, then the text, then a "free" box.
    const QString path = fixtures::TempPath(QStringLiteral("appended.m4a"));
    ASSERT_TRUE(taggedfiles::MakeAudio(path, QStringLiteral("aac")));
    // The leading bytes take up 24, and the text starts right behind them. With sizes of 0 no
    // field gives its length, so the exact comparison below also checks where the text ends: none
    // of the 8 + 2040 bytes that follow may come along.
    QByteArray item = QByteArray::fromHex("00000000A96C797200000000646174610000000100000000");
    item += "Appended words";
    item += QByteArray::fromHex("0000000066726565") + QByteArray(2040, '\0');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(item);
    // Closing writes out what QFile still buffers; the reader opens the path afresh and could
    // otherwise miss the item.
    file.close();
    EXPECT_EQ(ReadM4ATags(path).lyrics, QStringLiteral("Appended words"));
}
