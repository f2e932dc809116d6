/*
 * Converts between encoded picture bytes and QImage through Qt's format plugins. The constructor
 * checks once which formats are present, and both conversions give an empty result when one it
 * needs is absent. Neither reports a reason for failure.
 */
#include "tags/GDIPlusCandy.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Governs the loss in JPEG; PNG stays lossless at any quality value.
constexpr int kQuality = 75;

} // namespace

GDIPlusCandy::GDIPlusCandy()
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    // Plugins are found at run time, so a missing JPEG plugin, for instance, shows up here and not
    // at link time.
    m_SuccessfullyInitialized = readable.contains("bmp") && readable.contains("gif") && readable.contains("jpeg") &&
                                readable.contains("png") && writable.contains("jpeg") && writable.contains("png");
}

QImage GDIPlusCandy::DataToImage(const QByteArray& Data) const
{
    if (!m_SuccessfullyInitialized || Data.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    // Gives palette and greyscale pictures 32-bit pixels, keeping transparency where the source
    // has an alpha channel.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QByteArray GDIPlusCandy::ImageToData(const QImage& Image, const QString& MIMEType) const
{
    if (!m_SuccessfullyInitialized || Image.isNull())
        return QByteArray();
    QByteArray format;
    const QList<QByteArray> mimeTypes = QImageWriter::supportedMimeTypes();
    for (const QByteArray& mime : mimeTypes) {
        // "IMAGE/PNG" finds "image/png"; the library's own spelling is kept for the format lookup
        // below.
        if (QString::fromLatin1(mime).compare(MIMEType, Qt::CaseInsensitive) == 0) {
            format = mime;
            break;
        }
    }
    if (format.isEmpty())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray());
    // The writer is chosen by MIME type through the format name Qt gives each MIME type.
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(format);
    if (formats.isEmpty())
        return QByteArray();
    writer.setFormat(formats.first());
    writer.setQuality(kQuality);
    // Bytes written before a failure are dropped, so a caller doesn't receive half a picture.
    if (!writer.write(Image))
        return QByteArray();
    return data;
}
