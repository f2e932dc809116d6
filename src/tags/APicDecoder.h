#pragma once
// Attached-picture bodies held in a MultiFrameData list, to pictures and back. A body is the MIME type
// (revision 2: the 3-character format), a NUL in revision 3 and higher, the picture type byte, the
// description and its NUL, then the picture bytes. Type 1 (32 x 32 PNG file icon) stays only on a PNG of
// exactly 32 x 32 pixels; any other picture given type 1 gets type 2. Stateless; window thread.

#include "tags/MultiFrameData.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class APicDecoder {
public:
    // Splits item n and decodes its picture. False (outputs cleared) for a missing NUL, a linked picture
    // ("-->"), data that does not decode; MIMEType is the detected format when it differs from the body's.
    static bool DecodeImage(const MultiFrameData& MFDClass, int n, QString& MIMEType, int& PictureType, QImage& Pic,
                            quint8 ID3Revision, QByteArray& OrigPicData);

    // Stores a body built from encoded picture bytes as item n (modCollection::ReplaceItem rules); nothing
    // when the bytes do not decode. The detected format wins over MIMEType; in revision 2 BMP and GIF
    // pictures are re-encoded as PNG, the only lossless format it names.
    static void InsertImageData(MultiFrameData& MFDClass, int n, QString MIMEType, int PictureType,
                                QByteArray Data, quint8 ID3Revision);

    // Encodes the picture in the format MIMEType names for the revision and stores it as item n. A picture
    // format that has no encoder here (GIF) is stored as PNG under PNG's name. False, and nothing stored,
    // for a name that is no picture format of the revision or a picture that does not encode.
    static bool InsertImage(MultiFrameData& MFDClass, int n, const QString& MIMEType, int PictureType, const QImage& Pic,
                            quint8 ID3Revision);
};
