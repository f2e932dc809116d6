// The favourites store and its three files: duplicates, removal, values with commas and quotes, short
// files, and the removal of the last favourite lasting past a restart.
#include "player/playlist/Favourites.h"

#include "common/Fixtures.h"
#include "player/state/PlayerState.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace player;

namespace {

// Exercises the favourites store directly, without a window. SetUp deletes the three files and
// loads, so each test starts with an empty store. The store is a set of global parallel lists
// whose element 0 is a spare slot, with favourites numbered from 1 to FavouriteCount. Tests change
// it in memory, call SaveFavourites and LoadFavourites to pass it through the files, and compare
// the bytes or the reloaded fields.
class Favourites : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& file : {FavsFile(), FavsDefFile(), FavsDefTagFile()})
            QFile::remove(file);
        LoadFavourites();
    }
    static QByteArray file(const QString& path) { return fixtures::ReadFile(path); }
};

} // namespace

TEST_F(Favourites, AddingComparesPathsExactlyAndKeepsTheTagFields)
{
    EXPECT_EQ(AddFavourite(QString(), QStringLiteral("T"), QStringLiteral("A"), QString(), 0), FavouriteAdd::Added)
        << "with no favourites an empty path is stored";
    EXPECT_EQ(FavouriteCount, 1);
    EXPECT_EQ(AddFavourite(QStringLiteral("/m/Song.mp3"), QStringLiteral("Song"), QStringLiteral("Band"),
                           QStringLiteral("LP"), 127.6f),
              FavouriteAdd::Added);
    EXPECT_EQ(AddFavourite(QStringLiteral("/m/Song.mp3"), QString(), QString(), QString(), 0),
              FavouriteAdd::AlreadyStored);
    EXPECT_EQ(AddFavourite(QStringLiteral("/m/song.mp3"), QString(), QString(), QString(), 120.0f), FavouriteAdd::Added)
        << "another letter case is another song";
    // This removes the blank favourite, and the later ones move down: Song.mp3 becomes number 1
    // and song.mp3 number 2, which the checks below rely on.
    RemoveFavourite(1);
    EXPECT_EQ(AddFavourite(QString(), QString(), QString(), QString(), 0), FavouriteAdd::AlreadyStored)
        << "with favourites stored, an empty path matches element 0";
    ASSERT_EQ(FavouriteCount, 2);
    EXPECT_EQ(FavouriteLabels[1], QStringLiteral("Song - Band"));
    EXPECT_EQ(FavouriteAlbums[1], QStringLiteral("LP"));
    // The tempo arrives as a float and is kept as short text: 127.6f gives "127.6" without
    // rounding digits, and 120.0f gives "120" without a decimal point.
    EXPECT_EQ(FavouriteTempos[1], QStringLiteral("127.6"));
    EXPECT_EQ(FavouriteTempos[2], QStringLiteral("120"));
    // Title and artist are both empty, so just the separator is left. The label is not empty, and
    // the file name does not take its place.
    EXPECT_EQ(FavouriteListLine(2), QStringLiteral(" - ")) << "the display line as made";
    // Number 0 is the spare slot and 3 is one past the count of 2, so both ends of the range are
    // tried.
    RemoveFavourite(0);
    RemoveFavourite(3);
    EXPECT_EQ(FavouriteCount, 2) << "numbers outside the store remove nothing";
}

TEST_F(Favourites, FilesKeepCommasQuotesAndBlanksAndOnlyShutdownWritesThem)
{
    const QString path = QStringLiteral("/m/Rock, \"Roll\" & more/01 - x.mp3");
    AddFavourite(path, QStringLiteral("Title, \"quoted\""), QStringLiteral(" Artist "), QStringLiteral("A,B"), 95);
    EXPECT_FALSE(QFile::exists(FavsFile())) << "adding writes nothing";
    ASSERT_TRUE(SaveFavourites());
    EXPECT_EQ(file(FavsFile()), path.toUtf8() + "\r\n");
    // Nothing is quoted or escaped. Each field has a line to itself, so commas, quotes and outer
    // blanks survive as they are, and four lines make one record.
    EXPECT_EQ(file(FavsDefTagFile()), QByteArray("Title, \"quoted\"\r\n Artist \r\nA,B\r\n95\r\n"));

    LoadFavourites();
    ASSERT_EQ(FavouriteCount, 1);
    EXPECT_EQ(FavouritePaths[1], path);
    // The two blanks after the dash are the separator's own and the one that begins " Artist ".
    EXPECT_EQ(FavouriteLabels[1], QStringLiteral("Title, \"quoted\" -  Artist "));
    EXPECT_EQ(FavouriteArtists[1], QStringLiteral(" Artist "));
    EXPECT_EQ(FavouriteTempos[1], QStringLiteral("95"));
}

TEST_F(Favourites, RemovingTheOnlyFavouriteLastsAndClearDeletesTheFiles)
{
    AddFavourite(QStringLiteral("/m/only.mp3"), QStringLiteral("Only"), QStringLiteral("One"), QString(), 0);
    ASSERT_TRUE(SaveFavourites());
    LoadFavourites();
    RemoveFavourite(1);
    // The store is empty at this point, yet the save must still write, because RemoveFavourite
    // emptied it. If it were skipped, the next load would bring the old favourite back.
    ASSERT_TRUE(SaveFavourites());
    LoadFavourites();
    EXPECT_EQ(FavouriteCount, 0) << "the removal is saved, so the favourite does not come back";
    EXPECT_TRUE(file(FavsFile()).isEmpty());

    // An empty store that nobody emptied leaves other files alone.
    ASSERT_TRUE(fixtures::WriteFile(FavsFile(), "/m/kept.mp3\r\n"));
    LoadFavourites();
    // Setting the count and the list by hand bypasses RemoveFavourite and ClearFavourites. The
    // save then sees an empty store without a removal, reports success and leaves the file as it
    // was.
    FavouriteCount = 0;
    FavouritePaths = QStringList{QString()};
    ASSERT_TRUE(SaveFavourites());
    EXPECT_EQ(file(FavsFile()), QByteArray("/m/kept.mp3\r\n"));

    LoadFavourites();
    // No save follows: ClearFavourites deletes the files itself.
    ClearFavourites();
    EXPECT_EQ(FavouriteCount, 0);
    EXPECT_FALSE(QFile::exists(FavsFile()));
    EXPECT_FALSE(QFile::exists(FavsDefFile()));
    EXPECT_FALSE(QFile::exists(FavsDefTagFile()));
}

TEST_F(Favourites, ShortOrMissingFilesStopLoadingWhereTheyEnd)
{
    // Paths only: the window shows the file names.
    ASSERT_TRUE(fixtures::WriteFile(FavsFile(), "/m/a song.mp3\r\n/m/b.flac\r\n"));
    // SetUp removed the label and tag files, so only paths are found. The other lists are still
    // filled up with empty entries, which is why index 2 can be read below.
    LoadFavourites();
    ASSERT_EQ(FavouriteCount, 2);
    EXPECT_EQ(FavouriteListLine(1), QStringLiteral("a song"));
    EXPECT_EQ(FavouriteListLine(2), QStringLiteral("b"));
    EXPECT_TRUE(FavouriteTitles[2].isEmpty());

    // The count is that of the last file read; a last record short of lines gets empty fields.
    ASSERT_TRUE(fixtures::WriteFile(FavsDefFile(), "A - X\nB - Y\n"));
    // Six lines make one full record and half of a second. The second still counts, with album and
    // tempo left empty. Plain LF line ends are read as well as CRLF.
    ASSERT_TRUE(fixtures::WriteFile(FavsDefTagFile(), "A\nX\nAlbum\n100\nB\nY"));
    LoadFavourites();
    ASSERT_EQ(FavouriteCount, 2);
    EXPECT_EQ(FavouriteArtists[2], QStringLiteral("Y"));
    EXPECT_TRUE(FavouriteAlbums[2].isEmpty());
    EXPECT_TRUE(FavouriteTempos[2].isEmpty());

    // Now the tag file holds one record while the other two hold two. The count drops to 1 and the
    // second path is cut off, leaving the spare slot and one favourite.
    ASSERT_TRUE(fixtures::WriteFile(FavsDefTagFile(), "A\nX\nAlbum\n100\n"));
    LoadFavourites();
    EXPECT_EQ(FavouriteCount, 1);
    EXPECT_EQ(FavouritePaths.size(), 2) << "every list as long as the count";
}
