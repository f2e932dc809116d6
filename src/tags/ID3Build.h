#pragma once
// Byte layouts the tag writer produces: frame headers and bodies in the encoding each text needs, the
// Lyrics3 version 2 block and the ID3v1 block; pure functions. The pieces a tag is made of, some of them
// copied from the song when it is written. Any thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <optional>
#include <vector>

namespace id3 {
struct FrameLayout;
}

namespace id3build {

// ISO-8859-1 (0) when the text fits it, else UTF-16 with a byte-order mark (1) in revisions 2 and 3 and
// UTF-8 (3) in revision 4 and higher.
quint8 EncodingFor(const QString& text, int revision);

// A size field of width bytes, 7 bits per byte when synch-safe; nothing when the value does not fit.
std::optional<QByteArray> EncodeSize(quint64 value, int width, bool synchSafe);

// The header of a frame in the revision's layout with zero flags, for a body of bodySize bytes; nothing
// when that is too large for its size field.
std::optional<QByteArray> FrameHeader(QByteArrayView id, qint64 bodySize, int revision);

// The frame at pos of an old tag body as it is rewritten, or nothing when it stays byte for byte: in
// revision 4 and higher an unsynchronised frame (its own flag, or the whole tag's) comes out resynchronised
// without the flag, and a plain size becomes synch-safe.
std::optional<QByteArray> RewrittenFrame(QByteArrayView body, qint64 pos, qint64 length,
                                         const id3::FrameLayout& layout);

QByteArray TextBody(const QString& text, int revision);
// COMM and USLT: encoding, "eng", an empty description, the text.
QByteArray CommentBody(const QString& text, int revision);
// URL frames: the URL alone, ISO-8859-1 where it fits, else UTF-8.
QByteArray UrlBody(const QString& url);
// APIC and PIC: the list item behind an encoding byte. A description that is not plain ASCII (held as
// UTF-8 in the item) is written in the encoding it needs; the picture bytes stay as they are. The body is
// head followed by the item from dataFrom on, so that the picture's bytes are copied once, into the tag.
struct PictureBodyParts {
    QByteArray head;
    qsizetype dataFrom = 0;
};
PictureBodyParts PictureBody(const QByteArray& item, int revision);

// A tag's bytes as a row of pieces, each a range of a byte string that is shared, not copied, or a range
// of the song itself (a frame too large to hold in memory, carried over as it stands); joined once into a
// buffer of the tag's final size, or written out with the song's ranges copied by the system.
class Pieces {
public:
    void Add(const QByteArray& bytes, qsizetype from = 0, qsizetype length = -1);
    // length bytes of the song from its 0-based offset from.
    void AddFromSong(qint64 from, qint64 length);
    qint64 Size() const { return m_Size; }
    // Whether no piece is a range of the song.
    bool InMemory() const { return m_FromSong == 0; }
    // Appends every piece to out, which the caller reserved; only when InMemory().
    void AppendTo(QByteArray& out) const;
    // Writes every piece to out, the song's ranges copied from song; false when a write or copy fails.
    bool WriteTo(QFileDevice& out, QFileDevice& song) const;

private:
    struct Piece {
        QByteArray bytes; // empty for a range of the song
        qint64 from;
        qint64 length;
        bool fromSong;
    };
    std::vector<Piece> m_Pieces;
    qint64 m_Size = 0;
    int m_FromSong = 0;
};

// "LYRICSBEGIN", IND, then EAL, EAR, ETT for the values longer than 30 characters, the size and "LYRICS200";
// empty when no value is that long.
QByteArray Lyrics3v2Block(const QString& album, const QString& artist, const QString& title);

// The 128-byte block; track 1 to 255 makes it ID3v1.1, else 0.
QByteArray ID3v1Block(const QString& title, const QString& artist, const QString& album, const QString& year,
                      const QString& comment, int track, int genre);

} // namespace id3build
