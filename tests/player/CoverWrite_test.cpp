// The cover commands' writes: a pasted cover in MP3 and WMA songs read back by mutagen, other types left
// byte for byte, and the search's album and artist written only when real and new.
#include "player/panels/CoverWrite.h"

#include "app/AppFolder.h"

#include "common/Fixtures.h"
#include "tagattr/ID3VX.h"
#include "tags/TaggedFiles.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace player;

namespace {

// Prints "name value" for the album and artist and "PIC mime|description|hex" for each picture.
const char* ReadBack = R"(
import sys, struct
from mutagen import File
f = File(sys.argv[1])
if sys.argv[1].endswith('.mp3'):
    for k in ('TALB', 'TPE1'):
        print(k, f.tags[k].text[0] if f.tags and k in f.tags else '')
    for a in (f.tags.getall('APIC') if f.tags else []):
        print('PIC ' + a.mime + '|' + a.desc + '|' + a.data.hex())
else:
    for k in ('WM/AlbumTitle', 'Author'):
        print(k, str(f.tags[k][0]) if k in f.tags else '')
    for v in f.tags.get('WM/Picture', []):
        b = v.value
        size = struct.unpack('<I', b[1:5])[0]
        rest = b[5:]
        end = next(i for i in range(0, len(rest), 2) if rest[i:i+2] == b'\0\0')
        mime = rest[:end].decode('utf-16-le'); rest = rest[end+2:]
        end = next(i for i in range(0, len(rest), 2) if rest[i:i+2] == b'\0\0')
        desc = rest[:end].decode('utf-16-le'); data = rest[end+2:end+2+size]
        print('PIC ' + mime + '|' + desc + '|' + data.hex())
)";

// Runs the mutagen script on one file and returns its lines. A missing tag still gives a line,
// because print puts a space after the name: an MP3 without an album yields "TALB " with the
// trailing space. A failed run is reported but does not stop the caller.
QStringList readBack(const QString& path)
{
    QByteArray out;
    EXPECT_EQ(fixtures::RunPython(QString::fromUtf8(ReadBack), {path}, &out), 0) << path.toStdString();
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Encodes a 0.3 s mono tone as MP3 and returns its path. It checks with EXPECT because gtest's
// ASSERT macros can't be used in a function that returns a value.
QString plainMp3(const char* name)
{
    const QString path = fixtures::TempPath(QLatin1String(name));
    const QString wav = path + QStringLiteral(".wav");
    EXPECT_TRUE(fixtures::WriteToneWav(wav, 440, 0.3, 8000, 1));
    EXPECT_TRUE(fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}));
    return path;
}

// The sides differ, 40 by 30, so a picture stored with width and height exchanged would fail the
// size check.
QImage green()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 0));
    return image;
}

// The picture line's parts, with the picture decoded.
void expectGreenCover(const QStringList& lines)
{
    QStringList pictures = lines.filter(QRegularExpression(QStringLiteral("^PIC ")));
    // An ASSERT leaves just this helper, not the test that called it; it protects the pictures[0]
    // access below from an empty list.
    ASSERT_EQ(pictures.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // mid(4) drops "PIC ", leaving mime, description and hex data. Hex digits never contain the
    // separator, so three parts are expected.
    const QStringList parts = pictures[0].mid(4).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], QStringLiteral("image/jpeg"));
    EXPECT_EQ(parts[1], QStringLiteral("Cover Comment."));
    const QImage image = QImage::fromData(QByteArray::fromHex(parts[2].toLatin1()), "JPG");
    ASSERT_EQ(image.size(), QSize(40, 30));
    // JPEG is lossy, so the green of 200 may come back anywhere from 180 to 220.
    EXPECT_NEAR(QColor(image.pixel(20, 15)).green(), 200, 20);
}

} // namespace

TEST(CoverWrite, PasteWritesAJpegCoverIntoMp3AndWma)
{
    // The same cTags object serves the MP3 and then the WMA file, so nothing kept from the first
    // write may disturb the second.
    tagattr::ID3VX cTags;
    const QString mp3 = plainMp3("paste.mp3");
    ASSERT_TRUE(PasteCoverInto(cTags, mp3, green()));
    expectGreenCover(readBack(mp3));

    const QString wma = fixtures::TempPath(QStringLiteral("paste.wma"));
    // The album is there before the paste so that the last check can show that writing a picture
    // leaves other tags in place.
    ASSERT_TRUE(taggedfiles::MakeWMA(wma, {{QStringLiteral("WM/AlbumTitle"), QStringLiteral("LP")}}));
    ASSERT_TRUE(PasteCoverInto(cTags, wma, green()));
    const QStringList lines = readBack(wma);
    expectGreenCover(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("WM/AlbumTitle LP")));

    EXPECT_FALSE(PasteCoverInto(cTags, plainMp3("empty.mp3"), QImage())) << "no fresh picture, no write";
    EXPECT_TRUE(readBack(fixtures::TempPath(QStringLiteral("empty.mp3"))).filter(QStringLiteral("PIC")).isEmpty());
    // Looks for leftovers of all the pastes above, the refused one included.
    EXPECT_TRUE(QDir(app::TempFolder()).entryList({QStringLiteral("CTempPic*")}, QDir::Files).isEmpty())
        << "the exchange picture goes once handed over";
}

TEST(CoverWrite, OtherTypesStayByteForByte)
{
    tagattr::ID3VX cTags;
    const QString ogg = fixtures::TempPath(QStringLiteral("song.ogg"));
    const QString wav = ogg + QStringLiteral(".wav");
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 440, 0.3, 8000, 1));
    ASSERT_TRUE(fixtures::FfmpegConvert(wav, ogg, {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}));
    // Taken before the calls, so that one comparison at the end covers both the refused cover and
    // the refused texts.
    const QByteArray before = fixtures::ReadFile(ogg);
    EXPECT_FALSE(CanPasteCover(QStringLiteral("OGG")));
    EXPECT_FALSE(PasteCoverInto(cTags, ogg, green()));
    EXPECT_EQ(WriteAlbumAndArtist(cTags, ogg, QStringLiteral("Album"), QStringLiteral("Artist")), 0);
    EXPECT_EQ(fixtures::ReadFile(ogg), before);
}

TEST(CoverWrite, SearchTextsSkipPlaceholdersAndUnchangedValues)
{
    tagattr::ID3VX cTags;
    const QString mp3 = plainMp3("search.mp3");
    // The album is a placeholder and is skipped, the artist is new and is written, hence 1.
    EXPECT_EQ(WriteAlbumAndArtist(cTags, mp3, QStringLiteral("No ID Tag"), QStringLiteral("The Band")), 1);
    QStringList lines = readBack(mp3);
    EXPECT_TRUE(lines.contains(QStringLiteral("TALB "))) << "\"No ID Tag\" is never written";
    EXPECT_TRUE(lines.contains(QStringLiteral("TPE1 The Band")));
    for (const QString& placeholder : {QString(), QStringLiteral(" "), QStringLiteral("No ID Tag")})
        EXPECT_TRUE(IsPlaceholderCaption(placeholder));
    // The artist equals what the first call stored and a blank album counts as a placeholder, so
    // neither text is left to write and the result is 0.
    EXPECT_EQ(WriteAlbumAndArtist(cTags, mp3, QStringLiteral(" "), QStringLiteral("The Band")), 0)
        << "unchanged values are not written again";

    const QString wma = fixtures::TempPath(QStringLiteral("search.wma"));
    ASSERT_TRUE(taggedfiles::MakeWMA(wma, {{QStringLiteral("Author"), QStringLiteral("Someone")}}));
    // The comma and the quotation marks must reach the file unchanged. The artist is a placeholder
    // here, so "Someone" has to survive instead of being overwritten.
    EXPECT_EQ(WriteAlbumAndArtist(cTags, wma, QStringLiteral("Greatest, \"Hits\""), QStringLiteral("No ID Tag")), 1);
    lines = readBack(wma);
    EXPECT_TRUE(lines.contains(QStringLiteral("WM/AlbumTitle Greatest, \"Hits\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Author Someone")));
}

TEST(CoverWrite, PlaceholderNamesStayInTheirFolder)
{
    const QString folder = fixtures::TempPath(QStringLiteral("TmpFiles"));
    EXPECT_EQ(CoverSearchPlaceholder(folder, QStringLiteral("My Song")), folder + QStringLiteral("/My Song.mp3"));
    // Slashes, the colon and the question mark are dropped while dots stay: "../../" becomes
    // "....", "etc/" becomes "etc" and "pass:wd?" becomes "passwd". Without separators the name
    // can't climb out of the folder.
    EXPECT_EQ(CoverSearchPlaceholder(folder, QStringLiteral("../../etc/pass:wd?")),
              folder + QStringLiteral("/....etcpasswd.mp3"));
    // Once the slash is gone just blanks remain, which make no usable name, so the result is an
    // empty path instead of a file called ".mp3".
    EXPECT_TRUE(CoverSearchPlaceholder(folder, QStringLiteral(" / ")).isEmpty());
}
