#include "tags/ID3Frames.h"

#include "lookup/modUTF8.h"
#include "tags/FileBytes.h"
#include "tags/Genres.h"
#include "tags/ID3Field.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace id3 {
namespace {

quint8 Byte(QByteArrayView data, qint64 i) { return static_cast<quint8>(data[i]); }

bool IsMark(QByteArrayView data, qint64 i)
{
    if (i + 1 >= data.size())
        return false;
    const quint8 a = Byte(data, i);
    const quint8 b = Byte(data, i + 1);
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

QString Utf16(QByteArrayView data, bool bigEndian)
{
    QString text;
    const qint64 units = data.size() / 2;
    text.resize(units);
    for (qint64 i = 0; i < units; ++i) {
        const quint8 a = Byte(data, 2 * i);
        const quint8 b = Byte(data, 2 * i + 1);
        text[i] = QChar(bigEndian ? static_cast<char16_t>(a << 8 | b) : static_cast<char16_t>(b << 8 | a));
    }
    return text;
}

// UTF-16 split at every byte-order mark (looked for on character boundaries); each piece in the order its
// mark gives. Bytes before the first mark are little-endian, the order taggers use when they omit it.
QString Utf16WithMarks(QByteArrayView data)
{
    QString text;
    bool bigEndian = false;
    qint64 start = 0;
    qint64 i = 0;
    while (i < data.size()) {
        if (IsMark(data, i)) {
            text += Utf16(data.sliced(start, i - start), bigEndian);
            bigEndian = Byte(data, i) == 0xFE;
            i += 2;
            start = i;
        } else {
            i += 2;
        }
    }
    text += Utf16(data.sliced(start), bigEndian);
    return text;
}

// Where a NUL terminator of the encoding starts at or after from: one NUL byte, or an aligned NUL pair for
// UTF-16. -1 when there is none.
qint64 FindTerminator(QByteArrayView data, qint64 from, bool wide)
{
    if (!wide) {
        const qint64 nul = data.indexOf('\0', from);
        return nul;
    }
    for (qint64 i = from; i + 1 < data.size(); i += 2)
        if (data[i] == '\0' && data[i + 1] == '\0')
            return i;
    return -1;
}

bool KnownEncoding(quint8 encoding, int rules) { return encoding <= 1 || (rules >= 4 && encoding <= 3); }

QString DecodeText(QByteArrayView bytes, quint8 encoding)
{
    switch (encoding) {
    case 1:
        return Utf16WithMarks(bytes);
    case 2:
        return Utf16(bytes, true);
    case 3:
        return modUTF8::UTF8Decode(bytes.toByteArray());
    default:
        return Latin1Text(bytes);
    }
}

// zlib data of a compressed frame, inflated up to kMaxFrameData bytes.
std::optional<QByteArray> Inflate(QByteArrayView packed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    QByteArray out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(std::min<qint64>(packed.size(), std::numeric_limits<uInt>::max()));
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
        if (out.size() > kMaxFrameData) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // the data ends before the stream does
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

constexpr qint64 kHeaderSize = 10;
// Bare genre numbers up to this one are genre numbers; any other number is text.
constexpr int kHighestGenreNumber = 191;

// Bytes a frame's start is judged by (its id and size, or the padding junk there): what walking the frames
// of a tag read from the file looks at, frame by frame.
constexpr qint64 kFrameStartBytes = 64;

// Whether walking the frames by the layout's sizes lands on a frame id after every frame and ends on the
// padding or exactly at the end of the frames. size is their length; at(pos) gives the bytes from pos on
// (at least kFrameStartBytes of them where there are that many).
template <typename At> bool WalkLands(At at, qint64 size, const FrameLayout& layout)
{
    const int idLength = FrameIDLength(layout.revision);
    qint64 pos = 0;
    while (pos < size) {
        const auto bytes = at(pos);
        const QByteArrayView rest(bytes);
        if (pos + idLength > size)
            return std::all_of(rest.begin(), rest.end(), [](char c) { return c == '\0'; });
        if (IsEndOfFrames(rest, 0, layout.revision))
            return true;
        const std::optional<qint64> length = FrameLength(rest, 0, layout);
        if (!IsFrameID(rest.first(idLength)) || !length || *length > size - pos)
            return false;
        pos += *length;
    }
    return true;
}

// Whether the frame sizes of a revision 4 tag are plain 32-bit numbers: only when the synch-safe ones do
// not walk and the plain ones do.
template <typename At> bool PlainFrameSizes(At at, qint64 size, FrameLayout layout)
{
    if (Rules(layout.revision) < 4 || WalkLands(at, size, layout))
        return false;
    layout.synchSafeSizes = false;
    return WalkLands(at, size, layout);
}

// The length of the extended header at the start of a body of bodySize bytes whose tag sets the flag, or 0
// when the bytes there (start: the body's first bytes, 10 or more where it has them) cannot be one (a size
// below 6 or past the body) or already read as a frame: some writers set the flag and put the frames right
// after the tag header.
qint64 ExtendedHeaderLength(QByteArrayView start, qint64 bodySize, int rules)
{
    if (bodySize < 4 || start.size() < 4)
        return 0;
    const qint64 size = static_cast<qint64>(DecodeSize(start.first(4), rules >= 4));
    const qint64 length = rules == 3 ? size + 4 : size;
    const FrameLayout layout{rules, rules >= 4, false};
    const std::optional<qint64> frame = FrameLength(start, 0, layout);
    const bool frameThere = IsFrameID(start.first(4)) && frame && *frame <= bodySize;
    if (size < 6 || length > bodySize || frameThere)
        return 0;
    return length;
}

// The facts of a tag header read at offset at; not present when the bytes are not one.
TagBody ReadTagHeader(QByteArrayView header, qint64 at)
{
    TagBody tag;
    if (!IsID3v2Header(header))
        return tag;
    tag.present = true;
    tag.revision = static_cast<quint8>(header[3]);
    tag.flags = ReadTagFlags(static_cast<quint8>(header[5]), tag.revision);
    const qint64 size = static_cast<qint64>(DecodeSize(header.sliced(6, 4), true));
    tag.tagEnd = at + kHeaderSize + size + (tag.flags.footer ? kHeaderSize : 0);
    return tag;
}

} // namespace

int Rules(int revision) { return revision <= 2 ? 2 : (revision == 3 ? 3 : 4); }

TagFlags ReadTagFlags(quint8 flags, int revision)
{
    const int rules = Rules(revision);
    TagFlags result;
    result.unsynchronisation = flags & 0x80;
    result.compression = rules == 2 && (flags & 0x40);
    result.extendedHeader = rules >= 3 && (flags & 0x40);
    result.footer = rules >= 4 && (flags & 0x10);
    return result;
}

bool IsID3v2Header(QByteArrayView header)
{
    if (header.size() < 10 || !header.startsWith("ID3"))
        return false;
    if (Byte(header, 3) == 0xFF || Byte(header, 4) == 0xFF)
        return false;
    for (int i = 6; i < 10; ++i)
        if (Byte(header, i) >= 0x80)
            return false;
    return true;
}

quint64 DecodeSize(QByteArrayView bytes, bool synchSafe)
{
    quint64 value = 0;
    for (qint64 i = 0; i < bytes.size(); ++i)
        value = value * (synchSafe ? 128u : 256u) + Byte(bytes, i);
    return value;
}

QByteArray RemoveUnsync(QByteArrayView data)
{
    QByteArray out;
    out.reserve(data.size());
    for (qint64 i = 0; i < data.size(); ++i) {
        out.append(data[i]);
        if (Byte(data, i) == 0xFF && i + 1 < data.size() && data[i + 1] == '\0')
            ++i;
    }
    return out;
}

int FrameIDLength(int revision) { return Rules(revision) == 2 ? 3 : 4; }

bool IsFrameID(QByteArrayView id)
{
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

int FrameHeaderLength(int revision) { return Rules(revision) == 2 ? 6 : 10; }

std::optional<qint64> FrameLength(QByteArrayView body, qint64 pos, const FrameLayout& layout)
{
    const int idLength = FrameIDLength(layout.revision);
    const int sizeLength = Rules(layout.revision) == 2 ? 3 : 4;
    if (pos < 0 || pos + idLength + sizeLength > body.size())
        return std::nullopt;
    const quint64 size = DecodeSize(body.sliced(pos + idLength, sizeLength), layout.synchSafeSizes);
    const quint64 total = size + static_cast<quint64>(FrameHeaderLength(layout.revision));
    if (total > static_cast<quint64>(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint64>(total);
}

bool IsPaddingJunk(QByteArrayView body, qint64 pos)
{
    if (pos < 0 || pos >= body.size())
        return false;
    const QByteArrayView rest = body.sliced(pos);
    static constexpr char kLead[] = "\0\0\0MP3ext V";
    const QByteArrayView lead(kLead, sizeof kLead - 1);
    const QByteArrayView closing("unicode)");
    for (qint64 tail = 1; tail <= closing.size(); ++tail)
        if (rest.startsWith(closing.last(tail)))
            return true;
    for (qint64 tail = 0; tail <= lead.size(); ++tail) {
        if (!rest.startsWith(lead.last(tail)))
            continue;
        qint64 i = tail;
        while (i < rest.size() && ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == '.'))
            ++i;
        if (rest.sliced(i).startsWith("(unicode)"))
            return true;
    }
    return false;
}

bool IsEndOfFrames(QByteArrayView body, qint64 pos, int revision)
{
    const int idLength = FrameIDLength(revision);
    if (pos + idLength > body.size())
        return true;
    if (IsPaddingJunk(body, pos))
        return true;
    const QByteArrayView id = body.sliced(pos, idLength);
    return std::all_of(id.begin(), id.end(), [](char c) { return c == '\0'; });
}

bool IsAllDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

FrameData ReadFrameData(QByteArrayView body, qint64 pos, const FrameLayout& layout)
{
    FrameData result;
    const int rules = Rules(layout.revision);
    const int headerLength = FrameHeaderLength(layout.revision);
    const int idLength = FrameIDLength(layout.revision);
    if (pos < 0 || pos + headerLength > body.size())
        return result;
    const quint64 size = DecodeSize(body.sliced(pos + idLength, rules == 2 ? 3 : 4), layout.synchSafeSizes);
    const qint64 start = pos + headerLength;
    const qint64 length = static_cast<qint64>(std::min<quint64>(size, static_cast<quint64>(body.size() - start)));
    QByteArray data = body.sliced(start, length).toByteArray();
    if (rules == 2)
        return {data, false};

    const quint8 format = Byte(body, pos + 9);
    bool compressed = false;
    qint64 skip = 0;
    if (rules == 3) {
        compressed = format & 0x80;
        if (format & 0x40)
            return {QByteArray(), true}; // encrypted
        skip = (compressed ? 4 : 0) + ((format & 0x20) ? 1 : 0);
    } else {
        compressed = format & 0x08;
        if (format & 0x04)
            return {QByteArray(), true};
        if ((format & 0x02) || layout.tagUnsynchronised)
            data = RemoveUnsync(data);
        skip = ((format & 0x40) ? 1 : 0) + ((format & 0x01) ? 4 : 0);
    }
    data.remove(0, std::min<qint64>(skip, data.size()));
    if (compressed) {
        std::optional<QByteArray> plain = Inflate(data);
        if (!plain)
            return {QByteArray(), true};
        data = std::move(*plain);
    }
    result.data = std::move(data);
    return result;
}

FrameText DecodeFrameText(const QByteArray& data, int revision, bool commentOrLyrics, bool cut)
{
    const int rules = Rules(revision);
    QByteArrayView rest(data);
    quint8 encoding = 0;
    if (!rest.isEmpty() && KnownEncoding(Byte(rest, 0), rules)) {
        encoding = Byte(rest, 0);
        rest = rest.sliced(1);
    }
    if (commentOrLyrics)
        rest = rest.sliced(std::min<qint64>(3, rest.size())); // the language
    FrameText result;
    result.text = DecodeText(rest, encoding);
    result.hasDescription = !result.text.startsWith(QChar(u'\0'));
    if (!result.hasDescription)
        result.text.remove(0, 1);
    if (cut) {
        const qsizetype nul = result.text.indexOf(QChar(u'\0'));
        if (nul >= 0)
            result.text.truncate(nul);
    }
    return result;
}

QString FieldText(QByteArrayView id, const QString& text)
{
    const FrameInfo* frame = FindFrame(id);
    const FrameKind kind = frame ? frame->kind : FrameKind::Text;
    if (kind == FrameKind::Genre) {
        // A bare genre number (allowed by revision 4) reads as the "(n)" form, where the table names it.
        bool numeric = false;
        const int number = text.toInt(&numeric);
        const bool bare = numeric && IsAllDigits(text.toLatin1()) && number <= kHighestGenreNumber;
        return bare && !genres::GenreName(number).isEmpty() ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    }
    if (kind != FrameKind::Year && kind != FrameKind::OriginalYear)
        return text;
    const QString year = id.size() == 4 && id.startsWith("TD") ? text.section(QLatin1Char('-'), 0, 0) : text;
    // A year with no letter or digit (the bytes of a lone byte-order mark, control characters) is none.
    const bool readable =
        std::any_of(year.begin(), year.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
    return readable ? year : QString();
}

QByteArray PictureItem(QByteArray data, int revision)
{
    const int rules = Rules(revision);
    if (data.isEmpty())
        return QByteArray();
    const quint8 encoding = Byte(data, 0);
    if (!KnownEncoding(encoding, rules))
        return data;
    if (encoding == 0)
        return data.remove(0, 1); // the picture's bytes stay where they are
    // The format (3 characters) or MIME type with its NUL, then the picture type byte.
    qint64 typeAt = 4;
    if (rules >= 3) {
        const qint64 nul = data.indexOf('\0', 1);
        if (nul < 0)
            return data.mid(1);
        typeAt = nul + 1;
    }
    const qint64 descriptionAt = typeAt + 1;
    if (descriptionAt > data.size())
        return data.mid(1);
    const bool wide = encoding == 1 || encoding == 2;
    const qint64 end = FindTerminator(data, descriptionAt, wide);
    if (end < 0)
        return data.mid(1);
    const QString description = DecodeText(QByteArrayView(data).sliced(descriptionAt, end - descriptionAt), encoding);
    QByteArray item = data.mid(1, descriptionAt - 1);
    item += description.toUtf8();
    item += '\0';
    item += QByteArrayView(data).sliced(end + (wide ? 2 : 1));
    return item;
}

namespace {

// The frames of a tag of size bytes whose file holds them as they are read (no whole-tag
// unsynchronisation), read into tag.frames but for those past the cap, which stay in the file and are
// named in tag.leftOut.
void ReadFramesLeavingLarge(QFileDevice& file, TagBody& tag, qint64 size)
{
    const int rules = Rules(tag.revision);
    qint64 start = kHeaderSize;
    qint64 length = std::clamp<qint64>(file.size() - kHeaderSize, 0, size); // cut short where the file ends
    if (tag.flags.extendedHeader) {
        const qint64 extended = ExtendedHeaderLength(filebytes::ReadAt(file, start, kHeaderSize), length, rules);
        start += extended;
        length -= extended;
    }
    const auto at = [&](qint64 pos) {
        return filebytes::ReadAt(file, start + pos, std::min(kFrameStartBytes, length - pos));
    };
    tag.plainFrameSizes = PlainFrameSizes(at, length, tag.Layout());

    // The walk of the reader and the writer, each frame past the cap cut out where it stands.
    const FrameLayout layout = tag.Layout();
    qint64 readFrom = 0;
    for (qint64 pos = 0; pos < length;) {
        const QByteArray bytes = at(pos);
        if (IsEndOfFrames(bytes, 0, tag.revision) || bytes.size() < FrameHeaderLength(rules))
            break;
        const std::optional<qint64> frame = FrameLength(bytes, 0, layout);
        if (!frame || *frame > length - pos)
            break;
        if (*frame > kMaxFrameData) {
            tag.frames += filebytes::ReadAt(file, start + readFrom, pos - readFrom);
            tag.leftOut.push_back({tag.frames.size(), start + pos, *frame, bytes});
            readFrom = pos + *frame;
        }
        pos += *frame;
    }
    tag.frames += filebytes::ReadAt(file, start + readFrom, length - readFrom);
}

} // namespace

FrameLayout TagBody::Layout() const
{
    const bool rules4 = Rules(revision) >= 4;
    return {revision, rules4 && !plainFrameSizes, rules4 && flags.unsynchronisation};
}

TagBody ReadTagBody(QFileDevice& file, bool withFrames)
{
    TagBody tag = ReadTagHeader(filebytes::ReadAt(file, 0, kHeaderSize), 0);
    if (!tag.present)
        return tag;
    tag.framesRead = !tag.flags.compression;
    if (!tag.framesRead || !withFrames)
        return tag;
    const qint64 size = tag.tagEnd - kHeaderSize - (tag.flags.footer ? kHeaderSize : 0);
    const int rules = Rules(tag.revision);
    const bool wholeTagUnsynchronised = tag.flags.unsynchronisation && rules <= 3;
    // Only a tag larger than the cap can hold a frame past it; where the file holds the frames as they are
    // read, such frames stay in the file.
    if (size > kMaxFrameData && rules >= 3 && !wholeTagUnsynchronised) {
        ReadFramesLeavingLarge(file, tag, size);
        return tag;
    }
    QByteArray body = filebytes::ReadAt(file, kHeaderSize, size);
    if (wholeTagUnsynchronised)
        body = RemoveUnsync(body);
    if (tag.flags.extendedHeader)
        body.remove(0, ExtendedHeaderLength(body, body.size(), rules));
    tag.frames = std::move(body);
    const QByteArrayView frames(tag.frames);
    tag.plainFrameSizes =
        PlainFrameSizes([frames](qint64 pos) { return frames.sliced(pos); }, frames.size(), tag.Layout());
    return tag;
}

qint64 SkipFollowingTags(QFileDevice& file, qint64 tagEnd)
{
    qint64 pos = tagEnd;
    while (true) {
        const TagBody next = ReadTagHeader(filebytes::ReadAt(file, pos, kHeaderSize), pos);
        if (!next.present)
            return pos;
        pos = next.tagEnd; // always at least one header further
    }
}

QString Latin1Text(QByteArrayView bytes) { return QString::fromLatin1(bytes.data(), bytes.size()); }

} // namespace id3
