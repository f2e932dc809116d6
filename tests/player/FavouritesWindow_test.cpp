// The favourites window: its list, the insert positions of Add and Add All through the player's insert
// protocol, the option images, removing and clearing, and its look.
#include "PlayListTestSupport.h"

#include "player/playlist/Favourites.h"
#include "player/skin/SkinImage.h"
#include "player/window/frmAutoCLip.h"
#include "player/window/frmLast40.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionGroupBox>

using namespace player;

namespace {

// Drives the favourites dialog frmLast40 over a store that SetUp fills with two songs, X and Y,
// and checks what reaches the player's list. The results of an add are read back from the engine's
// names, the list's cells and the message texts that BoxAnswerer collects. The favourites store
// and filepick::AddSongsMode are globals that outlive a dialog, so the tests that depend on the
// mode set it first. Store numbers count from 1, while the dialog's rows count from 0. The last
// test looks only at the colours of frmAutoCLip.
class FavouritesWindow : public PlayListTest {
protected:
    void SetUp() override
    {
        PlayListTest::SetUp();
        // Loading comes before adding because LoadFavourites replaces the store in memory with
        // what the files hold; the other way round X and Y would be lost.
        LoadFavourites();
        for (const char* name : {"X", "Y"}) {
            AddFavourite(song(QLatin1String(name)), QStringLiteral("Song ") + QLatin1String(name),
                         QStringLiteral("Artist"), QStringLiteral("Album ") + QLatin1String(name), 127.6f);
        }
    }
    // Runs a command of a fresh window and waits until the list is rebuilt and "Songs Added" was said.
    QStringList run(void (frmLast40::*command)(), int line = -1)
    {
        frmLast40 favourites(*window);
        // The default of -1 leaves the dialog without a selected row. That suits Add All, but
        // cmdAdd_Click does nothing without a row.
        if (line >= 0)
            favourites.lst100->setCurrentRow(line);
        // The answerer has to exist before the command runs, so that it is in place when the
        // message box opens.
        BoxAnswerer answers({});
        (favourites.*command)();
        EXPECT_TRUE(settle());
        // The message may come later than settle() returns, hence a wait of its own. On a timeout
        // the returned list is empty, so a caller's comparison fails as well.
        EXPECT_TRUE(app::WaitUntil([&] { return !answers.texts.isEmpty(); }, 5000));
        return answers.texts;
    }
};

} // namespace

TEST_F(FavouritesWindow, AddAndAddAllInsertAtTheChosenPlace)
{
    // Mode 1 inserts after the selected row: with row 2 of A, B, C selected, X lands in row 3.
    // Mode 2 puts the songs after A. Modes 0 and -1 append, although a row is selected.
    const struct {
        int mode;
        int selectedRow;
        bool all;
        QStringList expected;
    } cases[] = {
        {1, 2, false, {"A", "B", "X", "C"}},      {1, 2, true, {"A", "B", "X", "Y", "C"}},
        {0, 2, false, {"A", "B", "C", "X"}},      {2, 1, true, {"A", "X", "Y", "B", "C"}},
        {-1, 1, true, {"A", "B", "C", "X", "Y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.all ? " all" : " one"));
        loadList({"A", "B", "C"});
        filepick::AddSongsMode = c.mode;
        selectRow(c.selectedRow);
        const QStringList said = c.all ? run(&frmLast40::cmdAddAll_Click) : run(&frmLast40::cmdAdd_Click, 0);
        EXPECT_EQ(said, QStringList{QStringLiteral("Songs Added")});
        EXPECT_EQ(engineNames(), c.expected);
        // indexOf counts from 0 and list rows from 1: in A, B, X, C the index 2 becomes row 3.
        const int x = static_cast<int>(c.expected.indexOf(QStringLiteral("X"))) + 1;
        EXPECT_EQ(window->ListSubItem(x, 2), QStringLiteral("Song X")) << "the favourite's own fields";
        EXPECT_EQ(window->ListSubItem(x, 3), QStringLiteral("Album X"));
    }

    // Into an empty list the favourite is the only song, whatever the mode.
    window->ClearAllLists(0, window->ListView1);
    filepick::AddSongsMode = 1;
    // Dialog row 1 is the second favourite, so picking the wrong row would show as X.
    run(&frmLast40::cmdAdd_Click, 1);
    EXPECT_EQ(engineNames(), QStringList{QStringLiteral("Y")});
}

TEST_F(FavouritesWindow, AFavouriteAListFileCannotHoldStaysOutOfTheList)
{
    // Favourites files holding a blank path and one beginning with "#" among two songs.
    const struct {
        QString path;
        QByteArray name;
    } stored[] = {{song(QStringLiteral("X")), "X"},
                  {QString(), "Blank"},
                  {QStringLiteral("#9 Dream"), "Dream"},
                  {song(QStringLiteral("Y")), "Y"}};
    // The three files run in parallel: one path line, one label line and four tag lines (title,
    // artist, album, tempo) for each favourite. A record missing from one of them would shift the
    // ones after it.
    QByteArray paths, lines, tags;
    for (const auto& f : stored) {
        paths += f.path.toUtf8() + "\r\n";
        lines += "Song " + f.name + " - Artist\r\n";
        tags += "Song " + f.name + "\r\nArtist\r\nAlbum " + f.name + "\r\n120\r\n";
    }
    ASSERT_TRUE(fixtures::WriteFile(FavsFile(), paths));
    ASSERT_TRUE(fixtures::WriteFile(FavsDefFile(), lines));
    ASSERT_TRUE(fixtures::WriteFile(FavsDefTagFile(), tags));
    LoadFavourites();
    // Loading keeps all four records; the two unusable paths are dropped only when songs are added
    // to the list.
    ASSERT_EQ(FavouriteCount, 4);

    loadList({"A", "B", "C"});
    filepick::AddSongsMode = 0;
    EXPECT_EQ(run(&frmLast40::cmdAddAll_Click), QStringList{QStringLiteral("Songs Added")});
    const QStringList added{"A", "B", "C", "X", "Y"};
    EXPECT_EQ(engineNames(), added);
    // The engine's names alone would not catch a shift. If the paths were skipped but their titles
    // kept, Y's row would show "Song Blank".
    EXPECT_EQ(titles(), songTitles(added)) << "every row shows its own song";

    // A move writes both files again from the list; they still agree line for line.
    selectRow(5);
    bool moved = false;
    // Row 5 goes up by one, which swaps Y with X. The move reports its end through the callback,
    // so the files are read only after the flag is set.
    window->MoveSelectedSong(window->ListView1, -1, [&] { moved = true; });
    ASSERT_TRUE(app::WaitUntil([&] { return moved; }, 10000));
    const QStringList order{"A", "B", "C", "Y", "X"};
    EXPECT_EQ(titles(), songTitles(order));
    ReadDefaultListFiles();
    // DefaultListLast is the index of the last entry, counted from 0, so five songs give 4.
    ASSERT_EQ(DefaultListLast, 4);
    for (int i = 0; i <= DefaultListLast; ++i) {
        EXPECT_EQ(QFileInfo(DefaultListPaths.at(i)).completeBaseName(), order.at(i));
        EXPECT_EQ(DefaultListTitles.at(i), QStringLiteral("Song ") + order.at(i));
    }

    // Such a favourite on its own adds nothing, and no "Songs Added" is said for it.
    for (int line : {1, 2}) {
        // run() cannot be used here, because it expects a message and would fail after its five
        // seconds.
        frmLast40 favourites(*window);
        favourites.lst100->setCurrentRow(line);
        BoxAnswerer answers({});
        favourites.cmdAdd_Click();
        EXPECT_TRUE(settle());
        // A message that must not come needs some time in which it could still appear.
        QTest::qWait(100);
        EXPECT_TRUE(answers.texts.isEmpty()) << line;
        EXPECT_EQ(engineNames(), order);
    }
}

TEST_F(FavouritesWindow, OptionsListRemovalAndClearing)
{
    filepick::AddSongsMode = -1;
    // The mode is set before the window is built, because the option images checked below are
    // already in place after construction.
    frmLast40 favourites(*window);
    EXPECT_EQ(favourites.windowTitle(), QStringLiteral("Favourites"));
    ASSERT_EQ(favourites.lst100->count(), 2);
    EXPECT_EQ(favourites.lst100->item(1)->text(), QStringLiteral("Song Y - Artist"));
    EXPECT_EQ(favourites.btnAddToEnd->Picture(), favourites.imgOn->Picture()) << "songs of an odd mode go to the end";
    EXPECT_EQ(favourites.btnInsert->Picture(), favourites.imgOff->Picture());
    favourites.btnAddToPlaying_Click();
    EXPECT_EQ(filepick::AddSongsMode, 2);
    EXPECT_EQ(favourites.btnAddToPlaying->Picture(), favourites.imgOn->Picture());
    EXPECT_EQ(favourites.btnAddToEnd->Picture(), favourites.imgOff->Picture());

    // Nothing selected: Add and Remove do nothing.
    loadList({"A"});
    // No row has been made current since the window was built, so both commands find nothing to
    // act on.
    favourites.cmdAdd_Click();
    favourites.cmdClearSelected_Click();
    EXPECT_EQ(favourites.lst100->count(), 2);
    EXPECT_EQ(engineNames(), QStringList{QStringLiteral("A")});

    favourites.lst100->setCurrentRow(0);
    // Row 0 is favourite 1. Once X is gone Y moves up, so the same row now shows Y.
    favourites.cmdClearSelected_Click();
    ASSERT_EQ(FavouriteCount, 1);
    EXPECT_EQ(favourites.lst100->item(0)->text(), QStringLiteral("Song Y - Artist"));

    // Saving puts the files on disk; otherwise the check at the end that FavsFile() is gone would
    // prove nothing about clearing.
    ASSERT_TRUE(SaveFavourites());
    {
        // The block ends this answerer's life before the next one is made, so that the two never
        // compete for the same box.
        BoxAnswerer answers({QStringLiteral("btnCancel")});
        favourites.cmdClear_Click();
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Clear Favourites?")});
    }
    EXPECT_EQ(FavouriteCount, 1);
    BoxAnswerer answers({QStringLiteral("imgOK")});
    favourites.cmdClear_Click();
    EXPECT_EQ(FavouriteCount, 0);
    EXPECT_EQ(favourites.lst100->count(), 0);
    EXPECT_FALSE(QFile::exists(FavsFile()));
}

TEST_F(FavouritesWindow, TheFavouritesWindowIsLightGreyWithNavyCaptionsAndAYellowList)
{
    frmLast40 favourites(*window);
    EXPECT_EQ(favourites.palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_TRUE(favourites.autoFillBackground());
    for (QGroupBox* frame : {favourites.Frame1, favourites.Frame2}) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        // The caption's colour is asked from the style, which draws it, and not read from the
        // palette. The hint comes back as an int, and an opaque colour is negative there, hence
        // the cast to the unsigned QRgb.
        EXPECT_EQ(QColor::fromRgba(
                      static_cast<QRgb>(frame->style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, frame))),
                  QColor(0, 0, 128))
            << frame->objectName().toStdString();
        EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(224, 224, 224));
    }
    EXPECT_EQ(favourites.lblAddToEnd->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(favourites.lst100->palette().color(QPalette::Base), QColor(255, 255, 232));
    EXPECT_EQ(favourites.lst100->palette().color(QPalette::Text), QColor(0, 0, 192));
    EXPECT_DOUBLE_EQ(favourites.lst100->font().pointSizeF(), 9.75);
    // QFontInfo describes the font that is really used, while font() only tells which one was
    // asked for.
    const QFontInfo shown(favourites.lst100->font());
    EXPECT_TRUE(QFontDatabase::families().contains(shown.family())) << "an installed font";
    EXPECT_FALSE(shown.fixedPitch());
}

TEST_F(FavouritesWindow, TheAutoClipWindowIsDarkLikeThePlayer)
{
    frmAutoCLip clips(window.get());
    // Lightness runs from 0 to 255. The limits leave the exact shades open but demand a clear
    // contrast between text and background.
    EXPECT_LT(clips.palette().color(QPalette::Window).lightness(), 80);
    EXPECT_GT(clips.palette().color(QPalette::WindowText).lightness(), 170);
    EXPECT_LT(clips.palette().color(QPalette::Base).lightness(), 80);
}
