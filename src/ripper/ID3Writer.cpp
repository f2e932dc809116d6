/*
 * Builds ID3v1 and ID3v2.3 tags from one set of fields and puts them into a song file.
 * WriteID3v1Tag handles the 128 bytes at the end of the file. WriteID3v2Tag handles the front:
 * Frames turns the fields into frames, ID3v2Tag adds the header and padding, and the result either
 * overwrites the old tag in place or goes into a new file ahead of the copied audio. Frames of an
 * old tag are not carried over.
 */
#include "ripper/ID3Writer.h"

#include "savefile/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>

namespace quillon {

namespace {

// The position in this table is the genre number stored in tags, so entries must keep their order.
// ID3GenreIndex also matches on the spelling.
constexpr std::array<const char*, 148> GenreNames = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal", "New Age",
    "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska",
    "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion",
    "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "Alt. Rock",
    "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro",
    "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob",
    "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech",
    "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire",
    "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet",
    "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House",
    "Hardcore", "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary C", "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime",
    "JPop", "SynthPop"};

// Lies outside the table's 0 to 147, and is the byte ID3v1 stores for an unknown genre.
constexpr int NoGenre = 255;

// ISO-8859-1 bytes; a character outside it becomes "?".
QByteArray Latin1(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // The loop goes by UTF-16 units, so a character made of a surrogate pair gives two question
    // marks.
    for (const QChar c : text)
        bytes.append(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
    return bytes;
}

bool FitsLatin1(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 255)
            return false;
    return true;
}

// A text in the frame's encoding: ISO-8859-1 when it fits, else UTF-16 with a byte-order mark (the
// encoding byte says which), with its terminator.
QByteArray EncodedText(const QString& text, bool utf16)
{
    if (!utf16)
        return Latin1(text) + QByteArray(1, '\0');
    // FF FE announces little-endian order, hence the low byte first: U+20AC is stored as AC 20.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes + QByteArray(2, '\0');
}

QByteArray Frame(const char* id, const QByteArray& data)
{
    // The id must have four characters, as exactly four are read. The size is four plain
    // big-endian bytes, the ID3v2.3 form, and leaves out this 10-byte frame header: 300 bytes of
    // data give 00 00 01 2C.
    QByteArray frame(id, 4);
    const auto size = static_cast<uint32_t>(data.size());
    frame.append(static_cast<char>(size >> 24));
    frame.append(static_cast<char>(size >> 16));
    frame.append(static_cast<char>(size >> 8));
    frame.append(static_cast<char>(size));
    frame.append(2, '\0');
    return frame + data;
}

QByteArray TextFrame(const char* id, const QString& text)
{
    // The first data byte is 0 for ISO-8859-1 and 1 for UTF-16. "Hi" becomes 00 48 69 00, a frame
    // of 14 bytes with its header.
    const bool utf16 = !FitsLatin1(text);
    return Frame(id, QByteArray(1, utf16 ? '\1' : '\0') + EncodedText(text, utf16));
}

QByteArray Frames(const ID3TagFields& f)
{
    const int genre = ID3GenreIndex(f.Genre);
    // A known genre is written with its number and the table's spelling, so "rock" becomes
    // "(17)Rock". Other text is stored as it was given.
    const QString genreText = genre <= 147 ? QStringLiteral("(%1)%2").arg(genre).arg(ID3GenreName(genre)) : f.Genre;
    // A field of nothing but white space gets no frame; one with text is written untrimmed.
    auto blank = [](const QString& text) { return text.trimmed().isEmpty(); };
    QByteArray frames;
    const std::pair<const char*, const QString*> before[] = {
        {"TPE1", &f.Artist}, {"TALB", &f.Album}, {"TIT2", &f.Title}, {"TYER", &f.SongYear}};
    for (const auto& [id, text] : before)
        if (!blank(*text))
            frames += TextFrame(id, *text);
    if (!blank(f.Genre))
        frames += TextFrame("TCON", genreText);
    if (!blank(f.Comment)) {
        const bool utf16 = !FitsLatin1(f.Comment);
        // No language, an empty description, then the comment.
        QByteArray data(1, utf16 ? '\1' : '\0');
        // One encoding byte covers both strings, so the empty description follows the comment's
        // encoding: in UTF-16 it is a byte-order mark and two zeros.
        data += QByteArray(3, '\0') + EncodedText(QString(), utf16) + EncodedText(f.Comment, utf16);
        frames += Frame("COMM", data);
    }
    if (!blank(f.TrackNr))
        frames += TextFrame("TRCK", f.TrackNr);
    if (!blank(f.EncodedBy))
        frames += TextFrame("TENC", f.EncodedBy);
    // The two leading zeros are the encoding byte and the terminator of an empty description.
    if (!blank(f.LinkTo)) // an address is ISO-8859-1 by definition
        frames += Frame("WXXX", QByteArray(2, '\0') + Latin1(f.LinkTo) + QByteArray(1, '\0'));
    const std::pair<const char*, const QString*> after[] = {
        {"TCOP", &f.Copyright}, {"TCOM", &f.Composer}, {"TOPE", &f.OrigArtist}};
    for (const auto& [id, text] : after)
        if (!blank(*text))
            frames += TextFrame(id, *text);
    return frames;
}

// The length of the tag at the start of the file, header (and footer) included; 0 without one.
qint64 OldTagLength(const QByteArray& head)
{
    if (head.size() < 10 || !head.startsWith("ID3"))
        return 0;
    const auto* b = reinterpret_cast<const uint8_t*>(head.constData());
    qint64 size = 0;
    // Tag sizes normally carry 7 bits a byte, so 00 00 10 00 means 2048. A set high bit cannot
    // occur in that form, and the bytes are then read as a plain 32-bit number: 00 00 08 80 is
    // 2176.
    if ((b[6] | b[7] | b[8] | b[9]) & 0x80)
        size = (qint64(b[6]) << 24) | (b[7] << 16) | (b[8] << 8) | b[9];
    else
        size = (qint64(b[6]) << 21) | (b[7] << 14) | (b[8] << 7) | b[9];
    // From version 4 on, flag 0x10 announces a 10-byte footer besides the 10-byte header; the
    // stored size counts neither.
    return size + ((b[3] >= 4 && (b[5] & 0x10)) ? 20 : 10);
}

int TrackByte(const QString& text)
{
    const QString digits = QString(text).remove(QLatin1Char(' '));
    bool number = false;
    const int value = digits.toInt(&number);
    // Zero stands for no track number. "7" gives 7, while "3/12", "256" and "0007" give 0.
    return digits.size() <= 3 && number && value >= 1 && value <= 255 ? value : 0;
}

// A read-only file stays as it is, also for a user whose rights would let a write through.
bool Writable(const QString& fileName)
{
    const QFileInfo info(fileName);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isFile() && info.isWritable() && (info.permissions() & anyWrite);
}

} // namespace

int ID3GenreIndex(const QString& text)
{
    const QString wanted = text.trimmed().toLower();
    for (int i = 0; i < static_cast<int>(GenreNames.size()); ++i)
        if (QString::fromLatin1(GenreNames[static_cast<size_t>(i)]).toLower() == wanted)
            return i;
    return NoGenre;
}

QString ID3GenreName(int number)
{
    return number >= 0 && number < static_cast<int>(GenreNames.size())
        ? QString::fromLatin1(GenreNames[static_cast<size_t>(number)])
        : QString();
}

bool WriteID3v1Tag(const QString& fileName, const ID3TagFields& f)
{
    QFile file(fileName);
    // Writable comes first because opening for read and write would create a missing file.
    if (!Writable(fileName) || !file.open(QIODevice::ReadWrite))
        return false;
    // An existing tag is overwritten, otherwise the new one is appended. In a file of 5000 bytes
    // that is position 4872 or 5000.
    qint64 at = file.size();
    if (at >= 128 && file.seek(at - 128) && file.read(3) == "TAG")
        at -= 128;
    QByteArray tag(128, '\0');
    auto put = [&](int offset, int length, const QString& text) {
        // Text is cut to its field and replaces as many bytes as it has, so the tag stays at 128
        // bytes and short fields end in zeros.
        const QByteArray bytes = Latin1(text).left(length);
        tag.replace(offset, bytes.size(), bytes);
    };
    tag.replace(0, 3, "TAG");
    put(3, 30, f.Title);
    put(33, 30, f.Artist);
    put(63, 30, f.Album);
    put(93, 4, f.SongYear);
    // The comment gets 28 bytes, not 30: byte 125 stays zero, which in ID3v1.1 marks byte 126 as
    // the track number.
    put(97, 28, QString(f.Comment).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    tag[126] = static_cast<char>(TrackByte(f.TrackNr));
    tag[127] = static_cast<char>(ID3GenreIndex(f.Genre));
    return file.seek(at) && file.write(tag) == tag.size() && file.flush();
}

QByteArray ID3v2Tag(const ID3TagFields& fields, qint64 oldLength)
{
    const QByteArray frames = Frames(fields);
    const qint64 needed = 10 + frames.size();
    qint64 length = oldLength;
    // Frames that fit keep the old length, which allows writing in place. Otherwise the tag grows
    // with at least 1035 bytes to spare for later edits: 500 needed bytes give 2058, and 1500 give
    // 4106.
    if (needed > oldLength) {
        const qint64 q = needed / 2048;
        length = 2048 * q + (needed % 2048 < 1024 ? 2048 : 4096) + 10;
    }
    QByteArray tag(length, '\0');
    const qint64 size = length - 10;
    // The length is given because the text holds a zero byte: version 3, revision 0. The flags
    // byte after it stays zero.
    tag.replace(0, 5, QByteArray("ID3\3\0", 5));
    // The size leaves out the 10-byte header and is spread over 7 bits a byte: 2048 is written as
    // 00 00 10 00.
    tag[6] = static_cast<char>((size >> 21) & 0x7F);
    tag[7] = static_cast<char>((size >> 14) & 0x7F);
    tag[8] = static_cast<char>((size >> 7) & 0x7F);
    tag[9] = static_cast<char>(size & 0x7F);
    tag.replace(10, frames.size(), frames);
    return tag;
}

bool WriteID3v2Tag(const QString& fileName, const ID3TagFields& fields)
{
    QFile file(fileName);
    if (!Writable(fileName) || !file.open(QIODevice::ReadOnly))
        return false;
    // A size field that claims more than the file holds is capped at the file's length.
    const qint64 oldLength = std::min(OldTagLength(file.read(10)), file.size());
    const QByteArray tag = ID3v2Tag(fields, oldLength);
    const qint64 length = tag.size();
    if (length == oldLength) {
        // The new tag takes the old one's place: the audio stays where it is.
        file.close();
        // Reopening starts at position 0, and ReadWrite keeps the contents, where WriteOnly alone
        // would empty the file.
        return file.open(QIODevice::ReadWrite) && file.write(tag) == tag.size() && file.flush();
    }
    // A new file beside the old one, renamed over it once complete: never half a song.
    QSaveFile out(fileName);
    // The seek skips the old tag, so the copy below starts at the audio.
    if (!out.open(QIODevice::WriteOnly) || out.write(tag) != tag.size() || !file.seek(oldLength))
        return false;
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        // An empty block before the end of the file means a failed read.
        if (block.isEmpty() || out.write(block) != block.size())
            return false; // the uncommitted file goes with its object
    }
    // The source is closed before the rename, since Windows does not replace a file that is held
    // open.
    file.close();
    return savefile::Commit(out).ok();
}

} // namespace quillon
