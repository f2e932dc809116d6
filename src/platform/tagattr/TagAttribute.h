#pragma once
// One named attribute of an audio file as the attribute component hands it out, and the storage
// back-ends (WMA/ASF, MP3) that list, add, change and remove attributes by name and index.
// GUI thread; one object per caller.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tagattr {

struct TagAttribute {
    QString name;       // "Title", "Author", "WM/AlbumTitle", "WM/Picture"...
    QString type;       // "STRING", "BINARY", "DWORD", "QWORD", "WORD", "BOOL" or "GUID"
    QString text;       // the value of every type but BINARY; numbers in decimal
    QByteArray data;    // BINARY: the bytes; for "WM/Picture" the picture itself
    QString mime;       // "WM/Picture": MIME type as stored
    QString description;
    int pictureType = 3; // "WM/Picture": 3 = front cover
    int stream = 0;
    int language = 0;
};

// "image/jpeg" for the design's "image\jpg" and the other spellings of JPEG; other types with '/'.
QString NormalMime(const QString& mime);
// File name extension for a binary attribute's extracted file: "jpg", "png", "gif", "bmp" or "bin".
QString ExtensionForMime(const QString& mime);

class AttributeBackend {
public:
    virtual ~AttributeBackend() = default;
    // The attributes in a fixed order; an attribute's place in the list is its index.
    virtual QList<TagAttribute> Read(const QString& path) = 0;
    // A text attribute replaces any of the same name; a binary one is added beside them.
    virtual bool Add(const QString& path, const TagAttribute& attribute) = 0;
    virtual bool Modify(const QString& path, int index, const QString& text) = 0;
    virtual bool Delete(const QString& path, int index) = 0;
};

} // namespace tagattr
