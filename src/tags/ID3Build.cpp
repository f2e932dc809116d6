/*
 * Turns texts, pictures and old frames into the bytes of a tag. The text and comment bodies first
 * choose an encoding for the tag's revision, then write its number ahead of the encoded text;
 * frame headers are made separately from the body's size. Pieces collects headers, bodies and
 * ranges of the song in order, keeps a running size, and is joined in memory or written to a file
 * at the end. The Lyrics3 and ID3v1 blocks are built whole and don't use the revision.
 */
#include "tags/ID3Build.h"

#include "app/SettingsFile.h"
#include "tags/ID3Frames.h"
#include "tags/Lyrics3.h"
#include "tags/SafeRewrite.h"

#include <algorithm>

namespace id3build {
namespace {

constexpr int kID3v1Text = 30;
constexpr int kLyrics3Value = 250;

bool FitsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QByteArray Encoded(const QString& text, quint8 encoding)
{
    switch (encoding) {
    case 1: {
        // The byte-order mark FF FE announces the low byte first, the order in which the loop
        // writes each unit.
        QByteArray bytes("\xFF\xFE", 2);
        for (QChar c : text) {
            bytes += static_cast<char>(c.unicode() & 0xFF);
            bytes += static_cast<char>(c.unicode() >> 8);
        }
        return bytes;
    }
    case 3:
        return text.toUtf8();
    default:
        return text.toLatin1();
    }
}

// UTF-16 text needs two zero bytes, since a single one is half of an ordinary character such as
// "A" (41 00).
QByteArray Terminator(quint8 encoding) { return encoding == 1 ? QByteArray(2, '\0') : QByteArray(1, '\0'); }

// Cuts or zero-fills to exactly width bytes; toLatin1 yields one byte per QChar, so the cut can't
// split a character.
QByteArray Fixed(const QString& text, int width) { return text.toLatin1().left(width).leftJustified(width, '\0'); }

} // namespace

quint8 EncodingFor(const QString& text, int revision)
{
    if (FitsLatin1(text))
        return 0;
    return id3::Rules(revision) >= 4 ? 3 : 1;
}

std::optional<QByteArray> EncodeSize(quint64 value, int width, bool synchSafe)
{
    const int bits = synchSafe ? 7 : 8;
    // Four synch-safe bytes hold 28 bits, so 268435455 is the largest value that passes. The shift
    // requires bits * width to be below 64.
    if (value >> (bits * width) != 0)
        return std::nullopt;
    QByteArray field(width, '\0');
    // Filled from the last byte forward, most significant byte first: 300 as four synch-safe bytes
    // is 00 00 02 2C, as 2 * 128 + 44.
    for (int i = width - 1; i >= 0; --i) {
        field[i] = static_cast<char>(value & ((1u << bits) - 1));
        value >>= bits;
    }
    return field;
}

std::optional<QByteArray> FrameHeader(QByteArrayView id, qint64 bodySize, int revision)
{
    const int rules = id3::Rules(revision);
    const std::optional<QByteArray> size = EncodeSize(static_cast<quint64>(bodySize), rules == 2 ? 3 : 4, rules >= 4);
    if (!size)
        return std::nullopt;
    // Revision 2 gives 3 + 3 = 6 bytes; later revisions give 4 + 4 + 2 = 10, so the id must have
    // the length that belongs to the revision.
    QByteArray header = id.toByteArray() + *size;
    if (rules >= 3)
        header += QByteArray(2, '\0');
    return header;
}

std::optional<QByteArray> RewrittenFrame(QByteArrayView body, qint64 pos, qint64 length,
                                         const id3::FrameLayout& layout)
{
    // pos and length must describe a range inside body; sliced doesn't accept one outside it.
    const QByteArrayView frame = body.sliced(pos, length);
    if (id3::Rules(layout.revision) < 4 || length < 10)
        return std::nullopt;
    // Byte 8 holds the first flag byte and is carried over unchanged; byte 9 holds the format
    // flags, where 0x02 marks unsynchronisation.
    const quint8 format = static_cast<quint8>(frame[9]);
    const bool unsynchronised = (format & 0x02) || layout.tagUnsynchronised;
    if (!unsynchronised && layout.synchSafeSizes)
        return std::nullopt;
    const QByteArray data = unsynchronised ? id3::RemoveUnsync(frame.sliced(10)) : frame.sliced(10).toByteArray();
    // No larger than the old tag, whose size is synch-safe, so the size always fits.
    return frame.first(4).toByteArray() + EncodeSize(static_cast<quint64>(data.size()), 4, true).value_or(QByteArray()) +
           frame[8] + static_cast<char>(format & ~0x02) + data;
}

QByteArray TextBody(const QString& text, int revision)
{
    const quint8 encoding = EncodingFor(text, revision);
    return static_cast<char>(encoding) + Encoded(text, encoding);
}

QByteArray CommentBody(const QString& text, int revision)
{
    const quint8 encoding = EncodingFor(text, revision);
    // In UTF-16 the empty description still has its byte-order mark: 01, "eng", FF FE 00 00, then
    // FF FE and the text.
    return static_cast<char>(encoding) + QByteArray("eng") + Encoded(QString(), encoding) + Terminator(encoding) +
           Encoded(text, encoding);
}

QByteArray UrlBody(const QString& url) { return FitsLatin1(url) ? url.toLatin1() : url.toUtf8(); }

PictureBodyParts PictureBody(const QByteArray& item, int revision)
{
    // Encoding 0 in front of the untouched item; also the result when a NUL is missing and the
    // description can't be located.
    const PictureBodyParts plain{QByteArray(1, '\0'), 0};
    qsizetype typeAt = 3;
    if (id3::Rules(revision) >= 3) {
        typeAt = item.indexOf('\0');
        if (typeAt < 0)
            return plain;
        ++typeAt;
    }
    const qsizetype descriptionAt = typeAt + 1;
    // The bound matters for an item that ends right at its picture type or before it.
    const qsizetype end = descriptionAt <= item.size() ? item.indexOf('\0', descriptionAt) : -1;
    if (end < 0)
        return plain;
    const QByteArrayView description = QByteArrayView(item).sliced(descriptionAt, end - descriptionAt);
    if (std::all_of(description.begin(), description.end(), [](char c) { return static_cast<quint8>(c) < 0x80; }))
        return plain;
    const QString text = app::DecodeText(description.toByteArray()); // UTF-8 where valid, else ISO-8859-1
    const quint8 encoding = EncodingFor(text, revision);
    // In revision 3, "image/png" puts its NUL at 9, the type at 10 and the description at 11. A
    // description "é" takes bytes 11 and 12, its NUL is at 13, and the picture is taken from 14
    // on.
    return {static_cast<char>(encoding) + item.left(descriptionAt) + Encoded(text, encoding) + Terminator(encoding),
            end + 1};
}

void Pieces::Add(const QByteArray& bytes, qsizetype from, qsizetype length)
{
    if (length < 0)
        length = bytes.size() - from;
    // Copying the QByteArray shares its data, so a large picture isn't duplicated. The range isn't
    // checked here.
    m_Pieces.push_back({bytes, from, length, false});
    m_Size += length;
}

void Pieces::AddFromSong(qint64 from, qint64 length)
{
    m_Pieces.push_back({QByteArray(), from, length, true});
    m_Size += length;
    ++m_FromSong;
}

void Pieces::AppendTo(QByteArray& out) const
{
    for (const Piece& piece : m_Pieces) {
        if (!piece.fromSong)
            out.append(piece.bytes.constData() + piece.from, piece.length);
    }
}

bool Pieces::WriteTo(QFileDevice& out, QFileDevice& song) const
{
    for (const Piece& piece : m_Pieces) {
        const bool written = piece.fromSong
                                 ? saferewrite::CopyRange(song, piece.from, piece.from + piece.length, out)
                                 : out.write(piece.bytes.constData() + piece.from, piece.length) == piece.length;
        // Pieces before the failed one are already in out, so the caller must discard it.
        if (!written)
            return false;
    }
    return true;
}

QByteArray Lyrics3v2Block(const QString& album, const QString& artist, const QString& title)
{
    QByteArray fields;
    const struct {
        const char* id;
        const QString& value;
    } entries[] = {{"EAL", album}, {"EAR", artist}, {"ETT", title}};
    for (const auto& entry : entries) {
        // Up to 30 characters fit the ID3v1 field, so only longer values need an entry here.
        if (entry.value.size() <= kID3v1Text)
            continue;
        // Line breaks are encoded before the size is taken, since the size field must count the
        // bytes written.
        const QByteArray value = lyrics3::EncodeLineBreaks(entry.value.left(kLyrics3Value)).toLatin1();
        fields += entry.id + QByteArray::number(value.size()).rightJustified(5, '0') + value;
    }
    if (fields.isEmpty())
        return QByteArray();
    const QByteArray block = "LYRICSBEGIN" + QByteArray("IND0000200") + fields;
    // The six-digit size counts from "LYRICSBEGIN" up to the size itself. A lone 40-character
    // title without line breaks gives 11 + 10 + 48 = 69, written as "000069".
    return block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
}

QByteArray ID3v1Block(const QString& title, const QString& artist, const QString& album, const QString& year,
                      const QString& comment, int track, int genre)
{
    QByteArray block = "TAG" + Fixed(title, kID3v1Text) + Fixed(artist, kID3v1Text) + Fixed(album, kID3v1Text) +
                       Fixed(year, 4);
    // The comment gives up two bytes: a zero that marks the track's presence, and the track
    // number. Both branches add 30 bytes, so the block is 3 + 90 + 4 + 30 + 1 = 128.
    if (track >= 1 && track <= 255)
        block += Fixed(comment, 28) + '\0' + static_cast<char>(track);
    else
        block += Fixed(comment, kID3v1Text);
    return block + static_cast<char>(genre);
}

} // namespace id3build
