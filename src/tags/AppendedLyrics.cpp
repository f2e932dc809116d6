/*
 * Builds a lyrics block, writes it behind a full copy of the media file and finds it again by
 * searching the file's tail for the item's name. Writer and reader share only the byte layout, so
 * the offsets the reader uses must match the head the writer emits.
 */
#include "tags/AppendedLyrics.h"

#include "app/SettingsFile.h"
#include "tags/SafeRewrite.h"

#include <QFile>

namespace tags {

namespace {

const QByteArray ItemName("\xA9lyr", 4);
const QByteArray DataName("data", 4);
// From the item name to the data box's name, and to the text.
constexpr qsizetype DataNameAt = 8;
// In the head the item name stands at byte 4, "data" at 12 and the text at 24, hence 8 and 20.
constexpr qsizetype TextAt = 20;

} // namespace

QByteArray AppendedLyricsHead()
{
    // The explicit length keeps the zero bytes; without it the literal would end at its first NUL.
    return QByteArray("\0\0\0\0\xA9lyr\0\0\0\0data\0\0\0\x01\0\0\0\0", 24);
}

QByteArray AppendedLyricsTail()
{
    return QByteArray("\0\0\0\0free", 8) + QByteArray(2040, '\0');
}

QByteArray AppendedLyricsBlock(const QString& text)
{
    return AppendedLyricsHead() + text.toUtf8() + AppendedLyricsTail();
}

bool AppendLyricsBlock(const QString& path, const QString& text)
{
    saferewrite::Rewrite rewrite(path);
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    const QByteArray block = AppendedLyricsBlock(text);
    return rewrite.Replace([&](QFileDevice& out) {
        return saferewrite::CopyRange(original, 0, original.size(), out) && out.write(block) == block.size();
    });
}

std::optional<QString> ReadAppendedLyrics(QIODevice& device)
{
    const qint64 size = device.size();
    // A file of 100000 bytes is searched from offset 34464, a file below 65536 bytes from 0.
    const qint64 from = std::max<qint64>(0, size - AppendedLyricsReach);
    if (!device.seek(from))
        return std::nullopt;
    const QByteArray region = device.read(size - from);
    for (qsizetype at = region.indexOf(ItemName); at >= 0; at = region.indexOf(ItemName, at + 1)) {
        // The name's four bytes may turn up in other data, so a hit without "data" behind it is
        // passed over and the search resumes one byte on.
        if (region.mid(at + DataNameAt, DataName.size()) != DataName)
            continue;
        QByteArray text = region.mid(at + TextAt);
        const qsizetype zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        return app::DecodeText(text);
    }
    return std::nullopt;
}

std::optional<QString> ReadAppendedLyrics(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadAppendedLyrics(file);
}

} // namespace tags
