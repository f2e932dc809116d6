// Picture bodies over arbitrary bytes: the input's first byte picks the tag revision (2, 3 or 4), the rest
// is the body of one attached-picture frame of an MP3's tag, read the way the converter and player
// (TagRecord) and the attribute editor (Mp3Attributes) read it. The two agree on every picture's bytes,
// type and description, except where they are meant to differ:
// - a linked picture (format or MIME type "-->", its bytes a web address) and a picture without bytes are
//   listed by the attribute editor, where they can be seen and removed, but carried by no conversion;
// - the MIME type: the attribute editor shows the stored one, the converter and player take the type the
//   picture's own bytes show where they show one.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "tagattr/Mp3Attributes.h"
#include "tags/TagFixtures.h"
#include "tags/TagRecord.h"

#include <cstdio>
#include <cstdlib>

using namespace fuzzbytes;
using namespace tagfix;

namespace {

[[noreturn]] void Fail(const char* what, const QString& record, const QString& attribute)
{
    std::fprintf(stderr, "%s: \"%s\" and \"%s\"\n", what, qPrintable(record), qPrintable(attribute));
    std::abort();
}

} // namespace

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
    QList<tagattr::TagAttribute> carried;
    for (const tagattr::TagAttribute& attribute : attributes.Open(path)->Read(true)) {
        sink = sink + attribute.data.size() + attribute.mime.size() + attribute.description.size();
        const bool link = attribute.mime == QLatin1String("-->") || attribute.mime == QLatin1String("image/-->");
        if (attribute.name == QLatin1String("WM/Picture") && !link && !attribute.data.isEmpty())
            carried << attribute;
    }
    (void)sink;
    if (carried.size() != record.pictures.size())
        Fail("picture count", QString::number(record.pictures.size()), QString::number(carried.size()));
    for (qsizetype i = 0; i < carried.size(); ++i) {
        const tags::TagPicture& picture = record.pictures[i];
        if (picture.data != carried[i].data)
            Fail("picture bytes", QString::number(picture.data.size()), QString::number(carried[i].data.size()));
        if (picture.type != carried[i].pictureType)
            Fail("picture type", QString::number(picture.type), QString::number(carried[i].pictureType));
        if (picture.description != carried[i].description)
            Fail("description", picture.description, carried[i].description);
    }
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
