// The player's small readers, the tempo cache and the attribute event handlers.
#include "tags/PlayerTags.h"
#include "tags/TagValues.h"
#include "tags/TempoCache.h"

#include "PlayerHost.h"
#include "common/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tags;

TEST(PlayerTags, TypeAndEnclosingCharacters)
{
    // The type is the last three characters in upper case, not the real extension, so "song.flac"
    // gives "LAC"; a name shorter than three characters gives an empty string.
    EXPECT_EQ(PlayerTags::nTag(QStringLiteral("/m/a.mp3")), QStringLiteral("MP3"));
    EXPECT_EQ(PlayerTags::nTag(QStringLiteral("song.flac")), QStringLiteral("LAC"));
    EXPECT_EQ(PlayerTags::nTag(QStringLiteral("ab")), QString());
    // One character goes from each end, whatever lies between, so a value of two quotes alone
    // becomes empty.
    EXPECT_EQ(PlayerTags::DropFirstAndLast(QStringLiteral("\"Album\"")), QStringLiteral("Album"));
    EXPECT_EQ(PlayerTags::DropFirstAndLast(QStringLiteral("\"\"")), QString());
    EXPECT_EQ(PlayerTags::DropFirstAndLast(QStringLiteral("\"x\"")), QStringLiteral("x"));
}

TEST(PlayerTags, OthersTagTakesTheFileNameWithoutItsExtension)
{
    PlayerHost host;
    PlayerTags reader(host);
    // The cases cover both kinds of separator and the two edges of the extension: ".mp3" has
    // nothing before its dot, so the title is empty, while "noext" has no dot and is kept whole.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {{"/music/track01.wav", "track01"}, {"/music/song.flac", "song"}, {"C:\\My Media\\a b.ogg", "a b"},
                 {"/music/.mp3", ""}, {"noext", "noext"}};
    for (const auto& c : cases) {
        // Stale values are put back on every pass, so each path has to clear them for itself.
        reader.ReadAlbum = QStringLiteral("old");
        TagYear = QStringLiteral("1990");
        reader.GetOthersTag(QString::fromUtf8(c.path));
        EXPECT_EQ(reader.ReadTitle, QString::fromUtf8(c.title)) << c.path;
        EXPECT_TRUE(reader.ReadAlbum.isEmpty() && TagYear.isEmpty());
    }
    EXPECT_TRUE(host.lyricsShown.isEmpty()) << "lyrics are touched only for the selected song";
    // With the flag at -1 the reader also resets the lyrics. The host then gets one call with an
    // empty string, which differs from the empty list of no calls checked above.
    reader.ReadingSelected = -1;
    reader.CurrentLyrics = QStringLiteral("old words");
    reader.GetOthersTag(QStringLiteral("/a/b.wav"));
    EXPECT_EQ(host.lyricsShown, QStringList{QString()});
    EXPECT_TRUE(reader.CurrentLyrics.isEmpty());
}

TEST(PlayerTags, TempoCacheStoresWholeTemposByExactPath)
{
    PlayerHost host;
    PlayerTags reader(host);
    // The cache is shared by the whole process, so rows left by other tests would upset the count
    // and the row positions checked below.
    BPMCache.Clear();
    float tempo = 127.6f;
    reader.SaveBPM(QStringLiteral("/m/a.wav"), tempo);
    // The fraction is cut off, not rounded: 127.6 is stored as "127", and 90.9 below as "90".
    EXPECT_EQ(BPMCache.Rows().first().tempo, QStringLiteral("127"));
    tempo = 90.9f;
    reader.SaveBPM(QStringLiteral("/m/a.wav"), tempo);
    reader.SaveBPM(QStringLiteral("/m/A.wav"), tempo);
    ASSERT_EQ(BPMCache.BPMCacheCount(), 2) << "the same path replaces its row; another case is another path";
    // The second save overwrites the row where it stands, so the path keeps position 0 and the
    // upper-case path comes after it.
    EXPECT_EQ(BPMCache.Rows()[0].tempo, QStringLiteral("90"));

    reader.GetBPMOther(QStringLiteral("/m/a.wav"));
    EXPECT_EQ(TagBPM, QStringLiteral("90"));
    EXPECT_EQ(reader.SongBPM, 90.0f);
    // A path without a row must wipe the 90 left by the lookup before it, or one song would show
    // another's tempo.
    reader.GetBPMOther(QStringLiteral("/m/none.wav"));
    EXPECT_EQ(TagBPM, QString());
    EXPECT_EQ(reader.SongBPM, 0.0f);
    // Store takes any text unchecked; it is the lookup that treats a tempo that isn't a number
    // like a missing row, clearing the text as well as the number.
    BPMCache.Store(QStringLiteral("/m/bad.wav"), QStringLiteral("fast"));
    reader.GetBPMOther(QStringLiteral("/m/bad.wav"));
    EXPECT_EQ(TagBPM, QString());
    EXPECT_EQ(reader.SongBPM, 0.0f);
}

TEST(PlayerTags, TempoCacheFileRoundTrip)
{
    const QString file = fixtures::TempPath(QStringLiteral("BPM.NDT"));
    BPMCache.Clear();
    BPMCache.Store(QStringLiteral("/m/a.wav"), QStringLiteral("128"));
    BPMCache.Store(QStringLiteral("/m/b c.ogg"), QStringLiteral("0"));
    ASSERT_TRUE(BPMCache.Save(file));
    // Each row takes two lines, the tempo first and then its path, both ended by CR LF. A tempo of
    // "0" is written like any other, and a space in a path needs no quoting.
    EXPECT_EQ(fixtures::ReadFile(file), QByteArray("128\r\n/m/a.wav\r\n0\r\n/m/b c.ogg\r\n"));

    TempoCache loaded;
    loaded.Store(QStringLiteral("/old"), QStringLiteral("1"));
    // Lone LF and CR LF endings are mixed on purpose. The lines pair up as 128 with /m/a.wav and
    // 99 with /m/b.ogg; the closing 77 has no path line and makes no row.
    ASSERT_TRUE(fixtures::WriteFile(file, "128\n/m/a.wav\r\n99\r\n/m/b.ogg\n77"));
    loaded.Load(file);
    ASSERT_EQ(loaded.BPMCacheCount(), 2) << "the file replaces the rows; a tempo without its path is dropped";
    EXPECT_EQ(loaded.Rows()[1].path, QStringLiteral("/m/b.ogg"));
    loaded.Load(fixtures::TempPath(QStringLiteral("missing.NDT")));
    EXPECT_EQ(loaded.BPMCacheCount(), 2) << "without the file the cache stays";
}

TEST(PlayerTags, ReadTagsHandlerTakesTitleArtistAlbumAndPicture)
{
    PlayerHost host;
    PlayerTags reader(host);
    // Values arrive wrapped in quotes, which the handler strips, so the album's bare pair of
    // quotes below ends up as an empty string. The genre attribute is passed in to show that this
    // handler doesn't take it.
    reader.cTags_ReadTags(0, QStringLiteral("Title"), 0, 0, QStringLiteral("STRING"), QStringLiteral("\"Song\""));
    reader.cTags_ReadTags(1, QStringLiteral("Author"), 0, 0, QStringLiteral("STRING"), QStringLiteral("\"Артист\""));
    reader.cTags_ReadTags(2, QStringLiteral("WM/AlbumTitle"), 0, 0, QStringLiteral("STRING"), QStringLiteral("\"\""));
    reader.cTags_ReadTags(3, QStringLiteral("WM/Genre"), 0, 0, QStringLiteral("STRING"), QStringLiteral("\"Rock\""));
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("Song"));
    EXPECT_EQ(reader.ReadArtist, QStringLiteral("Артист"));
    EXPECT_EQ(reader.ReadAlbum, QString());
    EXPECT_EQ(TagGenre, QString());
    // Name and value are the same in both picture calls; only the data type differs, and BINARY
    // alone sets CoverFound to -1.
    reader.cTags_ReadTags(4, QStringLiteral("WM/Picture"), 0, 0, QStringLiteral("STRING"), QStringLiteral("\"\""));
    EXPECT_EQ(reader.CoverFound, 0);
    reader.cTags_ReadTags(4, QStringLiteral("WM/Picture"), 0, 0, QStringLiteral("BINARY"), QStringLiteral("\"\""));
    EXPECT_EQ(reader.CoverFound, -1);
}

TEST(PlayerTags, ReadBinaryTagsHandlerShowsAndDeletesThePicture)
{
    PlayerHost host;
    PlayerTags reader(host);
    const QString file = fixtures::TempPath(QStringLiteral("tmp_cover_pic3.png"));
    ASSERT_TRUE(PlayerHost::Solid(Qt::red).save(file));

    reader.cTags_ReadBinaryTags(3, 0, QStringLiteral("WM/Lyrics"), file, {}, {}, 0);
    EXPECT_TRUE(QFile::exists(file)) << "other attributes are ignored";
    // The added "x" names a file that doesn't exist, so the real picture is still there for the
    // next call.
    reader.cTags_ReadBinaryTags(3, 0, QStringLiteral("WM/Picture"), file + QStringLiteral("x"), {}, {}, 0);
    EXPECT_TRUE(host.panelCovers.isEmpty()) << "a missing file changes nothing";

    // This number goes to the host along with the picture, telling it which panel the cover
    // belongs to.
    reader.PanelBeingFilled = 5;
    reader.cTags_ReadBinaryTags(3, 0, QStringLiteral("WM/Picture"), file, {}, {}, 0);
    ASSERT_EQ(host.panelCovers.size(), 1);
    EXPECT_EQ(host.panelCovers[0].first, 5);
    EXPECT_FALSE(QFile::exists(file));

    // The handler deleted the file after showing it, so it has to be made again. Blue instead of
    // red proves that the image checked below comes from this call.
    ASSERT_TRUE(PlayerHost::Solid(Qt::blue).save(file));
    reader.ReadingPlayingCover = -1;
    reader.cTags_ReadBinaryTags(3, 0, QStringLiteral("WM/Picture"), file, {}, {}, 0);
    EXPECT_EQ(reader.RemImage.pixelColor(0, 0), QColor(Qt::blue));
    // The flag serves for one picture: the handler resets it after filling RemImage. The panel
    // count stays at 1 because this picture went to RemImage instead of a panel.
    EXPECT_EQ(reader.ReadingPlayingCover, 0);
    EXPECT_EQ(host.panelCovers.size(), 1);
}
