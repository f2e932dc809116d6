/*
 * Checks what saving and deleting tags does to real files on disk. A test writes a song, loads it
 * into a clsID3 with setFileName, changes fields and calls UpdateID3Tags or DeleteID3Tags; the
 * changes reach the disk with that call. The result is then compared in up to three independent
 * ways: as raw bytes, partly through the small parser Frames and Body, through a second clsID3
 * that reads the file anew, and through the Python library mutagen. Hashes and positions of the
 * audio show that the music itself was not touched.
 */
#include "tags/TagFixtures.h"

#include "tags/MpegHeader.h"
#include "tags/clsID3.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

#include <gtest/gtest.h>

using namespace tagfix;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QString Fresh(const QString& name, const QByteArray& bytes) { return WriteTemp(name, bytes); }

// The frames of a written tag, in order: id and body.
QList<QPair<QByteArray, QByteArray>> Frames(const QByteArray& file)
{
    // Needs a file that begins with a tag header and has no extended header, since the frames are
    // taken to start at byte 10.
    QList<QPair<QByteArray, QByteArray>> frames;
    const int revision = file[3];
    // Each size byte carries seven bits: 00 00 10 20 is 16 * 128 + 32 = 2080. The bytes stay below
    // 128, so a signed char does no harm here.
    const qsizetype end = 10 + (static_cast<qsizetype>(file[6]) << 21 | file[7] << 14 | file[8] << 7 | file[9]);
    // Revision 2 has three-byte ids and sizes and no flags, which makes a header of 6 bytes
    // instead of 10.
    const int idLength = revision == 2 ? 3 : 4;
    const int header = revision == 2 ? 6 : 10;
    // A zero byte in place of an id is the start of the padding and ends the walk, as does a rest
    // too short for a header.
    for (qsizetype pos = 10; pos + header <= end && file[pos] != '\0';) {
        qsizetype size = 0;
        // Size bytes count in steps of 128 from revision 4 on and of 256 before: 00 00 02 00 is
        // 256 in one and 512 in the other. The cast keeps bytes above 127 from turning negative in
        // the older form.
        for (int i = idLength; i < (revision == 2 ? 6 : 8); ++i)
            size = size * (revision >= 4 ? 128 : 256) + static_cast<quint8>(file[pos + i]);
        frames.append({file.mid(pos, idLength), file.mid(pos + header, size)});
        pos += header + size;
    }
    return frames;
}

// Returns the body of the frame with this id, where which counts from 0 among frames of the same
// id. The countdown runs only on a match, because && skips it for other ids.
QByteArray Body(const QByteArray& file, const QByteArray& id, int which = 0)
{
    for (const auto& frame : Frames(file))
        if (frame.first == id && which-- == 0)
            return frame.second;
    // A marker instead of an empty array tells a missing frame from one with an empty body.
    return "<absent>";
}

} // namespace

TEST(ID3Write, UntaggedFileWithOnlyATitle)
{
    const QString path = Fresh(QStringLiteral("only-title.mp3"), Mp3Audio());
    // Hash and duration are taken before the save, to be compared with the same values after it.
    const QByteArray md5 = AudioMd5(path);
    const double duration = fixtures::ProbeDuration(path);
    clsID3 tag;
    tag.setFileName(path);
    tag.setTitle(QStringLiteral("Hello"));
    ASSERT_TRUE(tag.UpdateID3Tags());

    const QByteArray file = fixtures::ReadFile(path);
    // A file without a genre still gets a TCON frame, with the number 255 in brackets.
    const QByteArray tcon = Frame("TCON", Latin1("(255)"));
    const QByteArray tit2 = Frame("TIT2", Latin1("Hello"));
    // The tag size counts the frames and the padding but not its own 10 bytes: 16 + 16 + 2048 =
    // 2080.
    const QByteArray expected = "ID3\x03" + QByteArray(2, '\0') + SynchSafe(static_cast<quint32>(tcon.size() + tit2.size() + 2048)) +
                                tcon + tit2 + QByteArray(2048, '\0') + Mp3Audio() +
                                ID3v1("Hello", "", "", "", "", 0, 255);
    EXPECT_EQ(file.toHex(), expected.toHex());
    EXPECT_EQ(AudioMd5(path), md5);
    EXPECT_NEAR(fixtures::ProbeDuration(path), duration, 1e-6);

    QByteArray out;
    ASSERT_EQ(fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1], translate=False)\n"
                                                 "print(t.version[1], t['TIT2'].text[0], t['TCON'].text[0])"),
                                  {path}, &out),
              0);
    EXPECT_EQ(out.trimmed(), "3 Hello (255)");

    // Every field empty and no genre: only TCON and padding, and no ID3v1 block.
    const QString empty = Fresh(QStringLiteral("empty-fields.mp3"), Mp3Audio());
    // The same object is used again on purpose: "Hello" from the first file must be gone, or it
    // would be written into this one.
    tag.setFileName(empty);
    ASSERT_TRUE(tag.UpdateID3Tags());
    EXPECT_EQ(fixtures::ReadFile(empty), "ID3\x03" + QByteArray(2, '\0') + SynchSafe(static_cast<quint32>(tcon.size() + 2048)) +
                                             tcon + QByteArray(2048, '\0') + Mp3Audio());
}

TEST(ID3Write, RevisionsPaddingAndForeignFramesAreKept)
{
    // Unsynchronisation puts a zero after each FF that E0 or 00 follows, so the 11 bytes become 13
    // in the old file.
    const QByteArray foreign4 = Frame("PRIV", Unsynchronise(QByteArray("owner\0\xFF\xE0\xFF\x00z", 11)), 4, 0x02);
    // A kept frame is written with those zeros taken out and its flag cleared; the content is the
    // same, the stored bytes are not.
    const QByteArray resynced4 = Frame("PRIV", QByteArray("owner\0\xFF\xE0\xFF\x00z", 11), 4, 0x00);
    // Revision 5 is laid out and expected exactly like revision 4, except for the revision byte
    // itself, which the save must leave at 5.
    const struct {
        int revision;
        QByteArray tag;
        QByteArray keptFrame;
        QByteArray yearId;
        QByteArray yearBody;
    } cases[] = {
        {2, Tag(2, Frame("TT2", Latin1("old"), 2) + Frame("XYZ", "keep me", 2), 0, 500), Frame("XYZ", "keep me", 2), "TYE",
         Latin1("1999")},
        {3, Tag(3, Frame("TIT2", Latin1("old")) + Frame("TXXX", Latin1("k") + '\0' + "v"), 0, 500),
         Frame("TXXX", Latin1("k") + '\0' + "v"), "TYER", Latin1("1999")},
        {4, Tag(4, Frame("TIT2", Latin1("old"), 4) + foreign4, 0, 500), resynced4, "TDRC", Latin1("1999")},
        {5, Tag(5, Frame("TIT2", Latin1("old"), 4) + foreign4, 0, 500), resynced4, "TDRC", Latin1("1999")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revision);
        const QString path = Fresh(QStringLiteral("rev%1.mp3").arg(c.revision), c.tag + Mp3Audio());
        const QByteArray md5 = AudioMd5(path);
        clsID3 tag;
        tag.setFileName(path);
        tag.setTitle(U("New title, longer than before"));
        tag.setYear(QStringLiteral("1999"));
        tag.setFileOwner(QStringLiteral("owner")); // no revision 2 id
        ASSERT_TRUE(tag.UpdateID3Tags());
        EXPECT_EQ(tag.ID3RevisionV2(), c.revision);
        const QByteArray file = fixtures::ReadFile(path);
        EXPECT_EQ(file[3], static_cast<char>(c.revision));
        EXPECT_EQ(file[5], '\0');
        EXPECT_TRUE(file.contains(c.keptFrame));
        EXPECT_EQ(Body(file, c.yearId), c.yearBody);
        EXPECT_EQ(Body(file, "TOWN"), c.revision == 2 ? QByteArray("<absent>") : Latin1("owner"));
        // The new tag fits the old one's room: the audio stays where it was, the padding takes the rest.
        EXPECT_EQ(file.indexOf(Mp3Audio()), c.tag.size());
        // In revision 3 the changes add 73 bytes: 26 for the title, 15 for the year and 16 each
        // for owner and genre. At least 400 of the old 500 padding bytes are therefore still zero
        // in front of the audio.
        EXPECT_EQ(file.mid(c.tag.size() - 400, 400), QByteArray(400, '\0'));
        EXPECT_EQ(AudioMd5(path), md5);

        // A new object reads the file from disk, so the check does not rest on values the writing
        // object still holds.
        clsID3 back;
        back.setFileName(path);
        EXPECT_EQ(back.Title(), U("New title, longer than before"));
        EXPECT_EQ(back.Year(), QStringLiteral("1999"));
    }
}

// A tag is written into its old room while it fits and no more than the old padding, 16 KB and a
// hundredth of the audio would stand empty; otherwise the song is written anew with the old padding.
TEST(ID3Write, ATagTakesItsOldRoomWhereItFits)
{
    QByteArray picture("\0image/png\0\x03\0", 13);
    picture += QByteArray(40000, 'p');
    const QByteArray frames = Frame("TIT2", Latin1("old")) + Frame("APIC", picture);
    const QByteArray old = Tag(3, frames, 0, 500);
    // Without the picture about 40,500 bytes would stand empty. That is above the limit of 500 +
    // 16,384 plus the small share of a short song, but below it once 4 MB of audio add about
    // 40,000. The 600-letter title needs 597 more bytes and the genre 16, past the 500 at hand.
    const struct {
        const char* what;
        QString title;
        bool dropPicture;
        bool inPlace;
        int audioCopies; // 500: about 4 MB of audio
    } cases[] = {
        {"a longer title fits", QStringLiteral("a title of some length"), false, true, 1},
        {"past the room", QString(600, u'x'), false, false, 1},
        {"the picture removed", QStringLiteral("old"), true, false, 1},
        {"the picture removed from a long song", QStringLiteral("old"), true, true, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Fresh(QStringLiteral("room.mp3"), old + Mp3Audio().repeated(c.audioCopies));
        clsID3 tag;
        tag.setFileName(path);
        tag.setTitle(c.title);
        // The picture list is edited in place; the save takes its content from there.
        if (c.dropPicture)
            tag.AttachedPictures()->Clear();
        ASSERT_TRUE(tag.UpdateID3Tags());
        const QByteArray file = fixtures::ReadFile(path);
        // Finds the first copy of the audio, which is where the tag ends.
        const qsizetype audioAt = file.indexOf(Mp3Audio());
        if (c.inPlace) {
            EXPECT_EQ(audioAt, old.size());
        } else {
            EXPECT_NE(audioAt, old.size());
            EXPECT_EQ(file.mid(audioAt - 500, 500), QByteArray(500, '\0'));
            // With 500 zeros before the audio, a non-zero byte just before them proves that the
            // padding is exactly 500 long.
            EXPECT_NE(file[audioAt - 501], '\0');
        }
        EXPECT_EQ(Body(file, "TIT2"), Latin1(c.title));
        EXPECT_EQ(Body(file, "APIC"), c.dropPicture ? QByteArray("<absent>") : picture);
    }
}

TEST(ID3Write, NonLatinTextSurvivesThroughMutagen)
{
    const QString cyrillic = U("Песня о любви");
    const QString japanese = U("夜に駆ける 🎵");
    for (int revision : {3, 4}) {
        const QString path = Fresh(QStringLiteral("intl%1.mp3").arg(revision), Tag(revision, Frame("TIT2", Latin1("x"), revision)) + Mp3Audio());
        clsID3 tag;
        tag.setFileName(path);
        tag.setTitle(cyrillic);
        tag.setArtist(japanese);
        tag.setComments(japanese);
        tag.setLyrics(cyrillic + QStringLiteral("\n") + japanese);
        tag.setAlbum(U("Café"));
        tag.setBeatsPerMinute(QStringLiteral("128.25"));
        ASSERT_TRUE(tag.UpdateID3Tags());
        // Text beyond Latin-1 is stored as UTF-8 in revision 4 and as UTF-16 in revision 3, which
        // has no UTF-8. "Café" fits Latin-1 and gets encoding byte 0 in both.
        EXPECT_EQ(Body(fixtures::ReadFile(path), "TIT2")[0], revision == 4 ? '\x03' : '\x01');
        EXPECT_EQ(Body(fixtures::ReadFile(path), "TALB")[0], '\0');
        QByteArray out;
        // The script writes UTF-8 bytes straight to the output buffer, so the console's encoding
        // cannot change the text on its way back.
        ASSERT_EQ(fixtures::RunPython(QStringLiteral(
                                          "import sys\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1], translate=False)\n"
                                          "sys.stdout.buffer.write('|'.join([t['TIT2'].text[0], t['TPE1'].text[0], "
                                          "t.getall('COMM')[0].text[0], t.getall('USLT')[0].text, t['TALB'].text[0], "
                                          "t['TBPM'].text[0]]).encode('utf-8'))"),
                                      {path}, &out),
                  0);
        EXPECT_EQ(QString::fromUtf8(out),
                  QStringList({cyrillic, japanese, japanese, cyrillic + u'\n' + japanese, U("Café"), QStringLiteral("128.25")})
                      .join(u'|'));
        clsID3 back;
        back.setFileName(path);
        EXPECT_EQ(back.Title(), cyrillic);
        EXPECT_EQ(back.Lyrics(), cyrillic + u'\n' + japanese);
    }
}

TEST(ID3Write, ManagedFramesFollowTheFields)
{
    const QByteArray described = Frame("COMM", Latin1("engdesc") + '\0' + "kept");
    // Holds repeated titles, comments and links, so the test can tell frames that are replaced
    // from those that are dropped or kept.
    const QByteArray old = Frame("TIT2", Latin1("first")) + Frame("TIT2", Latin1("second")) + described +
                           Frame("COMM", Latin1("eng") + '\0' + "one") + Frame("COMM", Latin1("eng") + '\0' + "two") +
                           Frame("WOAR", "http://1/") + Frame("WOAR", "http://2/") + Frame("WOAR", "http://3/") +
                           Frame("TRCK", Latin1("1/2"));
    const QString path = Fresh(QStringLiteral("managed.mp3"), Tag(3, old) + Mp3Audio() + "LYRICSBEGINold lyricsLYRICSEND");
    clsID3 tag;
    tag.setFileName(path);
    tag.setComments(QStringLiteral("new comment"));
    // A total without a track number is not written: the old "1/2" goes and no "/12" takes its
    // place.
    tag.setTrackNumber(QString());
    tag.setTracksTotal(QStringLiteral("12"));
    // Number and text disagree here, and the text decides: TCON becomes "Trance", and the ID3v1
    // byte is 31, not 12.
    tag.setGenreID(12);
    tag.setGenre(QStringLiteral("Trance"));
    // One letter more than an ID3v1 title can hold, which is what brings the Lyrics3 block into
    // the file.
    tag.setTitle(QString(31, u't'));
    // With one link left in the list, the first WOAR frame takes it and the other two must
    // disappear.
    tag.ArtistURL()->Clear();
    tag.ArtistURL()->Add("http://only/");
    ASSERT_TRUE(tag.UpdateID3Tags());
    QByteArray file = fixtures::ReadFile(path);
    EXPECT_EQ(Body(file, "TIT2", 0), Latin1(QString(31, u't')));
    EXPECT_EQ(Body(file, "TIT2", 1), "<absent>") << "a second frame of a written kind would hide the first";
    EXPECT_EQ(Body(file, "COMM", 0), Latin1("engdesc") + '\0' + "kept");
    EXPECT_EQ(Body(file, "COMM", 1), Latin1("eng") + '\0' + "new comment");
    EXPECT_EQ(Body(file, "COMM", 2), "<absent>");
    EXPECT_EQ(Body(file, "WOAR", 0), "http://only/");
    EXPECT_EQ(Body(file, "WOAR", 1), "<absent>");
    EXPECT_EQ(Body(file, "TRCK"), "<absent>");
    EXPECT_EQ(Body(file, "TCON"), Latin1("Trance"));
    EXPECT_FALSE(file.contains("LYRICSEND"));
    // ID3v1 holds 30 characters; Lyrics3 version 2 the whole title.
    EXPECT_TRUE(file.endsWith(ID3v1(QByteArray(30, 't'), "", "", "", "new comment", 0, 31)));
    // chopped(128) takes off the ID3v1 block, so the Lyrics3 block is at the end. Its size counts
    // from LYRICSBEGIN up to the size digits: 11 for the marker, 10 for IND and 8 + 31 for ETT
    // make 60.
    EXPECT_TRUE(file.chopped(128).endsWith("LYRICSBEGININD0000200ETT00031" + QByteArray(31, 't') + "000060LYRICS200"));

    // Four URLs over three old frames: three in place, the fourth appended; remix genre.
    const QString urls = Fresh(QStringLiteral("urls.mp3"), Tag(3, old) + Mp3Audio());
    tag.setFileName(urls);
    // setFileName has already filled the list with the three links of the file, so these four are
    // added behind them and seven frames are expected.
    for (const char* url : {"http://a/", "http://b/", "http://c/", "http://d/"})
        tag.ArtistURL()->Add(url);
    tag.setGenreID(-1);
    tag.setTrackNumber(QStringLiteral("5"));
    tag.setTracksTotal(QStringLiteral("12"));
    ASSERT_TRUE(tag.UpdateID3Tags());
    file = fixtures::ReadFile(urls);
    QByteArrayList found;
    // Body gives its marker for an index with no frame, so a missing link would show in the joined
    // text.
    for (int i = 0; i < 7; ++i)
        found << Body(file, "WOAR", i);
    EXPECT_EQ(found.join(' '), "http://1/ http://2/ http://3/ http://a/ http://b/ http://c/ http://d/");
    EXPECT_EQ(Body(file, "TCON"), Latin1("(RX)"));
    EXPECT_EQ(Body(file, "TRCK"), Latin1("5/12"));
    // The last byte of the file is the ID3v1 genre. The id -1 does not fit there as a genre
    // number, and 12 is written.
    EXPECT_EQ(file.back(), '\x0C');
}

TEST(ID3Write, AnEditOfARepeatedFrameIsReadBack)
{
    // Another frame stands between the two artists, so the duplicate has to be found across the
    // tag and not just next to the first.
    const QByteArray old = Frame("TPE1", Latin1("First")) + Frame("TXXX", Latin1("mine") + '\0' + "x") +
                           Frame("TPE1", Latin1("Second")) + Frame("TALB", Latin1("Album")) +
                           Frame("TALB", Latin1("Other")) + Frame("TIT2", Latin1("Title"));
    const QString path = Fresh(QStringLiteral("repeated.mp3"), Tag(3, old) + Mp3Audio());
    const QByteArray audio = AudioMd5(path);
    clsID3 tag;
    tag.setFileName(path);
    // The starting point matters: had the reader shown "Second", an edit of the first frame would
    // seem to be lost.
    ASSERT_EQ(tag.Artist(), U("First"));
    tag.setArtist(QStringLiteral("Edited"));
    ASSERT_TRUE(tag.UpdateID3Tags());

    const QByteArray file = fixtures::ReadFile(path);
    EXPECT_EQ(Body(file, "TPE1", 0), Latin1("Edited"));
    EXPECT_EQ(Body(file, "TPE1", 1), "<absent>");
    // The unchanged album keeps its first frame's bytes and loses the duplicate; unmanaged frames stay.
    EXPECT_EQ(Body(file, "TALB", 0), Latin1("Album"));
    EXPECT_EQ(Body(file, "TALB", 1), "<absent>");
    EXPECT_EQ(Body(file, "TXXX"), Latin1("mine") + '\0' + "x");
    EXPECT_EQ(AudioMd5(path), audio);
    clsID3 back;
    back.setFileName(path);
    // With the second TPE1 still in the file, a reader that takes the last frame would show the
    // old artist.
    EXPECT_EQ(back.Artist(), U("Edited"));
    EXPECT_EQ(back.Album(), U("Album"));
    EXPECT_EQ(back.Title(), U("Title"));
}

TEST(ID3Write, FramesLeftAsReadKeepTheirBytes)
{
    // Storing a tempo must not cost a full date, the values after the first, a comment's language or a
    // frame's own encoding: what the fields leave as it was read stays byte for byte.
    const QByteArray date = Frame("TDRC", Latin1("2004-05-06"), 4);
    // A revision 4 text frame can hold several values with a zero between them. The field shows
    // only "Anna", so writing the field back would lose "Bo".
    const QByteArray artists = Frame("TPE1", QByteArray("\x03" "Anna\0Bo", 8), 4);
    const QByteArray genres = Frame("TCON", QByteArray("\x03" "Rock\0Pop", 9), 4);
    const QByteArray comment = Frame("COMM", Latin1("deu") + '\0' + "Notiz", 4);
    // UTF-16 for a word that fits Latin-1: an encoding the writer does not choose by itself, so a
    // rewritten frame would differ.
    const QByteArray title = Frame("TIT2", QByteArray("\x01\xFF\xFEO\0l\0d\0", 9), 4);
    const QString path = Fresh(QStringLiteral("as-read.mp3"), Tag(4, date + artists + genres + comment + title) + Mp3Audio());
    clsID3 tag;
    tag.setFileName(path);
    ASSERT_EQ(tag.Year(), QStringLiteral("2004"));
    ASSERT_EQ(tag.Artist(), QStringLiteral("Anna"));
    tag.setBeatsPerMinute(QStringLiteral("127.6"));
    ASSERT_TRUE(tag.UpdateID3Tags());
    QByteArray file = fixtures::ReadFile(path);
    // The search is for whole frames, header included, so the size and flags must be unchanged as
    // well as the body.
    for (const QByteArray& kept : {date, artists, genres, comment, title})
        EXPECT_TRUE(file.contains(kept)) << kept.left(4).toStdString();
    EXPECT_EQ(Body(file, "TBPM"), Latin1("127.6"));

    // A field that changed is written anew.
    tag.setYear(QStringLiteral("2005"));
    tag.setArtist(QStringLiteral("Cleo"));
    ASSERT_TRUE(tag.UpdateID3Tags());
    file = fixtures::ReadFile(path);
    // The new year replaces the full date; month and day belonged to the old one and do not
    // survive the change.
    EXPECT_EQ(Body(file, "TDRC"), Latin1("2005"));
    EXPECT_EQ(Body(file, "TPE1"), Latin1("Cleo"));
    // An edit of other fields still leaves the genre frame with both of its values.
    EXPECT_TRUE(file.contains(genres));
}

TEST(ID3Write, DeleteRemovesEveryTag)
{
    const QByteArray audio = Mp3Audio();
    // A footer is a copy of the header with the letters reversed. It adds 10 bytes behind the tag
    // that the tag size does not count, so a delete by that size alone would leave them in front
    // of the audio.
    const QByteArray footer = QByteArray("3DI\x04\0\x10", 6) + SynchSafe(20);
    // The third number is the revision reported after the delete: that of the first tag when two
    // stand in a row, and 0 when none was found.
    const struct {
        const char* what;
        QByteArray file;
        int revision;
    } cases[] = {
        {"v2, Lyrics3 v2 and v1",
         Tag(3, Frame("TIT2", Latin1("t")), 0x80, 10) + audio + Lyrics3v2({{"LYR", "words"}}) +
             ID3v1("t", "", "", "", "", 1, 1),
         3},
        {"v2.4 with footer and Lyrics3 v1",
         Tag(4, Frame("TIT2", Latin1("t"), 4), 0x10, 10) + footer + audio + "LYRICSBEGINwordsLYRICSEND" +
             ID3v1("t", "", "", "", "", 1, 1),
         4},
        {"two tags in a row", Tag(3, Frame("TIT2", Latin1("t")), 0, 10) + Tag(4, Frame("TIT2", Latin1("u"), 4)) + audio,
         3},
        {"no tags", audio, 0},
        {"damaged header", "ID3\x03\0\0\x80\0\0\0" + audio, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Fresh(QStringLiteral("delete.mp3"), c.file);
        clsID3 tag;
        tag.setFileName(path);
        // The call also succeeds when there is nothing to remove.
        EXPECT_TRUE(tag.DeleteID3Tags());
        EXPECT_EQ(tag.ID3RevisionV2(), c.revision);
        EXPECT_TRUE(tag.Title().isEmpty());
        EXPECT_EQ(tag.GenreID(), 255);
        // A damaged header is not taken for a tag, so nothing is cut and the file keeps each byte.
        const QByteArray expected = QByteArray(c.what) == "damaged header" ? c.file : audio;
        EXPECT_EQ(fixtures::ReadFile(path), expected);
    }
}

TEST(ID3Write, PlainFrameSizesInRevision4AreReadAndWrittenWhole)
{
    // Some encoders write revision 4 frame sizes as plain numbers: read synch-safe, the 40 KB picture would
    // be cut short and every later frame lost, and a write would destroy them.
    QByteArray picture("\xFF\xD8\xFF\xE0", 4);
    // The loop puts an FF at each multiple of 251 and varies the other bytes, so a cut or shifted
    // copy gives another hash.
    for (int i = picture.size(); i < 40 * 1024; ++i)
        picture += static_cast<char>(i % 251 == 0 ? 0xFF : (i * 7 + 3) & 0xFF);
    // Writes the size as a plain big-endian number. The picture frame's 40,974 bytes become 00 00
    // A0 0E, and A0 has its top bit set, which a synch-safe byte never has.
    const auto plain = [](const QByteArray& id, const QByteArray& body) {
        return id + BigEndian(static_cast<quint32>(body.size()), 4) + QByteArray(2, '\0') + body;
    };
    const QByteArray priv = plain("PRIV", "owner" + QByteArray(1, '\0') + QByteArray(200, '\x81'));
    const QByteArray genre = plain("TCON", Latin1("35"));
    // The body is nothing but a byte order mark. The year reads as empty, yet the frame has to
    // survive the save.
    const QByteArray year = plain("TDRC", "\x02\xFE\xFF");
    const QByteArray frames = plain("TIT2", Latin1("old title")) +
                              plain("APIC", QByteArray("\0image/jpeg\0\x03\0", 14) + picture) + priv +
                              plain("TPE1", Latin1("artist")) + genre + year + plain("TALB", Latin1("album"));
    const QString path = Fresh(QStringLiteral("plain-sizes.mp3"), Tag(4, frames, 0, 64) + Mp3Audio());

    const char* script = R"PY(
import hashlib, sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1], translate=False)
apic = t.getall('APIC')
print('|'.join([str(t.version[1]), t['TIT2'].text[0], t['TPE1'].text[0], t['TALB'].text[0], t['TCON'].text[0],
                str(len(apic)), str(len(apic[0].data)), hashlib.md5(apic[0].data).hexdigest(),
                hashlib.md5(t.getall('PRIV')[0].data).hexdigest()]))
)PY";
    // Uses EXPECT because a fatal assertion returns without a value, which a lambda with a result
    // does not allow.
    const auto mutagen = [&] {
        QByteArray out;
        EXPECT_EQ(fixtures::RunPython(QString::fromLatin1(script), {path}, &out), 0);
        return out.trimmed();
    };
    // The view of the other reader before the save is the yardstick for the one after it.
    const QByteArray before = mutagen();

    clsID3 tag;
    tag.setFileName(path);
    ASSERT_EQ(tag.AttachedPictures()->Count(), 1);
    EXPECT_EQ(tag.AttachedPictures()->Item(1), QByteArray("image/jpeg\0\x03\0", 13) + picture);
    EXPECT_EQ(tag.Title(), U("old title"));
    EXPECT_EQ(tag.Artist(), U("artist"));
    EXPECT_EQ(tag.Album(), U("album"));
    EXPECT_EQ(tag.GenreID(), 35);
    EXPECT_TRUE(tag.Year().isEmpty());
    EXPECT_EQ(tag.SamplingRateFrequency(), 44100);

    tag.setTitle(U("new title"));
    ASSERT_TRUE(tag.UpdateID3Tags());
    const QByteArray after = mutagen();
    // Only the title may differ, so lengths and hashes of picture and private data are compared
    // along with the text fields.
    EXPECT_EQ(after, QByteArray(before).replace("old title", "new title"));
    EXPECT_TRUE(after.contains(QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex()));

    // Every size is synch-safe now; frames the fields left alone keep their bodies.
    const QByteArray file = fixtures::ReadFile(path);
    // Body counts revision 4 sizes in steps of 128, so a size still written as a plain number
    // would give a wrong body here.
    EXPECT_EQ(Body(file, "APIC"), QByteArray("\0image/jpeg\0\x03\0", 14) + picture);
    // mid(10) drops the old frame header: it held the plain size and is meant to differ.
    EXPECT_EQ(Body(file, "PRIV"), priv.mid(10));
    EXPECT_EQ(Body(file, "TCON"), genre.mid(10));
    EXPECT_EQ(Body(file, "TDRC"), year.mid(10));
    EXPECT_EQ(Body(file, "TALB"), Latin1("album"));
    clsID3 back;
    back.setFileName(path);
    EXPECT_EQ(back.Title(), U("new title"));
    EXPECT_EQ(back.AttachedPictures()->Item(1), tag.AttachedPictures()->Item(1));
}

// A file in which no MPEG audio follows the tag is left alone, byte for byte, whatever it is named.
TEST(ID3Write, AFileWithoutMpegAudioIsNotWritten)
{
    QByteArray png;
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    // Files of other formats that hold MPEG frames, as ffmpeg makes them.
    const auto wrapped = [](const char* format) {
        const QString mp3 = Fresh(QStringLiteral("wrapped-source.mp3"), Mp3Audio());
        const QString out = fixtures::TempPath(QStringLiteral("wrapped.") + QLatin1String(format));
        // The audio stream is copied and not encoded again, so the container holds real MPEG
        // frames that a careless search would take for a song.
        EXPECT_TRUE(fixtures::FfmpegConvert(
            mp3, out, {QStringLiteral("-c:a"), QStringLiteral("copy"), QStringLiteral("-f"), QLatin1String(format)}));
        return fixtures::ReadFile(out);
    };
    const QByteArray wav = wrapped("wav");
    const QByteArray asf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    ASSERT_TRUE(wav.startsWith("RIFF"));
    // The cases named "-then-audio" put the opening of another format before genuine MPEG frames:
    // the start of the file decides, not what a scan further on would find. A tag in front does
    // not change that, as the tagged WAV shows.
    const struct {
        const char* name;
        QByteArray bytes;
        bool mpeg;
    } cases[] = {
        {"wav.mp3", wav, false},
        {"mp4.mp3", wrapped("mp4"), false},
        {"asf.mp3", wrapped("asf"), false},
        {"tagged-wav.mp3", Tag(3, Frame("TIT2", Latin1("Old"))) + wav, false},
        {"png-then-audio.mp3", png + Mp3Audio(), false},
        {"jpeg-then-audio.mp3", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + Mp3Audio(), false},
        {"flac-then-audio.mp3", "fLaC" + Mp3Audio(), false},
        {"ogg-then-audio.mp3", "OggS" + QByteArray(1, '\0') + Mp3Audio(), false},
        {"asf-then-audio.mp3", asf + Mp3Audio(), false},
        {"riff-then-audio.mp3", "RIFF" + BigEndian(4, 4) + "WAVE" + Mp3Audio(), false},
        {"picture.mp3", png, false},
        {"empty.mp3", QByteArray(), false},
        {"tag-only.mp3", Tag(3, Frame("TIT2", Latin1("Old"))) + ID3v1("Old", "", "", "", "", 0, 255), false},
        {"text.mp3", QByteArray(5000, 'x'), false},
        {"song.mp3", Tag(3, Frame("TIT2", Latin1("Old"))) + Mp3Audio(), true},
        // a second tag right behind the first, its picture longer than any junk before audio
        {"stacked.mp3",
         Tag(3, Frame("TIT2", Latin1("Old"))) + Tag(3, Frame("APIC", QByteArray(400 * 1024, 'p'))) + Mp3Audio(), true},
    };
    for (const auto& c : cases) {
        const QString path = Fresh(QString::fromLatin1(c.name), c.bytes);
        // The check on its own and the save must give the same answer for each file.
        EXPECT_EQ(HoldsMpegAudio(path), c.mpeg) << c.name;
        clsID3 tag;
        tag.setFileName(path);
        tag.setTitle(QStringLiteral("New"));
        EXPECT_EQ(tag.UpdateID3Tags(), c.mpeg) << c.name;
        // A refused save must not have touched the file, not even to add or remove a tag.
        if (!c.mpeg) {
            EXPECT_EQ(fixtures::ReadFile(path), c.bytes) << c.name;
        } else {
            EXPECT_TRUE(fixtures::ReadFile(path).contains(Mp3Audio())) << c.name;
            clsID3 back;
            back.setFileName(path);
            EXPECT_EQ(back.Title(), QStringLiteral("New")) << c.name;
        }
    }
}

// A revision 4 tag whose second frame has no frame id ("COM "), made small by the writer's fuzz target. A
// kept frame of that kind made the next read take the frame sizes as plain numbers, and the picture then
// swallowed the new title, genre and picture. Every save reads back as written.
TEST(ID3Write, AFrameWithoutAFrameIdIsNotKept)
{
    // Works on a temporary copy, since the test saves over the file twice and the input has to
    // stay as it is.
    const QString path =
        Fresh(QStringLiteral("damaged-frame-id.mp3"),
              fixtures::ReadFile(QStringLiteral(KORVANE_SOURCE_DIR "/tests/fuzz/inputs/damaged-v24-frame-id.mp3")));
    const QString title = U("A title longer than thirty characters — Ж");
    // The item has the list's form: MIME type, zero, picture type, UTF-8 description, zero, data.
    // The description is the letter Ж.
    const QByteArray picture("image/png\0\x03\xD0\x96\0data", 17);
    QByteArray old;
    // The second round starts from the file the first one wrote, so a frame that upsets only the
    // next read would show there. It adds no picture, and the count must stay at 2.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        clsID3 tag;
        tag.setFileName(path);
        if (save == 1) {
            ASSERT_EQ(tag.AttachedPictures()->Count(), 1);
            // Copied to a variable outside the loop, because the second round compares with it as
            // well.
            old = tag.AttachedPictures()->Item(1);
            tag.AttachedPictures()->Add(picture, std::nullopt, std::nullopt, true);
        }
        tag.setTitle(title);
        tag.setGenre(QStringLiteral("Trance"));
        tag.setGenreID(clsID3::ToGenreID(QStringLiteral("Trance")));
        ASSERT_TRUE(tag.UpdateID3Tags());

        clsID3 back;
        back.setFileName(path);
        EXPECT_EQ(back.Title(), title);
        EXPECT_EQ(back.Genre(), QStringLiteral("Trance"));
        EXPECT_EQ(back.GenreID(), 31);
        ASSERT_EQ(back.AttachedPictures()->Count(), 2);
        EXPECT_EQ(back.AttachedPictures()->Item(1), old);
        EXPECT_EQ(back.AttachedPictures()->Item(2), picture);
        QByteArray out;
        ASSERT_EQ(fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1])\n"
                                                     "print(sorted(t.keys()), t['TIT2'].text[0])"),
                                      {path}, &out),
                  0);
        // The list of keys is complete, so a leftover of the damaged frame would appear in it. The
        // two pictures differ in their descriptions, which is what gives them separate keys.
        EXPECT_EQ(QString::fromUtf8(out.trimmed()), U("['APIC:', 'APIC:Ж', 'TCON', 'TIT2'] ") + title);
    }
}

namespace {

// count bytes that repeat only every 251 (or 26 for letters), so that a shifted copy shows.
QByteArray Pattern(qsizetype count, bool letters)
{
    // The array may start uninitialised because the loop sets each byte. Values run 0, 7, 14 and
    // so on up to 250 at most, so FF never occurs in either form.
    QByteArray out(count, Qt::Uninitialized);
    char* bytes = out.data();
    for (qsizetype i = 0; i < count; ++i)
        bytes[i] = letters ? static_cast<char>('a' + i * 7 % 26) : static_cast<char>(i * 7 % 251);
    return out;
}

// A tag of the frames (id and body) with 512 bytes of padding, written with the audio behind it piece by
// piece: large bodies are not copied.
QString WriteTagged(const QString& name, int revision, int frameRevision, quint8 flags,
                    const QList<QPair<QByteArray, QByteArray>>& frames)
{
    constexpr int kPadding = 512;
    // The tag size is the padding plus 10 header bytes and the body for each frame; the tag's own
    // header is not counted.
    qint64 size = kPadding;
    for (const auto& frame : frames)
        size += 10 + frame.second.size();
    const QString path = fixtures::TempPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Bodies are written as they are even when the flags say unsynchronised. That holds only while
    // no body contains FF, which Pattern and the short heads used here ensure.
    file.write("ID3" + QByteArray(1, static_cast<char>(revision)) + '\0' + static_cast<char>(flags) +
               SynchSafe(static_cast<quint32>(size)));
    for (const auto& [id, body] : frames) {
        const auto length = static_cast<quint32>(body.size());
        // The size form follows frameRevision and not the tag's revision, which makes a revision 4
        // tag with plain sizes possible.
        file.write(id + (frameRevision >= 4 ? SynchSafe(length) : BigEndian(length, 4)) + QByteArray(2, '\0'));
        file.write(body);
    }
    file.write(QByteArray(kPadding, '\0') + Mp3Audio());
    return path;
}

QByteArray Md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

} // namespace

// Frames past the reader's cap (a 40 MB cover before a small picture, 33 MB of lyrics) are in no field or
// list; a title write carries them through byte for byte, and the small picture keeps its place. In
// revision 4 a frame gets a synch-safe size, and its own unsynchronisation flag where the tag had it.
TEST(ID3Write, FramesPastTheReadersCapGoThroughAWrite)
{
    // The first 14 bytes are encoding, MIME type, picture type 3 and an empty description; later
    // checks cut the same 14 off to reach the image data.
    const QByteArray cover = QByteArray("\0image/jpeg\0\x03\0", 14) + Pattern(40 * 1024 * 1024, false);
    const QByteArray lyrics = QByteArray("\0eng\0", 5) + Pattern(33 * 1024 * 1024, true);
    const QByteArray small = QByteArray("\0image/png\0\x04\0", 13) + Pattern(1000, false);
    const struct {
        const char* name;
        int revision;
        int frameRevision; // 3 in a revision 4 tag: plain frame sizes
        quint8 flags;
        bool withCover;
        bool withLyrics;
    } cases[] = {
        {"revision 4", 4, 4, 0, true, true},
        {"revision 3", 3, 3, 0, true, false},
        {"plain sizes", 4, 3, 0, true, false},
        {"unsynchronised", 4, 4, 0x80, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list serves twice: as the content of the old file and, after two changes further
        // down, as the content expected in the new one.
        QList<QPair<QByteArray, QByteArray>> frames{{"TIT2", Latin1("Old")}};
        if (c.withCover)
            frames.append({"APIC", cover});
        frames.append({"APIC", small});
        if (c.withLyrics)
            frames.append({"USLT", lyrics});
        const QString path =
            WriteTagged(QStringLiteral("large-frames.mp3"), c.revision, c.frameRevision, c.flags, frames);
        clsID3 tag;
        tag.setFileName(path);
        EXPECT_EQ(tag.Title(), QStringLiteral("Old"));
        // The oversized frames leave no trace in the fields, so what the save writes for them
        // cannot come from there.
        EXPECT_TRUE(tag.Lyrics().isEmpty());
        ASSERT_EQ(tag.AttachedPictures()->Count(), 1);
        tag.setTitle(QStringLiteral("New"));
        ASSERT_TRUE(tag.UpdateID3Tags());

        // The old frames in their order, the new title in place of the old, the genre behind.
        const QByteArray file = fixtures::ReadFile(path);
        frames[0].second = Latin1("New");
        frames.append({"TCON", Latin1("(255)")});
        const auto written = Frames(file);
        // Equal counts come first, so that the loop below cannot run past the end of either list.
        ASSERT_EQ(written.size(), frames.size());
        for (qsizetype i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(written[i].first, frames[i].first);
            // Compared inside EXPECT_TRUE so that a failure does not print bodies of up to 40 MB.
            EXPECT_TRUE(written[i].second == frames[i].second) << i;
        }
        if (c.flags) { // the tag's flag is gone, the frame's own is set
            EXPECT_EQ(file[5], '\0');
            // The two flag bytes follow the four of the id and the four of the size. The body
            // equals its unsynchronised form because it holds no FF, so the comparison above works
            // with the flag set.
            EXPECT_EQ(file.mid(file.indexOf("USLT") + 8, 2), QByteArray("\0\x02", 2));
        }
        EXPECT_TRUE(file.endsWith(Mp3Audio() + ID3v1("New", "", "", "", "", 0, 255)));
        clsID3 back;
        back.setFileName(path);
        EXPECT_EQ(back.Title(), QStringLiteral("New"));
        ASSERT_EQ(back.AttachedPictures()->Count(), 1);
        EXPECT_EQ(back.AttachedPictures()->Item(1), tag.AttachedPictures()->Item(1));
        EXPECT_EQ(back.SamplingRateFrequency(), 44100);
        // Only the first case, with synch-safe sizes and no tag flags, goes on to the comparison
        // with mutagen.
        if (c.frameRevision != 4 || c.flags)
            continue;
        // As another reader sees it.
        QByteArray out;
        ASSERT_EQ(
            fixtures::RunPython(
                QStringLiteral(
                    "import sys, hashlib\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1])\n"
                    "print(t['TIT2'].text[0], [(int(p.type), hashlib.md5(p.data).hexdigest()) "
                    "for p in t.getall('APIC')], hashlib.md5(t.getall('USLT')[0].text.encode('latin1')).hexdigest())"),
                {path}, &out),
            0);
        EXPECT_EQ(out.trimmed(),
                  "New [(3, '" + Md5(cover.mid(14)) + "'), (4, '" + Md5(small.mid(13)) + "')] " + Md5(lyrics.mid(5)));
    }

    // A write that replaces the pictures (the batch editor's "Update All" with covers) replaces the cover
    // past the cap with the others; pictures set again as they were read set nothing, and the cover stays.
    const QByteArray other = QByteArray("\0image/png\0\x03\0", 13) + Pattern(2000, true);
    const struct {
        const char* name;
        QByteArrayList set;     // the pictures the write sets in place of those read (without the encoding byte)
        QByteArrayList written; // the picture frames written
    } replacements[] = {
        {"by another", {other.mid(1)}, {other}},
        {"by none", {}, {}},
        {"by the same", {small.mid(1)}, {cover, small}},
    };
    for (const auto& r : replacements) {
        SCOPED_TRACE(r.name);
        const QString path = WriteTagged(QStringLiteral("large-cover.mp3"), 3, 3, 0,
                                         {{"TIT2", Latin1("Old")}, {"APIC", cover}, {"APIC", small}});
        clsID3 tag;
        tag.setFileName(path);
        // Emptying the list and filling it again is how a caller replaces pictures. Whether this
        // counts as a change depends on the outcome: the same picture as before leaves the
        // oversized cover in the file.
        tag.AttachedPictures()->Clear();
        for (const QByteArray& picture : r.set)
            tag.AttachedPictures()->Add(picture, {}, {}, true);
        ASSERT_TRUE(tag.UpdateID3Tags());
        QByteArrayList pictures;
        for (const auto& [id, body] : Frames(fixtures::ReadFile(path)))
            if (id == "APIC")
                pictures << body;
        EXPECT_TRUE(pictures == r.written) << pictures.size();
    }

    // Lyrics without a description are the lyrics field's own frame: new lyrics take its place, as for a
    // frame the reader could read; described lyrics are another frame and stay beside them.
    const QByteArray described = QByteArray("\0engIntro\0", 10) + lyrics.mid(5);
    // Two oversized lyrics frames that differ in the description: the first has none, the second
    // is called "Intro".
    const QString path = WriteTagged(QStringLiteral("large-lyrics.mp3"), 4, 4, 0,
                                     {{"TIT2", Latin1("Old")}, {"USLT", lyrics}, {"USLT", described}});
    clsID3 tag;
    tag.setFileName(path);
    tag.setLyrics(QStringLiteral("new words"));
    ASSERT_TRUE(tag.UpdateID3Tags());
    const auto written = Frames(fixtures::ReadFile(path));
    // Title, new lyrics, described lyrics and the added genre.
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[1].first, "USLT");
    // The limit of 64 bytes shows that the 33 MB frame was replaced and not extended.
    EXPECT_TRUE(written[1].second.contains("new words") && written[1].second.size() < 64);
    EXPECT_EQ(written[2].first, "USLT");
    EXPECT_TRUE(written[2].second == described);
    clsID3 back;
    back.setFileName(path);
    EXPECT_EQ(back.Lyrics(), QStringLiteral("new words"));
}
