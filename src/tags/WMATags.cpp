/*
 * Loads the header of a WMA (ASF) file into memory and walks its objects with a bounds-checked
 * cursor. ReadObjects steps from object to object, and ReadObject picks a parser by GUID; a header
 * extension leads back into ReadObjects once. Title and author go straight into the result, while
 * named attributes pass through one sink in ReadWMATags that chooses the field. The sink fills
 * only empty fields, so the order of attributes in the file decides which of two values wins. A
 * read past the end stops the list being read and keeps what came before it.
 */
#include "tags/WMATags.h"

#include "tags/FileBytes.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <functional>

namespace tags {
namespace {

// A header larger than this is damage; pictures of any sensible size fit.
constexpr qint64 MaxHeaderBytes = 128 * 1024 * 1024;

// Object GUIDs as stored (little-endian fields).
const QByteArray HeaderGuid = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
const QByteArray ContentDescriptionGuid = QByteArray::fromHex("3326B2758E66CF11A6D900AA0062CE6C");
const QByteArray ExtendedContentGuid = QByteArray::fromHex("40A4D0D207E3D21197F000A0C95EA850");
const QByteArray HeaderExtensionGuid = QByteArray::fromHex("B503BF5F2EA9CF118EE300C00C205365");
const QByteArray MetadataGuid = QByteArray::fromHex("EACBF8C5AF5B77488467AA8C44FA4CCA");
const QByteArray MetadataLibraryGuid = QByteArray::fromHex("941C23449894D149A1411D134E457054");

enum ValueType { Unicode = 0, Bytes = 1, Bool = 2, Dword = 3, Qword = 4, Word = 5 };

// Bounds-checked reading over a byte range; a read past the end fails and leaves the cursor spent.
class Cursor {
public:
    // The bytes are held by reference and must outlive the cursor. A copied cursor reads the same
    // bytes but moves on its own.
    Cursor(const QByteArray& bytes, qsizetype start, qsizetype end) : m_bytes(bytes), m_pos(start), m_end(end) {}

    // Comparing n with the bytes left, not m_pos + n with the end, keeps a huge n from
    // overflowing. After a failure the position is the end, so every later read of one byte or
    // more fails too.
    bool Skip(qint64 n)
    {
        if (n < 0 || n > m_end - m_pos) {
            m_pos = m_end;
            return false;
        }
        m_pos += n;
        return true;
    }
    // Leaves out unchanged when the bytes run short.
    bool Take(qint64 n, QByteArray& out)
    {
        const qsizetype start = m_pos;
        if (!Skip(n))
            return false;
        out = m_bytes.mid(start, n);
        return true;
    }
    // On failure value keeps what it held, so callers start it at zero.
    template <typename T>
    bool Int(T& value)
    {
        QByteArray raw;
        if (!Take(sizeof(T), raw))
            return false;
        value = qFromLittleEndian<T>(raw.constData());
        return true;
    }
    qsizetype Pos() const { return m_pos; }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
};

// The division drops an odd last byte: 7 bytes give 3 units. Text after the first NUL is cut, so
// stored terminators never reach a field.
QString Utf16(const QByteArray& bytes)
{
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul >= 0 ? text.left(nul) : text;
}

// A value as text: strings decoded, numbers in decimal; binary values have no text.
QString ValueText(int type, const QByteArray& value)
{
    // Builds the number from its highest byte down: D0 07 gives 0x07, then 0x07D0, which is 2000.
    // A value shorter than width is read with the bytes it has, and an empty one gives 0.
    const auto number = [&value](qsizetype width) -> quint64 {
        quint64 n = 0;
        for (qsizetype i = qMin(width, value.size()) - 1; i >= 0; --i)
            n = (n << 8) | static_cast<uchar>(value[i]);
        return n;
    };
    switch (type) {
    case Unicode: return Utf16(value);
    case Dword: return QString::number(number(4));
    case Qword: return QString::number(number(8));
    case Word: return QString::number(number(2));
    default: return {};
    }
}

// A UTF-16LE text that ends with a NUL character, as inside a WM/Picture value.
bool TakeNulEnded(Cursor& cursor, const QByteArray& bytes, QString& text)
{
    // The cursor must run over the same bytes array, because its positions are used to cut the
    // text out.
    const qsizetype start = cursor.Pos();
    for (;;) {
        quint16 unit = 0;
        if (!cursor.Int(unit))
            return false;
        if (unit == 0)
            break;
    }
    // The cursor now stands behind the terminator, whose 2 bytes are left out. One letter starting
    // at 5 ends with the cursor at 9, so 9 - 5 - 2 = 2 bytes are decoded.
    text = Utf16(bytes.mid(start, cursor.Pos() - start - 2));
    return true;
}

// Everything is read into locals first, so data, mime and pictureType change only when the whole
// value was read. A picture without bytes counts as a failure.
bool ParsePicture(const QByteArray& value, QByteArray& data, QString& mime, int* pictureType = nullptr)
{
    Cursor cursor(value, 0, value.size());
    quint8 type = 0;
    quint32 length = 0;
    QString pictureMime, description;
    QByteArray bytes;
    // The reads run left to right and stop at the first failure, so their order here is the stored
    // order: type, data length, MIME type, description, data.
    if (!cursor.Int(type) || !cursor.Int(length) || !TakeNulEnded(cursor, value, pictureMime)
        || !TakeNulEnded(cursor, value, description) || !cursor.Take(length, bytes) || bytes.isEmpty())
        return false;
    data = bytes;
    mime = pictureMime;
    if (pictureType)
        *pictureType = type;
    return true;
}

using AttributeSink = std::function<void(const QString& name, int type, const QByteArray& value)>;

void ReadContentDescription(Cursor cursor, WMATags& tags)
{
    // Five lengths stand before the texts. All must be read to reach the title, though only the
    // first two are used.
    quint16 lengths[5] = {};
    for (quint16& length : lengths) {
        if (!cursor.Int(length))
            return;
    }
    QByteArray title, author;
    // A title that runs past the end also spends the cursor, so an author of nonzero length is not
    // read either.
    if (cursor.Take(lengths[0], title))
        tags.title = Utf16(title);
    if (cursor.Take(lengths[1], author))
        tags.author = Utf16(author);
}

void ReadExtendedContent(Cursor cursor, const AttributeSink& sink)
{
    quint16 count = 0;
    // If the count cannot be read it stays 0 and the loop does not run.
    cursor.Int(count);
    for (int i = 0; i < count; ++i) {
        quint16 nameLength = 0, type = 0, valueLength = 0;
        QByteArray name, value;
        // Here the name comes before the type and the value length. A count larger than the
        // records present ends at the first record that fails.
        if (!cursor.Int(nameLength) || !cursor.Take(nameLength, name) || !cursor.Int(type) || !cursor.Int(valueLength)
            || !cursor.Take(valueLength, value))
            return;
        sink(Utf16(name), type, value);
    }
}

// The metadata object and the metadata library object share one record layout.
void ReadMetadataRecords(Cursor cursor, const AttributeSink& sink)
{
    quint16 count = 0;
    cursor.Int(count);
    for (int i = 0; i < count; ++i) {
        quint16 language = 0, stream = 0, nameLength = 0, type = 0;
        quint32 valueLength = 0;
        QByteArray name, value;
        // Unlike the extended content, all lengths come before the name, and the value length has
        // 32 bits. Language and stream are read only to move past them.
        if (!cursor.Int(language) || !cursor.Int(stream) || !cursor.Int(nameLength) || !cursor.Int(type)
            || !cursor.Int(valueLength) || !cursor.Take(nameLength, name) || !cursor.Take(valueLength, value))
            return;
        sink(Utf16(name), type, value);
    }
}

void ReadObjects(const QByteArray& header, qsizetype start, qsizetype end, bool inExtension, WMATags& tags,
                 const AttributeSink& sink);

// inExtension: the object lies inside the header extension, which holds no further extension; a file
// that nests them anyway is not followed down, so it cannot take the reader as deep as it likes.
void ReadObject(const QByteArray& header, const QByteArray& guid, qsizetype contentStart, qsizetype contentEnd,
                bool inExtension, WMATags& tags, const AttributeSink& sink)
{
    // Each parser takes the cursor by value, so this one stays at the start of the content.
    const Cursor content(header, contentStart, contentEnd);
    if (guid == ContentDescriptionGuid) {
        ReadContentDescription(content, tags);
    } else if (guid == ExtendedContentGuid) {
        ReadExtendedContent(content, sink);
    } else if (guid == MetadataGuid || guid == MetadataLibraryGuid) {
        ReadMetadataRecords(content, sink);
    } else if (guid == HeaderExtensionGuid && !inExtension) {
        // reserved GUID, reserved word, size of the nested objects, then the objects
        Cursor cursor = content;
        quint32 dataSize = 0;
        // 18 is the 16-byte GUID plus the 2-byte word. The nested size is cut to the end of this
        // object, so the inner walk cannot run into its neighbours.
        if (cursor.Skip(18) && cursor.Int(dataSize))
            ReadObjects(header, cursor.Pos(), qMin<qsizetype>(contentEnd, cursor.Pos() + dataSize), true, tags, sink);
    }
}

void ReadObjects(const QByteArray& header, qsizetype start, qsizetype end, bool inExtension, WMATags& tags,
                 const AttributeSink& sink)
{
    Cursor cursor(header, start, end);
    for (;;) {
        const qsizetype objectStart = cursor.Pos();
        QByteArray guid;
        quint64 size = 0;
        // An object's size includes its own 24 bytes of GUID and size. A smaller size is refused,
        // so each round moves on by at least 24 bytes and the loop ends. The upper check is done
        // unsigned, before size is cast.
        if (!cursor.Take(16, guid) || !cursor.Int(size) || size < 24 || size > quint64(end - objectStart))
            return;
        ReadObject(header, guid, cursor.Pos(), objectStart + static_cast<qsizetype>(size), inExtension, tags, sink);
        // Moves to the next object whatever the parser used. An object at 30 with size 100 has its
        // content from 54 to 130, so 76 bytes are skipped.
        cursor.Skip(objectStart + static_cast<qsizetype>(size) - cursor.Pos());
    }
}

} // namespace

WMATags ReadWMATags(QIODevice& device)
{
    WMATags tags;
    if (!device.seek(0))
        return tags;
    const QByteArray start = device.read(30);
    if (start.size() < 30 || !start.startsWith(HeaderGuid))
        return tags;
    // The limit is applied while the value is still unsigned, so a size above the signed range
    // cannot turn negative.
    const qint64 size = static_cast<qint64>(qMin<quint64>(qFromLittleEndian<quint64>(start.constData() + 16),
                                                          MaxHeaderBytes));
    const QByteArray header = filebytes::ReadAt(device, 0, size);

    // Set only when a picture was parsed whole; a damaged first picture leaves the place to the
    // next one.
    bool pictureTaken = false;
    const AttributeSink sink = [&](const QString& name, int type, const QByteArray& value) {
        // A value without text, such as a binary one, leaves the target empty, so a later
        // attribute of the same name can still fill it.
        const auto takeText = [&](QString& target) {
            if (target.isEmpty())
                target = ValueText(type, value);
        };
        if (name == QLatin1String("WM/AlbumTitle"))
            takeText(tags.album);
        else if (name == QLatin1String("WM/Year"))
            takeText(tags.year);
        else if (name == QLatin1String("WM/Genre"))
            takeText(tags.genre);
        else if (name == QLatin1String("WM/Lyrics"))
            takeText(tags.lyrics);
        else if (name == QLatin1String("WM/Picture") && type == Bytes && !pictureTaken)
            pictureTaken = ParsePicture(value, tags.picture, tags.pictureMime);
        // Tested apart from the chain above, because one picture can be both the first picture and
        // the front cover.
        if (name == QLatin1String("WM/Picture") && type == Bytes && tags.frontCover.isEmpty()) {
            QByteArray bytes;
            QString mime;
            int pictureType = -1;
            if (ParsePicture(value, bytes, mime, &pictureType) && pictureType == 3)
                tags.frontCover = bytes;
        }
    };
    // The objects start behind the 30 bytes checked above. The end is the size of the bytes in
    // hand, not the declared one; with fewer than 30 bytes the first read fails and nothing is
    // stored.
    ReadObjects(header, 30, header.size(), false, tags, sink);
    return tags;
}

// A file that cannot be opened gives the same empty result as one without tags.
WMATags ReadWMATags(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadWMATags(file);
}

} // namespace tags
