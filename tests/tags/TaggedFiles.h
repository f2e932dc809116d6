#pragma once
// Small M4A and WMA files made by ffmpeg from a short tone and tagged by mutagen, plus test pictures.

#include "common/Fixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace taggedfiles {

// A picture of the given size and colour, encoded as "JPEG" or "PNG".
inline QByteArray Picture(const char* format, int width = 24, int height = 16, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A mono tone of the given length encoded with the codec ("aac" or "wmav2").
inline bool MakeAudio(const QString& path, const QString& codec, double seconds = 0.5)
{
    const QString wav = path + QStringLiteral(".wav");
    return fixtures::WriteToneWav(wav, 440, seconds, 8000, 1)
           && fixtures::FfmpegConvert(wav, path, {QStringLiteral("-c:a"), codec, QStringLiteral("-b:a"), QStringLiteral("32k")});
}

// Runs a mutagen script with argv[1] = the file and argv[2..] = more arguments; true on exit code 0.
inline bool Mutagen(const QString& script, const QString& path, const QStringList& more = {})
{
    QByteArray out;
    return fixtures::RunPython(script, QStringList{path} + more, &out) == 0;
}

} // namespace taggedfiles
