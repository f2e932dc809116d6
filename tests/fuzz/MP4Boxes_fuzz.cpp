// The MP4/M4A item reader over arbitrary bytes: the box walk down to moov/udta/meta/ilst, every item's data
// boxes, covers by their bytes, and the lyrics item appended after the box tree.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "tags/AppendedLyrics.h"
#include "tags/M4ATags.h"

#include <QBuffer>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = Input(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const tags::M4ATags t = tags::ReadM4ATags(buffer);
    volatile qsizetype sink = t.title.size() + t.lyrics.size() + t.genreText.size() + t.cover.size() + t.track;
    (void)sink;
    return 0;
}

namespace {

QByteArray Item(const QByteArray& type, quint32 dataType, const QByteArray& value)
{
    return Box(type, Box("data", Be32(dataType) + Be32(0) + value));
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray ftyp = Box("ftyp", "M4A " + Be32(0) + "M4A mp42isom");
    const QByteArray hdlr = Box("hdlr", QByteArray(8, '\0') + "mdirappl" + QByteArray(9, '\0'));
    const QByteArray jpeg = QByteArray::fromHex("FFD8FFE000104A46494600") + QByteArray(20, '\x11') + "\xFF\xD9";
    const QByteArray png = QByteArray::fromHex("89504E470D0A1A0A") + QByteArray(20, '\x22');
    const QByteArray ilst =
        Box("ilst", Item("\xA9nam", 1, "Caf\xC3\xA9") + Item("\xA9" "ART", 1, "Artist") + Item("\xA9" "alb", 1, "Album") +
                        Item("\xA9" "day", 1, "1999") + Item("trkn", 0, QByteArray::fromHex("0000000300090000")) +
                        Item("gnre", 0, QByteArray::fromHex("0012")) + Item("\xA9" "gen", 1, "Free text") +
                        Item("\xA9lyr", 1, "Words\nmore") + Item("covr", 0, png) + Item("covr", 13, jpeg));
    const QByteArray mdat = Box("mdat", QByteArray(32, '\x55'));
    return {
        ftyp + Box("moov", Box("udta", Box("meta", Be32(0) + hdlr + ilst))) + mdat,
        // QuickTime form: meta as a plain box straight under moov, and a 64-bit size on mdat.
        ftyp + Box("moov", Box("meta", hdlr + ilst)) + Be32(1) + "mdat" + QByteArray::fromHex("0000000000000018") +
            QByteArray(8, '\x55'),
        ftyp + mdat + tags::AppendedLyricsBlock(QStringLiteral("Appended\r\nlyrics")),
    };
}
