#include "filepick/CheckWMA.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace filepick {

namespace {

constexpr char Marker[] = {0x44, 0x00, 0x52, 0x00, 0x4D, 0x00, 0x26, 0x00, 0x50};
constexpr qint64 MarkerSize = sizeof(Marker);
constexpr qint64 BlockSize = 1900;

bool BlockHolds(const QByteArray& block)
{
    return block.contains(QByteArrayView(Marker, MarkerSize));
}

} // namespace

int CheckWMA(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 length = file.size();
    if (length >= BlockSize && file.seek(length - BlockSize) && BlockHolds(file.read(BlockSize)))
        return 1;
    // Consecutive blocks overlap by the marker's length less one, so a marker across a block edge is
    // found too; still one block in memory at a time.
    const qint64 step = BlockSize - (MarkerSize - 1);
    for (qint64 position = 0; position < length; position += step) {
        if (!file.seek(position))
            return 0;
        const QByteArray block = file.read(BlockSize);
        if (block.isEmpty())
            return 0;
        if (BlockHolds(block))
            return 1;
        if (position + BlockSize >= length)
            break;
    }
    return 0;
}

} // namespace filepick
