// The MP3 tag writer: sizes and padding, genres, track bytes, texts beyond ISO-8859-1, in-place
// replacement and read-only files, read back by mutagen and id3v2.
#include "common/Fixtures.h"

#include "ripper/ID3Writer.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// 0x55 is the letter U, so the payload holds neither an ID3 nor a TAG mark, and whatever tag a
// test finds was put there by the writer.
const QByteArray Audio = QByteArray(5000, '\x55');

QString AudioFile(const QString& name, const QByteArray& bytes = Audio)
{
    const QString path = fixtures::TempPath(name);
    fixtures::WriteFile(path, bytes);
    return path;
}

// Reads the tag size from bytes 6 to 9 of the ID3v2 header, seven bits to a byte: 00 00 10 00
// gives 0x10 << 7 = 2048. The size leaves out the 10-byte header itself, and head must hold at
// least those 10 bytes.
uint32_t SynchSafe(const QByteArray& head)
{
    const auto* b = reinterpret_cast<const uint8_t*>(head.constData());
    return (b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9];
}

// mutagen's view of the tag: one "ID=text" line per frame.
QString Mutagen(const QString& path)
{
    QByteArray out;
    // The key is cut at its first colon because mutagen appends description and language to some
    // keys, as in COMM. Writing encoded bytes to stdout.buffer keeps the result UTF-8 whatever the
    // locale of the machine.
    fixtures::RunPython(QStringLiteral("import sys\n"
                                       "from mutagen.id3 import ID3\n"
                                       "t = ID3(sys.argv[1])\n"
                                       "for k in sorted(t.keys()):\n"
                                       "    sys.stdout.buffer.write((k.split(':')[0] + '=' + str(t[k]) + '\\n').encode())\n"),
                        {path}, &out);
    return QString::fromUtf8(out);
}

} // namespace

TEST(ID3Writer, TagSizes)
{
    struct Case {
        const char* name;
        ID3TagFields fields;
        int tagSize;
    };
    ID3TagFields songBand;
    songBand.Title = QStringLiteral("Song");
    songBand.Artist = QStringLiteral("Band");
    ID3TagFields large;
    // The text is 1074 characters, so the COMM frame takes 1090 bytes and 10 more make 1100; that
    // is enough to move the tag from 2048 to 4096.
    large.Comment = QString(1100 - 10 - 16, QLatin1Char('c')); // COMM: 10 + 6 + text brings F to 1100
    ID3TagFields blanks;
    blanks.Title = QStringLiteral("   ");
    const Case cases[] = {{"empty", {}, 2048}, {"songband", songBand, 2048}, {"large", large, 4096}, {"blanks", blanks, 2048}};
    for (const Case& c : cases) {
        const QString path = AudioFile(QString::fromLatin1(c.name) + QStringLiteral(".mp3"));
        ASSERT_TRUE(WriteID3v2Tag(path, c.fields)) << c.name;
        const QByteArray file = fixtures::ReadFile(path);
        // The explicit length is needed because the literal ends in a NUL, the revision byte after
        // major version 3.
        EXPECT_EQ(file.left(5), QByteArray("ID3\3\0", 5));
        EXPECT_EQ(SynchSafe(file), static_cast<uint32_t>(c.tagSize)) << c.name;
        // Comparing everything behind header and tag with the payload shows that no audio byte was
        // lost, doubled or shifted.
        EXPECT_EQ(file.mid(10 + c.tagSize), Audio) << c.name;
    }
    // Reads the file the loop left for its second case, so the name here must follow the one in
    // the table.
    const QByteArray withFrames = fixtures::ReadFile(fixtures::TempPath(QStringLiteral("songband.mp3")));
    EXPECT_EQ(withFrames.mid(10, 4), "TPE1");
    // A frame header is 10 bytes with a big-endian size at offset 4. "Band" takes 6: an encoding
    // byte, four letters and a closing NUL. The next frame therefore starts at 10 + 10 + 6 = 26.
    EXPECT_EQ(qFromBigEndian<uint32_t>(withFrames.constData() + 14), 6u);
    EXPECT_EQ(withFrames.mid(26, 4), "TIT2");
    QByteArray listing;
    ASSERT_EQ(fixtures::Run(QStringLiteral("id3v2"), {QStringLiteral("-l"), fixtures::TempPath(QStringLiteral("songband.mp3"))}, &listing), 0);
    EXPECT_TRUE(listing.contains("TIT2 (Title/songname/content description): Song")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("TPE1 (Lead performer(s)/Soloist(s)): Band"));
}

TEST(ID3Writer, FramesReadBackByMutagen)
{
    ID3TagFields f;
    f.Artist = QStringLiteral("Band");
    f.Album = QStringLiteral("Album é");
    f.Title = QStringLiteral("Песня о дороге"); // beyond ISO-8859-1: UTF-16
    f.SongYear = QStringLiteral("1999");
    // Lower case and surrounding blanks must not keep the genre from being found in the list,
    // where it is number 17.
    f.Genre = QStringLiteral(" rock ");
    f.Comment = QStringLiteral("line one\r\nline two");
    f.TrackNr = QStringLiteral("7");
    const QString path = AudioFile(QStringLiteral("frames.mp3"));
    // The two tags do not collide: ID3v1 is the last 128 bytes of the file, ID3v2 stands in front
    // of the audio.
    ASSERT_TRUE(WriteID3v1Tag(path, f));
    ASSERT_TRUE(WriteID3v2Tag(path, f));
    const QString tags = Mutagen(path);
    EXPECT_TRUE(tags.contains(QStringLiteral("TIT2=Песня о дороге"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("TALB=Album é")));
    EXPECT_TRUE(tags.contains(QStringLiteral("TCON=Rock"))) << tags.toStdString(); // (17)Rock as mutagen names it
    EXPECT_TRUE(tags.contains(QStringLiteral("COMM=line one\r\nline two")));
    EXPECT_TRUE(tags.contains(QStringLiteral("TRCK=7")));
    const QByteArray file = fixtures::ReadFile(path);
    // Ten bytes: the encoding byte 0 for ISO-8859-1, the list number in brackets, the name and the
    // closing NUL.
    EXPECT_TRUE(file.contains(QByteArray("\0(17)Rock\0", 10)));
    const QByteArray v1 = file.right(128);
    EXPECT_EQ(v1.left(3), "TAG");
    // Each letter that ISO-8859-1 lacks becomes one question mark while the blanks stay, so 5, 1
    // and 6 marks remain of the three words.
    EXPECT_EQ(v1.mid(3, 14), QByteArray("????? ? ??????"));
    // The comment field starts at offset 97. Its line break shrinks to a single blank here, though
    // the ID3v2 frame kept both characters, and the unused rest is zero.
    EXPECT_EQ(v1.mid(97, 19), QByteArray("line one line two\0\0", 19));
    EXPECT_EQ(static_cast<uint8_t>(v1[126]), 7);
    EXPECT_EQ(static_cast<uint8_t>(v1[127]), 17);

    // A genre outside the list keeps its text and gets 255.
    f.Genre = QStringLiteral("Nu Metal");
    ASSERT_TRUE(WriteID3v1Tag(path, f));
    ASSERT_TRUE(WriteID3v2Tag(path, f));
    EXPECT_TRUE(Mutagen(path).contains(QStringLiteral("TCON=Nu Metal")));
    EXPECT_EQ(static_cast<uint8_t>(fixtures::ReadFile(path).right(128)[127]), 255);
    // The lookup ignores case but needs the list's own spelling. Number 147 is the last with a
    // name, so 148 gives an empty text.
    EXPECT_EQ(ID3GenreIndex(QStringLiteral("PSYCHADELIC")), 67);
    EXPECT_EQ(ID3GenreName(147), QStringLiteral("SynthPop"));
    EXPECT_TRUE(ID3GenreName(148).isEmpty());
}

TEST(ID3Writer, TrackBytes)
{
    const QString path = AudioFile(QStringLiteral("track.mp3"));
    // ID3v1 has a single byte for the track, so 1 to 255 are stored, leading zeros and blanks
    // allowed, and the other texts here give 0: 256 must not wrap round, and "1/12" is not read as
    // 1.
    const std::pair<const char*, int> cases[] = {{"7", 7},   {"07", 7}, {" 7", 7}, {"123", 123}, {"255", 255},
                                                 {"256", 0}, {"0", 0},  {"1000", 0}, {"1/12", 0}, {"", 0}};
    for (const auto& [text, byte] : cases) {
        ID3TagFields f;
        f.TrackNr = QString::fromLatin1(text);
        ASSERT_TRUE(WriteID3v1Tag(path, f));
        EXPECT_EQ(static_cast<uint8_t>(fixtures::ReadFile(path).right(128)[126]), byte) << text;
    }
    // Each write replaced the tag in place.
    EXPECT_EQ(QFileInfo(path).size(), Audio.size() + 128);
    // This file is shorter than a tag, so looking for an old one 128 bytes before the end must
    // cope with there being no such place. Empty fields still produce a full tag.
    const QString small = AudioFile(QStringLiteral("small.mp3"), QByteArray("abc"));
    ASSERT_TRUE(WriteID3v1Tag(small, {}));
    EXPECT_EQ(QFileInfo(small).size(), 3 + 128);
}

TEST(ID3Writer, ReplacesAnOldTagAndRefusesReadOnlyFiles)
{
    // An old tag with room: the new one takes its place and the audio stays.
    QByteArray old("ID3\4\0\0\0\0\x20\0", 10);
    // The size bytes 00 00 20 00 stand for 0x20 << 7 = 0x1000, which matches the zeros added here;
    // the audio begins right after them.
    old += QByteArray(0x1000, '\0') + Audio;
    const QString path = AudioFile(QStringLiteral("old.mp3"), old);
    ID3TagFields f;
    f.Title = QStringLiteral("New");
    ASSERT_TRUE(WriteID3v2Tag(path, f));
    const QByteArray file = fixtures::ReadFile(path);
    EXPECT_EQ(file.size(), old.size());
    // The old size is kept, where a fresh tag with so little text gets 2048, so the audio need not
    // move.
    EXPECT_EQ(SynchSafe(file), 0x1000u);
    EXPECT_EQ(file.mid(10 + 0x1000), Audio);

    const QString locked = AudioFile(QStringLiteral("locked.mp3"));
    // Permission bits alone do not stop root on Linux, so run as root the refusals below depend on
    // the writer looking at the bits itself.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(WriteID3v2Tag(locked, f));
    EXPECT_FALSE(WriteID3v1Tag(locked, f));
    EXPECT_EQ(fixtures::ReadFile(locked), Audio);
    // The writer must not have made the file writable to get its way.
    EXPECT_EQ(QFileInfo(locked).permissions() & QFileDevice::WriteOwner, QFileDevice::Permissions());
    EXPECT_FALSE(WriteID3v2Tag(fixtures::TempPath(QStringLiteral("missing.mp3")), f));
}
