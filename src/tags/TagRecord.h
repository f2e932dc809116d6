#pragma once
// One song's tags read once into memory, whatever its format: MP3/MP2 through the program's own ID3 tag
// object; WMA, MP4/M4A, FLAC, Ogg (Vorbis, Opus), WAV and AIFF through TagLib. The converter's carry-over
// and the player's readers take what they need from it instead of opening the file again per field.
// The writer adds the parts of a record that the field-by-field writers leave out (album artist, track
// total, lyrics, pictures) into a file of any of those formats. Any thread (one file per caller).

#include <QByteArray>
#include <QList>
#include <QString>

namespace tags {

struct TagPicture {
    QByteArray data;     // the picture's bytes as stored
    QString mime;        // "image/jpeg", "image/png"...
    QString description; // as stored
    int type = 3;        // the ID3v2 picture type (3 = front cover)
};

struct TagRecord {
    QString path;
    bool found = false; // a tag of the file was read
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    QString comment;
    QString genre; // the genre's name as stored (free text, or the name of an ID3 genre number)
    QString year;  // as stored
    QString lyrics;
    int track = 0;
    int trackTotal = 0;
    QList<TagPicture> pictures;
};

// The file's tags by its format (its extension); an unreadable file or a format without tags gives an
// empty record (found false) with the path set.
TagRecord ReadTagRecord(const QString& path);

// What WriteTagRecord writes.
enum TagRecordPart {
    AlbumArtistPart = 1,
    TrackTotalPart = 2, // with the record's track number
    LyricsPart = 4,
    PicturesPart = 8, // replace the file's pictures by the record's
};

// Writes the chosen parts of `record` into the file's tag, replacing the file whole or not at all; an
// empty value writes nothing for its part (the file keeps what it has). False for a format without tags
// here or a failed write.
bool WriteTagRecord(const QString& path, const TagRecord& record, int parts);

// The lyrics of an M4A/MP4 file: the standard ilst "©lyr" item, which every player reads, and the block
// appended after the box tree that this program's older versions read, in one replacement of the file.
// True when both were written; otherwise the file is as it was.
bool AddM4ALyrics(const QString& path, const QString& text);

// The picture's MIME type by its bytes ("image/jpeg", "image/png", "image/gif", "image/bmp"), else `stored`.
QString PictureMime(const QByteArray& data, const QString& stored = QString());

} // namespace tags
