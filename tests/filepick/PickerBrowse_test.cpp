/*
 * Drives the three picker windows through their public methods and their named child widgets,
 * checking filter patterns, file lists, start-up state and folder search. The windows share
 * settings held in globals such as FileTypeFilters, LastPickerFolder, IgnoreSmallFiles and
 * AddSongsMode, which outlive any one window, so a test sets what it depends on before showing a
 * picker. A search runs from the event loop: it is started by a click or by SearchClicked, and the
 * test then waits until the list has grown or the picker is idle.
 */
#include "filepick/FolderList.h"
#include "filepick/PickerState.h"
#include "filepick/frmSelectFiles.h"
#include "filepick/frmSelectFilesConv.h"
#include "filepick/frmSelectFilesNew.h"

#include "PickerFixture.h"
#include "PickerTest.h"

#include "app/SharedState.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>

#include <gtest/gtest.h>

using namespace filepick;
using namespace pickertest;

namespace {

// The picker takes its boxes and folder from the globals when it is shown, so both must be set
// before show().
void OpenAt(FilePicker& picker, const QString& folder)
{
    app::FileTypeFilters.fill(1);
    LastPickerFolder = folder;
    picker.show();
}

// A folder tree deep and wide enough that a search takes many passes of the event loop.
QString MakeWideTree(const QString& name)
{
    // Eight folders of eight give 64 songs, the number a stopped search must stay below.
    const QString root = fixtures::TempPath(name);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const QString folder = QStringLiteral("%1/d%2/e%3").arg(root).arg(i).arg(j);
            QDir().mkpath(folder);
            Touch(folder + QStringLiteral("/song.mp3"));
        }
    return root;
}

} // namespace

// Box 20 is where the windows differ: *.AIF in the player, *.AIF and *.AIFF in the converter,
// *.AIFF in the wizard. Types follow box order, and each puts a semicolon in front except box 0,
// so boxes 2 and 3 give ";*.MP3;*.WMA" while a pattern with box 0 starts at "*.MP1".
TEST(SetFilter, BuildsThePatternFromTheBoxesOfEachWindow)
{
    frmSelectFilesNew player;
    frmSelectFilesConv converter;
    frmSelectFiles wizard;
    struct Case {
        std::vector<int> on;
        QString player, converter, wizard;
    } cases[] = {
        {{2, 3}, ";*.MP3;*.WMA", ";*.MP3;*.WMA", ";*.MP3;*.WMA"},
        {{}, "", "", ""},
        {{20}, ";*.AIF", ";*.AIF;*.AIFF", ";*.AIFF"},
        {{0, 9, 15, 26}, "*.MP1;*.MPEG;*.WV;*.MO3", "*.MP1;*.MPEG;*.WV;*.MO3", "*.MP1;*.MPEG;*.WV;*.MO3"},
    };
    for (const Case& c : cases) {
        // The casts give the braced list one element type; three different pointer types would not
        // compile here.
        for (FilePicker* picker : {static_cast<FilePicker*>(&player), static_cast<FilePicker*>(&converter),
                                   static_cast<FilePicker*>(&wizard)}) {
            // The windows are reused from case to case, so SetBoxes also has to clear boxes left
            // on earlier. The empty case right after boxes 2 and 3 depends on this.
            SetBoxes(picker, c.on);
            picker->SetFilter();
        }
        EXPECT_EQ(player.FilePattern(), c.player);
        EXPECT_EQ(converter.FilePattern(), c.converter);
        EXPECT_EQ(wizard.FilePattern(), c.wizard);
    }
}

TEST(FoundList, EachWindowListsItsTypesWithPairedPaths)
{
    const QString root = MakeMusicTree(QStringLiteral("found"));
    frmSelectFilesNew player;
    frmSelectFilesConv converter;
    frmSelectFiles wizard;
    for (FilePicker* picker :
         {static_cast<FilePicker*>(&player), static_cast<FilePicker*>(&converter), static_cast<FilePicker*>(&wizard)})
        OpenAt(*picker, root);

    const QStringList common = {"a.mp3", "b.MP3", "c.mpeg", "d.wv", "e.it"};
    EXPECT_EQ(Items(&player, "List3"), common + QStringList{"f.aif"});
    EXPECT_EQ(Items(&converter, "List3"), common + QStringList({"f.aif", "g.aiff"}));
    EXPECT_EQ(Items(&wizard, "File1"), common + QStringList{"g.aiff"});
    for (FilePicker* picker : {static_cast<FilePicker*>(&player), static_cast<FilePicker*>(&converter)}) {
        const QStringList names = Items(picker, "List3");
        // List2 holds the full path for the name at the same index in List3. The sizes are
        // asserted first so that the loop cannot read past the shorter list.
        const QStringList paths = Items(picker, "List2");
        ASSERT_EQ(names.size(), paths.size());
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(paths[i], root + QLatin1Char('/') + names[i]);
    }

    // Only MP3 and WMA on; then every box off.
    SetBoxes(&player, {2, 3});
    player.SetFilter();
    EXPECT_EQ(Items(&player, "List3"), (QStringList{"a.mp3", "b.MP3"}));
    Control<QAbstractButton>(&player, "cmdDeselectAll")->click();
    EXPECT_TRUE(Items(&player, "List3").isEmpty());
    Control<QAbstractButton>(&player, "cmdSelectAll")->click();
    // Six are the five common files plus f.aif; g.aiff stays out because the player's box 20
    // covers *.AIF only.
    EXPECT_EQ(Items(&player, "List3").size(), 6);
}

TEST(FoundList, ActivationTakesTheSharedFolderBoxesAndSizeFilter)
{
    const QString root = MakeMusicTree(QStringLiteral("activation"));
    app::FileTypeFilters.fill(0);
    app::FileTypeFilters[2] = 1;
    // With no last folder set, the picker has to open at StartFolder.
    LastPickerFolder.clear();
    app::StartFolder = root;
    IgnoreSmallFiles = 3;
    AddSongsMode = 2;
    frmSelectFilesNew player;
    player.show();
    EXPECT_EQ(player.folder(), root);
    EXPECT_EQ(Items(&player, "List3"), (QStringList{"a.mp3", "b.MP3"}));
    EXPECT_EQ(Control<QComboBox>(&player, "cboIgnore")->currentIndex(), 3);
    EXPECT_TRUE(Control<QAbstractButton>(&player, "btnAddToPlaying")->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>(&player, "btnAddToEnd")->isChecked());

    // The size choice is stored at once; a drive that cannot be read changes nothing.
    auto* ignore = Control<QComboBox>(&player, "cboIgnore");
    ignore->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it by hand.
    emit ignore->activated(1);
    EXPECT_EQ(IgnoreSmallFiles, 1);
    player.ChooseDrive(root + "/no-such-volume");
    EXPECT_EQ(player.folder(), root);

    // A folder change follows into the sub-folder; the close box writes the boxes back.
    ASSERT_TRUE(player.moveToFolder(root + "/A"));
    // Only the folder's own file is listed; a11.mp3 one level down in A1 takes a search to find.
    EXPECT_EQ(Items(&player, "List3"), QStringList{"a1.mp3"});
    Control<QCheckBox>(&player, "chkFilter(4)")->click();
    player.close();
    EXPECT_FALSE(player.isVisible());
    // Box 4 was just clicked on, box 2 was on from the start and box 3 was left off, so the three
    // values show that the real box states are written back.
    EXPECT_EQ(app::FileTypeFilters[4], 1);
    EXPECT_EQ(app::FileTypeFilters[2], 1);
    EXPECT_EQ(app::FileTypeFilters[3], 0);
    // These globals would otherwise carry over into later tests in the same process.
    AddSongsMode = 0;
    IgnoreSmallFiles = 0;

    // A start folder that no longer exists leaves the folder list where it was.
    frmSelectFilesConv converter;
    LastPickerFolder = root + "/gone";
    converter.show();
    // StartFolder still names an existing folder, but it is not used here: a last folder that is
    // set but missing leaves the list at the home folder.
    EXPECT_EQ(converter.folder(), QDir::homePath());
}

TEST(Search, FindsEveryFolderInWalkOrderAndEndsOnTheStartFolder)
{
    const QString root = MakeMusicTree(QStringLiteral("search"));
    frmSelectFilesNew player;
    OpenAt(player, root);
    Control<QAbstractButton>(&player, "cmdAddAllFolders")->click();
    EXPECT_TRUE(player.SearchInProgress());
    ASSERT_TRUE(WaitIdle(player));
    EXPECT_FALSE(player.SearchInProgress());
    // Files of sub-folders come first and the start folder's own files last, since the walk lists
    // a folder after the folders below it.
    EXPECT_EQ(Items(&player, "List3"), NewSearchOrder());
    const QStringList paths = Items(&player, "List2");
    ASSERT_EQ(paths.size(), NewSearchOrder().size());
    EXPECT_EQ(paths[0], root + "/B/b1.mp3");
    EXPECT_EQ(paths[1], root + "/A/A1/a11.mp3");
    EXPECT_EQ(player.folder(), root);

    // A type change replaces the search result with the folder's own files.
    Control<QCheckBox>(&player, "chkFilter(9)")->click();
    const QStringList withoutMpeg = {"a.mp3", "b.MP3", "d.wv", "e.it", "f.aif"};
    EXPECT_EQ(Items(&player, "List3"), withoutMpeg);
}

TEST(Search, SecondClickStopsAndKeepsThePartialList)
{
    const QString root = MakeWideTree(QStringLiteral("search-stop"));
    frmSelectFilesNew player;
    OpenAt(player, root);
    auto* search = Control<QAbstractButton>(&player, "cmdAddAllFolders");
    search->click();
    // Waiting for a few results makes sure the second click lands in the middle of the walk.
    ASSERT_TRUE(app::WaitUntil([&] { return Items(&player, "List3").size() >= 3; }, 10000));
    EXPECT_FALSE(Control<QWidget>(&player, "cmdDone")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(&player, "cmdRemoveAll")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(&player, "Dir1")->isEnabled());
    // The search button must stay enabled while the other controls are locked, because it is also
    // the way to stop.
    EXPECT_TRUE(search->isEnabled());
    search->click();
    ASSERT_TRUE(WaitIdle(player));
    const int found = int(Items(&player, "List3").size());
    EXPECT_LT(found, 64);
    // A stopped search leaves the picker on the folder it had reached, unlike a finished one,
    // which ends on the start folder.
    EXPECT_NE(player.folder(), root);
    // The condition is never true, so this lets the event loop run for the whole time and shows
    // that no late result is added.
    app::WaitUntil([] { return false; }, 50);
    EXPECT_EQ(Items(&player, "List3").size(), found);
    EXPECT_TRUE(Control<QWidget>(&player, "cmdDone")->isEnabled());
}

TEST(Search, ARootFolderIsRefusedWithAMessage)
{
    // The recorder is created before the search so that the refusal ends up in its list, where
    // text and title can be checked.
    MessageRecorder recorder;
    frmSelectFilesNew player;
    OpenAt(player, QDir::rootPath());
    player.SearchClicked();
    EXPECT_FALSE(player.SearchInProgress());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Select a start folder");
    EXPECT_EQ(recorder.messages[0].title, "Search");
    EXPECT_EQ(player.folder(), QDir::rootPath());
}

TEST(Search, ClosingDuringTheWalkWaitsForItToStop)
{
    const QString root = MakeWideTree(QStringLiteral("search-close"));
    frmSelectFilesConv converter;
    OpenAt(converter, root);
    converter.SearchClicked();
    ASSERT_TRUE(converter.isBusy());
    converter.close();
    // The window may stay visible after close() until the walk has stopped, so the test waits for
    // it to hide and then expects it to be idle.
    EXPECT_TRUE(app::WaitUntil([&] { return !converter.isVisible(); }, 10000));
    EXPECT_FALSE(converter.isBusy());

    // Destroying the window in the middle of a walk is safe as well.
    auto* player = new frmSelectFilesNew;
    QPointer<frmSelectFilesNew> guard(player);
    OpenAt(*player, root);
    player->SearchClicked();
    ASSERT_TRUE(app::WaitUntil([&] { return Items(player, "List3").size() >= 2; }, 10000));
    delete player;
    // The guard is null as soon as delete returns. The point of this wait is to give any event
    // left over from the walk a chance to run after the window is gone.
    app::WaitUntil([] { return false; }, 50);
    EXPECT_TRUE(guard.isNull());
}
