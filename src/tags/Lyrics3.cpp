/*
 * Finds the blocks behind an MP3's audio by reading backwards from the end of the file: first a
 * 128-byte ID3v1 tag, then a Lyrics3 block that ends where that tag starts. ReadEndBlocks hands
 * out raw bytes; the other functions work on the text, turning bracketed break codes into line
 * breaks and back, and dropping time marks.
 */
#include "tags/Lyrics3.h"

#include "tags/FileBytes.h"
#include "tags/ID3Frames.h"

#include <algorithm>

namespace lyrics3 {
namespace {

constexpr qint64 kID3v1Size = 128;
constexpr qint64 kMarkerSize = 9;     // "LYRICS200", "LYRICSEND"
constexpr qint64 kSizeDigits = 6;
constexpr qint64 kBegin = 11;         // "LYRICSBEGIN"
constexpr qint64 kMaxV1Lyrics = 5100;

// The bound of 128 is needed because isDigit also accepts digits of other scripts. Empty text
// fails, so "[:30]" is no time mark.
bool IsWholeNumber(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

} // namespace

EndBlocks ReadEndBlocks(QFileDevice& file)
{
    EndBlocks blocks;
    qint64 end = file.size();
    if (end >= kID3v1Size) {
        QByteArray tail = filebytes::ReadAt(file, end - kID3v1Size, kID3v1Size);
        if (tail.size() == kID3v1Size && tail.startsWith("TAG")) {
            blocks.id3v1 = tail;
            end -= kID3v1Size;
        }
    }
    blocks.audioEnd = end;
    // An accepted version 2 block moves both positions to its start, a version 1 block blocksStart
    // alone.
    blocks.blocksStart = end;
    const QByteArray marker = filebytes::ReadAt(file, end - kMarkerSize, kMarkerSize);
    if (end >= kMarkerSize && marker == "LYRICS200") {
        // Stays set even when the size or the start word below proves invalid; v2Fields is then
        // empty and the positions unchanged.
        blocks.v2Marker = true;
        const QByteArray digits = filebytes::ReadAt(file, end - kMarkerSize - kSizeDigits, kSizeDigits);
        if (digits.size() == kSizeDigits && id3::IsAllDigits(digits)) {
            const qint64 size = digits.toLongLong();
            // The size counts the start word but not the digits or marker: with end 10000 and
            // "000200", start is 9785 and the fields take 189 bytes.
            const qint64 start = end - kMarkerSize - kSizeDigits - size;
            if (start >= 0 && size >= kBegin) {
                const QByteArray block = filebytes::ReadAt(file, start, size);
                if (block.startsWith("LYRICSBEGIN")) {
                    blocks.v2Fields = block.mid(kBegin);
                    blocks.audioEnd = start;
                    blocks.blocksStart = start;
                }
            }
        }
    } else if (end >= kMarkerSize && marker == "LYRICSEND") {
        blocks.v1Marker = true;
        const qint64 markerAt = end - kMarkerSize;
        // Version 1 stores no size, so the start word is searched for in at most 5111 bytes before
        // the marker, and the last match wins.
        const qint64 from = std::max<qint64>(0, markerAt - (kBegin + kMaxV1Lyrics));
        const QByteArray window = filebytes::ReadAt(file, from, markerAt - from);
        const qint64 begin = window.lastIndexOf("LYRICSBEGIN");
        if (begin >= 0) {
            blocks.v1Found = true;
            blocks.v1Text = window.mid(begin + kBegin);
            blocks.blocksStart = from + begin;
        }
    }
    return blocks;
}

QString ReadLyrics3Field(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    text.replace(QLatin1String("[CR][LF]"), QLatin1String("\r\n"));
    text.replace(QLatin1String("[CR]"), QLatin1String("\r"));
    text.replace(QLatin1String("[LF]"), QLatin1String("\n"));
    return text;
}

QString EncodeLineBreaks(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("[CR][LF]"));
    out.replace(QLatin1Char('\r'), QLatin1String("[CR]"));
    out.replace(QLatin1Char('\n'), QLatin1String("[LF]"));
    return out;
}

QString StripTimestamps(const QString& text)
{
    QString out = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = out.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = out.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        const QString inside = out.mid(open + 1, close - open - 1);
        const qsizetype colon = inside.indexOf(QLatin1Char(':'));
        if (colon >= 0 && IsWholeNumber(inside.left(colon)) && IsWholeNumber(inside.mid(colon + 1))) {
            out.remove(open, close - open + 1);
            from = open;
        } else {
            // Going on just past the bracket, not past its partner, still finds an inner mark:
            // "[a[01:02]" becomes "[a".
            from = open + 1;
        }
    }
    return out;
}

} // namespace lyrics3
