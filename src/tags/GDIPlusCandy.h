#pragma once
// Encoded picture bytes to pictures and back, over the platform's image library (QImage). Pictures are
// images without a palette. Any thread (QImage is reentrant); one object per caller.

#include <QByteArray>
#include <QImage>
#include <QString>

class GDIPlusCandy {
public:
    GDIPlusCandy();

    // Whether the library can decode BMP, GIF, JPEG and PNG and encode JPEG and PNG.
    bool SuccessfullyInitialized() const { return m_SuccessfullyInitialized; }

    // The picture the bytes hold (any format the library reads), or a null image.
    QImage DataToImage(const QByteArray& Data) const;

    // The picture encoded by the encoder whose MIME type equals MIMEType (letter case ignored), quality 75;
    // empty when there is no such encoder or encoding fails.
    QByteArray ImageToData(const QImage& Image, const QString& MIMEType) const;

private:
    bool m_SuccessfullyInitialized = false;
};
