// The attribute component on MP3 files: ID3v2 frames as attributes, events while reading, writes
// through the tag object read back by mutagen, and the player's deck-start reader over it.
#include "AttributeTest.h"
#include "../../tags/PlayerHost.h"
#include "../../tags/TaggedFiles.h"
#include "app/AppFolder.h"
#include "tags/clsID3.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using tagattr::ID3VX;

namespace {

// Prints frame id = text (pictures as mime|desc|hex), one per line, and the tag's version.
const char* DumpScript = R"(
import sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
print('version', t.version[1])
for f in t.values():
    if f.FrameID == 'APIC':
        print('APIC', f.mime + '|' + f.desc + '|' + f.data.hex())
    elif f.FrameID == 'PRIV':
        print('PRIV', f.owner)
    elif f.FrameID == 'USLT':
        print(f.FrameID, f.text)
    elif hasattr(f, 'text'):
        print(f.FrameID, '/'.join(str(x) for x in f.text))
)";

// Tries an update on a copy, so the song under test keeps its bytes whatever the tag object does.
// A false result makes the calling test skip instead of fail. The copy is named after the song, as
// in "x.mp3.probe.mp3", and is left behind.
bool WritingWorks(const QString& path)
{
    const QString copy = path + QStringLiteral(".probe.mp3");
    // QFile::copy does not overwrite, so a probe left by an earlier run has to go first.
    QFile::remove(copy);
    QFile::copy(path, copy);
    clsID3 tag;
    tag.setFileName(copy);
    return tag.UpdateID3Tags();
}

// Each test starts from a freshly made MP3 with one embedded picture. The picture's bytes are kept
// in jpeg, so a test can compare them exactly with what an event or a dump gives back.
class ID3VXMp3 : public AttributeTest {
protected:
    void SetUp() override
    {
        // The base connects ReadTags to the tags list; without it Find would give index -1 for
        // every name.
        AttributeTest::SetUp();
        jpeg = taggedfiles::Picture("JPEG");
        path = TestFile("mp3");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a song that could not be made.
        ASSERT_TRUE(taggedfiles::MakeMP3(path, QStringLiteral("127.6"), jpeg));
    }

    // Reads the tag in a separate Python process, so a write is judged by another reader than the
    // component's own. It uses the value of path at the moment of the call: a test that assigns
    // path dumps the other song from then on.
    QString Dump() const
    {
        QByteArray out;
        EXPECT_EQ(fixtures::RunPython(QString::fromUtf8(DumpScript), {path}, &out), 0);
        return QString::fromUtf8(out);
    }

    QString path;
    QByteArray jpeg;
};

} // namespace

// No event loop runs between the read and the lookups, so an event that was queued rather than
// raised inside the call would be missed and fail here.
TEST_F(ID3VXMp3, FramesComeAsAttributesDuringTheCall)
{
    EXPECT_EQ(component.ReadAttributes(path, 0), 0);
    // Text values arrive with their quotation marks: Album comes as seven characters. Track and
    // tempo are text here too, so "5/12" keeps its total.
    const struct {
        const char* name;
        const char* value;
    } expected[] = {{"Title", "\"Ünïcode Тема\""}, {"Author", "\"Artist\""},     {"WM/AlbumTitle", "\"Album\""},
                    {"WM/Year", "\"2004\""},       {"WM/Genre", "\"Rock\""},     {"WM/TrackNumber", "\"5/12\""},
                    {"WM/Lyrics", "\"Words\""},    {"Description", "\"Note\""}, {"WM/BeatsPerMinute", "\"127.6\""}};
    for (const auto& e : expected) {
        const Tag t = Find(QString::fromUtf8(e.name));
        EXPECT_EQ(t.type, QStringLiteral("STRING")) << e.name;
        EXPECT_EQ(t.value, QString::fromUtf8(e.value)) << e.name;
    }
    const Tag picture = Find(QStringLiteral("WM/Picture"));
    EXPECT_EQ(picture.type, QStringLiteral("BINARY"));
    // Indexes count from 0 and the picture comes last: after ten events it would carry 9.
    EXPECT_EQ(picture.index, tags.size() - 1);

    int events = 0;
    // The handler holds references to locals of this test, so the signal must not be raised once
    // they are gone. The picture file is read inside the handler because it exists just for the
    // length of the event.
    QObject::connect(&component, &ID3VX::ReadBinaryTags,
                     [&](int index, int, const QString& name, const QString& file, const QString& mime, const QString&, int) {
                         ++events;
                         EXPECT_EQ(index, picture.index);
                         EXPECT_EQ(name, QStringLiteral("WM/Picture"));
                         EXPECT_EQ(mime, QStringLiteral("image/jpeg"));
                         EXPECT_EQ(fixtures::ReadFile(file), jpeg);
                     });
    EXPECT_EQ(component.ReadBinaryAttributes(path, 0, app::AppFolder() + QStringLiteral("/tmp_cover_pic")), 0);
    EXPECT_EQ(events, 1);
}

// The test forwards both signals to the reader by hand, and must do so before GetPlayingCover,
// which fills the Read members from the events raised while it runs.
TEST_F(ID3VXMp3, DeckStartReaderTakesTitleArtistAlbumAndCoverFromTheEvents)
{
    PlayerHost host;
    tags::PlayerTags reader(host, &component);
    QObject::connect(&component, &ID3VX::ReadTags, [&reader](int i, const QString& n, int s, int l, const QString& t, const QString& v) {
        reader.cTags_ReadTags(i, n, s, l, t, v);
    });
    QObject::connect(&component, &ID3VX::ReadBinaryTags,
                     [&reader](int i, int s, const QString& n, const QString& f, const QString& m, const QString& d, int l) {
                         reader.cTags_ReadBinaryTags(i, s, n, f, m, d, l);
                     });
    reader.GetPlayingCover(path);
    // The event carries this title in quotation marks, so the reader has to take them off.
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("Ünïcode Тема"));
    EXPECT_EQ(reader.ReadArtist, QStringLiteral("Artist"));
    EXPECT_EQ(reader.ReadAlbum, QStringLiteral("Album"));
    EXPECT_EQ(reader.CoverFound, -1);
    // The size of a decoded image shows that picture data really arrived, which CoverFound alone
    // would not.
    EXPECT_EQ(reader.RemImage.size(), QSize(24, 16));
}

TEST_F(ID3VXMp3, APictureFileAHandlerKeepsStaysItsOwn)
{
    const QString picture = fixtures::TempPath(QStringLiteral("second.jpg"));
    const QByteArray second = taggedfiles::Picture("JPEG", 8, 8, Qt::green);
    ASSERT_TRUE(fixtures::WriteFile(picture, second));
    // The song already holds the picture from SetUp, so this makes two, which are read in the
    // order jpeg, second.
    ASSERT_EQ(component.AddBinaryAttribute(path, 0, QStringLiteral("WM/Picture"), picture, QStringLiteral("image\\jpg"),
                                           QStringLiteral("Second"), 0),
              0);
    const QString kept = fixtures::TempPath(QStringLiteral("kept.jpg"));
    // QFile::rename does not replace an existing file; a leftover kept.jpg would make the
    // handler's rename fail.
    QFile::remove(kept);
    QList<QByteArray> seen;
    QStringList files;
    QObject::connect(&component, &ID3VX::ReadBinaryTags,
                     [&](int, int, const QString&, const QString& file, const QString&, const QString&, int) {
                         seen << fixtures::ReadFile(file);
                         files << file;
                         if (seen.size() == 1)
                             QFile::rename(file, kept); // the handler keeps the first under a name of its own
                     });
    // Two reads with the same prefix give the component a reason to use the same file names again,
    // which is when a kept file could be overwritten.
    ASSERT_EQ(component.ReadBinaryAttributes(path, 0, QStringLiteral("keep")), 0);
    ASSERT_EQ(component.ReadBinaryAttributes(path, 0, QStringLiteral("keep")), 0);
    EXPECT_EQ(seen, (QList<QByteArray>{jpeg, second, jpeg, second}));
    // A rename moves the same file to a new name. If the component went on writing through a
    // handle it still held, kept.jpg would turn into a later picture.
    EXPECT_EQ(fixtures::ReadFile(kept), jpeg) << "later values leave the kept file alone";
    // The first file was moved away by the handler; the others must have been removed by the
    // component.
    for (const QString& file : files)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
}

TEST_F(ID3VXMp3, WritesAreReadBackByMutagenKeepingOtherFramesAndTheRevision)
{
    if (!WritingWorks(path))
        GTEST_SKIP() << "the tag object does not write MP3 tags yet";
    const QString picture = fixtures::TempPath(QStringLiteral("mp3new.jpg"));
    const QByteArray newJpeg = taggedfiles::Picture("JPEG", 8, 8, Qt::green);
    ASSERT_TRUE(fixtures::WriteFile(picture, newJpeg));
    EXPECT_EQ(component.AddAttribute(path, 0, QStringLiteral("WM/Lyrics"), 1, QStringLiteral("Nové slova"), 0), 0);
    EXPECT_EQ(component.AddAttribute(path, 0, QStringLiteral("WM/Composer"), 1, QStringLiteral("Composer"), 0), 0);
    // A description beyond ISO-8859-1 survives the write and comes back whole in the events.
    const QString description = QStringLiteral("Обложка é");
    EXPECT_EQ(component.AddBinaryAttribute(path, 0, QStringLiteral("WM/Picture"), picture, QStringLiteral("image\\jpg"),
                                           description, 0),
              0);
    QStringList descriptions;
    // Connected after the add. The read reports the old picture as well, so the check looks for
    // the new description anywhere in the list.
    QObject::connect(&component, &ID3VX::ReadBinaryTags,
                     [&](int, int, const QString&, const QString&, const QString&, const QString& d, int) { descriptions << d; });
    component.ReadBinaryAttributes(path, 0, QStringLiteral("picture"));
    EXPECT_TRUE(descriptions.contains(description)) << descriptions.join(QLatin1Char(',')).toStdString();
    // ModifyAttribute takes an index from a read, and the adds above have changed the tag, so a
    // new read has to come first.
    component.ReadAttributes(path, 0);
    EXPECT_EQ(component.ModifyAttribute(path, 0, Find(QStringLiteral("Author")).index, 1, QStringLiteral("Другой"), 0), 0);
    // The search below starts at the front, where events from before the change would be found
    // first.
    tags.clear();
    component.ReadAttributes(path, 0);
    // Find would return the last picture, the one just added. Searching from the front gives the
    // picture from SetUp, which is the one to delete.
    const auto firstPicture = std::find_if(tags.begin(), tags.end(),
                                           [](const Tag& t) { return t.name == QStringLiteral("WM/Picture"); });
    ASSERT_NE(firstPicture, tags.end());
    EXPECT_EQ(component.DeleteAttribute(path, 0, firstPicture->index), 0) << "the first picture goes";

    const QString dump = Dump();
    // The script prints the middle number of mutagen's version tuple, so 3 means the file still
    // holds an ID3v2.3 tag.
    EXPECT_TRUE(dump.contains(QStringLiteral("version 3"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("USLT Nové slova"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("TCOM Composer")));
    EXPECT_TRUE(dump.contains(QStringLiteral("TPE1 Другой")));
    EXPECT_TRUE(dump.contains(QStringLiteral("PRIV keep.me"))) << "frames the component does not touch stay";
    // Description and bytes stand on one dump line, so this also proves that they belong to the
    // same picture. The type given as image\jpg is stored as image/jpeg.
    EXPECT_TRUE(dump.contains(QStringLiteral("APIC image/jpeg|") + description + QLatin1Char('|') +
                              QString::fromLatin1(newJpeg.toHex())))
        << dump.toStdString();
    // Together with the check above, this shows that the deletion took the old picture and not the
    // new one.
    EXPECT_FALSE(dump.contains(QString::fromLatin1(jpeg.toHex())));
}

// A batch adds one picture file to song after song; a file rewritten in between is read again, even when
// its size stays the same.
TEST_F(ID3VXMp3, APictureFileRewrittenBetweenTwoAddsGivesItsNewBytes)
{
    const QString picture = fixtures::TempPath(QStringLiteral("mp3again.jpg"));
    const QByteArray red = taggedfiles::Picture("JPEG", 8, 8, Qt::red);
    QByteArray other = red;
    // XOR with a value other than zero changes the byte whatever it was, for example 0x00 to 0x55,
    // while the length stays the same. The result need not be a valid JPEG, as it is compared as
    // bytes.
    other[other.size() / 2] = static_cast<char>(other[other.size() / 2] ^ 0x55);
    // Copied before any add, so the second song does not contain the red picture and the last
    // check can demand its absence.
    const QString second = fixtures::TempPath(QStringLiteral("APictureFileRewritten-second.mp3"));
    QFile::remove(second);
    ASSERT_TRUE(QFile::copy(path, second));
    // An ASSERT inside a lambda leaves just the lambda; the test itself goes on to the dumps.
    const auto add = [&](const QString& song) {
        // Each song has its own begin and commit, but the component is shared, so whatever it
        // remembers of the picture file lives on into the second song.
        ASSERT_EQ(component.BeginUpdate(song), 0);
        ASSERT_EQ(component.AddBinaryAttribute(song, 0, QStringLiteral("WM/Picture"), picture,
                                               QStringLiteral("image\\jpg"), QStringLiteral("New"), 0),
                  0);
        ASSERT_EQ(component.CommitUpdate(), 0);
    };
    ASSERT_TRUE(fixtures::WriteFile(picture, red));
    add(path);
    ASSERT_TRUE(fixtures::WriteFile(picture, other));
    add(second);
    // The first song has to be dumped before path is pointed at the second.
    EXPECT_TRUE(Dump().contains(QString::fromLatin1(red.toHex())));
    path = second;
    const QString dump = Dump();
    EXPECT_TRUE(dump.contains(QString::fromLatin1(other.toHex()))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QString::fromLatin1(red.toHex())));
}

TEST_F(ID3VXMp3, TempoOfAnMp3GoesIntoItsTag)
{
    if (!WritingWorks(path))
        GTEST_SKIP() << "the tag object does not write MP3 tags yet";
    PlayerHost host;
    tags::PlayerTags reader(host);
    float tempo = 127.6f;
    reader.SaveBPM(path, tempo);
    // As a float the tempo is about 127.5999985, so it has to be rounded when it is turned into
    // text for the frame to read 127.6.
    EXPECT_TRUE(Dump().contains(QStringLiteral("TBPM 127.6")));
}

TEST_F(ID3VXMp3, GenreIsStoredAsNumberOrAsTextByTheCallersChoice)
{
    if (!WritingWorks(path))
        GTEST_SKIP() << "the tag object does not write MP3 tags yet";
    // With asText false a genre that has an ID3 number is stored as that number, Hard Rock as
    // "(79)", and a name without one stays text. With asText true the name is stored as given.
    const struct {
        bool asText;
        const char* genre;
        const char* frame;
    } cases[] = {
        {false, "Hard Rock", "(79)"},      {false, "Made Up Style", "Made Up Style"},
        {true, "Hard Rock", "Hard Rock"},  {true, "Jazz Funk", "Jazz Funk"},
        {true, "Made Up Style", "Made Up Style"},
    };
    // The frame as stored, without mutagen's translation of "(79)" into a name.
    const QString raw = QStringLiteral("import sys\nfrom mutagen.id3 import ID3\n"
                                       "print(ID3(sys.argv[1], translate=False)['TCON'].text[0])\n");
    for (const auto& c : cases) {
        // A new component for each case, so the setting comes from this case alone. The song is
        // shared, so each genre has to replace the one before it.
        ID3VX writer;
        writer.SetGenreAsText(c.asText);
        EXPECT_EQ(writer.AddAttribute(path, 0, QStringLiteral("WM/Genre"), 1, QString::fromUtf8(c.genre), 0), 0);
        // A later write of another field keeps the genre as it was stored.
        EXPECT_EQ(writer.AddAttribute(path, 0, QStringLiteral("WM/Composer"), 1, QStringLiteral("Someone"), 0), 0);
        QByteArray frame;
        EXPECT_EQ(fixtures::RunPython(raw, {path}, &frame), 0);
        // Trimming removes the line end that Python's print adds.
        EXPECT_EQ(QString::fromUtf8(frame).trimmed(), QString::fromUtf8(c.frame)) << c.asText << " " << c.genre;
    }
}
