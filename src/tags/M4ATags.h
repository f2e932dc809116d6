#pragma once
// The metadata items of an MP4/M4A file, read by walking its box tree (moov/udta/meta/ilst).
// Every size and offset in the file is untrusted: a damaged file gives what could be read and no more.
// Pure functions; any thread.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace tags {

enum class CoverKind { None, Jpeg, Png };

struct M4ATags {
    QString title;   // ©nam
    QString artist;  // ©ART
    QString album;   // ©alb
    QString comment; // ©cmt
    QString year;    // ©day, as stored
    QString lyrics;  // ©lyr
    bool hasGenre = false;
    int genreCode = 0; // gnre: the ID3v1 genre number + 1
    QString genreText; // ©gen: free text, the genre of a file without gnre
    int track = 0;     // trkn, 16 bits
    QByteArray cover;  // the first covr picture that is a JPEG or PNG, by its bytes or else its data type
    CoverKind coverKind = CoverKind::None;
};

// Whether a file of this type holds its tags in MP4 metadata items: the upper-cased extension (or the
// player's three-letter type) M4A, MP4, or the audiobook and video forms M4B and M4V. Every window that
// reads a song picks ReadM4ATags by this test.
bool IsMp4Type(const QString& type);

M4ATags ReadM4ATags(const QString& path);
// The device must be open for reading and seekable.
M4ATags ReadM4ATags(QIODevice& device);

} // namespace tags
