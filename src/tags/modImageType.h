#pragma once
// Names of the four picture formats of ID3v2 picture frames (BMP, GIF, JPEG, PNG) for a revision, and their
// recognition from the bytes. Revision 2 or lower uses the 3-letter formats ("JPG", "PNG"; BMP and GIF are
// named "PNG"), 3 or higher MIME types. Comparisons are exact, letter case included. Pure; any thread.

#include <QByteArrayView>
#include <QString>

namespace modImageType {

// "[unsupported image type]"
QString UnsupportedImageType();

// 0 BMP, 1 GIF, 2 JPEG, 3 PNG: the name for the revision; any other index is unsupported.
QString ImageTypeName(int index, int revision);

// Revision 2 or lower: "JPG" 0, "PNG" 1. Revision 3 or higher: "image/bmp" 0, "image/gif" 1, "image/jpeg" 2,
// "image/png" 3. Anything else -1.
int ImageTypeIndex(const QString& name, int revision);

// The MIME type that selects an encoder: the name itself for revision 3 or higher; "image/jpeg" for "JPG"
// and "image/png" for "PNG" in revision 2 or lower; else empty.
QString ImageTypeMime(const QString& name, int revision);

// The name of the format the bytes hold, told by their start and end, or the unsupported name.
QString DetectImageType(QByteArrayView bytes, int revision);

} // namespace modImageType
