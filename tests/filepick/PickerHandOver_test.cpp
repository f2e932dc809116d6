/*
 * Drives three picker windows from choosing files to handing them over. OpenAt sets shared globals
 * (type filters, last folder, size filter) and shows the window; added files go into a list of
 * names kept in step with a list of full paths, and Done, Cancel or the close box ends the
 * showing. The player's result lands in the globals PickedFiles and PickedFileLast, while the
 * converter and the wizard emit ClearQueue and AddToQueue, which Queue collects. Player and
 * converter may still be working when Add All or Done returns, so the tests wait first.
 */
#include "filepick/PickerState.h"
#include "filepick/frmSelectFiles.h"
#include "filepick/frmSelectFilesConv.h"
#include "filepick/frmSelectFilesNew.h"

#include "PickerFixture.h"
#include "PickerTest.h"

#include "app/SharedState.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

using namespace filepick;
using namespace pickertest;

namespace {

constexpr qint64 MiB = 1048576;

// s1 2 MB, s2 0.4 MB, s3 exactly 1 MiB, s4 3 MB, s5 empty.
QString MakeSizedFolder(const QString& name)
{
    const QString root = fixtures::TempPath(name);
    QDir().mkpath(root);
    Touch(root + "/s1.mp3", 2 * 1000 * 1000);
    // 0.4 * 1048576 truncates to 419430 bytes, so filter value 2 has to drop s2 yet keep s3 at
    // exactly 1048576.
    Touch(root + "/s2.mp3", qint64(0.4 * MiB));
    Touch(root + "/s3.mp3", MiB);
    Touch(root + "/s4.mp3", 3 * 1000 * 1000);
    Touch(root + "/s5.mp3", 0);
    return root;
}

// The globals are set before show() because one window object gets reopened with other values and
// has to follow them. Filling the type filters with 1 also undoes what an earlier test left, such
// as the 0 at index 3 after the player's Cancel.
void OpenAt(FilePicker& picker, const QString& folder, int ignore = 0)
{
    app::FileTypeFilters.fill(1);
    LastPickerFolder = folder;
    IgnoreSmallFiles = ignore;
    picker.show();
}

// A failed ASSERT leaves only this helper, not the calling test, so after a 10-second timeout the
// caller's own checks still run.
void AddAllAndWait(FilePicker& picker)
{
    picker.AddAll();
    ASSERT_TRUE(WaitIdle(picker));
}

// The converter's two queue lists, as the converter window fills them from the hand-over.
struct Queue {
    QStringList names, paths;
    explicit Queue(FilePicker& picker)
    {
        // Both lambdas hold this and have no context object, so the connections last as long as
        // the picker: a Queue must stay where it is and outlive the picker's last signal.
        QObject::connect(&picker, &FilePicker::ClearQueue, [this] {
            names.clear();
            paths.clear();
        });
        QObject::connect(&picker, &FilePicker::AddToQueue, [this](const QString& n, const QString& p) {
            names << n;
            paths << p;
        });
    }
};

} // namespace

TEST(PlayerDone, HandsOverTheFilesThatPassTheSizeFilter)
{
    const QString root = MakeSizedFolder("done-size");
    MessageRecorder recorder;
    frmSelectFilesNew player;
    OpenAt(player, root, 2);
    AddAllAndWait(player);
    EXPECT_EQ(Control<QLabel>(&player, "lblTotFiles")->text(), "5");
    player.Done();
    EXPECT_FALSE(Control<QWidget>(&player, "cmdCancel")->isEnabled());
    ASSERT_TRUE(app::WaitUntil([&] { return !player.isVisible(); }, 10000));
    EXPECT_EQ(player.result(), QDialog::Accepted);
    // Passing files are packed to the front, and the list is one longer than the five chosen:
    // three paths, then three blanks. PickedFileLast is 5 - 1 = 4, taken from the number chosen
    // and not the number passed, so a reader has to expect blank entries.
    EXPECT_EQ(PickedFiles, (QStringList{root + "/s1.mp3", root + "/s3.mp3", root + "/s4.mp3", "", "", ""}));
    EXPECT_EQ(PickedFileLast, 4);
    EXPECT_EQ(LastPickerFolder, root);
    EXPECT_EQ(Control<QLabel>(&player, "lblAddProg")->text(), "5 of 5");

    // Size filter off: only the empty file is left out.
    frmSelectFilesNew again;
    OpenAt(again, root, 0);
    AddAllAndWait(again);
    again.Done();
    ASSERT_TRUE(app::WaitUntil([&] { return !again.isVisible(); }, 10000));
    EXPECT_EQ(PickedFiles.mid(0, 5),
              (QStringList{root + "/s1.mp3", root + "/s2.mp3", root + "/s3.mp3", root + "/s4.mp3", ""}));
    EXPECT_TRUE(recorder.messages.empty()) << "the files left out are left out without a word";
}

TEST(PlayerDone, EmptyChoiceCancelAndCloseBoxHandOverNothing)
{
    const QString root = MakeSizedFolder("done-empty");
    {
        frmSelectFilesNew player;
        OpenAt(player, root);
        player.Done();
        ASSERT_TRUE(app::WaitUntil([&] { return !player.isVisible(); }, 10000));
        // The same sizes hold with nothing chosen: 0 + 1 = 1 blank entry, and 0 - 1 = -1 as last
        // index.
        EXPECT_EQ(PickedFiles, QStringList{QString()});
        EXPECT_EQ(PickedFileLast, -1);
    }
    for (const bool byCloseBox : {false, true}) {
        frmSelectFilesNew player;
        OpenAt(player, root);
        LastPickerFolder = "/elsewhere";
        Select(&player, "List3", 0);
        player.AddSelected();
        SetBoxes(&player, {2});
        if (byCloseBox)
            player.close();
        else
            player.Cancel();
        EXPECT_FALSE(player.isVisible());
        EXPECT_EQ(PickedFiles, QStringList{QString()});
        EXPECT_EQ(PickedFileLast, 0);
        EXPECT_EQ(LastPickerFolder, "/elsewhere");
        // The type boxes are saved even without a hand-over: OpenAt set the filters to 1, so the 0
        // at index 3 comes from its unticked box.
        EXPECT_EQ(app::FileTypeFilters[2], 1);
        EXPECT_EQ(app::FileTypeFilters[3], 0);
    }
}

TEST(PlayerDone, AbortKeepsWhatWasHandedOverSoFar)
{
    const QString root = MakeSizedFolder("done-abort");
    frmSelectFilesNew player;
    OpenAt(player, root);
    AddAllAndWait(player);
    player.Done();
    // Aborts before the event loop gets a turn, so no file has been handed over yet. The list
    // still has its 5 + 1 entries and last index 4, but the first entry is blank.
    player.AbortClicked();
    ASSERT_TRUE(app::WaitUntil([&] { return !player.isVisible(); }, 10000));
    EXPECT_EQ(PickedFileLast, 4);
    EXPECT_EQ(PickedFiles.size(), 6);
    EXPECT_TRUE(PickedFiles[0].isEmpty());
}

TEST(ChosenList, AddRemoveAndAddAllRules)
{
    MessageRecorder recorder;
    const QString root = MakeMusicTree("chosen");
    frmSelectFilesNew player;
    OpenAt(player, root);

    player.AddSelected();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "No file selected");
    EXPECT_EQ(recorder.messages[0].title, "Add Selected");
    EXPECT_EQ(recorder.messages[0].icon, MessageIcon::Exclamation);

    Select(&player, "List3", 1);
    player.AddSelected();
    player.AddSelected();
    EXPECT_EQ(Items(&player, "List1"), (QStringList{"b.MP3", "b.MP3"}));
    EXPECT_EQ(Items(&player, "List4"), (QStringList{root + "/b.MP3", root + "/b.MP3"}));
    EXPECT_EQ(Control<QLabel>(&player, "lblTotFiles")->text(), "2");

    AddAllAndWait(player);
    EXPECT_EQ(Items(&player, "List1").size(), 8);
    AddAllAndWait(player); // a second Add All in the same folder adds nothing
    EXPECT_EQ(Items(&player, "List1").size(), 8);

    Select(&player, "List1", 0);
    player.RemoveSelected();
    EXPECT_EQ(Items(&player, "List1").size(), 7);
    EXPECT_EQ(Items(&player, "List4").size(), 7);
    Control<QListWidget>(&player, "List1")->clearSelection();
    player.RemoveSelected();
    EXPECT_EQ(recorder.messages.back().title, "Remove Selected");

    player.RemoveAll();
    EXPECT_TRUE(Items(&player, "List1").isEmpty());
    EXPECT_TRUE(Items(&player, "List4").isEmpty());
    EXPECT_TRUE(Control<QLabel>(&player, "lblTotFiles")->text().isEmpty());
    AddAllAndWait(player); // after Remove All it adds again
    EXPECT_EQ(Items(&player, "List1").size(), 6);
    Control<QCheckBox>(&player, "chkFilter(2)")->click();
    AddAllAndWait(player); // a type change alone does not
    EXPECT_EQ(Items(&player, "List1").size(), 6);
    ASSERT_TRUE(player.moveToFolder(root + "/A"));
    // The second click puts the box back as it was at opening, which leaves the folder as the only
    // change.
    Control<QCheckBox>(&player, "chkFilter(2)")->click();
    AddAllAndWait(player); // a folder change does
    EXPECT_EQ(Items(&player, "List1").last(), "a1.mp3");
}

TEST(ChosenList, AbortStopsAddAllAndKeepsWhatWasAdded)
{
    const QString root = fixtures::TempPath("abort-add-all");
    QDir().mkpath(root);
    for (int i = 0; i < 40; ++i)
        Touch(root + QStringLiteral("/t%1.mp3").arg(i, 2, 10, QLatin1Char('0')));
    frmSelectFilesNew player;
    OpenAt(player, root);
    auto* chosen = Control<QListWidget>(&player, "List1");
    // Clicks abort from inside the insertion of the third row, which fixes the stopping point
    // without any timing. That file is still completed: its path has to reach List4 too, or names
    // and paths would no longer match row by row.
    QObject::connect(chosen->model(), &QAbstractItemModel::rowsInserted, [&] {
        if (chosen->count() == 3)
            Control<QAbstractButton>(&player, "cmdStopList1")->click();
    });
    player.AddAll();
    EXPECT_TRUE(Control<QWidget>(&player, "PanelAddingFiles")->isVisible());
    EXPECT_FALSE(Control<QWidget>(&player, "cmdRemoveAll")->isEnabled());
    ASSERT_TRUE(WaitIdle(player));
    const qsizetype added = Items(&player, "List1").size();
    EXPECT_EQ(added, 3);
    EXPECT_EQ(Items(&player, "List4").size(), added);
    EXPECT_FALSE(Control<QWidget>(&player, "PanelAddingFiles")->isVisible());
    // An aborted Add All counts as done for this folder, so a second one does not fetch the
    // remaining 37 files.
    AddAllAndWait(player);
    EXPECT_EQ(Items(&player, "List1").size(), added);
}

TEST(ChosenList, ProtectedWmaFilesAreRefused)
{
    MessageRecorder recorder;
    const QString root = fixtures::TempPath("protected");
    QDir().mkpath(root);
    // The marker contains zero bytes, so its length of 9 is passed; without it the QByteArray
    // would end after the D.
    fixtures::WriteFile(root + "/locked.WmA", QByteArray(3000, 'x') + QByteArray("D\0R\0M\0&\0P", 9));
    fixtures::WriteFile(root + "/open.wma", QByteArray(3000, 'x'));
    frmSelectFilesConv converter;
    OpenAt(converter, root);
    ASSERT_EQ(Items(&converter, "List3"), (QStringList{"locked.WmA", "open.wma"}));

    Select(&converter, "List3", 0);
    converter.AddSelected();
    EXPECT_TRUE(Items(&converter, "List1").isEmpty());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "Cannot add file - Protected WMA");
    EXPECT_EQ(recorder.notices, 1);

    AddAllAndWait(converter);
    EXPECT_EQ(Items(&converter, "List1"), QStringList{"open.wma"});
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, "Some protected WMA files could not be added");
    EXPECT_EQ(recorder.notices, 2);
}

TEST(ConverterDone, ReplacesTheQueueAndKeepsTheChosenListForTheNextOpening)
{
    const QString root = MakeSizedFolder("conv-done");
    frmSelectFilesConv converter;
    Queue queue(converter);
    // This entry disappears from the names expected below only if ClearQueue comes before the
    // first AddToQueue.
    queue.names = QStringList{"stale entry"};
    OpenAt(converter, root, 2);
    AddAllAndWait(converter);
    LastPickerFolder = "/kept";
    converter.Done();
    ASSERT_TRUE(app::WaitUntil([&] { return !converter.isVisible(); }, 10000));
    EXPECT_EQ(queue.names, (QStringList{"s1.mp3", "s3.mp3", "s4.mp3"}));
    EXPECT_EQ(queue.paths, (QStringList{root + "/s1.mp3", root + "/s3.mp3", root + "/s4.mp3"}));
    EXPECT_EQ(LastPickerFolder, "/kept");

    // Reopened: the chosen list is still there and is handed over again with the new choice.
    OpenAt(converter, root, 0);
    // All five chosen files remain, including the two the filter held back. Adding s2 again makes
    // six; with the filter off only the empty s5 drops out, leaving five names.
    EXPECT_EQ(Items(&converter, "List1").size(), 5);
    Select(&converter, "List3", 1);
    converter.AddSelected();
    converter.Done();
    ASSERT_TRUE(app::WaitUntil([&] { return !converter.isVisible(); }, 10000));
    EXPECT_EQ(queue.names, (QStringList{"s1.mp3", "s2.mp3", "s3.mp3", "s4.mp3", "s2.mp3"}));

    // Cancel keeps the queue and saves the folder; the close box empties the chosen list.
    OpenAt(converter, root + "/", 0);
    LastPickerFolder.clear();
    converter.Cancel();
    EXPECT_EQ(LastPickerFolder, root);
    EXPECT_EQ(queue.names.size(), 5);
    OpenAt(converter, root, 0);
    converter.close();
    OpenAt(converter, root, 0);
    EXPECT_TRUE(Items(&converter, "List1").isEmpty());
}

TEST(WizardDone, QueuesEveryChosenFileWithoutASizeFilter)
{
    const QString root = MakeSizedFolder("wizard-done");
    frmSelectFiles wizard;
    Queue queue(wizard);
    AddSongsMode = 1;
    OpenAt(wizard, root);
    EXPECT_TRUE(Control<QAbstractButton>(&wizard, "btnInsert")->isChecked());
    EXPECT_EQ(wizard.findChild<QWidget*>("cboIgnore"), nullptr);
    Select(&wizard, "File1", 1);
    wizard.AddSelected();
    EXPECT_EQ(Items(&wizard, "List2"), QStringList{root + "/s2.mp3"});
    wizard.RemoveAll();
    // The wizard finishes adding and handing over before the calls return, so nothing waits here
    // or after Done(). The RemoveAll before it keeps s2 from being counted twice.
    wizard.AddAll();
    EXPECT_EQ(Items(&wizard, "List2").size(), 5);
    wizard.close(); // no close box
    EXPECT_TRUE(wizard.isVisible());
    wizard.Done();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(queue.names.size(), 5);
    EXPECT_EQ(queue.paths.first(), root + "/s1.mp3");
    EXPECT_EQ(LastPickerFolder, root);

    OpenAt(wizard, root); // each showing starts with an empty chosen list
    EXPECT_TRUE(Items(&wizard, "List1").isEmpty());
    // The mode is a global that outlives this test, so it is reset for those that follow.
    AddSongsMode = 0;
}
