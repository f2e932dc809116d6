/*
 * Converts between pictures and the bytes of a picture frame item: image format, type byte,
 * description ending in NUL, picture data. Decoding walks these fields in that order, and both
 * insert paths rebuild them with an empty description. Up to revision 2 the format takes exactly
 * three bytes; later it is a NUL-terminated MIME type. The picture bytes outrank the declared
 * format when decoding and when inserting raw data.
 */
#include "tags/APicDecoder.h"

#include "tags/GDIPlusCandy.h"
#include "tags/modImageType.h"

namespace {

constexpr int kMaxPictureType = 20;
constexpr int kFileIcon = 1;
constexpr int kOtherFileIcon = 2;
constexpr int kIconSize = 32;
constexpr int kPngIndex = 3; // modImageType's index of PNG

// Type 1 holds only for a 32 by 32 PNG: a 64 by 64 PNG marked 1 becomes 2. Other types pass
// unchanged.
int TypeOneRule(int pictureType, const QString& mimeType, const QImage& picture, int revision)
{
    if (pictureType != kFileIcon)
        return pictureType;
    const bool png = modImageType::ImageTypeMime(mimeType, revision) == QLatin1String("image/png");
    return png && picture.width() == kIconSize && picture.height() == kIconSize ? kFileIcon : kOtherFileIcon;
}

QByteArray Body(const QString& mimeType, int pictureType, const QByteArray& data, int revision)
{
    QByteArray body = mimeType.toLatin1();
    if (revision > 2)
        body += '\0';
    body += static_cast<char>(pictureType);
    body += '\0'; // empty description
    body += data;
    return body;
}

} // namespace

bool APicDecoder::DecodeImage(const MultiFrameData& MFDClass, int n, QString& MIMEType, int& PictureType, QImage& Pic,
                              quint8 ID3Revision, QByteArray& OrigPicData)
{
    // Outputs are cleared first and filled only after every check, so a failed decode leaves them
    // empty.
    MIMEType.clear();
    PictureType = 0;
    Pic = QImage();
    OrigPicData.clear();
    bool present = false;
    const QByteArray item = MFDClass.Item(n, &present);
    if (!present)
        return false;
    QByteArray format;
    // Index of the type byte. With "image/png" in revision 3, the NUL is at 9 and this becomes 10.
    qsizetype rest = 3;
    if (ID3Revision <= 2) {
        format = item.left(3);
    } else {
        const qsizetype nul = item.indexOf('\0');
        if (nul < 0)
            return false;
        format = item.left(nul);
        rest = nul + 1;
    }
    // The format "-->" marks a link instead of picture data. The size check protects the read of
    // the type byte.
    if (format == "-->" || rest >= item.size())
        return false;
    // The unsigned cast keeps bytes above 127 from turning negative and slipping past the upper
    // limit.
    int pictureType = static_cast<quint8>(item[rest]);
    if (pictureType > kMaxPictureType)
        pictureType = 0;
    // The description, of any length, ends at its NUL; the picture bytes follow.
    const qsizetype descriptionEnd = item.indexOf('\0', rest + 1);
    if (descriptionEnd < 0)
        return false;
    const QByteArray data = item.mid(descriptionEnd + 1);
    const QImage picture = GDIPlusCandy().DataToImage(data);
    if (picture.isNull())
        return false;
    QString mimeType = QString::fromLatin1(format);
    const QString detected = modImageType::DetectImageType(data, ID3Revision);
    if (detected != modImageType::UnsupportedImageType() && detected != mimeType)
        mimeType = detected;
    MIMEType = mimeType;
    PictureType = TypeOneRule(pictureType, mimeType, picture, ID3Revision);
    Pic = picture;
    OrigPicData = data;
    return true;
}

void APicDecoder::InsertImageData(MultiFrameData& MFDClass, int n, QString MIMEType, int PictureType, QByteArray Data,
                                  quint8 ID3Revision)
{
    const QString detected = modImageType::DetectImageType(Data, ID3Revision);
    if (detected != modImageType::UnsupportedImageType() && detected != MIMEType)
        MIMEType = detected;
    const GDIPlusCandy codec;
    const QImage picture = codec.DataToImage(Data);
    // Bytes that do not decode leave the item untouched.
    if (picture.isNull())
        return;
    if (ID3Revision <= 2) {
        // Revision 2 names BMP and GIF "PNG": make the bytes what the name says.
        const int index = modImageType::ImageTypeIndex(modImageType::DetectImageType(Data, 3), 3);
        // Detection ran with revision 3 names, since the revision 2 name cannot tell these formats
        // from a real PNG.
        if (index == 0 || index == 1) {
            Data = codec.ImageToData(picture, QStringLiteral("image/png"));
            if (Data.isEmpty())
                return;
        }
    }
    MFDClass.setItem(n, Body(MIMEType, TypeOneRule(PictureType, MIMEType, picture, ID3Revision), Data, ID3Revision));
}

bool APicDecoder::InsertImage(MultiFrameData& MFDClass, int n, const QString& MIMEType, int PictureType,
                              const QImage& Pic, quint8 ID3Revision)
{
    const GDIPlusCandy codec;
    QString mimeType = MIMEType;
    QByteArray data = codec.ImageToData(Pic, modImageType::ImageTypeMime(mimeType, ID3Revision));
    // A picture format of the frame that we cannot write (GIF) is kept losslessly as PNG, and named so.
    if (data.isEmpty() && modImageType::ImageTypeIndex(mimeType, ID3Revision) >= 0) {
        mimeType = modImageType::ImageTypeName(kPngIndex, ID3Revision);
        data = codec.ImageToData(Pic, QStringLiteral("image/png"));
    }
    if (data.isEmpty())
        return false;
    // The type is settled after any switch to PNG, so a 32 by 32 picture saved that way can keep
    // type 1.
    MFDClass.setItem(n, Body(mimeType, TypeOneRule(PictureType, mimeType, Pic, ID3Revision), data, ID3Revision));
    return true;
}
