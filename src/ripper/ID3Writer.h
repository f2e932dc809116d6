#pragma once
// The MP3 encoder's tag writer: an ID3v1 tag at the end of a finished file and an ID3v2.3 tag at its
// start, and the library's own list of 148 genre names. Control thread only.

#include <QByteArray>
#include <QString>

namespace quillon {

struct ID3TagFields {
    QString Artist, Album, Title, SongYear, Genre, Comment, TrackNr;
    QString EncodedBy, LinkTo, Copyright, Composer, OrigArtist;
};

// 0 to 147 for a name of the list (blanks around it and case do not matter), else 255.
int ID3GenreIndex(const QString& text);
// The name of 0 to 147; empty for any other number.
QString ID3GenreName(int number);

// Writes or replaces the 128-byte tag at the end. False when the file cannot be opened or is read-only.
bool WriteID3v1Tag(const QString& fileName, const ID3TagFields& fields);
// An ID3v2.3 tag of the fields, padded: as long as `oldLength` when the fields fit in it, else to the next
// whole 2 KB with at least 1 KB to spare (plus the 10-byte header).
QByteArray ID3v2Tag(const ID3TagFields& fields, qint64 oldLength = 0);
// Puts an ID3v2.3 tag at the start, replacing one that is there. A tag that grows is written with the
// audio into a new file in the same folder, which then replaces the old one; a read-only file is left
// alone. False when nothing was written.
bool WriteID3v2Tag(const QString& fileName, const ID3TagFields& fields);

} // namespace quillon
