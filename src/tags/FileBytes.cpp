/*
 * Bounds a positioned read by the device's size, then cuts the buffer to the bytes that arrived,
 * so callers must check the length of the result.
 */
#include "tags/FileBytes.h"

#include <algorithm>

namespace filebytes {

QByteArray ReadAt(QIODevice& file, qint64 pos, qint64 count)
{
    const qint64 size = file.size();
    if (pos < 0 || count <= 0 || pos >= size)
        return QByteArray();
    count = std::min(count, size - pos);
    if (!file.seek(pos))
        return QByteArray();
    QByteArray bytes(count, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), count);
    // A read error gives -1, which becomes an empty result.
    bytes.truncate(std::max<qint64>(got, 0));
    return bytes;
}

} // namespace filebytes
