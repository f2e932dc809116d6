// The carry-over of tags, lyrics and pictures into converted files, checked by mutagen and ffprobe.
#include "CarryFixtures.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/TagCarryOver.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "id3component/ID3TagComponent.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/AppendedLyrics.h"
#include "tags/GenreTable.h"
#include "tags/TagRecord.h"
#include "tags/TagValues.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

using namespace converter;
using carry::Values;
using id3component::TagComponent;

namespace {

// Every test here works through shared globals, so SetUp puts them back to their empty state and
// gives the test a folder of its own. A new global that the carry-over reads must be reset here
// too, or the result of one test would depend on which test ran before it.
class TagCarry : public ::testing::Test {
protected:
    void SetUp() override
    {
        genres::InitGenre();
        // The attached reader is a member of the fixture, so it exists for as long as carryOver
        // may use it.
        carryOver.Attach(&reader);
        // With zero here an entry is treated as an ordinary file. The rip test sets it to 1 after
        // this, together with the album values it needs.
        ConvertingCD = 0;
        DecodedItemName.clear();
        AddCoverToTags = 0;
        TagComponent().Reset();
        tags::TagLyrics.clear();
        app::MoreInfoSaved = {};
        app::MoreInfoFields = {};
        app::AlbumTitle.clear();
        app::AlbumArtist.clear();
        app::AlbumComment.clear();
        app::AlbumYear.clear();
        app::AlbumGenreIndex = 0;
        app::AlbumTrackTitles.clear();
        app::AlbumTrackArtists.clear();
        app::RippedTrackFiles = {};
        // The folder is named after the running test, so two tests that both use song.mp3 do not
        // meet. It is emptied before use, because files left by an earlier run would make the
        // existence checks pass or fail for the wrong reason.
        folder = QDir::cleanPath(
            fixtures::TempPath(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        player::OutputFolder = folder;
    }

    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // What the run does around one entry: the reading before the conversion, the carry-over after it.
    void convert(const QString& source, const QString& target)
    {
        // Reading comes first because CarryOver is given no tag values here, just flags, a track
        // number and a title. What it writes has to be waiting in the shared state that ReadEntry
        // filled.
        carryOver.ReadEntry(source);
        ConvertSourceFile = source;
        ConvertTargetFile = target;
        carryOver.CarryOver(false, 0, QString());
    }

    // Lists the working files still lying in the application folder. That folder is shared by all
    // tests, unlike the per-test one, so a leftover seen here can come from anything that ran
    // earlier in the same place.
    QStringList scratchFiles() const
    {
        return QDir(app::AppFolder())
            .entryList({QStringLiteral("TemPic*"), QStringLiteral("WTemp.wma"), QStringLiteral("tmp_cover_pic*"),
                        QStringLiteral("AAC.jpg")},
                       QDir::Files);
    }

    // The order of these members matters. The window is built before carryOver, which takes its
    // address, and since members are destroyed in reverse, carryOver goes before the reader and
    // the window it points to.
    QWidget window;
    tagattr::ID3VX reader;
    TagCarryOver carryOver{&window};
    QString folder;
};

// The title and the artist hold non-Latin-1 or accented letters and the lyrics hold a line break,
// so a wrong text encoding or a cut at the first line shows up in the comparisons.
QJsonObject Mp3Source()
{
    return {{QStringLiteral("TIT2"), QStringLiteral("Thé Song")},
            {QStringLiteral("TPE1"), QStringLiteral("Артист")},
            {QStringLiteral("TALB"), QStringLiteral("Album")},
            {QStringLiteral("TYER"), QStringLiteral("2001")},
            {QStringLiteral("TRCK"), QStringLiteral("4")},
            {QStringLiteral("TCON"), QStringLiteral("Rock")},
            {QStringLiteral("USLT"), QStringLiteral("Line one\nLine two")}};
}

} // namespace

TEST_F(TagCarry, Mp3ToWmaCarriesPicturesYearAndLyrics)
{
    const QString source = file("song.mp3");
    const QString target = file("song.wma");
    ASSERT_TRUE(carry::MakeTone(source, "libmp3lame"));
    ASSERT_TRUE(carry::Retag(carry::Mp3TagScript, source, Mp3Source(), carry::WritePictures(file("pic"), 2)));
    // The target is a real, untagged WMA made ahead of time. No conversion happens in these tests;
    // the tone stands where the converter's output would be, and the carry-over writes its tags
    // into it.
    ASSERT_TRUE(carry::MakeTone(target, "wmav2"));

    convert(source, target);

    const QJsonObject tags = carry::Dump(target);
    // The dump gives one word for each picture attribute, so two entries show that both pictures
    // arrived and that neither replaced the other. It says nothing about their order or content.
    EXPECT_EQ(Values(tags, "WM/Picture"), (QStringList{"picture", "picture"}));
    EXPECT_EQ(Values(tags, "WM/Year"), QStringList{"2001"});
    EXPECT_EQ(Values(tags, "WM/Lyrics"), QStringList{"Line one\nLine two"});
    EXPECT_EQ(Values(tags, "Title"), QStringList{"Thé Song"});
    EXPECT_EQ(Values(tags, "Author"), QStringList{"Артист"});
    EXPECT_EQ(Values(tags, "WM/AlbumTitle"), QStringList{"Album"});
    // Tag writing changes the file around the audio, so the length is probed again to show that
    // the stream can still be read afterwards.
    EXPECT_GT(fixtures::ProbeDuration(target), 0.2);
    EXPECT_EQ(scratchFiles(), QStringList{"AAC.jpg"}); // the last picture seen, deleted before the next entry
}

TEST_F(TagCarry, WmaToMp3CarriesLyricsAndPicturesThroughAWorkingCopy)
{
    const QString source = file("song.wma");
    const QString target = file("song.mp3");
    ASSERT_TRUE(carry::MakeTone(source, "wmav2"));
    ASSERT_TRUE(carry::Retag(carry::WmaTagScript, source,
                             {{"Title", "Intro"},
                              {"Author", "Band"},
                              {"WM/AlbumTitle", "Best Of"},
                              {"WM/Year", "1999"},
                              {"WM/Genre", "Pop"},
                              {"WM/Lyrics", "Ça va\nbien"}},
                             carry::WritePictures(file("pic"), 1)));
    ASSERT_TRUE(carry::MakeTone(target, "libmp3lame"));

    convert(source, target);

    const QJsonObject tags = carry::Dump(target);
    EXPECT_EQ(Values(tags, "USLT"), QStringList{"Ça va\nbien"});
    ASSERT_EQ(Values(tags, "APIC").size(), 1);
    // A dumped APIC value is the MIME type, a bar and the byte count. The size is left open here
    // because this test does not fix it, while the M4A test below compares it exactly.
    EXPECT_TRUE(Values(tags, "APIC")[0].startsWith("image/jpeg|"));
    EXPECT_EQ(Values(tags, "TIT2"), QStringList{"Intro"});
    EXPECT_EQ(Values(tags, "TPE1"), QStringList{"Band"});
    EXPECT_EQ(Values(tags, "TALB"), QStringList{"Best Of"});
    EXPECT_EQ(Values(tags, "TCON"), QStringList{"Pop"});
    // The working copy must be gone once the entry is done, for the next WMA entry would use the
    // same name in the shared application folder.
    EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("WTemp.wma")));
    EXPECT_FALSE(scratchFiles().contains("WTemp.wma"));
    EXPECT_TRUE(QDir(app::AppFolder()).entryList({"TemPic*", "tmp_cover_pic*"}, QDir::Files).isEmpty());
}

TEST_F(TagCarry, DecodedM4AGivesEveryFieldAndItsCoverToTheMp3)
{
    const QString source = file("song.m4a");
    const QString decoded = file("Temp.wav");
    const QString target = file("song.mp3");
    const QByteArray cover = taggedfiles::Picture("JPEG", 30, 20, Qt::blue);
    // Some keys are split into two literals because a hex escape in C++ takes in every hex digit
    // that follows. Written as one, the A of ART or the a of alb would become part of the escape;
    // nam and lyr start with no hex digit and can stay joined.
    ASSERT_TRUE(taggedfiles::MakeM4A(source,
                                     {{"\xC2\xA9nam", "Mø Title"},
                                      {"\xC2\xA9"
                                       "ART",
                                       "Artist"},
                                      {"\xC2\xA9"
                                       "alb",
                                       "Album"},
                                      {"\xC2\xA9"
                                       "day",
                                       "2005"},
                                      {"\xC2\xA9"
                                       "cmt",
                                       "Note"},
                                      {"\xC2\xA9lyr", "Sing"},
                                      {"trkn", "3/9"},
                                      {"gnre", 18}},
                                     cover));
    ASSERT_TRUE(fixtures::WriteToneWav(decoded, 440, 0.3));
    ASSERT_TRUE(carry::MakeTone(target, "libmp3lame"));

    // The helper convert() does not fit here, since the tags are read from the M4A while the
    // conversion's source is the decoded WAV. The steps are therefore written out, with
    // DecodedItemName set between the reading and the carry-over.
    carryOver.ReadEntry(source);
    // Reading alone already puts the cover on disk. This is checked before the carry-over because
    // the file is expected to be gone after it.
    ASSERT_TRUE(QFileInfo::exists(app::ProgramFile("AAC.jpg")));
    DecodedItemName = "song";
    ConvertSourceFile = decoded;
    ConvertTargetFile = target;
    carryOver.CarryOver(false, 0, QString());

    const QJsonObject tags = carry::Dump(target);
    EXPECT_EQ(Values(tags, "TIT2"), QStringList{"Mø Title"});
    EXPECT_EQ(Values(tags, "TPE1"), QStringList{"Artist"});
    EXPECT_EQ(Values(tags, "TALB"), QStringList{"Album"});
    // The year sits in TYER in one tag revision and in TDRC in the other. Joining both lists and
    // asking for exactly one value accepts either, but fails if the year is missing or written
    // twice.
    EXPECT_EQ(Values(tags, "TYER") + Values(tags, "TDRC"), QStringList{"2005"}); // by the tag's revision
    EXPECT_EQ(Values(tags, "TRCK"), QStringList{"3/9"}); // with the album's total
    // The numeric genre item counts from one, while the genre table counts from zero. The stored
    // 18 is therefore table entry 17, Rock, the same entry the rip test selects with
    // AlbumGenreIndex 17.
    EXPECT_EQ(Values(tags, "TCON"), QStringList{"Rock"});
    EXPECT_EQ(Values(tags, "USLT"), QStringList{"Sing"});
    // The byte count equals that of the cover put into the source, which shows a picture of the
    // same length and would catch most re-encoding or truncation.
    EXPECT_EQ(Values(tags, "APIC"), QStringList{"image/jpeg|" + QString::number(cover.size())});
    EXPECT_EQ(app::AlbumArtist, "Artist");
    EXPECT_EQ(app::AlbumTitle, "Album");
    EXPECT_EQ(app::AlbumYear, "2005");
    // Once used, the extracted cover and the decoded item's name are both cleared. If either
    // stayed, a following entry could be taken for this one.
    EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("AAC.jpg")));
    EXPECT_TRUE(DecodedItemName.isEmpty());
}

TEST_F(TagCarry, AudiobookGivesItsFreeTextGenreToTheMp3)
{
    const QString source = file("book.m4b");
    const QString target = file("book.mp3");
    // The genre is given as text in its own item instead of a number, and it need not match a
    // table entry. The text must reach TCON as it stands.
    ASSERT_TRUE(taggedfiles::MakeM4A(source, {{"\xC2\xA9nam", "Chapter"}, {"\xC2\xA9gen", "Audiobook"}}));
    ASSERT_TRUE(carry::MakeTone(target, "libmp3lame"));
    convert(source, target);
    const QJsonObject tags = carry::Dump(target);
    EXPECT_EQ(Values(tags, "TIT2"), QStringList{"Chapter"});
    EXPECT_EQ(Values(tags, "TCON"), QStringList{"Audiobook"});
}

TEST_F(TagCarry, PicturesOfOneEntryNeverReachTheNext)
{
    const QString pictured = file("pictured.mp3");
    const QString plain = file("plain.mp3");
    ASSERT_TRUE(carry::MakeTone(pictured, "libmp3lame"));
    ASSERT_TRUE(carry::Retag(carry::Mp3TagScript, pictured, Mp3Source(), carry::WritePictures(file("pic"), 2)));
    ASSERT_TRUE(carry::MakeTone(plain, "libmp3lame"));
    ASSERT_TRUE(carry::Retag(carry::Mp3TagScript, plain, {{"TIT2", "Plain"}}, {}));
    const QString ogg = file("pictured.ogg");
    const QString mp3 = file("plain-out.mp3");
    // The first target is an Ogg file, so the pictured entry ends in another format than the MP3
    // that follows. Whatever it leaves in memory or on disk must not show up in the second entry.
    ASSERT_TRUE(carry::MakeTone(ogg, "libvorbis"));
    ASSERT_TRUE(carry::MakeTone(mp3, "libmp3lame"));

    convert(pictured, ogg);
    // The second entry runs on the same carryOver object with no reset between the two, which is
    // what makes this a test of ReadEntry's own clearing.
    convert(plain, mp3);

    const QJsonObject tags = carry::Dump(mp3);
    EXPECT_EQ(Values(tags, "TIT2"), QStringList{"Plain"});
    EXPECT_TRUE(Values(tags, "APIC").isEmpty());
    // the plain entry inherits nothing of the pictured one either
    EXPECT_TRUE(Values(tags, "TPE1").isEmpty());
    // The pictured source had both an artist and lyrics, so a missing reset of the tag component
    // or of the lyrics text would be seen in these two fields.
    EXPECT_TRUE(Values(tags, "USLT").isEmpty());
}

TEST_F(TagCarry, EightWmaPicturesBecomeSix)
{
    const QString source = file("eight.wma");
    const QString target = file("eight.mp3");
    ASSERT_TRUE(carry::MakeTone(source, "wmav2"));
    const QStringList pictures = carry::WritePictures(file("pic"), 8);
    ASSERT_TRUE(carry::Retag(carry::WmaTagScript, source, {{"Title", "Eight"}}, pictures));
    ASSERT_TRUE(carry::MakeTone(target, "libmp3lame"));

    carryOver.ReadEntry(source);
    ConvertSourceFile = source;
    ConvertTargetFile = target;
    carryOver.CarryOver(false, 0, QString());

    // Eight pictures go in and six frames come out, so the surplus is dropped without failing the
    // entry.
    EXPECT_EQ(Values(carry::Dump(target), "APIC").size(), 6);
    // the last picture reported, re-saved as JPEG
    const QImage last(app::ProgramFile("AAC.jpg"));
    // A missing or unreadable file gives a null image of width 0 and height 0, whose difference is
    // 0, so this line also proves that the picture exists. The width bounds below accept 20 to 27
    // and do not pin one exact picture.
    EXPECT_EQ(last.width() - last.height(), 10);
    EXPECT_GE(last.width(), 20);
    EXPECT_LE(last.width(), 27);
}

TEST_F(TagCarry, SaveID3V2WritesTheExtraFieldsAndKeepsTheRest)
{
    const QString target = file("extra.mp3");
    ASSERT_TRUE(carry::MakeTone(target, "libmp3lame"));
    // The starting tag holds two kinds of frame. WCOM, given twice, and WOAR must make way for new
    // values, while TBPM and the picture are outside what SaveID3V2 is asked to write and must
    // survive it.
    ASSERT_EQ(fixtures::RunPython(R"(
import sys
from mutagen.id3 import ID3, WCOM, WOAR, APIC, TBPM
t = ID3()
t.add(WCOM(url='http://old.example/a'))
t.add(WCOM(url='http://old.example/b'))
t.add(WOAR(url='http://old.example/artist'))
t.add(TBPM(encoding=3, text='120'))
t.add(APIC(encoding=3, mime='image/png', type=3, desc='keep', data=b'\x89PNG\r\n\x1a\nxx'))
t.save(sys.argv[1], v2_version=4)
)",
                                  {target}),
              0);
    // The fields of this run are written; the copy saved by an earlier run is not.
    for (int i = 0; i < app::MoreInfoCount; ++i) {
        // Both arrays are filled, with different texts for each index. A value ending up in the
        // wrong frame is then seen by its number, and one taken from the saved array by the word
        // stale.
        app::MoreInfoFields[static_cast<std::size_t>(i)] = QStringLiteral("v%1").arg(i);
        app::MoreInfoSaved[static_cast<std::size_t>(i)] = QStringLiteral("stale%1").arg(i);
    }
    // Slot 0 is the track total and not a frame of its own: with track 3 it gives the 3/12 checked
    // below. Slot 10 becomes a date frame and slots 17 to 23 link frames, so these get values of a
    // fitting form.
    app::MoreInfoFields[0] = "12";
    app::MoreInfoFields[10] = "1970";
    for (int i : {17, 18, 19, 20, 21, 22, 23})
        app::MoreInfoFields[static_cast<std::size_t>(i)] = QStringLiteral("http://new.example/%1").arg(i);

    carryOver.SaveID3V2(target, "T", "A", "Al", "Jazz", "3", "2004", "C", "L");

    const QJsonObject tags = carry::Dump(target);
    // The revision the file came with is kept. The table below relies on this, since TDOR is a
    // frame of revision 2.4.
    EXPECT_EQ(Values(tags, "version"), QStringList{"4"});
    EXPECT_EQ(Values(tags, "TRCK"), QStringList{"3/12"});
    const struct {
        const char* frame;
        QString value;
    } extra[] = {{"TCOM", "v1"},
                 {"TPE2", "v2"},
                 {"TPE3", "v3"},
                 {"TPE4", "v4"},
                 {"TEXT", "v5"},
                 {"TOPE", "v6"},
                 {"TOAL", "v7"},
                 {"TOFN", "v8"},
                 {"TOLY", "v9"},
                 {"TDOR", "1970"},
                 {"TCOP", "v11"},
                 {"TPUB", "v12"},
                 {"TRSN", "v13"},
                 {"TRSO", "v14"},
                 {"TSRC", "v15"},
                 {"TLAN", "v16"},
                 {"WCOM", "http://new.example/17"},
                 {"WCOP", "http://new.example/18"},
                 {"WOAF", "http://new.example/19"},
                 {"WOAR", "http://new.example/20"},
                 {"WOAS", "http://new.example/21"},
                 {"WORS", "http://new.example/22"},
                 {"WPUB", "http://new.example/23"},
                 {"TENC", "v24"}};
    // Comparing with a list of one value also checks that old frames went away. WCOM had two
    // addresses before the call, and either of them left behind would make the list longer than
    // one.
    for (const auto& e : extra)
        EXPECT_EQ(Values(tags, e.frame), QStringList{e.value}) << e.frame;
    EXPECT_EQ(Values(tags, "TIT2"), QStringList{"T"});
    EXPECT_EQ(Values(tags, "USLT"), QStringList{"L"});
    EXPECT_EQ(Values(tags, "TBPM"), QStringList{"120"});
    // The ten bytes are the eight of the PNG signature plus the two letters after it in the
    // script, so the picture kept its full data and its type.
    EXPECT_EQ(Values(tags, "APIC"), QStringList{"image/png|10"});
    EXPECT_GT(fixtures::ProbeDuration(target), 0.2);

    // Fields emptied in the dialog write none, whatever the saved copy holds.
    app::MoreInfoFields = {};
    // The call repeats the same main values on the file just written, so the extra frames are
    // already there and have to be removed, not merely left unwritten. The track number loses its
    // total and goes from 3/12 to 3.
    carryOver.SaveID3V2(target, "T", "A", "Al", "Jazz", "3", "2004", "C", "L");
    const QJsonObject emptied = carry::Dump(target);
    EXPECT_EQ(Values(emptied, "TRCK"), QStringList{"3"});
    for (const char* frame : {"TCOM", "TCOP", "WCOM", "WOAR", "TENC"})
        EXPECT_TRUE(Values(emptied, frame).isEmpty()) << frame;
}

TEST_F(TagCarry, RippedTracksTakeTheAlbumValuesAndTheirNames)
{
    ConvertingCD = 1;
    app::AlbumTitle = "Disc";
    app::AlbumArtist = "Album Artist";
    app::AlbumYear = "1987";
    app::AlbumComment = "From CD";
    app::AlbumGenreIndex = 17;
    // The title and artist lists count from zero, while RippedTrackFiles is filled by track
    // number. Track 2 thus has the empty title at position 1, the artist Guest beside it and the
    // file name at index 2.
    app::AlbumTrackTitles = {"One", "", "Three"};
    app::AlbumTrackArtists = {"", "Guest", ""};
    app::RippedTrackFiles[1] = "01 One";
    // The slash in this name must not lead out of the output folder. It is turned into a dash, so
    // the track ends as "..-02 Two.mp3" beside the others.
    app::RippedTrackFiles[2] = "../02 Two";
    app::RippedTrackFiles[3] = "03 Three";
    app::RippedTrackFiles[4] = "04 Four";
    // an existing file under the third track's name stays as it is
    ASSERT_TRUE(fixtures::WriteFile(file("03 Three.mp3"), "keep"));

    // Each row takes one path. Track 1 has a title but no artist and falls back on the album
    // artist; track 2 has no title and takes the one passed in; track 3 finds its new name
    // occupied and keeps its output name, though its tags are still written.
    const struct {
        int track;
        const char* output;
        const char* renamed;
        const char* title;
        const char* artist;
    } tracks[] = {
        {1, "t1.mp3", "01 One.mp3", "One", "Album Artist"},
        {2, "t2.mp3", "..-02 Two.mp3", "Server Title", "Guest"},
        {3, "t3.mp3", "t3.mp3", "Three", "Album Artist"}, // the guest artist was that track's only
    };
    for (const auto& t : tracks) {
        ASSERT_TRUE(carry::MakeTone(file(t.output), "libmp3lame"));
        // No file is made at this path, and no ReadEntry runs in this test. The expected tags can
        // therefore come from nothing but the album values, the track number and the title passed
        // in.
        ConvertSourceFile = file("Temp/x.wav");
        ConvertTargetFile = file(t.output);
        carryOver.CarryOver(false, t.track, "Server Title");
        const QString result = file(t.renamed);
        ASSERT_TRUE(QFileInfo::exists(result)) << t.renamed;
        const QJsonObject tags = carry::Dump(result);
        EXPECT_EQ(Values(tags, "TIT2"), QStringList{t.title}) << t.track;
        EXPECT_EQ(Values(tags, "TPE1"), QStringList{t.artist}) << t.track;
        EXPECT_EQ(Values(tags, "TALB"), QStringList{"Disc"}) << t.track;
        EXPECT_EQ(Values(tags, "TRCK"), QStringList{QString::number(t.track)}) << t.track;
        EXPECT_EQ(Values(tags, "TCON"), QStringList{"Rock"}) << t.track;
        EXPECT_TRUE(Values(tags, "USLT").isEmpty()) << t.track;
    }
    // Track 2 was written with Guest as its artist. The shared album artist must hold its own
    // value again afterwards, or track 3 and later ones would be credited to the guest.
    EXPECT_EQ(app::AlbumArtist, "Album Artist");
    EXPECT_EQ(fixtures::ReadFile(file("03 Three.mp3")), "keep");

    // a G.726 file carries no tag: its bytes stay, only its name changes, and the dot of its extension too
    const QByteArray audio(3000, '\x5a');
    ASSERT_TRUE(fixtures::WriteFile(file("t4.g726"), audio));
    // Track 4 lies past the end of the three-entry title and artist lists, so this call also
    // covers a track for which those lists have nothing.
    ConvertTargetFile = file("t4.g726");
    carryOver.CarryOver(false, 4, "Server Title");
    EXPECT_EQ(fixtures::ReadFile(file("04 Four.g726")), audio);
    EXPECT_FALSE(QFileInfo::exists(file("t4.g726")));
}

TEST_F(TagCarry, LyricsGoIntoTheStandardItemAndTheAppendedBlock)
{
    const QString path = file("out.m4a");
    ASSERT_TRUE(taggedfiles::MakeM4A(path, {{"\xC2\xA9nam", "Song A"}}));
    tags::TagLyrics = "First line\r\nSecond line";
    const QByteArray text = tags::TagLyrics.toUtf8();

    ASSERT_TRUE(tags::AddM4ALyrics(path, tags::TagLyrics));

    // The block this program's older versions read ends the file, as it always has.
    const QByteArray bytes = fixtures::ReadFile(path);
    // The fixed part of the block is 24 bytes before the text and 8 plus 2040 after it, 2072 in
    // all. The text here is 23 bytes long, so the last 2095 bytes of the file are compared, piece
    // by piece.
    const QByteArray item = bytes.right(2072 + text.size());
    // The length is given explicitly because the data is full of zero bytes, and a byte array made
    // from a plain C string would end at the first of them. The same holds for the tail check
    // below.
    EXPECT_EQ(item.left(24), QByteArray("\0\0\0\0\xA9lyr\0\0\0\0data\0\0\0\x01\0\0\0\0", 24));
    EXPECT_EQ(item.mid(24, text.size()), text);
    EXPECT_EQ(item.mid(24 + text.size(), 8), QByteArray("\0\0\0\0free", 8));
    EXPECT_EQ(item.mid(32 + text.size()), QByteArray(2040, '\0'));
    // The block was added behind the existing boxes and the standard item inside them, so the
    // audio is probed again to see that it is still found.
    EXPECT_GT(fixtures::ProbeDuration(path), 0.3);
    // Every other program reads the standard item inside moov/udta/meta/ilst.
    QByteArray lyrics;
    ASSERT_EQ(fixtures::RunPython("import sys\nfrom mutagen.mp4 import MP4\n"
                                  "sys.stdout.write(MP4(sys.argv[1]).tags['\\xa9lyr'][0])",
                                  {path}, &lyrics),
              0);
    EXPECT_EQ(QString::fromUtf8(lyrics), "First line\r\nSecond line");
    QByteArray probed;
    ASSERT_EQ(fixtures::RunPython("import subprocess, sys\n"
                                  "sys.stdout.write(subprocess.run(['ffprobe', '-v', 'error', '-show_entries', "
                                  "'format_tags=lyrics', '-of', 'default=nw=1:nk=1', sys.argv[1]], "
                                  "capture_output=True, text=True).stdout)",
                                  {path}, &probed),
              0);
    EXPECT_TRUE(probed.startsWith("First line")) << probed.toStdString();

    // The shared text is cleared first, so the value compared afterwards must have been read back
    // from the file.
    tags::TagLyrics.clear();
    carryOver.GetM4AID3(path);
    EXPECT_EQ(tags::TagLyrics, "First line\r\nSecond line");
    EXPECT_EQ(TagComponent().Title, "Song A");
    EXPECT_FALSE(tags::AddM4ALyrics(file("missing.m4a"), "x"));

    // An item of an older version, its text in the ANSI code page, carries over as the lyrics editor shows it.
    const QString older = file("older.m4a");
    ASSERT_TRUE(taggedfiles::MakeM4A(older, {{"\xC2\xA9nam", "Song B"}}));
    QFile append(older);
    ASSERT_TRUE(append.open(QIODevice::Append));
    // The single byte E9 followed by the tail is not valid UTF-8, so a reader that tried nothing
    // else would lose the letter. Read in the ANSI code page it is é, which the last check
    // expects.
    append.write(tags::AppendedLyricsHead() + QByteArray("caf\xE9") + tags::AppendedLyricsTail());
    append.close();
    carryOver.GetM4AID3(older);
    EXPECT_EQ(tags::TagLyrics, QStringLiteral("café"));
}

TEST_F(TagCarry, TruncatedAndHostileFilesGiveNoPictureBeyondTheirBox)
{
    const QByteArray cover = taggedfiles::Picture("JPEG", 64, 64, Qt::green);
    const QString m4a = file("full.m4a");
    ASSERT_TRUE(taggedfiles::MakeM4A(m4a, {{"\xC2\xA9nam", "Cut"}}, cover));
    const QString wma = file("full.wma");
    ASSERT_TRUE(carry::MakeTone(wma, "wmav2"));
    ASSERT_TRUE(carry::Retag(carry::WmaTagScript, wma, {{"Title", "Cut"}}, carry::WritePictures(file("pic"), 1)));
    const QByteArray m4aBytes = fixtures::ReadFile(m4a);
    const QByteArray wmaBytes = fixtures::ReadFile(wma);
    // The four bytes before a box's type hold its length, which is why the replacement below
    // starts at covr - 4. The check for a positive position keeps that offset from being used when
    // the name was not found.
    const qsizetype covr = m4aBytes.indexOf("covr");
    ASSERT_GT(covr, 0);

    QByteArray hugeBox = m4aBytes;
    // The cover box now claims 2147483647 bytes, far more than the file has, while the data itself
    // stays whole. The reader has to limit itself by what is there and not by the stated length.
    hugeBox.replace(covr - 4, 4, QByteArray("\x7f\xff\xff\xff", 4));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut-in-cover.m4a", m4aBytes.left(covr + 100)},
        {"cut-in-header.wma", wmaBytes.left(wmaBytes.indexOf("JFIF") + 50)},
        {"huge-box.m4a", hugeBox},
        {"noise.m4a", QByteArray(5000, '\xff')},
        {"noise.wma", QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c") + QByteArray(4000, '\xee')},
        {"empty.mp3", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString path = file(c.name);
        ASSERT_TRUE(fixtures::WriteFile(path, c.bytes));
        // Without this, a picture written for an earlier case would still be there and be counted
        // as the result of this one.
        QFile::remove(app::ProgramFile("AAC.jpg"));
        carryOver.ReadEntry(path);
        const QFileInfo picture(app::ProgramFile("AAC.jpg"));
        // No picture is a valid outcome for a damaged file. If there is one, it may not be larger
        // than the cover made above; beyond that, the test asks that ReadEntry returns for each of
        // the cases.
        if (picture.exists()) {
            EXPECT_LE(picture.size(), cover.size()) << c.name;
        }
    }
}

TEST_F(TagCarry, TrackNumberAttributeOfEitherType)
{
    // A STRING value comes in quotes, and a number comes with its type name after a comma. A DWORD
    // without that suffix, a text that is no number and an empty text all leave the track as it
    // was.
    const struct {
        const char* type;
        const char* value;
        int track;
    } cases[] = {
        {"STRING", "\"7\"", 7}, {"DWORD", "300,DWORD", 300}, {"STRING", "\"x\"", 5},
        {"DWORD", "300", 5},    {"WORD", "12,WORD", 12},     {"STRING", "\"\"", 5},
    };
    for (const auto& c : cases) {
        // The preset 5 appears in no input value, so finding it afterwards means that the
        // attribute was ignored and not that it was read as 5.
        TagComponent().Track = 5;
        carryOver.cTags_ReadTags(0, "WM/TrackNumber", 0, 0, c.type, c.value);
        EXPECT_EQ(TagComponent().Track, c.track) << c.type << " " << c.value;
    }
    // The flag is set to 0 first, so the -1 must come from this call. The picture's presence is
    // noted from the attribute's name, even though its value is empty.
    carryOver.PictureFound = 0;
    carryOver.cTags_ReadTags(0, "WM/Picture", 0, 0, "BINARY", "\"\"");
    EXPECT_EQ(carryOver.PictureFound, -1);
}

TEST_F(TagCarry, Mp3ReaderFallsBackOnTheFileNameAndTheGenreNumber)
{
    const QString path = file("Track Name.mp3");
    ASSERT_TRUE(carry::MakeTone(path, "libmp3lame"));
    // The tag has no title, a genre given as a number in brackets and a year with a letter in it,
    // so one reading covers the file name fallback, the table lookup and the rejected year.
    ASSERT_TRUE(carry::Retag(carry::Mp3TagScript, path, {{"TCON", "(100)"}, {"TYER", "19x9"}}, {}));
    // The old year is set to show that ReadEntry clears the component before it reads. Without the
    // clearing, the rejected 19x9 would leave 1980 in place.
    TagComponent().Year = 1980;
    carryOver.ReadEntry(path);
    EXPECT_EQ(TagComponent().Title, "Track Name");
    EXPECT_EQ(TagComponent().Genre, "Humour2");
    EXPECT_EQ(tags::TagGenre, "Humour2");
    EXPECT_EQ(TagComponent().Year, 0); // the entry started empty; a year that is no number sets nothing

    ASSERT_TRUE(carry::Retag(carry::Mp3TagScript, path, {{"TIT2", " "}}, {}));
    TagComponent().Genre = "Kept";
    // GetIDV2 is called directly here, without ReadEntry's clearing, so a genre missing from the
    // file leaves the earlier one standing. The title of one space counts as a title, and the file
    // name does not replace it.
    carryOver.GetIDV2(path);
    EXPECT_EQ(TagComponent().Title, " ");
    EXPECT_EQ(TagComponent().Genre, "Kept");
}
