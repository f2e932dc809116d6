#pragma once
// The lyrics block that the program appends to M4A and MP4 files, outside their box tree: a "©lyr" item
// whose sizes are left zero, the text of data type 1 (UTF-8), and a "free" box of 2040 zero bytes. No byte
// before the block changes, so the audio and every box offset stay as they were.
// Any thread (one file per caller).

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace tags {

// The 24 bytes before the text: item size 0, "©lyr", data size 0, "data", type 1, locale 0.
QByteArray AppendedLyricsHead();
// The 2048 bytes after the text: a free box of size 0 and its zero padding.
QByteArray AppendedLyricsTail();
// The whole block for text: head, the text as UTF-8, tail.
QByteArray AppendedLyricsBlock(const QString& text);

// Appends the block for text to the file, which is replaced whole or left as it was. True when appended.
bool AppendLyricsBlock(const QString& path, const QString& text);

// How far from the end of a file the lyrics editor looks for a block.
inline constexpr qint64 AppendedLyricsReach = 64 * 1024;

// The text of the first lyrics item ("©lyr" followed by a "data" box) within the last
// AppendedLyricsReach bytes of the file (the whole file when it is smaller), up to the first zero byte
// or the end of the file; UTF-8, or Windows-1252 when the bytes are not UTF-8 (blocks of older
// versions). No value when there is none or the file cannot be read.
std::optional<QString> ReadAppendedLyrics(QIODevice& device);
std::optional<QString> ReadAppendedLyrics(const QString& path);

} // namespace tags
