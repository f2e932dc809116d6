// Picture type detection over arbitrary bytes, and the format names of every revision read back.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "tags/modImageType.h"

#include <cstdlib>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Input(data, size);
    for (int revision : {2, 3, 4}) {
        const QString name = modImageType::DetectImageType(bytes, revision);
        const int index = modImageType::ImageTypeIndex(name, revision);
        // A detected format's name is one the revision knows; anything else is the unsupported name.
        if (index < 0 && name != modImageType::UnsupportedImageType())
            std::abort();
        volatile qsizetype sink = modImageType::ImageTypeMime(name, revision).size();
        (void)sink;
    }
    volatile qsizetype sink = modImageType::ImageTypeIndex(QString::fromUtf8(bytes), 3) +
                              modImageType::ImageTypeMime(QString::fromLatin1(bytes), 2).size();
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    return {
        QByteArray::fromHex("FFD8FFE000104A464946") + QByteArray(8, '\0') + QByteArray::fromHex("FFD9"),
        QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"),
        "GIF89a\x01\x00\x01\x00",
        "BM" + Le<quint32>(30) + QByteArray(24, '\0'),
        "image/png",
    };
}
