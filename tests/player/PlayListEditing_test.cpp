// The default play list and the edits that go through it: the insert protocol of other windows, moves,
// removal, clearing and finding the playing song.
#include "PlayListTestSupport.h"

#include "player/playlist/PlayListSideFile.h"
#include "player/skin/SkinImage.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace player;

namespace {

// Builds the entries handed to InsertSongs, one per name and in the same order. The path comes
// from the fixture's song(name) and the title is "Song " plus the name, so the expected titles can
// be derived from the expected names. The tempo is "000" for each entry.
std::vector<PlayListEntry> entries(const QStringList& names)
{
    std::vector<PlayListEntry> songs;
    for (const QString& name : names)
        songs.push_back({PlayListTest::song(name), QStringLiteral("Song ") + name, QStringLiteral("Album ") + name,
                         QStringLiteral("Artist"), QStringLiteral("000")});
    return songs;
}

} // namespace

TEST(DefaultListArrays, InsertPositionByModeRowsSelectionAndPlayingSong)
{
    // Rows count from 1 while the position is an index from 0, so inserting at position 3 puts a
    // song right after row 3. Mode 1 goes after the selected row, and mode 2 after the playing
    // row, or after the selected one when nothing plays. Mode 0 and the unknown modes -1 and 7
    // append. Selected row 0 gives the front of the list, and a row past the end, such as 9 of 4,
    // is held to the row count.
    const struct {
        int mode, rows, selected, playing, nowPlaying, position;
    } cases[] = {
        {0, 4, 3, 0, 0, 4}, {1, 4, 3, 0, 0, 3}, {2, 4, 3, 0, 0, 3},  {2, 4, 3, 1, 1, 1},
        {0, 0, 3, 1, 1, 0}, {1, 0, 0, 0, 0, 0}, {-1, 4, 3, 0, 0, 4}, {7, 4, 3, 1, 1, 4},
        {1, 4, 0, 0, 0, 0}, {2, 4, 2, 1, 9, 4}, {1, 4, 9, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rows " << c.rows << " selected " << c.selected);
        EXPECT_EQ(InsertPosition(c.mode, c.rows, c.selected, c.playing, c.nowPlaying), c.position);
    }
}

TEST(DefaultListArrays, InsertRemoveSwapAndMoveKeepTheFiveArraysTogether)
{
    // The five arrays are global, so entries left by another test would shift the indexes expected
    // below.
    KeepDefaultListEntries(0);
    InsertDefaultListEntries(0, {{"a", "A", "", "", "001"}, {"d", "D", "", "", "004"}});
    // The index is the place the first new entry takes: b and c land at 1 and 2, and d moves from
    // 1 to 3.
    InsertDefaultListEntries(1, {{"b", "B", "", "", "002"}, {"c", "C", "", "", "003"}});
    EXPECT_EQ(DefaultListPaths, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(DefaultListTempos, (QStringList{"001", "002", "003", "004"}));
    // DefaultListLast is the index of the last entry, not the count, so four entries give 3.
    EXPECT_EQ(DefaultListLast, 3);
    // The target is the index the entry has after the move. B leaves index 1, C and D close up,
    // and B ends at index 3.
    MoveDefaultListEntry(1, 3); // B onto D
    EXPECT_EQ(DefaultListTitles, (QStringList{"A", "C", "D", "B"}));
    MoveDefaultListEntry(3, 1); // and back
    SwapDefaultListEntries(0, 1);
    EXPECT_EQ(DefaultListPaths, (QStringList{"b", "a", "c", "d"}));
    RemoveDefaultListEntry(3);
    // Indexes outside the list, 9 past the end and -1 before it, must change nothing. Three
    // entries remain from the removal of index 3 alone.
    RemoveDefaultListEntry(9);
    RemoveDefaultListEntry(-1);
    EXPECT_EQ(DefaultListTitles, (QStringList{"B", "A", "C"}));
    EXPECT_EQ(DefaultListLast, 2);
    // Arrays of unequal length (an old side file) are evened out before any change.
    DefaultListTitles = QStringList{"only"};
    // Three paths remain but only one title, so the titles are first filled up to "only", "", "".
    // Index 9 is past the end, so the new entry is appended at index 3 in each array and its title
    // stays beside its path.
    InsertDefaultListEntries(9, {{"e", "E", "", "", "005"}});
    EXPECT_EQ(DefaultListTitles, (QStringList{"only", "", "", "E"}));
    EXPECT_EQ(DefaultListLast, 3);
}

TEST(DefaultListFiles, ReadAndWriteKeepEveryLineAndToleratesShortOrMissingSideFiles)
{
    playertest::wipeProgramFolder();
    // The list mixes both line endings and has an empty line in the middle. The side file holds
    // four lines per entry: title, album, artist and tempo. It ends after the second entry's
    // title.
    ASSERT_TRUE(fixtures::WriteFile(DefaultListFile(), "/m/a.mp3\r\n\r\n/m/c.mp3\n"));
    ASSERT_TRUE(fixtures::WriteFile(DefaultListSideFile(), "A\r\nAl\r\nAr\r\n120\r\nB\r\n"));
    ReadDefaultListFiles();
    EXPECT_EQ(DefaultListPaths, (QStringList{"/m/a.mp3", "", "/m/c.mp3"})) << "an empty line is an entry";
    EXPECT_EQ(DefaultListTitles, (QStringList{"A", "B", ""}));
    EXPECT_EQ(DefaultListTempos, (QStringList{"120", "", ""})) << "a short side file leaves fields empty";
    ASSERT_TRUE(WriteDefaultListFiles());
    // Writing ends each line with CR LF, whatever the file had before. The side file is filled up
    // to four lines for each of the three entries: twelve lines, of which the last seven are
    // empty.
    EXPECT_EQ(fixtures::ReadFile(DefaultListFile()), QByteArray("/m/a.mp3\r\n\r\n/m/c.mp3\r\n"));
    EXPECT_EQ(fixtures::ReadFile(DefaultListSideFile()),
              QByteArray("A\r\nAl\r\nAr\r\n120\r\nB\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));

    QFile::remove(DefaultListSideFile());
    // The list file decides the number of entries. With no side file, the titles from the earlier
    // read must give way to three empty ones.
    ReadDefaultListFiles();
    EXPECT_EQ(DefaultListTitles, (QStringList{"", "", ""}));
    ASSERT_TRUE(fixtures::WriteFile(DefaultListFile(), ""));
    ReadDefaultListFiles();
    // An empty file holds no entry at all, not one empty entry, so the last index is -1.
    EXPECT_EQ(DefaultListLast, -1);
}

TEST(SideFiles, NameNeverFallsOnTheListItself)
{
    // A three-letter extension is replaced, except the side file's own in either letter case,
    // which would give the list's own name. There, and for extensions of another length, ".VLB" is
    // added at the end. A dot in a folder name, as in "/m.old/Mix", does not count as an
    // extension.
    const struct {
        const char* list;
        const char* side;
    } cases[] = {
        {"/m/Mix.m3u", "/m/Mix.VLB"},     {"/m/Mix.PLS", "/m/Mix.VLB"}, {"/m/Mix.vlb", "/m/Mix.vlb.VLB"},
        {"/m/Mix.VLB", "/m/Mix.VLB.VLB"}, {"/m/Mix", "/m/Mix.VLB"},     {"/m/Mix.m3u8", "/m/Mix.m3u8.VLB"},
        {"/m.old/Mix", "/m.old/Mix.VLB"}, {"/m/Mix.a", "/m/Mix.a.VLB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SideFileName(QLatin1String(c.list)), QLatin1String(c.side)) << c.list;
}

class DefaultListWindow : public PlayListTest {};

TEST_F(DefaultListWindow, InsertProtocolPutsTheSongsInTheirOrderAtTheModesPlace)
{
    const struct {
        int mode;
        int playing;    // SongPlaying
        int nowPlaying; // its row
        QStringList expected;
    } cases[] = {
        {0, 0, 0, {"A", "B", "C", "D", "X", "Y"}},  {1, 0, 0, {"A", "B", "C", "X", "Y", "D"}},
        {2, 0, 0, {"A", "B", "C", "X", "Y", "D"}},  {2, 1, 1, {"A", "X", "Y", "B", "C", "D"}},
        {-1, 0, 0, {"A", "B", "C", "D", "X", "Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case needs a fresh list, since the case before it left X and Y among the songs.
        loadList({"A", "B", "C", "D"});
        selectRow(3);
        filepick::AddSongsMode = c.mode;
        SongPlaying = c.playing;
        NowPlayingIndex = c.nowPlaying;
        // The title has to agree with row 1, the row set as playing, because the selection after
        // the insert is checked against that song. Row 3 was selected before, so finding row 1
        // shows that the selection moved.
        NowPlayingTitle = QStringLiteral("Song A");
        bool done = false;
        window->InsertSongs(entries({"X", "Y"}), [&] { done = true; });
        // The end of the insert is reported through the callback, so the test waits for it before
        // it looks at the rows.
        ASSERT_TRUE(app::WaitUntil([&] { return done; }, 10000));
        EXPECT_EQ(engineNames(), c.expected);
        EXPECT_EQ(titles(), songTitles(c.expected)) << "the rows come from the side file";
        if (c.playing == 1) {
            EXPECT_EQ(window->ListSelectedRow(), 1) << "the playing song is selected again";
        }
        EXPECT_EQ(window->Thetxt[2]->text(), QStringLiteral("6 Songs"));
    }
}

TEST_F(DefaultListWindow, InsertIntoAnEmptyOrOneSongListUsesTheListAsItIs)
{
    // Files left from an earlier list must not come back with the new song.
    loadList({"A", "B", "C"});
    // Clearing empties the window and the engine but leaves the default list files with A, B and C
    // on disk.
    window->ClearAllLists(0, window->ListView1);
    ASSERT_EQ(window->ListRowCount(), 0);
    filepick::AddSongsMode = 1;
    window->InsertSongs(entries({"X"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(engineNames(), (QStringList{"X"}));

    // One song: its own list is saved before the insert, not the older files.
    selectRow(1);
    // Mode 1 still holds and row 1 is selected, so Y goes to position 1, right after X.
    window->InsertSongs(entries({"Y"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(engineNames(), (QStringList{"X", "Y"}));
    EXPECT_EQ(titles(), (QStringList{"Song X", "Song Y"}));
}

TEST_F(DefaultListWindow, MovesUpDownAndByTwoRightClicks)
{
    // The first and fourth rows have nowhere to go up or down, and a song moved onto its own row
    // stays put. In those cases the order and the selection remain as they were. Otherwise the
    // selection follows the moved song.
    const struct {
        int from;   // row
        int action; // -1 up, 0 down, else the row clicked second
        QStringList expected;
        int selected;
    } cases[] = {
        {2, 0, {"A", "C", "B", "D"}, 3}, {3, -1, {"A", "C", "B", "D"}, 2}, {1, -1, {"A", "B", "C", "D"}, 1},
        {4, 0, {"A", "B", "C", "D"}, 4}, {2, 4, {"A", "C", "D", "B"}, 4},  {4, 2, {"A", "D", "B", "C"}, 2},
        {3, 3, {"A", "B", "C", "D"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.action);
        loadList({"A", "B", "C", "D"});
        selectRow(c.from);
        if (c.action <= 0) {
            // Button 4 moves the selected song up and button 3 moves it down.
            window->btnRound_Click(c.action == -1 ? 4 : 3);
        } else {
            // MoveFromIndex counts from 0 and the rows from 1. For the case {2, 4}, index 1 is B,
            // row 4 is then selected as the target, and DoMove gives A, C, D, B.
            window->MoveFromIndex = c.from - 1;
            selectRow(c.action);
            window->DoMove();
        }
        ASSERT_TRUE(settle());
        EXPECT_EQ(engineNames(), c.expected);
        EXPECT_EQ(titles(), songTitles(c.expected));
        EXPECT_EQ(window->ListSelectedRow(), c.selected);
    }
}

TEST_F(DefaultListWindow, RemoveTakesOutTheSelectedRowOnlyAfterOk)
{
    const struct {
        int selected;
        QString answer;
        QStringList expected;
    } cases[] = {
        {1, "imgOK", {"B", "C", "D", "E"}},
        {5, "imgOK", {"A", "B", "C", "D"}},
        {0, "imgOK", {"A", "B", "C", "D", "E"}},
        {3, "btnCancel", {"A", "B", "C", "D", "E"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        loadList({"A", "B", "C", "D", "E"});
        selectRow(c.selected);
        // Row 0 stands for no selection. The current index is cleared outright, so that the button
        // finds no row. The question still comes, and OK then removes nothing.
        if (c.selected == 0)
            window->ListView1->setCurrentIndex(QModelIndex());
        BoxAnswerer answers({c.answer});
        QTest::mouseClick(window->btnRemoveSelected, Qt::LeftButton);
        ASSERT_TRUE(settle());
        EXPECT_EQ(answers.texts, (QStringList{"Remove Selected Song from Play List?"}));
        EXPECT_EQ(engineNames(), c.expected);
        EXPECT_EQ(titles(), songTitles(c.expected));
    }

    // An empty list: the question, then nothing.
    window->ClearAllLists(0, window->ListView1);
    BoxAnswerer answers({});
    QTest::mouseClick(window->btnRemoveSelected, Qt::LeftButton);
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(engine->PlayListCount(0), 0);
}

TEST_F(DefaultListWindow, RemoveWhileASongPlaysInModeTwoKeepsThePlayingSongSelected)
{
    loadList({"A", "B", "C", "D"});
    filepick::AddSongsMode = 2;
    SongPlaying = 1;
    // The title is written in lower case to show that case does not matter here either. Song C is
    // in row 3, and taking out row 1 moves it to row 2, which must end up selected.
    NowPlayingTitle = QStringLiteral("song c");
    selectRow(1);
    // With no answers given the box is confirmed, so the removal goes ahead.
    BoxAnswerer answers({});
    QTest::mouseClick(window->btnRemoveSelected, Qt::LeftButton);
    ASSERT_TRUE(settle());
    EXPECT_EQ(engineNames(), (QStringList{"B", "C", "D"}));
    EXPECT_EQ(window->ListSelectedRow(), 2);
}

TEST_F(DefaultListWindow, ClearAsksTurnsTempoModeOffAndEmptiesEverything)
{
    loadList({"A", "B"});
    BPMMode = 1;
    {
        BoxAnswerer answers({"btnCancel"});
        QTest::mouseClick(window->btnClearPlayList, Qt::LeftButton);
        EXPECT_EQ(answers.texts, (QStringList{"Clear Play List?"}));
    }
    EXPECT_EQ(BPMMode, 0) << "the press turns tempo mode off whatever the answer";
    EXPECT_EQ(window->ListRowCount(), 2);

    // Kept for comparison after the clear, which must not write the now empty list to disk.
    const QByteArray savedList = fixtures::ReadFile(DefaultListFile());
    PlayListOrdered = -1;
    // Engine list 2 gets a song of its own, since otherwise its count of 0 after the clear would
    // prove nothing.
    engine->PlayListAdd(2, song("A"), 0);
    {
        BoxAnswerer answers({});
        QTest::mouseClick(window->btnClearPlayList, Qt::LeftButton);
    }
    EXPECT_EQ(window->ListRowCount(), 0);
    EXPECT_EQ(engine->PlayListCount(0), 0);
    EXPECT_EQ(engine->PlayListCount(2), 0);
    // One empty string remains at index 0, because the paths are indexed by row and rows start at
    // 1.
    EXPECT_EQ(window->PlayListPaths, QStringList{QString()});
    EXPECT_EQ(window->Thetxt[2]->text(), QString()) << "the song count is emptied";
    EXPECT_EQ(PlayListOrdered, 0);
    EXPECT_EQ(window->imgARR[27]->Picture(), 123);
    EXPECT_EQ(window->imgARR[24]->Picture(), 122);
    EXPECT_EQ(fixtures::ReadFile(DefaultListFile()), savedList) << "the files keep the list from before";

    BoxAnswerer answers({});
    QTest::mouseClick(window->btnClearPlayList, Qt::LeftButton);
    // The question comes first even for an empty list; only after OK does the second box say that
    // there is nothing to clear.
    EXPECT_EQ(answers.texts, (QStringList{"Clear Play List?", "Play list empty!"}));
}

TEST_F(DefaultListWindow, FindNowPlayingSelectsTheFirstTitleHoldingThePlayingTitle)
{
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("N%1").arg(i);
    loadList(names);
    window->VisiblePanels = 6;
    window->VScroll1->setMaximum(20);

    // Only the title "Song N12" contains this text once letter case is ignored, so row 12 is the
    // single match.
    NowPlayingTitle = QStringLiteral("n12");
    SongPlaying = 0;
    selectRow(2);
    window->FindNowPlaying();
    EXPECT_EQ(window->ListSelectedRow(), 2) << "nothing plays: nothing changes";

    SongPlaying = 1;
    window->FindNowPlaying();
    EXPECT_EQ(window->ListSelectedRow(), 12) << "letter case does not count";
    // 12 - 6 - 1 is 5, the scroll value that brings row 12 onto the last of the six visible
    // panels.
    EXPECT_EQ(window->VScroll1->value(), 12 - 6 - 1) << "the song shows on the last panel";

    // Every title contains an empty text, so the first row matches. The same sum would give 1 - 6
    // - 1 = -6 there, and the bar stays at its lowest value, 0.
    NowPlayingTitle.clear();
    window->FindNowPlaying();
    EXPECT_EQ(window->ListSelectedRow(), 1);
    EXPECT_EQ(window->VScroll1->value(), 0);
}
