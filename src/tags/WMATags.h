#pragma once
// The song information of a WMA (ASF) file, read from its header objects: the content description,
// the extended content description and the metadata objects of the header extension.
// Every length in the file is untrusted. Pure functions; any thread.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace tags {

struct WMATags {
    QString title;  // content description
    QString author; // content description
    QString album;  // WM/AlbumTitle
    QString year;   // WM/Year
    QString genre;  // WM/Genre
    QString lyrics; // WM/Lyrics
    // The first WM/Picture: its bytes and MIME type as stored.
    QByteArray picture;
    QString pictureMime;
    // The first WM/Picture that is a front cover (type 3); empty when none is.
    QByteArray frontCover;
};

WMATags ReadWMATags(const QString& path);
// The device must be open for reading and seekable.
WMATags ReadWMATags(QIODevice& device);

} // namespace tags
