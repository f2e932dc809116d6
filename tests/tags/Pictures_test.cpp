// Image-type names and detection, the picture codec over QImage, and attached-picture bodies.
#include "tags/TagFixtures.h"

#include "tags/APicDecoder.h"
#include "tags/GDIPlusCandy.h"
#include "tags/TagRecord.h"
#include "tags/clsID3.h"
#include "tags/modImageType.h"

#include "common/Fixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace tagfix;

namespace {

// Fills an image with one colour and returns it as the bytes of a picture file, written through a
// buffer in memory. A format without an encoder leaves the result empty.
QByteArray Encoded(int width, int height, const char* format, QColor colour = Qt::black)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 x 1 GIF89a.
const QByteArray kGif("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xFF\xFF\xFF!\xF9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 43);

// Reads the MIME type as the text before the first NUL. This suits revision 3 and 4 items; a
// revision 2 item has a three-letter code with no NUL after it.
QString Mime(const QByteArray& item) { return QString::fromLatin1(item.left(item.indexOf('\0'))); }

} // namespace

// The same bytes are named twice, as a MIME type for revision 3 and as a three-letter code for
// revision 2, where GIF and BMP also count as PNG. The altered samples show that both ends of the
// data matter.
TEST(ImageType, DetectionByStartAndEnd)
{
    const QByteArray png = Encoded(4, 4, "PNG");
    const QByteArray jpeg = Encoded(4, 4, "JPEG");
    const QByteArray bmp = Encoded(4, 4, "BMP");
    QByteArray exif = jpeg;
    // The fourth byte of a JFIF file is E0, the second half of its first segment marker. E1 there
    // makes it an Exif marker, and detection no longer accepts the data although it still starts
    // with FF D8 FF.
    exif[3] = '\xE1';
    QByteArray bmpEnd = bmp;
    // The picture is black, so its last pixel byte is 00. Changing that one byte makes detection
    // fail while the BM at the start is intact.
    bmpEnd.back() = '\x01';
    const struct {
        const char* what;
        QByteArray bytes;
        const char* v3;
        const char* v2;
    } cases[] = {
        {"png", png, "image/png", "PNG"},
        {"gif", kGif, "image/gif", "PNG"},
        {"gif with a byte after the trailer", kGif + 'x', "[unsupported image type]", "[unsupported image type]"},
        {"jfif jpeg", jpeg, "image/jpeg", "JPG"},
        {"exif jpeg", exif, "[unsupported image type]", "[unsupported image type]"},
        {"bmp", bmp, "image/bmp", "PNG"},
        {"bmp not ending in 00", bmpEnd, "[unsupported image type]", "[unsupported image type]"},
        {"BM and a NUL", QByteArray("BM\0", 3), "image/bmp", "PNG"},
        {"empty", QByteArray(), "[unsupported image type]", "[unsupported image type]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modImageType::DetectImageType(c.bytes, 3), QLatin1String(c.v3)) << c.what;
        EXPECT_EQ(modImageType::DetectImageType(c.bytes, 2), QLatin1String(c.v2)) << c.what;
    }
    // An index past the end of the list or below zero gives the placeholder text.
    EXPECT_EQ(modImageType::ImageTypeName(4, 3), QStringLiteral("[unsupported image type]"));
    EXPECT_EQ(modImageType::ImageTypeName(-1, 2), QStringLiteral("[unsupported image type]"));
    // The lookup is case-sensitive, unlike the encoder in the next test, which accepts IMAGE/JPEG.
    EXPECT_EQ(modImageType::ImageTypeIndex(QStringLiteral("IMAGE/JPEG"), 3), -1);
    // An index has a meaning only together with its revision: PNG is 3 in the MIME list and 1 in
    // the revision 2 list.
    EXPECT_EQ(modImageType::ImageTypeIndex(QStringLiteral("image/png"), 3), 3);
    EXPECT_EQ(modImageType::ImageTypeIndex(QStringLiteral("JPG"), 2), 0);
    EXPECT_EQ(modImageType::ImageTypeIndex(QStringLiteral("PNG"), 2), 1);
    EXPECT_EQ(modImageType::ImageTypeMime(QStringLiteral("JPG"), 2), QStringLiteral("image/jpeg"));
    // BMP is not a revision 2 code, so there is no MIME type to give. From revision 3 on the names
    // are MIME types already and come back as they are.
    EXPECT_EQ(modImageType::ImageTypeMime(QStringLiteral("BMP"), 2), QString());
    EXPECT_EQ(modImageType::ImageTypeMime(QStringLiteral("image/gif"), 4), QStringLiteral("image/gif"));
}

TEST(GDIPlusCandy, DecodesFormatsAndEncodesByMimeType)
{
    const GDIPlusCandy codec;
    ASSERT_TRUE(codec.SuccessfullyInitialized());
    // Width and height differ so that swapping them would show.
    for (const QByteArray& bytes : {Encoded(5, 3, "PNG"), Encoded(5, 3, "JPEG"), Encoded(5, 3, "BMP")})
        EXPECT_EQ(codec.DataToImage(bytes).size(), QSize(5, 3));
    EXPECT_EQ(codec.DataToImage(kGif).size(), QSize(1, 1));
    EXPECT_TRUE(codec.DataToImage("not a picture").isNull());
    const QImage image = codec.DataToImage(Encoded(6, 6, "PNG", Qt::red));
    // The result is judged by its own bytes rather than by the type that was asked for. The
    // upper-case name shows that the encoder ignores case.
    EXPECT_EQ(modImageType::DetectImageType(codec.ImageToData(image, QStringLiteral("IMAGE/JPEG")), 3), QStringLiteral("image/jpeg"));
    EXPECT_EQ(modImageType::DetectImageType(codec.ImageToData(image, QStringLiteral("image/png")), 3), QStringLiteral("image/png"));
    // An unknown type and a null image both give empty data, so a caller can test for failure with
    // isEmpty().
    EXPECT_TRUE(codec.ImageToData(image, QStringLiteral("image/x-none")).isEmpty());
    EXPECT_TRUE(codec.ImageToData(QImage(), QStringLiteral("image/png")).isEmpty());
}

// Decodes stored items, whose fields come in the order name, type, description, NUL, image. In
// revision 2 the name is exactly three letters with no NUL behind it, so the type is at offset 3.
TEST(APicDecoder, DecodesBodies)
{
    const QByteArray icon = Encoded(32, 32, "PNG");
    const QByteArray large = Encoded(48, 48, "PNG");
    const QByteArray jpeg = Encoded(32, 32, "JPEG");
    // Type 1 survives for a 32 x 32 PNG; at 48 x 48, or as a JPEG, it is reported as 2. Type 21 is
    // reported as 0. The MIME type follows the bytes, so a JPEG labelled image/gif reads as
    // image/jpeg. A link, an item without a NUL and undecodable data are refused.
    const struct {
        const char* what;
        QByteArray item;
        int revision;
        bool decodes;
        const char* mime;
        int type;
    } cases[] = {
        {"revision 2 icon", "PNG\x01" + QByteArray(1, '\0') + icon, 2, true, "PNG", 1},
        {"revision 2 large icon", "PNG\x01" + QByteArray(1, '\0') + large, 2, true, "PNG", 2},
        {"jpeg icon", QByteArray("image/jpeg\0\x01\0", 13) + jpeg, 3, true, "image/jpeg", 2},
        {"type 21", QByteArray("image/png\0\x15\0", 12) + large, 3, true, "image/png", 0},
        {"described", QByteArray("image/png\0\x03", 11) + "Front \xD0\x96" + '\0' + large, 3, true, "image/png", 3},
        {"mislabelled", QByteArray("image/gif\0\x03\0", 12) + jpeg, 4, true, "image/jpeg", 3},
        {"link", QByteArray("-->\0\x03\0http://x/", 15), 3, false, "", 0},
        {"no NUL", QByteArray("image/png"), 3, false, "", 0},
        {"not a picture", QByteArray("image/png\0\x03\0garbage", 19), 3, false, "", 0},
    };
    for (const auto& c : cases) {
        MultiFrameData list;
        list.Add(c.item, std::nullopt, std::nullopt, true);
        // The outputs start with values no case expects, so a failed decode has to reset them: an
        // empty MIME type, type 0, a null picture and empty data.
        QString mime = QStringLiteral("stale");
        int type = 99;
        QImage picture;
        QByteArray data = "stale";
        EXPECT_EQ(APicDecoder::DecodeImage(list, 1, mime, type, picture, static_cast<quint8>(c.revision), data), c.decodes) << c.what;
        EXPECT_EQ(mime, QLatin1String(c.mime)) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        EXPECT_EQ(picture.isNull(), !c.decodes) << c.what;
        EXPECT_EQ(data.isEmpty(), !c.decodes) << c.what;
    }
}

// A single item is rewritten from step to step, so the checks depend on their order: after a
// refused call the item has to hold what the previous step left there.
TEST(APicDecoder, BuildsBodies)
{
    const QByteArray png = Encoded(8, 8, "PNG");
    const QByteArray jpeg = Encoded(8, 8, "JPEG");
    MultiFrameData list;
    // Inserting replaces an existing item and does not append one, so an empty item has to be
    // there first. The count is still 1 further down.
    list.Add("");
    // The caller says JPEG but the bytes are a PNG, and the bytes decide. The prefix is 12 bytes:
    // nine for image/png, a NUL, the type, and the NUL ending an empty description.
    APicDecoder::InsertImageData(list, 1, QStringLiteral("image/jpeg"), 3, png, 3);
    EXPECT_EQ(list.Item(1), QByteArray("image/png\0\x03\0", 12) + png);
    // Type 1 becomes 2 because the data is a JPEG. The bytes lack their last two, the end marker,
    // and are still stored exactly as given, without being encoded again.
    APicDecoder::InsertImageData(list, 1, QStringLiteral("image/jpeg"), 1, jpeg.chopped(2), 3);
    EXPECT_EQ(list.Item(1), QByteArray("image/jpeg\0\x02\0", 13) + jpeg.chopped(2));
    // Data that is no picture is ignored. The call asks for image/png, so finding image/jpeg
    // afterwards proves that nothing was written.
    APicDecoder::InsertImageData(list, 1, QStringLiteral("image/png"), 3, "garbage", 3);
    EXPECT_EQ(Mime(list.Item(1)), QStringLiteral("image/jpeg")); // unchanged
    // In revision 2 the code is corrected from the bytes as well: JPG was asked for and PNG is
    // stored.
    APicDecoder::InsertImageData(list, 1, QStringLiteral("JPG"), 4, png, 2);
    EXPECT_EQ(list.Item(1), "PNG\x04" + QByteArray(1, '\0') + png);

    // Revision 2 names BMP "PNG": the bytes become PNG too.
    APicDecoder::InsertImageData(list, 1, QStringLiteral("PNG"), 3, Encoded(8, 8, "BMP"), 2);
    EXPECT_TRUE(list.Item(1).startsWith("PNG\x03" + QByteArray(1, '\0') + "\x89PNG"));
    // The image starts at offset 5: three letters, the type and the NUL of the empty description.
    EXPECT_EQ(modImageType::DetectImageType(list.Item(1).mid(5), 2), QStringLiteral("PNG"));

    const QImage picture = GDIPlusCandy().DataToImage(Encoded(32, 32, "PNG"));
    // Here the input is a decoded image, so the name chooses the encoder. At 32 x 32 a PNG keeps
    // type 1, while the JPG below turns it into 2.
    APicDecoder::InsertImage(list, 1, QStringLiteral("image/png"), 1, picture, 3);
    EXPECT_TRUE(list.Item(1).startsWith(QByteArray("image/png\0\x01\0\x89PNG", 16)));
    APicDecoder::InsertImage(list, 1, QStringLiteral("JPG"), 1, picture, 2);
    EXPECT_TRUE(list.Item(1).startsWith("JPG\x02" + QByteArray(1, '\0') + "\xFF\xD8"));
    // Taken before two calls that have to fail, to show that a refused insert leaves the old
    // picture in place: one asks for BMP in revision 2, the other passes a null image.
    const QByteArray before = list.Item(1);
    EXPECT_FALSE(APicDecoder::InsertImage(list, 1, QStringLiteral("BMP"), 3, picture, 2));
    EXPECT_EQ(list.Item(1), before);
    EXPECT_FALSE(APicDecoder::InsertImage(list, 1, QStringLiteral("image/png"), 3, QImage(), 3));
    EXPECT_EQ(list.Item(1), before);
    EXPECT_EQ(list.Count(), 1);

    // No GIF encoder: the picture is kept as PNG, and says so.
    ASSERT_TRUE(APicDecoder::InsertImage(list, 1, QStringLiteral("image/gif"), 3, picture, 3));
    EXPECT_TRUE(list.Item(1).startsWith(QByteArray("image/png\0\x03\0\x89PNG", 16)));
    QString mime;
    int type = 0;
    QImage back;
    QByteArray bytes;
    ASSERT_TRUE(APicDecoder::DecodeImage(list, 1, mime, type, back, 3, bytes));
    EXPECT_EQ(mime, QStringLiteral("image/png"));
    // Images of different pixel formats can compare unequal even when they look the same, so both
    // are converted to one format first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32))
        << "lossless";
}

// Passes one file through both libraries in turn: mutagen writes a picture, clsID3 adds a second
// and saves, then each of them reads the result.
TEST(APicDecoder, RoundTripThroughMutagen)
{
    const QByteArray png = Encoded(16, 16, "PNG", Qt::blue);
    const QByteArray jpeg = Encoded(20, 10, "JPEG", Qt::green);
    // A file whose picture mutagen wrote with a UTF-16 description.
    const QString path = WriteTemp(QStringLiteral("apic.mp3"), Mp3Audio());
    // The script takes the image from a file because its arguments are text.
    const QString jpegPath = WriteTemp(QStringLiteral("apic.jpg"), jpeg);
    ASSERT_EQ(fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.id3 import ID3, APIC\nt = ID3()\n"
                                                 "t.add(APIC(encoding=1, mime='image/jpeg', type=4, desc='\\u041e\\u0431\\u043b', "
                                                 "data=open(sys.argv[2], 'rb').read()))\nt.save(sys.argv[1], v2_version=3)"),
                                  {path, jpegPath}),
              0);
    clsID3 tag;
    tag.setFileName(path);
    // The list is shared with the tag object: the picture added through this pointer is what
    // UpdateID3Tags writes.
    const std::shared_ptr<MultiFrameData> pictures = tag.AttachedPictures();
    // Adds an empty item and then fills it; as items count from 1, Count() is the index of the new
    // one.
    pictures->Add("");
    APicDecoder::InsertImageData(*pictures, pictures->Count(), QStringLiteral("image/png"), 3, png, tag.ID3RevisionV2());
    ASSERT_TRUE(tag.UpdateID3Tags());

    QByteArray out;
    ASSERT_EQ(fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.id3 import ID3\n"
                                                 "for f in ID3(sys.argv[1]).getall('APIC'):\n"
                                                 "    print(int(f.type), f.mime, f.desc.encode('utf-8').hex(), f.data.hex())"),
                                  {path}, &out),
              0);
    // Without trimming, the final newline would give a third, empty line.
    const QByteArrayList lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    // The picture that was already there has to survive the rewrite with its Cyrillic description
    // and exact bytes. The script prints the description as hex so that it does not depend on the
    // output encoding.
    EXPECT_EQ(lines[0], "4 image/jpeg " + QString::fromUtf8("Обл").toUtf8().toHex() + ' ' + jpeg.toHex());
    // The two spaces are correct: the empty description prints as nothing between two separators.
    EXPECT_EQ(lines[1], "3 image/png  " + png.toHex());

    // A new object has to read the saved file, whereas the first one still holds the list in
    // memory.
    clsID3 back;
    back.setFileName(path);
    QString mime;
    int type = 0;
    QImage picture;
    QByteArray data;
    ASSERT_TRUE(APicDecoder::DecodeImage(*back.AttachedPictures(), 1, mime, type, picture, back.ID3RevisionV2(), data));
    EXPECT_EQ(data, jpeg);
    EXPECT_EQ(picture.size(), QSize(20, 10));
}

TEST(APicDecoder, DescriptionsReadInTheirFramesEncoding)
{
    // The description in each of the frame's encodings, read by the converter's and player's reader (which
    // took the UTF-8 it is kept in for ISO-8859-1).
    const QByteArray png = Encoded(2, 2, "PNG");
    // Both accented letters exist in ISO-8859-1, so each encoding can carry the text. Read wrongly
    // from UTF-8, each would turn into two characters.
    const QString text = QString::fromUtf8("Caf\xC3\xA9 \xC3\x84rger");
    // Byte order mark, code units, then a two-byte terminator. FF FE announces little-endian,
    // which matches the units on a little-endian machine, as they are copied from memory.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                             QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) +
                             QByteArray(2, '\0');
    // A body starts with its encoding byte: 0 for ISO-8859-1, 1 for UTF-16, 3 for UTF-8. The
    // prefix is 12 bytes with image/png and its NUL, but 5 in revision 2, whose three-letter code
    // has no NUL.
    const struct {
        int revision;
        QByteArray body;
    } cases[] = {
        {3, QByteArray("\0image/png\0\x03", 12) + text.toLatin1() + '\0' + png},
        {3, QByteArray("\x01image/png\0\x03", 12) + utf16 + png},
        {4, QByteArray("\x03image/png\0\x03", 12) + text.toUtf8() + '\0' + png},
        {2, QByteArray("\x01PNG\x03", 5) + utf16 + png},
    };
    // A four-byte header and 413 zeros make 417 bytes, the length of a 128 kbit/s frame at 44.1
    // kHz. Written twice, it puts a second header exactly where the first frame ends.
    const QByteArray audio = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\0');
    for (const auto& c : cases) {
        const QString path = fixtures::TempPath(QStringLiteral("described.mp3"));
        ASSERT_TRUE(fixtures::WriteFile(
            path, Tag(c.revision, Frame(c.revision == 2 ? "PIC" : "APIC", c.body, c.revision)) + audio + audio));
        const tags::TagRecord record = tags::ReadTagRecord(path);
        ASSERT_EQ(record.pictures.size(), 1) << c.revision;
        EXPECT_EQ(record.pictures[0].description, text) << c.revision;
        // Equal data shows that the description's terminator was measured correctly, one byte or
        // two depending on the encoding; an error there would shift the start of the image.
        EXPECT_EQ(record.pictures[0].data, png) << c.revision;
    }
}
