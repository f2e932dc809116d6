#pragma once
// Little helpers that build the seed files of the fuzz targets: integers in either byte order, MP4 boxes,
// ASF objects, and the input written to a file for the readers that take a path.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstddef>
#include <cstdint>

namespace fuzzbytes {

template <typename T>
QByteArray Le(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}

inline QByteArray Be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

// An MP4 box: its size, its four-letter type, its payload.
inline QByteArray Box(const QByteArray& type, const QByteArray& payload)
{
    return Be32(static_cast<quint32>(8 + payload.size())) + type + payload;
}

// An ASF object: its GUID (hex as stored), its 64-bit size, its payload.
inline QByteArray AsfObject(const char* guidHex, const QByteArray& payload)
{
    return QByteArray::fromHex(guidHex) + Le<quint64>(24 + quint64(payload.size())) + payload;
}

inline QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

inline QByteArray Input(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes the input to a file of the given name in a folder of the run's own; the file's path, or an empty
// string when it could not be written.
inline QString WriteInput(const QByteArray& bytes, const QString& name)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace fuzzbytes
