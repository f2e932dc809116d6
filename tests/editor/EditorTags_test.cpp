// The tags an open reads for a later save, from files tagged by mutagen, and the cover beside the file.
#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "id3component/ID3TagComponent.h"
#include "tags/GenreTable.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Encodes a short 440 Hz tone with ffmpeg into a temp file called name. If either the source WAV
// or the conversion fails, the && stops there and the result is an empty path, which the callers
// test before they rely on the file.
QString Made(const QString& name, const QStringList& ffmpegArgs, double seconds = 0.3)
{
    // The suffix keeps source and target apart even when the target is a WAV itself: info.wav is
    // converted from info.wav.src.wav, so ffmpeg does not read and write the same file.
    const QString wav = fixtures::TempPath(name + QStringLiteral(".src.wav"));
    const QString path = fixtures::TempPath(name);
    if (!fixtures::WriteToneWav(wav, 440, seconds) || !fixtures::FfmpegConvert(wav, path, ffmpegArgs))
        return {};
    return path;
}

// The path reaches the script as sys.argv[1]. A failed ASSERT leaves just this helper, not the
// test that called it, so the test goes on with an untagged file and fails at its own
// expectations.
void Tag(const QString& path, const QString& script)
{
    ASSERT_EQ(fixtures::RunPython(script, {path}), 0);
}

// Fills the entry values with a marker instead of emptying them. A reader that skips a field
// leaves "kept" behind, so a later check for an empty value proves that the reader really wrote
// it.
void ClearEntry()
{
    genres::InitGenre(); // as the editor's load does
    for (QString* v : {&app::EditTagTitle, &app::EditTagArtist, &app::EditTagAlbum, &app::EditTagYear,
                       &app::EditTagComment, &app::EditTagGenre, &app::EditTagTrack})
        *v = QStringLiteral("kept");
}

} // namespace

// The marker is set once, before the first file. The two later reads start from what the read
// before left: the genre has to go from Swing to Rock and then to empty, so a stale value shows
// up.
TEST(EditorTags, Mp3GenreTextElseTheTableByNumber)
{
    const QString withText = Made(QStringLiteral("text.mp3"), {});
    // The genre is given as plain text in TCON, with no number to look up. The title holds letters
    // outside ASCII, so it compares equal only if the text is decoded as UTF-8 (encoding=3).
    Tag(withText, QStringLiteral("import sys\nfrom mutagen.id3 import ID3,TIT2,TPE1,TALB,TCON,TRCK,TDRC,COMM\n"
                                 "t=ID3()\nt.add(TIT2(encoding=3,text='Grüße'))\nt.add(TPE1(encoding=3,text='Band'))\n"
                                 "t.add(TALB(encoding=3,text='Disc'))\nt.add(TCON(encoding=3,text='Swing'))\n"
                                 "t.add(TRCK(encoding=3,text='7'))\nt.add(TDRC(encoding=3,text='1999'))\n"
                                 "t.add(COMM(encoding=3,lang='eng',desc='',text='Nice'))\nt.save(sys.argv[1])\n"));
    ClearEntry();
    editor::GetIDV2(withText);
    EXPECT_EQ(app::EditTagTitle, QStringLiteral("Grüße"));
    EXPECT_EQ(app::EditTagArtist, QStringLiteral("Band"));
    EXPECT_EQ(app::EditTagAlbum, QStringLiteral("Disc"));
    EXPECT_EQ(app::EditTagGenre, QStringLiteral("Swing"));
    EXPECT_EQ(app::EditTagComment, QStringLiteral("Nice"));
    EXPECT_EQ(app::EditTagYear, QStringLiteral("1999"));
    EXPECT_EQ(app::EditTagTrack, QStringLiteral("7"));

    // an ID3v1 tag with genre number 17 and no text: the table's name
    const QString numbered = Made(QStringLiteral("numbered.mp3"), {});
    // The fields must add up to the fixed ID3v1 size: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes.
    // The zero runs are built by count because a literal would end at its first zero.
    QByteArray v1 = QByteArray("TAG") + QByteArray(30, '\0') + QByteArray(30, '\0') + QByteArray(30, '\0') +
                    QByteArray("2001") + QByteArray(30, '\0') + QByteArray(1, char(17));
    // An ID3v1 tag is looked for in the last 128 bytes of a file, so it has to go behind the audio
    // with nothing after it.
    QByteArray bytes = fixtures::ReadFile(numbered) + v1;
    ASSERT_TRUE(fixtures::WriteFile(numbered, bytes));
    editor::GetIDV2(numbered);
    EXPECT_EQ(app::EditTagGenre, QStringLiteral("Rock"));

    // no tag at all: empty values
    const QString bare = Made(QStringLiteral("bare.mp3"), {});
    editor::GetIDV2(bare);
    EXPECT_TRUE(app::EditTagGenre.isEmpty());
    EXPECT_TRUE(app::EditTagTitle.isEmpty());
}

// Runs the same tags through two layouts: a short file with ffmpeg's default order, and a longer
// one where faststart moves the index, and the tags in it, ahead of the audio data.
TEST(EditorTags, M4AItemsWhereverTheyLieAndInUtf8)
{
    const QString small = Made(QStringLiteral("small.m4a"), {QStringLiteral("-c:a"), QStringLiteral("aac")});
    const QString big =
        Made(QStringLiteral("big.m4a"),
             {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-movflags"), QStringLiteral("+faststart")},
             6.0);
    // The comment item is present but empty, and no genre is written. Both must overwrite the
    // marker with an empty value.
    const QString script =
        QStringLiteral("import sys\nfrom mutagen.mp4 import MP4\nf=MP4(sys.argv[1])\nf['\\xa9nam']=['Ünïcode ☃']\n"
                       "f['\\xa9ART']=['Artist']\nf['\\xa9alb']=['Album']\nf['\\xa9day']=['2004']\nf['\\xa9cmt']=['']\n"
                       "f['trkn']=[(300,12)]\nf.save()\n");
    for (const QString& path : {small, big}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_FALSE(path.isEmpty());
        Tag(path, script);
        // Needed inside the loop: both files carry the same tags, so without the reset the second
        // one would pass on the values of the first.
        ClearEntry();
        editor::GetM4AID3(path);
        EXPECT_EQ(app::EditTagTitle, QStringLiteral("Ünïcode ☃"));
        EXPECT_EQ(app::EditTagArtist, QStringLiteral("Artist"));
        EXPECT_EQ(app::EditTagAlbum, QStringLiteral("Album"));
        EXPECT_EQ(app::EditTagYear, QStringLiteral("2004"));
        EXPECT_EQ(app::EditTagComment, QString());
        // 300 does not fit in one byte (1 * 256 + 44), so reading just the low byte would give 44.
        // The total of 12 is not part of the result.
        EXPECT_EQ(app::EditTagTrack, QStringLiteral("300"));
        // neither gnre nor a genre text: no genre at all
        EXPECT_EQ(app::EditTagGenre, QString());
        EXPECT_EQ(id3component::TagComponent().Year, 2004);
    }
    // Checks the fixture, not the reader: the tagged short file has to stay below this size for
    // the loop to have covered a small file as well.
    EXPECT_LT(QFileInfo(small).size(), 32000);

    // no title: the component takes the file name; a numeric genre 0 (byte 0 means none) names nothing
    Tag(small, QStringLiteral("import sys\nfrom mutagen.mp4 import MP4\nf=MP4(sys.argv[1])\ndel f['\\xa9nam']\n"
                              "f['\\xa9gen']=['Jazz Fusion']\nf.save()\n"));
    editor::GetM4AID3(small);
    // The entry keeps the missing title empty, while the component falls back to the base name:
    // small.m4a gives "small". The two must not be mixed up, or a save could write the file name
    // as a title.
    EXPECT_EQ(app::EditTagTitle, QString());
    EXPECT_EQ(id3component::TagComponent().Title, QStringLiteral("small"));
    EXPECT_EQ(app::EditTagGenre, QStringLiteral("Jazz Fusion"));
    // Numbers below and above the table give an empty name; 17 lies inside it and shows that the
    // lookup itself works.
    EXPECT_EQ(genres::GenreTableName(-1), QString());
    EXPECT_EQ(genres::GenreTableName(201), QString());
    EXPECT_EQ(genres::GenreTableName(255), QString());
    EXPECT_EQ(genres::GenreTableName(17), QStringLiteral("Rock"));
}

TEST(EditorTags, WmaThroughTheAttributeReaderAndTheCoverPrefersGif)
{
    const QString wma = Made(QStringLiteral("song.wma"), {QStringLiteral("-c:a"), QStringLiteral("wmav2")});
    Tag(wma, QStringLiteral(
                 "import sys\nfrom mutagen.asf import ASF\nf=ASF(sys.argv[1])\nf['Title']=['Wma Title']\n"
                 "f['Author']=['Wma Artist']\nf['WM/AlbumTitle']=['Wma Album']\nf['WM/Year']=['2010']\nf.save()\n"));
    ClearEntry();
    // ClearID precedes LoadTagsIntoEntry here and before each file of the WAV test, so nothing
    // read from an earlier file carries over.
    editor::ClearID();
    editor::LoadTagsIntoEntry(wma);
    EXPECT_EQ(app::EditTagTitle, QStringLiteral("Wma Title"));
    EXPECT_EQ(app::EditTagArtist, QStringLiteral("Wma Artist"));
    EXPECT_EQ(app::EditTagAlbum, QStringLiteral("Wma Album"));
    EXPECT_EQ(app::EditTagYear, QStringLiteral("2010"));

    // The trailing slash matters: the expected cover path below is the folder text with the file
    // name joined straight on.
    const QString folder = fixtures::TempPath(QStringLiteral("covers/"));
    QDir().mkpath(folder);
    editor::EditorSourceFolder = folder;
    editor::GetCover();
    EXPECT_TRUE(editor::EditorCoverFile.isEmpty());
    // The names are chosen so that the JPEG comes first in the alphabet and is also written first.
    // If z.gif wins, it wins by its type. The contents are no real images, so the choice cannot
    // depend on decoding them.
    ASSERT_TRUE(fixtures::WriteFile(folder + QStringLiteral("a.jpg"), "jpg"));
    ASSERT_TRUE(fixtures::WriteFile(folder + QStringLiteral("z.gif"), "gif"));
    editor::GetCover();
    EXPECT_EQ(editor::EditorCoverFile, folder + QStringLiteral("z.gif"));
}

// Here ffmpeg writes the tags itself from its -metadata options, so no Python script is involved.
TEST(EditorTags, WavInfoListThroughTheTagComponent)
{
    const QString tagged = Made(QStringLiteral("info.wav"),
                                {QStringLiteral("-metadata"), QStringLiteral("title=Wav Title"),
                                 QStringLiteral("-metadata"), QStringLiteral("artist=Wav Artist"),
                                 QStringLiteral("-metadata"), QStringLiteral("album=Wav Album"),
                                 QStringLiteral("-metadata"), QStringLiteral("date=2011"),
                                 QStringLiteral("-metadata"), QStringLiteral("genre=Jazz"),
                                 QStringLiteral("-metadata"), QStringLiteral("comment=Note"),
                                 QStringLiteral("-metadata"), QStringLiteral("track=7")});
    ASSERT_FALSE(tagged.isEmpty());
    ClearEntry();
    editor::ClearID();
    editor::LoadTagsIntoEntry(tagged);
    EXPECT_EQ(app::EditTagTitle, QStringLiteral("Wav Title"));
    EXPECT_EQ(app::EditTagArtist, QStringLiteral("Wav Artist"));
    EXPECT_EQ(app::EditTagAlbum, QStringLiteral("Wav Album"));
    EXPECT_EQ(app::EditTagYear, QStringLiteral("2011"));
    EXPECT_EQ(app::EditTagGenre, QStringLiteral("Jazz"));
    EXPECT_EQ(app::EditTagComment, QStringLiteral("Note"));
    EXPECT_EQ(app::EditTagTrack, QStringLiteral("7"));

    // a bare WAV and a truncated one read as untagged, without a crash
    const QString bare = Made(QStringLiteral("bare.wav"), {});
    ASSERT_FALSE(bare.isEmpty());
    // The length is passed because the literal contains zeros. The header announces 16 bytes after
    // its size field, but just the 8 of "WAVEfmt " follow, so the format chunk has neither size
    // nor body.
    ASSERT_TRUE(fixtures::WriteFile(fixtures::TempPath(QStringLiteral("cut.wav")), QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)));
    for (const QString& path : {bare, fixtures::TempPath(QStringLiteral("cut.wav"))}) {
        // The marker is not set again. The entry still holds "Wav Title" and "Wav Artist" from the
        // tagged file, so the empty values below have to come from these two calls.
        editor::ClearID();
        editor::LoadTagsIntoEntry(path);
        EXPECT_TRUE(app::EditTagTitle.isEmpty()) << path.toStdString();
        EXPECT_TRUE(app::EditTagArtist.isEmpty()) << path.toStdString();
    }
}
