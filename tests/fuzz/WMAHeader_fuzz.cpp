// The WMA (ASF) header reader over arbitrary bytes: content description, extended content description,
// the header extension with its metadata and metadata library objects, and WM/Picture values.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "tags/WMATags.h"

#include <QBuffer>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The buffer reads this array through a pointer, so it is a named variable declared before the
    // buffer and outliving it.
    QByteArray bytes = Input(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const tags::WMATags t = tags::ReadWMATags(buffer);
    // Adding up the sizes in a volatile keeps the compiler from dropping the fields the reader
    // filled.
    volatile qsizetype sink = t.title.size() + t.album.size() + t.lyrics.size() + t.picture.size() + t.pictureMime.size();
    (void)sink;
    return 0;
}

namespace {

// The hex digits stand in file order: fromHex turns them straight into the 16 bytes written, with
// no swapping of the GUID's fields.
const char* const HeaderGuid = "3026B2758E66CF11A6D900AA0062CE6C";

// The total size counts the header itself: 16 bytes of GUID, 8 of size, 4 of object count and 2
// fixed bytes make the 30 added to the body.
QByteArray Header(const QList<QByteArray>& objects)
{
    QByteArray body;
    for (const QByteArray& object : objects)
        body += object;
    return QByteArray::fromHex(HeaderGuid) + Le<quint64>(30 + quint64(body.size())) +
           Le<quint32>(static_cast<quint32>(objects.size())) + QByteArray("\x01\x02", 2) + body;
}

// One attribute of the extended content description: name, type, value.
QByteArray Attribute(const QString& name, quint16 type, const QByteArray& value)
{
    // Both lengths written below are byte counts of the encoded text, not character counts, and
    // have 16 bits each.
    const QByteArray n = Utf16(name);
    return Le<quint16>(static_cast<quint16>(n.size())) + n + Le<quint16>(type) +
           Le<quint16>(static_cast<quint16>(value.size())) + value;
}

// One record of the metadata (library) objects.
QByteArray Record(const QString& name, quint16 type, const QByteArray& value)
{
    // Unlike an attribute, a record puts both lengths and the type ahead of the name, and its
    // value length has 32 bits.
    const QByteArray n = Utf16(name);
    return Le<quint16>(0) + Le<quint16>(0) + Le<quint16>(static_cast<quint16>(n.size())) + Le<quint16>(type) +
           Le<quint32>(static_cast<quint32>(value.size())) + n + value;
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray title = Utf16(QStringLiteral("Title \u0416"));
    const QByteArray author = Utf16(QStringLiteral("Author"));
    // Five lengths come first, then the texts in the same order; the last three lengths are 0, so
    // only title and author follow.
    const QByteArray description =
        AsfObject("3326B2758E66CF11A6D900AA0062CE6C",
                  Le<quint16>(static_cast<quint16>(title.size())) + Le<quint16>(static_cast<quint16>(author.size())) +
                      Le<quint16>(0) + Le<quint16>(0) + Le<quint16>(0) + title + author);
    // The 6 is the length of the image bytes at the end: 0x89, P, N, G, CR and LF.
    const QByteArray picture = QByteArray(1, '\x03') + Le<quint32>(6) + Utf16(QStringLiteral("image/png")) +
                               Utf16(QStringLiteral("Cover")) + "\x89PNG\r\n";
    // The leading 4 must match the number of attributes joined after it.
    const QByteArray extended =
        AsfObject("40A4D0D207E3D21197F000A0C95EA850",
                  Le<quint16>(4) + Attribute(QStringLiteral("WM/AlbumTitle"), 0, Utf16(QStringLiteral("Album"))) +
                      Attribute(QStringLiteral("WM/Year"), 3, Le<quint32>(1999)) +
                      Attribute(QStringLiteral("WM/Genre"), 0, Utf16(QStringLiteral("Rock"))) +
                      Attribute(QStringLiteral("WM/Picture"), 1, picture));
    // The leading 2 counts the records; one list serves both nested objects, so each is read with
    // a text and a picture.
    const QByteArray records = Le<quint16>(2) + Record(QStringLiteral("WM/Lyrics"), 0, Utf16(QStringLiteral("Words"))) +
                               Record(QStringLiteral("WM/Picture"), 1, picture);
    const QByteArray nested = AsfObject("EACBF8C5AF5B77488467AA8C44FA4CCA", records) +
                              AsfObject("941C23449894D149A1411D134E457054", records);
    // The 32-bit length covers the nested objects only, not the 22 bytes before them.
    const QByteArray extension = AsfObject("B503BF5F2EA9CF118EE300C00C205365", QByteArray(16, '\x11') + Le<quint16>(6) +
                                                                                  Le<quint32>(static_cast<quint32>(nested.size())) +
                                                                                  nested);
    // The 50 zero bytes of the first seed lie beyond the size its header states. The other two
    // change which object comes first and repeat the picture in two places.
    return {
        Header({description, extended}) + QByteArray(50, '\0'),
        Header({extension, description}),
        Header({extended, extension}),
    };
}
