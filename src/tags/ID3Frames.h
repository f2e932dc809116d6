#pragma once
// Byte-level rules of ID3v2 tags that the reader and the writer share: header test, sizes,
// unsynchronisation, frame headers and the decoding of frame bodies. Pure functions; any thread.
// Every size comes from the file and is untrusted: results are clamped to the bytes at hand.

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <optional>
#include <vector>

namespace id3 {

// A frame (picture or text, also once decompressed) larger than this is not read.
constexpr qint64 kMaxFrameData = 32 * 1024 * 1024;

// The rules a revision byte selects: 2 for 2 or lower, 3, or 4 for 4 and higher.
int Rules(int revision);

struct TagFlags {
    bool unsynchronisation = false;
    bool compression = false;    // revision 2 or lower only
    bool extendedHeader = false; // revision 3 and higher only
    bool footer = false;         // revision 4 and higher only
};
TagFlags ReadTagFlags(quint8 flags, int revision);

// "ID3", revision bytes below 255 and four synch-safe size bytes below 128.
bool IsID3v2Header(QByteArrayView header);

// The value of the bytes, most significant first: 128 per place when synch-safe, else 256; not masked.
quint64 DecodeSize(QByteArrayView bytes, bool synchSafe);

// Drops the 0x00 after every 0xFF; the search goes on after the 0xFF (FF 00 00 becomes FF 00).
QByteArray RemoveUnsync(QByteArrayView data);

int FrameIDLength(int revision);     // 3 or 4
int FrameHeaderLength(int revision); // 6 or 10
// Whether every character of id is A to Z or 0 to 9.
bool IsFrameID(QByteArrayView id);

// How the frames of one tag are laid out. Some writers put plain 32-bit frame sizes into revision 4 tags,
// so the size rule is decided per tag (ReadTagBody), and the reader and the writer both walk by it.
struct FrameLayout {
    int revision = 3;
    bool synchSafeSizes = false;    // revision 4 and higher, unless the tag was written with plain sizes
    bool tagUnsynchronised = false; // revision 4 and higher: every frame's data is unsynchronised
};

// Header plus body size of the frame at pos, or nothing when no size field is there or the value does
// not fit a 32-bit signed integer.
std::optional<qint64> FrameLength(QByteArrayView body, qint64 pos, const FrameLayout& layout);

// The padding text some taggers leave behind ("MP3ext V...(unicode)" and its tails).
bool IsPaddingJunk(QByteArrayView body, qint64 pos);

// The end of the frames: padding junk, an id of NUL bytes, or an id cut off by the end of the body.
bool IsEndOfFrames(QByteArrayView body, qint64 pos, int revision);

bool IsAllDigits(QByteArrayView text);

// The data of the frame at pos with its frame-level coding undone (per-frame unsynchronisation, grouping
// byte, data-length indicator, zlib compression). Cut short where the body ends. unreadable is set for
// frames whose data cannot be recovered (encrypted, broken compression).
struct FrameData {
    QByteArray data;
    bool unreadable = false;
};
FrameData ReadFrameData(QByteArrayView body, qint64 pos, const FrameLayout& layout);

// The text of a frame body: encoding byte 0 (ISO-8859-1), 1 (UTF-16 with byte-order marks; little-endian
// where a mark is missing), 2 (UTF-16BE) and 3 (UTF-8) in revision 4 and higher; any other first byte is
// part of the text. Comments and lyrics drop their language; a leading NUL (empty description) is dropped
// and clears hasDescription. With cut set the text ends before its first NUL.
struct FrameText {
    QString text;
    bool hasDescription = false;
};
FrameText DecodeFrameText(const QByteArray& data, int revision, bool commentOrLyrics, bool cut);

// The text a frame gives its field: a revision 4 date (TDRC, TDOR) gives its year alone, and a year with
// no ASCII letter or digit gives nothing; a genre frame holding a bare number the genre table names gives
// it in the "(n)" form. The writer compares with it to keep unchanged frames as they are.
QString FieldText(QByteArrayView id, const QString& text);

// A picture frame body as a list item: the MIME type (revision 2: the 3-character format), a NUL in
// revision 3 and higher, the picture type, the description and its NUL, then the picture bytes unchanged.
// An encoding-0 body is kept as it stands without its encoding byte; a description in another encoding is
// stored as UTF-8. Empty when the body is too short to hold the layout.
QByteArray PictureItem(QByteArray data, int revision);

// A frame past kMaxFrameData that ReadTagBody left in the file.
struct LeftOutFrame {
    qint64 at = 0;         // where it stood in TagBody::frames: before the frame now at that position
    qint64 fileOffset = 0; // 0-based, of its header
    qint64 length = 0;     // header and body
    QByteArray head;       // its frame header and the first bytes of its body
};

// The ID3v2 tag at the start of a file.
struct TagBody {
    bool present = false; // a valid ID3v2 header
    quint8 revision = 0;  // the major revision byte
    TagFlags flags;
    qint64 tagEnd = 0;       // 0-based offset after the tag and its footer; 0 without a tag
    bool framesRead = false; // false for a compressed revision 2 tag, whose frames cannot be read
    // The frames and padding: whole-tag unsynchronisation undone (revision 3 and lower), extended header
    // dropped (unless the flag was set without one), cut short where the file ends.
    QByteArray frames;
    // Frames past kMaxFrameData, in order, cut out of frames and left in the file, where the file holds the
    // frames as they are read (all but a revision 3 or lower tag unsynchronised as a whole, which keeps
    // them in frames): no reader or writer needs their bytes in memory.
    std::vector<LeftOutFrame> leftOut;
    bool plainFrameSizes = false; // a revision 4 tag whose frame sizes are plain 32-bit numbers
    FrameLayout Layout() const;
};
// Without frames, plainFrameSizes is not decided.
TagBody ReadTagBody(QFileDevice& file, bool withFrames = true);

// Where the audio starts: after the tag that ends at tagEnd and after every ID3v2 tag that directly
// follows it (some taggers add a second tag in front of an old one).
qint64 SkipFollowingTags(QFileDevice& file, qint64 tagEnd);

// Text of one byte per character (ISO-8859-1).
QString Latin1Text(QByteArrayView bytes);

} // namespace id3
