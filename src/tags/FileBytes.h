#pragma once
// Positioned reads that never go past the end of a file. Any thread (one file per caller).

#include <QByteArray>
#include <QIODevice>

namespace filebytes {

// Up to count bytes from 0-based offset pos; fewer (or none) near the end or on a read error. No more is
// allocated than the device holds past pos, whatever size a damaged file claims. A seekable device.
QByteArray ReadAt(QIODevice& file, qint64 pos, qint64 count);

} // namespace filebytes
