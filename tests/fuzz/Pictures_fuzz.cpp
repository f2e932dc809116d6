// Picture bodies over arbitrary bytes: the input's first byte picks the tag revision (2, 3 or 4), the rest
// is the body of one attached-picture frame of an MP3's tag, read the way the converter and player
// (TagRecord) and the attribute editor (Mp3Attributes) read it.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "tagattr/Mp3Attributes.h"
#include "tags/TagFixtures.h"
#include "tags/TagRecord.h"

using namespace fuzzbytes;
using namespace tagfix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int revision = data[0] == 2 || data[0] == 4 ? data[0] : 3;
    const QByteArray body = Input(data + 1, size - 1);
    const QByteArray frame = Frame(revision == 2 ? "PIC" : "APIC", body, revision);
    // Two MPEG-1 Layer III frames of silence: the tag belongs to an MP3.
    static const QByteArray audio = [] {
        const QByteArray one = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\0');
        return one + one;
    }();
    const QString path = WriteInput(Tag(revision, frame) + audio, QStringLiteral("pictures.mp3"));
    if (path.isEmpty())
        return 0;
    const tags::TagRecord record = tags::ReadTagRecord(path);
    volatile qsizetype sink = 0;
    for (const tags::TagPicture& picture : record.pictures)
        sink = sink + picture.data.size() + picture.mime.size() + picture.description.size();
    tagattr::Mp3Attributes attributes;
    for (const tagattr::TagAttribute& attribute : attributes.Open(path)->Read(true))
        sink = sink + attribute.data.size() + attribute.mime.size() + attribute.description.size();
    (void)sink;
    return 0;
}

namespace {

template <size_t N> QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray png = Bytes("\x89PNG\r\n\x1A\n") + QByteArray(24, '\x11');
    const QByteArray jpeg = Bytes("\xFF\xD8\xFF\xE0") + QByteArray(24, '\x22');
    return {
        Bytes("\x03\0image/png\0\x03"
              "front\0") +
            png,
        Bytes("\x03\x01image/jpeg\0\x04\xFF\xFE"
              "b\0a\0c\0k\0\0\0") +
            jpeg,
        Bytes("\x04\x03\0\x03utf8 \xC3\xA9\0") + png, // no MIME type
        Bytes("\x02\0JPG\x03\0") + jpeg,
        Bytes("\x02\0-->\x03link\0http://x/y.png"),
        Bytes("\x03\x02image/\0\x00"), // no description or picture
    };
}
