#pragma once
// One named attribute of an audio file as the attribute component hands it out, and the storage
// back-ends (WMA/ASF, MP3) that list, add, change and remove attributes by name and index.
// GUI thread; one object per caller.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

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

// The attributes of one file, read once and held in memory: reads see the changes made so far, and Save
// writes them all into the file in one safe rewrite (the file whole or not at all).
class AttributeSession {
public:
    virtual ~AttributeSession() = default;
    // The attributes in a fixed order; an attribute's place in the list is its index. Without binaryData
    // a back-end may leave the bytes of binary values out (a cover need not be copied to be listed).
    virtual QList<TagAttribute> Read(bool binaryData) = 0;
    // A text attribute replaces any of the same name; a binary one is added beside them.
    virtual bool Add(const TagAttribute& attribute) = 0;
    virtual bool Modify(int index, const QString& text) = 0;
    virtual bool Delete(int index) = 0;
    // True when the file was replaced by one holding the changes.
    virtual bool Save() = 0;
};

// A storage back-end (WMA/ASF, MP3): opens a file's attributes.
class AttributeBackend {
public:
    virtual ~AttributeBackend() = default;
    // A file that cannot be read gives a session with no attributes whose changes and Save fail.
    virtual std::unique_ptr<AttributeSession> Open(const QString& path) = 0;
};

} // namespace tagattr
