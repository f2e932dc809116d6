#pragma once
// The tag attribute component: reads and writes named attributes of WMA and MP3 files ("Title",
// "Author", "WM/AlbumTitle", "WM/Year", "WM/Genre", "WM/TrackNumber", "WM/Lyrics", "WM/Picture"...).
// WMA/ASF files go through TagLib, MP3 files through the program's own ID3 tag object.
//
// Events are raised during the call that causes them, on the caller's thread, so a caller's handler
// has run for every attribute when the call returns.
// ReadTags: sType is "STRING", "BINARY", "DWORD", "QWORD", "WORD", "BOOL" or "GUID". A string's sValue
// carries one extra character at each end ("\"text\""), a binary value's is "\"\"" (its bytes come
// through ReadBinaryAttributes), and any other is the value, a comma and the type ("300,DWORD"; a
// GUID in hexadecimal).
// ReadBinaryTags: pwszBinFile exists while the event runs and is removed after it unless the handler
// removed it; it lies in the object's private temporary folder (removed with the object) and its name
// is the prefix's file name, the attribute index and an extension by MIME type, never anything from
// the tag. A handler that keeps the value moves or copies the file; it does not keep it open past the
// event, as the next value reuses the file's storage.
// Every call returns 0 on success and a non-zero number on failure; a failed write leaves the file
// as it was. Window thread; one object per window.
// An update scope (BeginUpdate .. CommitUpdate) reads the file's attributes once and gathers every call
// on that file in memory: reads see the changes made so far, and the commit writes them all in one safe
// rewrite. A scope that is cancelled, or whose commit fails, leaves the file byte-identical.

#include "tags/TagAttributeReader.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace tagattr {

class AttributeBackend;
class AttributeSession;
class Mp3Attributes;

class ID3VX : public QObject, public tags::TagAttributeReader {
    Q_OBJECT
public:
    explicit ID3VX(QObject* parent = nullptr);
    ~ID3VX() override;

    int ReadAttributes(const QString& path, int stream) override;
    int ReadBinaryAttributes(const QString& path, int stream, const QString& prefix) override;
    int ReportedPictureType() const override { return m_ReportedPictureType; }
    // type 1 = text, the only kind the program stores by name.
    int AddAttribute(const QString& path, int stream, const QString& name, int type, const QString& value,
                     int language);
    // Stores the bytes of picturePath; "image\jpg" and the other spellings of JPEG are stored as "image/jpeg".
    int AddBinaryAttribute(const QString& path, int stream, const QString& name, const QString& picturePath,
                           const QString& mime, const QString& description, int language);
    int ModifyAttribute(const QString& path, int stream, int index, int type, const QString& value, int language);
    int DeleteAttribute(const QString& path, int stream, int index);

    // MP3 files: write "WM/Genre" as its text, never as a genre number (off by default, where a name of
    // the genre table is stored as its number).
    void SetGenreAsText(bool asText);

    // Starts gathering the calls on path (ending any scope still open, uncommitted). 0 when path is a
    // WMA or MP3 file that was read.
    int BeginUpdate(const QString& path);
    // Writes the gathered changes and ends the scope; 0 when the file was replaced.
    int CommitUpdate();
    // Drops the gathered changes; the file stays as it was.
    void CancelUpdate();

signals:
    void ReadTags(int wIndex, const QString& sName, int wStream, int wLangID, const QString& sType,
                  const QString& sValue);
    void ReadBinaryTags(int wIndex, int wStreamNum, const QString& pwszAttribName, const QString& pwszBinFile,
                        const QString& pwszBinMIME, const QString& pwszBinDescription, int wLangIndex);

private:
    struct Held;
    // The back-end for the file's kind, or none for a file neither WMA nor MP3.
    AttributeBackend* BackendFor(const QString& path);
    // The attributes a read of path sees: the open scope's when it is on path, else those last read while
    // the file has not changed since, else the file's as it is now; none for a file neither WMA nor MP3.
    Held* Reading(const QString& path);
    // Applies change to path's attributes; outside a scope the file is written at once.
    int Change(const QString& path, const std::function<bool(AttributeSession&)>& change);

    std::unique_ptr<Held> m_Scope;
    std::unique_ptr<Held> m_Reader; // the file last read outside a scope
    // Puts data under the name file for one event: a hard link to the folder's one working file, which
    // each value overwrites (a new file per value and re-read cost an inode each time).
    bool Extract(const QByteArray& data, const QString& file);
    // After an event: keeps the working file unless a handler kept a link to it.
    void KeepValueFileIfAlone();

    // The bytes of the picture file last added, while that file is unchanged: Update All adds the same
    // picture to every song.
    QByteArray PictureBytes(const QString& picturePath);
    struct PictureFile;
    std::unique_ptr<PictureFile> m_Picture;

    std::unique_ptr<QTemporaryDir> m_BinaryFolder; // the extracted binary values, made on first use
    int m_ReportedPictureType = -1;                // of the picture a ReadBinaryTags event reports
    int m_ValueFile = -1;                          // its working file, open
    std::unique_ptr<Mp3Attributes> m_Mp3;
};

} // namespace tagattr
