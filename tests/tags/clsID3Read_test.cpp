/*
 * Feeds hand-built MP3 bytes to the tag reader and checks the fields it exposes. A case assembles
 * frames, wraps them in a tag, adds audio, Lyrics3 or ID3v1 blocks as needed and passes the bytes
 * to Read, which writes them to a temporary file and loads it through setFileName. Read returns a
 * reference to one static clsID3, so a test has to finish with one result before it calls Read
 * again. Sharing the object also means that a value left over from the preceding file would show
 * up as a wrong field.
 */
#include "tags/TagFixtures.h"

#include "tags/ID3GenreText.h"
#include "tags/clsID3.h"

#include <gtest/gtest.h>

using namespace tagfix;

namespace {

// Copies the code units in the host's byte order, so the result is little-endian on a
// little-endian machine. size() counts 16-bit units; a character outside the BMP takes two of
// them, hence four bytes.
QByteArray Utf16Le(const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); }
QByteArray Utf16Be(const QString& text)
{
    QByteArray le = Utf16Le(text);
    // Swaps the two bytes of each unit: Ё is 01 04 in little-endian order and becomes 04 01.
    for (qsizetype i = 0; i + 1 < le.size(); i += 2)
        std::swap(le[i], le[i + 1]);
    return le;
}
const QByteArray kBomLe("\xFF\xFE", 2);
// The explicit length keeps both zero bytes; without it the constructor would stop at the first
// one and give an empty array.
const QByteArray kNul2("\0\0", 2);

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Reads a file made of the bytes into a new object.
clsID3& Read(const QByteArray& bytes)
{
    // The counter gives each input its own file: read1.mp3, read2.mp3 and so on.
    static int counter = 0;
    static clsID3 tag;
    tag.setFileName(WriteTemp(QStringLiteral("read%1.mp3").arg(++counter), bytes));
    return tag;
}

} // namespace

TEST(ID3Read, NewObjectAndMissingFile)
{
    clsID3 fresh;
    EXPECT_EQ(fresh.GenreID(), 0);
    EXPECT_EQ(fresh.ID3RevisionV2(), 3);
    EXPECT_EQ(fresh.AttachedPictures(), nullptr);

    clsID3 missing;
    missing.setFileName(fixtures::TempPath(QStringLiteral("no-such.mp3")));
    // Once a file name is set, 255 stands for no genre. A new object starts at 0, which is a genre
    // number in its own right.
    EXPECT_EQ(missing.GenreID(), 255);
    EXPECT_EQ(missing.ID3RevisionV2(), 3);
    EXPECT_FALSE(missing.ID3v1Exists() || missing.ID3v2Exists() || missing.Lyrics3v1Exists() || missing.Lyrics3v2Exists());
    // The list must exist even when nothing could be read; the assertion stops the test before the
    // next line would dereference null.
    ASSERT_NE(missing.ArtistURL(), nullptr);
    EXPECT_EQ(missing.ArtistURL()->Count(), 0);
    EXPECT_EQ(missing.Length(), 0);
    EXPECT_EQ(missing.BitRate(), 0);
    EXPECT_TRUE(missing.Title().isEmpty());

    clsID3 folder;
    folder.setFileName(fixtures::TempDir());
    EXPECT_EQ(folder.ID3RevisionV2(), 3);
}

TEST(ID3Read, TrackDiscAndGenreForms)
{
    // The number is what stands before the slash, or 0 if that is not a number. A total needs
    // exactly one slash with something behind it: "1/2/3" keeps the 1 and drops the rest.
    const struct {
        const char* trck;
        const char* number;
        const char* total;
    } tracks[] = {{"5/12", "5", "12"}, {"5", "5", ""}, {"A/12", "0", "12"}, {"7/", "7", ""}, {"1/2/3", "1", ""}};
    for (const auto& c : tracks) {
        // The same text goes into TRCK and TPOS, so track and disc are held to the same parsing
        // rules.
        const clsID3& tag = Read(Tag(3, Frame("TRCK", Latin1(c.trck)) + Frame("TPOS", Latin1(c.trck))));
        EXPECT_EQ(tag.TrackNumber(), QString::fromLatin1(c.number)) << c.trck;
        EXPECT_EQ(tag.TracksTotal(), QString::fromLatin1(c.total)) << c.trck;
        EXPECT_EQ(tag.DiscNumber(), QString::fromLatin1(c.number)) << c.trck;
        EXPECT_EQ(tag.DiscsTotal(), QString::fromLatin1(c.total)) << c.trck;
    }
    // A bracket at the start is taken off the genre text, and its content gives the id: a number
    // as it is, RX as -1, CR as -2, other words as 255. Without a closed bracket at the start the
    // text stays whole with id 255; "Rock" alone is not looked up as 17.
    const struct {
        const char* tcon;
        int id;
        const char* genre;
    } genres[] = {{"(17)Rock", 17, "Rock"}, {"(RX)", -1, ""},        {"(CR)Cover", -2, "Cover"}, {"Rock", 255, "Rock"},
                  {"(Rock", 255, "(Rock"},  {"x(17)", 255, "x(17)"}, {"(Pop)Dance", 255, "Dance"}};
    for (const auto& c : genres) {
        const clsID3& tag = Read(Tag(4, Frame("TCON", Latin1(c.tcon), 4)));
        EXPECT_EQ(tag.GenreID(), c.id) << c.tcon;
        EXPECT_EQ(tag.Genre(), QString::fromLatin1(c.genre)) << c.tcon;
    }
}

TEST(ID3Read, TextEncodingsAndUnsynchronisation)
{
    // The letters ÿ and à put the bytes FF and E0 into the text, the values that unsynchronisation
    // is concerned with.
    const QString cyrillic = U("Ёлка ÿà");
    const QString emoji = U("Nota 🎵");
    // In the last case the flags 0x41 announce a grouping byte and a data length. The body
    // therefore starts with the group 7 and a length of 4, which counts the encoding byte and
    // "abc"; both must be skipped before the text. UTF-8 holds no FF byte, so its case can carry
    // the unsynchronisation flag over unchanged bytes.
    const struct {
        const char* what;
        QByteArray tag;
        QString title;
    } cases[] = {
        {"UTF-16 with mark", Tag(3, Frame("TIT2", "\x01" + kBomLe + Utf16Le(cyrillic) + kNul2)), cyrillic},
        {"UTF-16 big-endian mark", Tag(3, Frame("TIT2", QByteArray("\x01\xFE\xFF", 3) + Utf16Be(cyrillic))), cyrillic},
        {"UTF-16 without mark", Tag(3, Frame("TIT2", "\x01" + Utf16Le(cyrillic))), cyrillic},
        {"UTF-16BE", Tag(4, Frame("TIT2", "\x02" + Utf16Be(emoji), 4)), emoji},
        {"UTF-8 outside the BMP", Tag(4, Frame("TIT2", "\x03" + emoji.toUtf8(), 4)), emoji},
        {"revision 4 frame unsynchronisation",
         Tag(4, Frame("TIT2", Unsynchronise("\x02" + Utf16Be(QString(QChar(0xFFE0)) + cyrillic)), 4, 0x02)),
         QChar(0xFFE0) + cyrillic},
        {"revision 4 UTF-8 marked unsynchronised", Tag(4, Frame("TIT2", "\x03" + cyrillic.toUtf8(), 4, 0x02)), cyrillic},
        {"revision 4 Latin-1 unsynchronised", Tag(4, Frame("TIT2", Unsynchronise(Latin1(U("aÿàb"))), 4, 0x02)), U("aÿàb")},
        {"revision 4 data length and grouping",
         Tag(4, Frame("TIT2", "\x07" + SynchSafe(4) + Latin1(U("abc")), 4, 0x41)), U("abc")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.tag).Title(), c.title) << c.what;

    // Revision 3: the whole tag is unsynchronised, sizes included (a 255-byte frame has FF in its size).
    const QString longTitle = QString(254, QChar(u'ÿ'));
    // The title body is 254 letters plus the encoding byte. Its size ends in FF and a zero flag
    // byte follows, so unsynchronisation inserts a byte inside the frame header. A reader has to
    // undo it over the whole tag before it takes any frame size.
    const QByteArray frames = Frame("TIT2", Latin1(longTitle)) + Frame("TPE1", Latin1(U("Bÿàr")));
    const QByteArray body = Unsynchronise(frames);
    // If no byte had been inserted, the checks below would pass without testing anything.
    ASSERT_NE(body.size(), frames.size());
    // The tag header is built by hand with flag 0x80, and its size is the length after the
    // insertions.
    const QByteArray tag = QByteArray("ID3\x03\x00\x80", 6) + SynchSafe(static_cast<quint32>(body.size())) + body;
    const clsID3& read = Read(tag);
    EXPECT_EQ(read.Title(), longTitle);
    EXPECT_EQ(read.Artist(), U("Bÿàr"));
}

TEST(ID3Read, CommentsLyricsAndDescriptions)
{
    const QByteArray described = Frame("COMM", Latin1("engdesc") + '\0' + "described");
    const QByteArray plain = Frame("COMM", Latin1("eng") + '\0' + "plain comment");
    // The literal is split after \x01 because the hex escape would otherwise swallow the "e" of
    // "eng". In UTF-16 the empty description is a byte order mark and two zero bytes, and the text
    // has a mark of its own.
    const QByteArray utf16 =
        Frame("USLT", "\x01" "eng" + kBomLe + kNul2 + kBomLe + Utf16Le(U("Строка 1\nline 2")) + kNul2);
    // The described comment comes first, so the plain one can win only by its empty description,
    // not by its place.
    const clsID3& tag = Read(Tag(3, described + plain + utf16));
    EXPECT_EQ(tag.Comments(), U("plain comment"));
    EXPECT_EQ(tag.Lyrics(), U("Строка 1\nline 2"));

    // Only described comments: the ID3v1 comment fills the field.
    const clsID3& v1 = Read(Tag(3, described) + Mp3Audio() + ID3v1("T", "A", "B", "1999", "v1 comment", 0, 17));
    EXPECT_EQ(v1.Comments(), U("v1 comment"));
}

TEST(ID3Read, RepeatedFramesGiveTheFirst)
{
    // Other readers show the first of two frames of a kind, and the writer rewrites the first.
    const auto twice = [](const QByteArray& id, const QByteArray& first, const QByteArray& second, int revision) {
        return Frame(id, first, revision) + Frame(id, second, revision);
    };
    for (const int revision : {3, 4}) {
        SCOPED_TRACE(revision);
        // The year lives in TDRC in revision 4 and in TYER in revision 3.
        const QByteArray year = revision == 4 ? "TDRC" : "TYER";
        const clsID3& tag = Read(Tag(revision, twice("TPE1", Latin1("First"), Latin1("Second"), revision) +
                                                   twice("TIT2", Latin1("One"), Latin1("Two"), revision) +
                                                   twice("TCON", Latin1("(17)Rock"), Latin1("Jazz"), revision) +
                                                   twice("TRCK", Latin1("3/9"), Latin1("5"), revision) +
                                                   twice(year, Latin1("1999"), Latin1("2001"), revision) +
                                                   twice("COMM", Latin1("eng") + '\0' + "c1", Latin1("eng") + '\0' + "c2", revision) +
                                                   twice("USLT", Latin1("eng") + '\0' + "l1", Latin1("eng") + '\0' + "l2", revision)));
        EXPECT_EQ(tag.Artist(), U("First"));
        EXPECT_EQ(tag.Title(), U("One"));
        EXPECT_EQ(tag.Genre(), U("Rock"));
        // The second TCON, "Jazz", has no number and would give 255; 17 shows that text and id
        // come from the same frame.
        EXPECT_EQ(tag.GenreID(), 17);
        EXPECT_EQ(tag.TrackNumber(), U("3"));
        EXPECT_EQ(tag.TracksTotal(), U("9"));
        EXPECT_EQ(tag.Year(), U("1999"));
        EXPECT_EQ(tag.Comments(), U("c1"));
        EXPECT_EQ(tag.Lyrics(), U("l1"));
    }
    // A described comment before the plain one still gives way to it.
    const clsID3& described = Read(Tag(3, Frame("COMM", Latin1("engdesc") + '\0' + "d") +
                                              Frame("COMM", Latin1("eng") + '\0' + "plain")));
    EXPECT_EQ(described.Comments(), U("plain"));
}

TEST(ID3Read, ExtendedHeadersPaddingJunkAndDates)
{
    // Revision 3: the size excludes its own 4 bytes; revision 4: it counts them.
    const QByteArray ext3 = QByteArray("\0\0\0\x06\0\0\0\0\0\0", 10);
    // The size of 6 covers these four bytes and the two behind them. Adding 4 as in revision 3
    // would skip 10 bytes and swallow the id TIT2.
    const QByteArray ext4 = SynchSafe(6) + QByteArray("\x01\x00", 2);
    EXPECT_EQ(Read(Tag(3, ext3 + Frame("TIT2", Latin1("ext3")), 0x40)).Title(), U("ext3"));
    EXPECT_EQ(Read(Tag(4, ext4 + Frame("TIT2", Latin1("ext4"), 4), 0x40)).Title(), U("ext4"));

    // A zero byte where a frame id should start ends the frame list, so the well-formed TPE1
    // behind the junk must not be read.
    const QByteArray junk = QByteArray("\0\0\0MP3ext V3.3.19(unicode)", 26) + Frame("TPE1", Latin1("after"));
    const clsID3& padded = Read(Tag(3, Frame("TIT2", Latin1("before")) + junk, 0, 100));
    EXPECT_EQ(padded.Title(), U("before"));
    EXPECT_TRUE(padded.Artist().isEmpty());

    const clsID3& dates =
        Read(Tag(4, Frame("TDRC", Latin1("2004-05-06"), 4) + Frame("TDOR", Latin1("1999-01"), 4), 0, 10));
    // Only the year of a longer date reaches the field, for the recording and the original release
    // alike.
    EXPECT_EQ(dates.Year(), U("2004"));
    EXPECT_EQ(dates.OriginalReleaseYear(), U("1999"));
    EXPECT_EQ(dates.ID3RevisionV2(), 4);
}

TEST(ID3Read, ExtendedHeaderFlagWithoutAnExtendedHeader)
{
    // Some writers set the flag and put the frames right after the tag header.
    const auto frames = [](int revision) {
        return Frame("TIT2", Latin1("title"), revision) + Frame("TPE1", Latin1("artist"), revision) +
               Frame("TALB", Latin1("album"), revision);
    };
    // Taken as a header size, the letters TIT2 would be 0x54495432, far more than the tag holds.
    // Frames directly behind the flagged tag header and frames behind a real extended header must
    // give the same fields.
    const struct {
        const char* what;
        QByteArray tag;
    } cases[] = {
        {"revision 3, frames first", Tag(3, frames(3), 0x40, 20)},
        {"revision 4, frames first", Tag(4, frames(4), 0x40, 20)},
        {"revision 3, no padding", Tag(3, frames(3), 0x40)},
        {"revision 3, real header", Tag(3, QByteArray("\0\0\0\x06\0\0\0\0\0\0", 10) + frames(3), 0x40)},
        {"revision 4, real header", Tag(4, SynchSafe(6) + QByteArray("\x01\0", 2) + frames(4), 0x40, 20)},
    };
    for (const auto& c : cases) {
        const clsID3& tag = Read(c.tag + Mp3Audio());
        EXPECT_EQ(tag.Title(), U("title")) << c.what;
        EXPECT_EQ(tag.Artist(), U("artist")) << c.what;
        EXPECT_EQ(tag.Album(), U("album")) << c.what;
        // The sampling rate shows that the audio behind the tag was found too.
        EXPECT_EQ(tag.SamplingRateFrequency(), 44100) << c.what;
    }
}

TEST(ID3Read, BareGenreNumbersAndYearsThatAreNoText)
{
    // A bare number gives an id and leaves the text empty, in revision 3 as well as 4. 150, 1999,
    // "-3" and "35 " with its trailing space do not count as genre numbers and stay text with id
    // 255. The zero is split from \x03 so that it does not become part of the escape.
    const struct {
        QByteArray tcon;
        int revision;
        int id;
        const char* genre;
    } genres[] = {
        {Latin1("35"), 4, 35, ""},
        {Latin1("12"), 4, 12, ""},
        {"\x03"
         "0",
         4, 0, ""},
        {Latin1("35"), 3, 35, ""},
        {Latin1("Bigbeat"), 4, 255, "Bigbeat"},
        {Latin1("150"), 4, 255, "150"},
        {Latin1("1999"), 4, 255, "1999"},
        {Latin1("35 "), 4, 255, "35 "},
        {Latin1("-3"), 4, 255, "-3"},
    };
    for (const auto& c : genres) {
        const clsID3& tag = Read(Tag(c.revision, Frame("TCON", c.tcon, c.revision)));
        EXPECT_EQ(tag.GenreID(), c.id) << c.tcon.toStdString();
        EXPECT_EQ(tag.Genre(), QString::fromLatin1(c.genre)) << c.tcon.toStdString();
    }
    // The reader leaves the genre text empty; GenreText is what turns the number 35 into a name.
    EXPECT_EQ(tags::GenreText(Read(Tag(4, Frame("TCON", Latin1("35"), 4)))), U("House"));

    // Byte order marks and a lone control character leave the year empty, whatever the encoding
    // byte. "1999" without an encoding byte keeps its first digit, and a word such as "Unknown" is
    // passed on as it stands.
    const struct {
        QByteArray frame;
        const char* year;
    } years[] = {
        {Frame("TYER", "\xFE\xFF"), ""},
        {Frame("TYER", Latin1("\xFE\xFF")), ""},
        {Frame("TYER", "\x01\xFF\xFE" + QByteArray("\x01\0", 2)), ""},
        {Frame("TDRC", "\x02\xFE\xFF", 4), ""},
        {Frame("TDRC", "\x03\xEF\xBB\xBF", 4), ""},
        {Frame("TYER", "1999"), "1999"},
        {Frame("TYER", Latin1("Unknown")), "Unknown"},
        {Frame("TDRC", Latin1("2004-05-06"), 4), "2004"},
    };
    for (const auto& c : years) {
        // The tag's revision must match the one each frame was built with: 4 for TDRC, 3 for TYER.
        const int revision = c.frame.startsWith("TDRC") ? 4 : 3;
        EXPECT_EQ(Read(Tag(revision, c.frame)).Year(), QString::fromLatin1(c.year)) << c.frame.toHex().toStdString();
    }
}

TEST(ID3Read, CompressedFramesAndRevision2)
{
    const QByteArray text = Latin1(U("squeezed title"));
    // qCompress puts its own four-byte length before the zlib stream. mid(4) removes it, and the
    // length the frame format asks for takes its place: 15, the encoding byte and 14 letters.
    const QByteArray packed = BigEndian(static_cast<quint32>(text.size()), 4) + qCompress(text).mid(4);
    EXPECT_EQ(Read(Tag(3, Frame("TIT2", packed, 3, 0x80))).Title(), U("squeezed title"));
    // Revision 4 keeps that length synch-safe, and its flags 0x09 join compression with the data
    // length indicator.
    const QByteArray packed4 = SynchSafe(static_cast<quint32>(text.size())) + qCompress(text).mid(4);
    EXPECT_EQ(Read(Tag(4, Frame("TIT2", packed4, 4, 0x09))).Title(), U("squeezed title"));
    EXPECT_TRUE(Read(Tag(3, Frame("TIT2", "\0\0\0\x10garbage", 3, 0x80))).Title().isEmpty());

    // Revision 2 frames have three-letter ids, and PIC names the image by three letters, "PNG",
    // instead of a MIME type.
    const QByteArray v22 = Frame("TT2", Latin1("two two"), 2) + Frame("TP1", Latin1("artist"), 2) +
                           Frame("COM", Latin1("eng") + '\0' + "c22", 2) + Frame("WAR", "http://a/", 2) +
                           Frame("PIC", QByteArray("\0PNG\x03\0data", 10), 2);
    const clsID3& tag = Read(Tag(2, v22, 0, 64) + Mp3Audio());
    EXPECT_EQ(tag.ID3RevisionV2(), 2);
    EXPECT_EQ(tag.Title(), U("two two"));
    EXPECT_EQ(tag.Artist(), U("artist"));
    EXPECT_EQ(tag.Comments(), U("c22"));
    EXPECT_EQ(tag.ArtistURL()->Item(1), "http://a/");
    // List items count from 1, and a picture is held without the encoding byte that opens the
    // frame body.
    EXPECT_EQ(tag.AttachedPictures()->Item(1), QByteArray("PNG\x03\0data", 9));

    // A compressed revision 2 tag: present, but no frame is read; ID3v1 fills the fields.
    const clsID3& compressed = Read(Tag(2, v22, 0x40) + Mp3Audio() + ID3v1("v1 title", "", "", "", "", 3, 140));
    EXPECT_TRUE(compressed.ID3v2Exists());
    EXPECT_EQ(compressed.ID3RevisionV2(), 2);
    EXPECT_EQ(compressed.Title(), U("v1 title"));
    EXPECT_EQ(compressed.TrackNumber(), U("3"));
    EXPECT_EQ(compressed.GenreID(), 140);
    EXPECT_EQ(compressed.Layer(), 1); // the frame search starts after the header
}

TEST(ID3Read, PictureBodiesKeepTheirBytes)
{
    // FF FE and the zero pair inside the data look like a byte order mark and a terminator; a
    // reader that converted or cut the body there would fail the comparisons.
    const QByteArray data("\x89PNG\r\n\x1A\n\xFF\xFE\0\0binary", 18);
    const QByteArray plain = Frame("APIC", QByteArray("\0image/png\0\x03", 12) + "cover" + '\0' + data);
    // A UTF-16 description ends with two zero bytes. The list holds it as UTF-8 with a single
    // zero, whatever encoding the frame used.
    const QByteArray wide = Frame("APIC", QByteArray("\x01image/png\0\x04", 12) + kBomLe + Utf16Le(U("Обложка")) +
                                              kNul2 + data);
    const QByteArray utf8 = Frame("APIC", QByteArray("\x03image/jpeg\0\x00", 13) + U("ジャケ").toUtf8() + '\0' + data, 4);
    const clsID3& tag = Read(Tag(3, plain + wide + plain));
    ASSERT_EQ(tag.AttachedPictures()->Count(), 2); // the repeated body is not added again
    EXPECT_EQ(tag.AttachedPictures()->Item(1), QByteArray("image/png\0\x03", 11) + "cover" + '\0' + data);
    EXPECT_EQ(tag.AttachedPictures()->Item(2), QByteArray("image/png\0\x04", 11) + U("Обложка").toUtf8() + '\0' + data);
    const clsID3& v4 = Read(Tag(4, utf8));
    EXPECT_EQ(v4.AttachedPictures()->Item(1), QByteArray("image/jpeg\0\x00", 12) + U("ジャケ").toUtf8() + '\0' + data);
}

TEST(ID3Read, ID3v1AndPrecedence)
{
    const QByteArray v1 = ID3v1("Title One", "Artist", "Album", "1987", "Comment", 7, 17);
    const clsID3& only = Read(Mp3Audio() + v1);
    EXPECT_TRUE(only.ID3v1Exists());
    EXPECT_FALSE(only.ID3v2Exists());
    // Without an ID3v2 tag the revision is still reported as 3.
    EXPECT_EQ(only.ID3RevisionV2(), 3);
    EXPECT_EQ(only.Title(), U("Title One"));
    EXPECT_EQ(only.Artist(), U("Artist"));
    EXPECT_EQ(only.Album(), U("Album"));
    EXPECT_EQ(only.Year(), U("1987"));
    EXPECT_EQ(only.Comments(), U("Comment"));
    EXPECT_EQ(only.TrackNumber(), U("7"));
    EXPECT_EQ(only.GenreID(), 17);

    // ID3v2 wins; the genre byte also replaces 12.
    const clsID3& both = Read(Tag(3, Frame("TIT2", Latin1("v2 title")) + Frame("TCON", Latin1("(12)"))) + Mp3Audio() + v1);
    EXPECT_EQ(both.Title(), U("v2 title"));
    // ID3v1 fills the artist because the ID3v2 tag has none.
    EXPECT_EQ(both.Artist(), U("Artist"));
    EXPECT_EQ(both.GenreID(), 17);
    EXPECT_TRUE(both.Genre().isEmpty());
}

TEST(ID3Read, Lyrics3Blocks)
{
    const auto v2 = [](const char* ind) {
        // The second IND digit says whether the lyrics carry time stamps. Only with "11" is
        // [00:12] removed; [x] and [1:2:3] are no stamps and stay, while [CR][LF] becomes a line
        // break.
        return Lyrics3v2({{"IND", ind}, {"LYR", "[00:12]word[x][1:2:3]\r\n[CR][LF]"}, {"EAR", "Long Artist"},
                          {"ETT", "Long Title"}, {"AUT", "Author"}});
    };
    const clsID3& stamped = Read(Tag(3, Frame("TIT2", Latin1("v2"))) + Mp3Audio() + v2("11") + ID3v1("v1", "v1", "", "", "", 0, 1));
    EXPECT_TRUE(stamped.Lyrics3v2Exists());
    EXPECT_EQ(stamped.Lyrics(), U("word[x][1:2:3]\r\n\r\n"));
    EXPECT_EQ(stamped.Title(), U("v2"));
    // The long artist of the Lyrics3 block goes before the "v1" of the ID3v1 block.
    EXPECT_EQ(stamped.Artist(), U("Long Artist"));
    EXPECT_EQ(stamped.Lyricist(), U("Author"));
    EXPECT_EQ(stamped.Layer(), 1);
    // The length is copied out now because the next Read refills the same object.
    const double withBlocks = stamped.Length();

    const clsID3& plain = Read(Mp3Audio() + v2("10"));
    EXPECT_EQ(plain.Lyrics(), U("[00:12]word[x][1:2:3]\r\n\r\n"));
    EXPECT_FALSE(plain.ID3v1Exists());
    EXPECT_NEAR(plain.Length(), withBlocks, 1e-9); // the block is not counted as audio

    // The lyrics start after the last LYRICSBEGIN, so "old " and the first marker are left out.
    const clsID3& v1 = Read(Mp3Audio() + "LYRICSBEGINold LYRICSBEGIN line\r\nend" + "LYRICSEND" + ID3v1("t", "", "", "", "", 0, 0));
    EXPECT_TRUE(v1.Lyrics3v1Exists());
    EXPECT_EQ(v1.Lyrics(), U(" line\r\nend"));
}
