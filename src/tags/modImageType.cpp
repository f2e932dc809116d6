/*
 * Tells a picture's format from its first and last bytes and turns it into the name a tag revision
 * uses. DetectImageType passes the index from DetectIndex straight to ImageTypeName, whose range
 * check turns -1 into the unsupported name. The order of kMimeTypes fixes what the indexes mean,
 * so it must match the numbers DetectIndex returns.
 */
#include "tags/modImageType.h"

#include <array>

namespace modImageType {
namespace {

constexpr std::array<const char*, 4> kMimeTypes = {"image/bmp", "image/gif", "image/jpeg", "image/png"};

bool EndsWith(QByteArrayView bytes, QByteArrayView tail) { return bytes.size() >= tail.size() && bytes.endsWith(tail); }

// 0 to 3, or -1.
int DetectIndex(QByteArrayView bytes)
{
    if (bytes.startsWith("BM") && EndsWith(bytes, QByteArrayView("\0", 1)))
        return 0;
    if ((bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) && EndsWith(bytes, QByteArrayView("\0;", 2)))
        return 1;
    // The lengths are given because these patterns hold zero bytes, at which a plain literal would
    // end. Only a JPEG that opens with a JFIF segment matches; one that starts with Exif data, or
    // has bytes after its end marker, gives -1.
    if (bytes.startsWith(QByteArrayView("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12)) &&
        EndsWith(bytes, QByteArrayView("\xFF\xD9", 2)))
        return 2;
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16)) &&
        EndsWith(bytes, QByteArrayView("\x00\x00\x00\x00IEND\xAE\x42\x60\x82", 12)))
        return 3;
    return -1;
}

} // namespace

QString UnsupportedImageType() { return QStringLiteral("[unsupported image type]"); }

QString ImageTypeName(int index, int revision)
{
    if (index < 0 || index > 3)
        return UnsupportedImageType();
    if (revision >= 3)
        return QString::fromLatin1(kMimeTypes[static_cast<std::size_t>(index)]);
    return index == 2 ? QStringLiteral("JPG") : QStringLiteral("PNG");
}

int ImageTypeIndex(const QString& name, int revision)
{
    // Up to revision 2 the numbers are a separate pair: "JPG" is 0 here but index 2 for
    // ImageTypeName.
    if (revision <= 2) {
        if (name == QLatin1String("JPG"))
            return 0;
        return name == QLatin1String("PNG") ? 1 : -1;
    }
    for (std::size_t i = 0; i < kMimeTypes.size(); ++i)
        if (name == QLatin1String(kMimeTypes[i]))
            return static_cast<int>(i);
    return -1;
}

QString ImageTypeMime(const QString& name, int revision)
{
    if (revision >= 3)
        return name;
    if (name == QLatin1String("JPG"))
        return QStringLiteral("image/jpeg");
    if (name == QLatin1String("PNG"))
        return QStringLiteral("image/png");
    return QString();
}

QString DetectImageType(QByteArrayView bytes, int revision) { return ImageTypeName(DetectIndex(bytes), revision); }

} // namespace modImageType
