// The pickers' protected-file check over arbitrary files: it must say 1 exactly when the marker is there,
// wherever it lies (the last block, a block edge, the very start).
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "filepick/CheckWMA.h"

#include <cstdlib>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Input(data, size);
    const QString path = WriteInput(bytes, QStringLiteral("song.wma"));
    if (path.isEmpty())
        return 0;
    const bool marked = bytes.contains(QByteArray("D\0R\0M\0&\0P", 9));
    if (filepick::CheckWMA(path) != (marked ? 1 : 0))
        std::abort();
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray marker("D\0R\0M\0&\0P", 9);
    const QByteArray header = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C") + QByteArray(14, '\0');
    return {
        header + QByteArray(3000, '\x10') + marker + QByteArray(100, '\0'),
        header + QByteArray(1900 - 30 - 4, '\x20') + marker + QByteArray(2000, '\0'),
        marker,
        header + QByteArray(4000, '\x33'),
    };
}
