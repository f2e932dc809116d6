// The player's MP3 readers over the tag object, on files that ffmpeg made and mutagen tagged.
#include "tags/PlayerTags.h"
#include "tags/TagValues.h"

#include "PlayerHost.h"
#include "TaggedFiles.h"

#include <gtest/gtest.h>

using namespace tags;

namespace {

// A gtest ASSERT needs a function returning void, so this one uses EXPECT: if ffmpeg or mutagen
// fails, the test is marked failed but still goes on with the returned path.
QString MakeMp3(const QString& name, const QString& tempo)
{
    const QString path = fixtures::TempPath(name);
    EXPECT_TRUE(taggedfiles::MakeMP3(path, tempo));
    return path;
}

} // namespace

TEST(PlayerTagsMp3, ListReaderTakesTextsAndTheTempoOnlyInTempoMode)
{
    const QString path = MakeMp3(QStringLiteral("list.mp3"), QStringLiteral("127.6"));
    PlayerHost host;
    PlayerTags reader(host);
    // The placeholder shows that GetBPM, with the host's initial bpmMode, neither fills nor clears
    // the shared TagBPM; the file itself holds 127.6.
    TagBPM = QStringLiteral("kept");
    reader.GetBPM(path);
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("Ünïcode Тема"));
    EXPECT_EQ(reader.ReadArtist, QStringLiteral("Artist"));
    EXPECT_EQ(reader.ReadAlbum, QStringLiteral("Album"));
    EXPECT_EQ(TagComment, QStringLiteral("Note"));
    EXPECT_EQ(TagBPM, QStringLiteral("kept"));
    host.bpmMode = 1;
    reader.GetBPM(path);
    EXPECT_EQ(TagBPM, QStringLiteral("127.6"));
    EXPECT_FLOAT_EQ(reader.SongBPM, 127.6f);

    // While the host reports a database update, both readers must leave the fields alone, or the
    // file's own title would replace the placeholder.
    host.databaseUpdating = 1;
    reader.ReadTitle = QStringLiteral("untouched");
    reader.GetBPM(path);
    reader.GetIDV2(path);
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("untouched"));
}

TEST(PlayerTagsMp3, SelectedSongReaderShowsLyricsAndGenreWhileABlankTempoIsNone)
{
    const QString path = MakeMp3(QStringLiteral("selected.mp3"), QStringLiteral(" "));
    PlayerHost host;
    PlayerTags reader(host);
    reader.ReadingSelected = -1;
    // Neither this stale year nor the 2004 handed to mutagen may remain, so the reader has to
    // empty the field.
    TagYear = QStringLiteral("1990");
    reader.GetIDV2(path);
    EXPECT_EQ(reader.ReadTitle, QStringLiteral("Ünïcode Тема"));
    EXPECT_EQ(TagGenre, QStringLiteral("Rock"));
    EXPECT_EQ(TagYear, QString()) << "the year is not read here";
    // The blank text is kept as read; only its numeric form falls to 0.
    EXPECT_EQ(TagBPM, QStringLiteral(" "));
    EXPECT_EQ(reader.SongBPM, 0.0f);
    EXPECT_EQ(reader.CurrentLyrics, QStringLiteral("Words"));
    EXPECT_EQ(host.lyricsShown, QStringList{QStringLiteral("Words")});
}
