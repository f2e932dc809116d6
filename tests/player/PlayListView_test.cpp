// The play list view: the rebuild from the engine's list (columns, tempos, beat order, side-file columns,
// cancel and a rebuild asked for while one runs), and the list's mouse handling (panel mapping, the
// two-click move, double click to a deck).
#include "SongViewTestSupport.h"

#include "player/panels/SongPanel.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "tags/TempoCache.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace player;

namespace {

// Fills list 0 of the engine held by the SongViewTest fixture, rebuilds the window's list from it
// and compares cells, paths and flags. A rebuild spreads over passes of the event loop, so the
// tests that start one directly wait until ListFilling() is false before they read the final
// cells. View rows and PlayListPaths count from 1, while engine places, SelectedListIndex and
// MoveFromIndex count from 0. The click tests call the MouseDown handler before the Click handler,
// because the button recorded by the first decides what the second does. The path test at the end
// needs no window.
constexpr int Title = PlayListModel::ColTitle;
constexpr int Album = PlayListModel::ColAlbum;
constexpr int Artist = PlayListModel::ColArtist;
constexpr int Tempo = PlayListModel::ColTempo;

class ListView : public SongViewTest {};

} // namespace

TEST_F(ListView, RebuildTakesColumnsFromTagsAndTemposFromTagOrCache)
{
    // The tempo 95.7 has to show as 095: the fraction is cut, not rounded to 096, and the result
    // is padded to three digits.
    const QString full = WriteTaggedMp3(QStringLiteral("lv-full.mp3"), {.title = QStringLiteral("Harbour"),
                                                                        .album = QStringLiteral("Coast"),
                                                                        .artist = QStringLiteral("Ana"),
                                                                        .tempo = QStringLiteral("95.7")});
    const QString fast = WriteTaggedMp3(QStringLiteral("lv-fast.mp3"), {.title = QStringLiteral("Fast"),
                                                                        .album = QStringLiteral("A"),
                                                                        .artist = QStringLiteral("B"),
                                                                        .tempo = QStringLiteral("128")});
    const QString bare = WriteTaggedMp3(QStringLiteral("lv-bare.mp3"), {.title = QStringLiteral("Only a title")});
    const QString wav = WriteTone(QStringLiteral("lv tone.wav"));
    const QString cached = WriteTone(QStringLiteral("lv cached.wav"));
    // The tempo cache is a global that outlives a test, so it is emptied before use and again at
    // the end. Only one of the two WAV files gets an entry, which separates a tempo found in the
    // cache (87, shown as 087) from no tempo at all (000).
    tags::BPMCache.Clear();
    tags::BPMCache.Store(cached, QStringLiteral("87"));
    const QStringList paths{full, fast, bare, wav, cached};

    // With BPMMode 0 the same five files show 000 throughout, even those with a tempo in their tag
    // or in the cache.
    const struct {
        int bpmMode;
        QStringList tempos;
    } modes[] = {{1, {"095", "128", "000", "000", "087"}}, {0, {"000", "000", "000", "000", "000"}}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.bpmMode);
        // An index of -1 empties the whole list, so the second mode starts without the songs of
        // the first.
        engine->PlayListRemove(0, -1);
        BPMMode = mode.bpmMode;
        load(paths);
        ASSERT_EQ(window->ListRowCount(), 5);
        // Entry 0 is a blank filler that makes the index equal to the view row: five songs give
        // six entries.
        EXPECT_EQ(window->PlayListPaths, QStringList{QString()} + paths);
        // A file without a title tag is named after the file without its extension, while a
        // missing album or artist becomes the text "No ID Tag". The third file shows that this is
        // settled column by column: its title comes from the tag, the other two do not.
        const QStringList expected[] = {{"1", "Harbour", "Coast", "Ana"},
                                        {"2", "Fast", "A", "B"},
                                        {"3", "Only a title", "No ID Tag", "No ID Tag"},
                                        {"4", "lv tone", "No ID Tag", "No ID Tag"},
                                        {"5", "lv cached", "No ID Tag", "No ID Tag"}};
        for (int row = 1; row <= 5; ++row) {
            const QStringList& e = expected[row - 1];
            EXPECT_EQ(cell(row, PlayListModel::ColIndex), e[0]);
            EXPECT_EQ(cell(row, Title), e[1]) << row;
            EXPECT_EQ(cell(row, Album), e[2]) << row;
            EXPECT_EQ(cell(row, Artist), e[3]) << row;
            EXPECT_EQ(cell(row, Tempo), mode.tempos[row - 1]) << row;
        }
    }
    EXPECT_EQ(window->BPMAnalysing, 0);
    EXPECT_EQ(window->AnalyseBPM, 0);
    EXPECT_TRUE(window->PanelLoading->isHidden());

    // An empty engine list gives an empty view and paths.
    engine->PlayListRemove(0, -1);
    fill();
    EXPECT_EQ(window->ListRowCount(), 0);
    // The blank entry 0 stays even when there are no songs, so code that indexes by row needs no
    // special case.
    EXPECT_EQ(window->PlayListPaths, QStringList{QString()});
    tags::BPMCache.Clear();
}

TEST_F(ListView, BeatOrderIsBrokenOnlyByARiseAfterANonZeroTempo)
{
    BPMMode = 1;
    // InBeatOrder is -1 while tempos do not rise and 0 once one does. In 120, 0, 130 the step up
    // to 130 follows a zero, an unknown tempo, and is not counted. The pair 99, 100 must count as
    // a rise; compared as unpadded text, "99" would sort after "100" and the rise would be missed.
    const struct {
        QStringList tempos;
        int inBeatOrder;
    } cases[] = {{{"120", "0", "130"}, -1}, {{"120", "125"}, 0}, {{"130", "120.9", "120.2"}, -1}, {{"99", "100"}, 0}};
    // The counter runs on across the cases, so no case reuses a file name, and with it the tags,
    // of an earlier one.
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tempos.join(QLatin1Char(',')).toStdString());
        engine->PlayListRemove(0, -1);
        QStringList paths;
        for (const QString& tempo : c.tempos)
            paths << WriteTaggedMp3(QStringLiteral("lv-order-%1.mp3").arg(file++),
                                    {.title = QStringLiteral("T"), .tempo = tempo});
        // Set to "in order" beforehand, so a 0 afterwards can only have come from the rebuild.
        window->InBeatOrder = -1;
        load(paths);
        EXPECT_EQ(window->InBeatOrder, c.inBeatOrder);
    }
}

TEST_F(ListView, SideColumnsServeTheirRowsAndRowsPastTheSideFileReadTheirTags)
{
    BPMMode = 1;
    const QString first = WriteTaggedMp3(QStringLiteral("lv-side1.mp3"), {.title = QStringLiteral("Tag one")});
    const QString second = WriteTaggedMp3(QStringLiteral("lv-side2.mp3"), {.title = QStringLiteral("Tag two")});
    const QString third = WriteTaggedMp3(
        QStringLiteral("lv-side3.mp3"),
        {.title = QStringLiteral("Tag three"), .album = QStringLiteral("Its album"), .tempo = QStringLiteral("101")});
    for (const QString& path : {first, second, third})
        engine->PlayListAdd(0, path, engine->PlayListCount(0));
    // This flag makes the rebuild take its columns from the side lists. They already hold a blank
    // entry 0, so the first value appended belongs to row 1. Three songs against two side entries
    // leave row 3 to its own tags.
    window->SideFileLoaded = -1;
    window->SideTitles << QStringLiteral("Side one") << QStringLiteral("Side two");
    window->SideAlbums << QStringLiteral("Side album") << QString();
    window->SideArtists << QStringLiteral("Side artist") << QStringLiteral("X");
    // Blanks around a side tempo are trimmed, so " 095 " is shown as 095.
    window->SideTempos << QStringLiteral(" 095 ") << QStringLiteral("fast");
    fill();
    ASSERT_EQ(window->ListRowCount(), 3) << "the row count is the engine's";
    EXPECT_EQ(cell(1, Title), QStringLiteral("Side one"));
    EXPECT_EQ(cell(1, Album), QStringLiteral("Side album"));
    EXPECT_EQ(cell(1, Artist), QStringLiteral("Side artist"));
    EXPECT_EQ(cell(1, Tempo), QStringLiteral("095"));
    EXPECT_EQ(cell(2, Title), QStringLiteral("Side two"));
    // An empty side album shows the filler text as long as the row has other side data; it does
    // not send the row back to the song's tags.
    EXPECT_EQ(cell(2, Album), QStringLiteral("No ID Tag"));
    EXPECT_EQ(cell(2, Tempo), QStringLiteral("000")) << "a tempo that is not a number counts as 0";
    EXPECT_EQ(cell(3, Title), QStringLiteral("Tag three")) << "not the previous row's title";
    EXPECT_EQ(cell(3, Album), QStringLiteral("Its album"));
    EXPECT_EQ(cell(3, Tempo), QStringLiteral("101"));
    // Emptied means back to the single blank entry, so the next side file again starts at row 1
    // and no old title can reach a later rebuild.
    EXPECT_EQ(window->SideTitles, QStringList{QString()}) << "the side arrays are emptied";
}

// The default list of `count` tagged songs ("Tag 1".."Tag n", tempo 50) with the given side file, loaded.
class DefaultListSide : public ListView {
protected:
    // Both files must be on disk before the load, which reads them together. The side file holds
    // four lines for a song, in the order title, album, artist, tempo. The load returns while the
    // rebuild may still be running, hence the wait. The tag tempo of 50 differs from the side
    // tempos the tests use, so a cell tells which source it came from.
    void loadDefaultList(int count, const QByteArray& side)
    {
        QByteArray list;
        for (int i = 1; i <= count; ++i)
            list +=
                WriteTaggedMp3(QStringLiteral("lv-default-%1.mp3").arg(i), {.title = QStringLiteral("Tag %1").arg(i),
                                                                            .album = QStringLiteral("Tag album"),
                                                                            .tempo = QStringLiteral("50")})
                    .toUtf8() +
                "\r\n";
        ASSERT_TRUE(fixtures::WriteFile(DefaultListFile(), list));
        ASSERT_TRUE(fixtures::WriteFile(DefaultListSideFile(), side));
        window->LoadDefaultPlayList(0, window->ListView1);
        ASSERT_TRUE(app::WaitUntil([this] { return !window->ListFilling(); }, 20000));
    }

    // The side file's lines from line `first` (from 1) on.
    static QByteArray linesFrom(const QByteArray& file, int first)
    {
        // Splitting at the line feed leaves the carriage return on each line, so the comparison
        // stays exact to the byte.
        return file.split('\n').mid(first - 1).join('\n');
    }
};

TEST_F(DefaultListSide, ARowWithAnEmptyTitleKeepsItsAlbumArtistAndTempoThroughLoadAndSave)
{
    BPMMode = 1;
    // The first record begins with a blank title line, which still counts as one of its four
    // lines; skipping it would shift the following values by one column. The tempo 128 rather than
    // the tag's 50 shows that only the title is read from the song.
    loadDefaultList(2, "\r\nSide album\r\nSide artist\r\n128\r\nTwo\r\nAlb\r\nArt\r\n100\r\n");
    ASSERT_EQ(window->ListRowCount(), 2);
    EXPECT_EQ(cell(1, Title), QStringLiteral("Tag 1")) << "an empty title is filled in from the song";
    EXPECT_EQ(cell(1, Album), QStringLiteral("Side album"));
    EXPECT_EQ(cell(1, Artist), QStringLiteral("Side artist"));
    EXPECT_EQ(cell(1, Tempo), QStringLiteral("128"));
    window->SaveDefaultPlayList();
    // The save writes what the rows show, so the title filled in from the tag now stands in the
    // side file.
    EXPECT_EQ(fixtures::ReadFile(DefaultListSideFile()),
              "Tag 1\r\nSide album\r\nSide artist\r\n128\r\nTwo\r\nAlb\r\nArt\r\n100\r\n");

    // A row the side file holds nothing for (a blank row of a damaged file) is read from the song.
    loadDefaultList(2, "\r\n\r\n\r\n\r\nTwo\r\nAlb\r\nArt\r\n100\r\n");
    EXPECT_EQ(cell(1, Album), QStringLiteral("Tag album"));
    // With four blank lines nothing is left to keep, so the tag's tempo 50 is used and padded to
    // 050.
    EXPECT_EQ(cell(1, Tempo), QStringLiteral("050"));
}

TEST_F(DefaultListSide, ARebuildCancelledAtRowThreeSavesTheOtherRowsSideLinesAsTheyWere)
{
    BPMMode = 1;
    QByteArray side;
    // Tempos are built as "1" followed by 10 + row, giving 111 for row 1 and 120 for row 10. Row 6
    // has a blank title, the one value that would change if its song were read after all.
    for (int row = 1; row <= 10; ++row)
        side += (row == 6 ? QByteArray() : "Side " + QByteArray::number(row)) + "\r\nAlbum " + QByteArray::number(row) +
                "\r\nArtist\r\n1" + QByteArray::number(10 + row) + "\r\n";
    // A slice of zero yields to the event loop after one song, so the cancel takes hold at a known
    // row instead of after a whole batch.
    window->FillSliceMs = 0;
    // The cancel image pressed once the third row is built.
    QObject::connect(window->PB, &QProgressBar::valueChanged, window.get(), [this](int value) {
        // Progress counts from 0, so the value 2 belongs to the third row. The ListFilling() check
        // keeps changes of the bar outside a rebuild from setting the cancel flag.
        if (value == 2 && window->ListFilling())
            window->cmdUpdateCancel_Click();
    });
    loadDefaultList(10, side);
    ASSERT_EQ(window->ListRowCount(), 10);
    // Row 10 lies past the cancel and still shows its side tempo, so side data reaches the rows
    // even when their songs are not read.
    EXPECT_EQ(cell(10, Tempo), QStringLiteral("120"));
    window->SaveDefaultPlayList();
    const QByteArray saved = fixtures::ReadFile(DefaultListSideFile());
    EXPECT_EQ(linesFrom(saved, 13), linesFrom(side, 13)) << saved.toStdString();
    EXPECT_EQ(engine->PlayListCount(0), 10);
}

TEST_F(ListView, CancelHalfWayKeepsEveryEngineRowAndRestoresTheCommands)
{
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << WriteTaggedMp3(QStringLiteral("lv-cancel-%1.mp3").arg(i), {.title = QStringLiteral("Song %1").arg(i)});
    for (const QString& path : paths)
        engine->PlayListAdd(0, path, engine->PlayListCount(0));
    window->FillSliceMs = 0; // one song per pass of the event loop
    // One button is off and one menu action on beforehand, to show that the end of a rebuild puts
    // back the state found at its start and does not simply enable everything.
    window->btnRound[4]->setEnabled(false);
    QAction* addSongs = window->mnuFile->actions().first();
    addSongs->setEnabled(true);

    int ended = 0;
    window->FillListView(0, window->ListView1, [&] { ++ended; });
    EXPECT_TRUE(window->ListFilling());
    EXPECT_FALSE(window->btnRound[3]->isEnabled()) << "list commands are off while the rebuild runs";
    EXPECT_FALSE(addSongs->isEnabled());
    EXPECT_EQ(window->ListRowCount(), 12) << "every row is there at once";
    // Waiting for the value 4 of 12 songs puts the click in the middle of the rebuild, with rows
    // on both sides of it.
    ASSERT_TRUE(app::WaitUntil([&] { return window->PB->value() >= 4; }, 5000));
    EXPECT_FALSE(window->PanelLoading->isHidden());
    QTest::mouseClick(window->cmdUpdateCancel, Qt::LeftButton);
    ASSERT_TRUE(app::WaitUntil([&] { return !window->ListFilling(); }, 5000));

    // The callback runs once after a cancel as well, so a caller waiting for the end is not left
    // hanging. The cancel flag must be back at 0 by then, or it would carry over into the next
    // rebuild.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(window->UpdateCancelled, 0);
    EXPECT_EQ(window->ListRowCount(), 12);
    EXPECT_EQ(cell(1, Title), QStringLiteral("Song 0"));
    EXPECT_TRUE(cell(12, Title).isEmpty()) << "rows past the cancel are not read";
    // The paths cover all twelve songs plus the blank entry 0, although the titles stop at the
    // cancel.
    EXPECT_EQ(window->PlayListPaths.size(), 13);
    EXPECT_TRUE(window->PanelLoading->isHidden());
    EXPECT_TRUE(window->btnRound[3]->isEnabled());
    EXPECT_FALSE(window->btnRound[4]->isEnabled()) << "a command keeps its own state";
    EXPECT_TRUE(addSongs->isEnabled());
}

TEST_F(ListView, ARebuildAskedForWhileOneRunsStartsOverAndEndsOnce)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths << WriteTaggedMp3(QStringLiteral("lv-again-%1.mp3").arg(i), {.title = QStringLiteral("Again %1").arg(i)});
    for (const QString& path : paths.mid(0, 4))
        engine->PlayListAdd(0, path, engine->PlayListCount(0));
    window->FillSliceMs = 0;
    QStringList order;
    window->FillListView(0, window->ListView1, [&] { order << QStringLiteral("first"); });
    // The progress check makes sure the first rebuild is under way, past its first songs, before
    // the list grows from four to six.
    ASSERT_TRUE(app::WaitUntil([&] { return window->PB->value() >= 1; }, 5000));
    for (const QString& path : paths.mid(4))
        engine->PlayListAdd(0, path, engine->PlayListCount(0));
    window->FillListView(0, window->ListView1, [&] { order << QStringLiteral("second"); });
    ASSERT_TRUE(app::WaitUntil([&] { return !window->ListFilling(); }, 5000));
    // Both callers are told once and in the order they asked; the second request does not drop the
    // callback of the first.
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    ASSERT_EQ(window->ListRowCount(), 6);
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(cell(row, Title), QStringLiteral("Again %1").arg(row - 1));
}

TEST_F(ListView, ClickSelectsThePanelThatShowsTheRowScrollingWhenNeeded)
{
    QStringList paths;
    const QString song = WriteTone(QStringLiteral("lv-click.wav"));
    // One WAV file serves for all thirty rows; the side lists give each row its own title, by
    // which the panel can be recognised.
    window->SideFileLoaded = -1;
    for (int i = 0; i < 30; ++i) {
        engine->PlayListAdd(0, song, i);
        window->SideTitles << QStringLiteral("Row %1").arg(i + 1);
        window->SideAlbums << QStringLiteral("Album");
        window->SideArtists << QStringLiteral("Artist");
        window->SideTempos << QStringLiteral("100");
    }
    fill();
    arrange();
    ASSERT_EQ(window->VisiblePanels, 6);
    window->lstCD->addItem(QStringLiteral("Track 01"));

    // In these cases row = scroll + panel + 1. Row 20 is out of view at scroll 0 and comes in on
    // panel 6, so the scroll becomes 20 - 6 - 1 = 13. Row 7 is the last one that fits without
    // scrolling, and row 8 moves the list by one. Row 16 is already in view at scroll 13, so
    // nothing moves.
    const struct {
        int row;
        int scrollBefore;
        int scroll;
        int panel;
    } cases[] = {{20, 0, 13, 6}, {5, 0, 0, 4}, {5, 13, 0, 4}, {16, 13, 13, 2}, {8, 0, 1, 6}, {7, 0, 0, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        window->VScroll1->setValue(c.scrollBefore);
        // A CD track is selected first, so that the click has something to clear: choosing a song
        // in the list takes the selection away from the CD list.
        window->lstCD->setCurrentRow(0);
        window->CDTrackSelected = -1;
        window->ListView1->selectRow(c.row);
        window->ListView1_MouseDown(1, 0, 0, 0);
        window->ListView1_Click();
        EXPECT_EQ(window->VScroll1->value(), c.scroll);
        EXPECT_EQ(SelectedPanel, c.panel);
        EXPECT_EQ(window->SelectedListIndex, c.row - 1);
        EXPECT_EQ(window->MoveOriginRow, c.row);
        EXPECT_EQ(window->SongPanels[c.panel]->Title->text(), QStringLiteral("Row %1").arg(c.row));
        EXPECT_FALSE(window->SongPanels[c.panel]->imgBack->isHidden());
        EXPECT_EQ(window->lstCD->currentRow(), -1);
        EXPECT_EQ(window->CDTrackSelected, 0);
    }

    // A selection moved by the next-song step is left alone once.
    window->AutoSelecting = -1;
    window->ListView1->selectRow(25);
    window->ListView1_Click();
    // The flag is used up by one click, so the next click works as usual. SelectedListIndex is
    // still 6 from the last case, row 7, and not 24.
    EXPECT_EQ(window->AutoSelecting, 0);
    EXPECT_EQ(window->SelectedListIndex, 6);
}

TEST_F(ListView, RightClicksMoveASongAndALeftClickAbandonsTheMove)
{
    const QString song = WriteTone(QStringLiteral("lv-move.wav"));
    for (int i = 0; i < 10; ++i)
        engine->PlayListAdd(0, song, i);
    fill();
    arrange();
    // The row is selected before the handlers run, because a click on the view also selects its
    // row first.
    auto rightClick = [&](int row) {
        window->ListView1->selectRow(row);
        window->ListView1_MouseDown(2, 0, 0, 0);
        window->ListView1_Click();
    };
    // Stands for an earlier left click on row 5, the row to which the selection must return when a
    // move begins.
    window->MoveOriginRow = 5;
    rightClick(3);
    // Row 3 is kept as engine place 2. The busy cursor shows that a move waits for its target, and
    // the recorded button goes back to 0 so that it cannot affect a later click.
    EXPECT_EQ(window->MoveFromIndex, 2);
    EXPECT_EQ(window->ListSelectedRow(), 5) << "the row selected before the move stays selected";
    EXPECT_EQ(window->ListView1->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(window->ListMouseButton, 0);
    rightClick(8);
    EXPECT_EQ(window->ListView1->cursor().shape(), Qt::ArrowCursor) << "the second right click moves";

    rightClick(3);
    window->ListView1->selectRow(6);
    window->ListView1_MouseDown(1, 0, 0, 0);
    window->ListView1_Click();
    EXPECT_EQ(window->ListView1->cursor().shape(), Qt::ArrowCursor);
    // The left click does its normal work as well as ending the move: row 6 becomes index 5.
    EXPECT_EQ(window->SelectedListIndex, 5);
    rightClick(4);
    EXPECT_EQ(window->ListView1->cursor().shape(), Qt::BusyCursor) << "a new move starts after the abandoned one";
}

TEST_F(ListView, MouseOnTheViewReportsButtonsAndADoubleClickNamesTheSongOnADeck)
{
    const QString song = WriteTaggedMp3(QStringLiteral("lv-deck.mp3"), {.title = QStringLiteral("On deck")});
    load({song, song});
    // Mouse events need real positions, so the window is sized and shown and the list made visible
    // before a row's rectangle is asked for.
    window->resize(1000, 800);
    window->show();
    window->mnuData_Click();
    ASSERT_TRUE(window->ListView1->isVisible());
    QSignalSpy down(window->ListView1, &PlayListView::MouseDown);
    QSignalSpy click(window->ListView1, &PlayListView::Click);
    // The model counts rows from 0, so index 1 is the second row of the view.
    const QPoint row2 = window->ListView1->visualRect(window->ListModel->index(1, Title)).center();
    QTest::mouseClick(window->ListView1->viewport(), Qt::RightButton, {}, row2);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 2);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(window->ListSelectedRow(), 2) << "a right click selects its row too";
    EXPECT_EQ(window->MoveFromIndex, 1);

    // The right click above left a move pending; this left click ends it before the double click.
    QTest::mouseClick(window->ListView1->viewport(), Qt::LeftButton, {}, row2);
    QTest::mouseDClick(window->ListView1->viewport(), Qt::LeftButton, {}, row2);
    EXPECT_EQ(window->Thetxt[3]->text(), QStringLiteral("On deck"));
    EXPECT_EQ(DeckAListIndex, 1);
    window->close();
}

TEST(ListViewPath, GetPathKeepsTheFolderUpToItsLastSeparator)
{
    // Both kinds of slash count as separators whatever the platform, and the separator stays on
    // the folder so that a file name can be appended directly. Without a separator the folder is
    // empty.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"/music/a/song.mp3", "/music/a/"},
                 {"C:\\My Media\\song.mp3", "C:\\My Media\\"},
                 {"song.mp3", ""},
                 {"", ""},
                 {"/", "/"}};
    for (const auto& c : cases)
        EXPECT_EQ(frmPlayerMain::GetPath(QLatin1String(c.path)), QLatin1String(c.folder)) << c.path;
}
