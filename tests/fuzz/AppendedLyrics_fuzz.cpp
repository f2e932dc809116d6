// The lyrics editor's search for the lyrics block appended to M4A and MP4 files, over arbitrary bytes.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "tags/AppendedLyrics.h"

#include <QBuffer>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = Input(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<QString> lyrics = tags::ReadAppendedLyrics(buffer);
    volatile qsizetype sink = lyrics ? lyrics->size() : -1;
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray audio = Box("ftyp", "M4A " + Be32(0)) + Box("mdat", QByteArray(40, '\x55'));
    // An older block in the ANSI code page, and one cut short before its tail.
    QByteArray ansi = tags::AppendedLyricsHead() + "Caf\xE9 \x93quoted\x94" + tags::AppendedLyricsTail();
    return {
        audio + tags::AppendedLyricsBlock(QString::fromUtf8("First line\r\nZweite Zeile \xC3\xA4")),
        audio + ansi,
        audio + tags::AppendedLyricsHead() + "cut",
        audio,
    };
}
