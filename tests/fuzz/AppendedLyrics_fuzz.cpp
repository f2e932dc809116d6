// The lyrics editor's search for the lyrics block appended to M4A and MP4 files, over arbitrary bytes; and
// the input taken as text, appended as a block to a small M4A, which reads back as written. The block's
// text ends at its first zero byte, and a byte-order mark in front of it is taken for one: those two are
// not carried.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "tags/AppendedLyrics.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

using namespace fuzzbytes;

namespace {

const QByteArray kAudio = Box("ftyp", "M4A " + Be32(0)) + Box("mdat", QByteArray(40, '\x55'));

std::optional<QString> Read(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return tags::ReadAppendedLyrics(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Input(data, size);
    const std::optional<QString> lyrics = Read(bytes);
    volatile qsizetype sink = lyrics ? lyrics->size() : -1;
    (void)sink;

    QString text = QString::fromUtf8(bytes);
    const QByteArray file = kAudio + tags::AppendedLyricsBlock(text);
    if (file.size() > tags::AppendedLyricsReach)
        return 0;
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const std::optional<QString> back = Read(file);
    if (!back || *back != text) {
        std::fprintf(stderr, "wrote \"%s\", read \"%s\"\n", qPrintable(text), back ? qPrintable(*back) : "nothing");
        std::abort();
    }
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray& audio = kAudio;
    // An older block in the ANSI code page, and one cut short before its tail.
    QByteArray ansi = tags::AppendedLyricsHead() + "Caf\xE9 \x93quoted\x94" + tags::AppendedLyricsTail();
    return {
        audio + tags::AppendedLyricsBlock(QString::fromUtf8("First line\r\nZweite Zeile \xC3\xA4")),
        audio + ansi,
        audio + tags::AppendedLyricsHead() + "cut",
        audio,
    };
}
