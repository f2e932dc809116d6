/*
 * Drives the converter window as a user would and checks its widgets together with the
 * namespace-level state that it, the player and the file pickers share. The fixture resets part of
 * that state before each test, because the values outlive any single window. Most tests load a
 * window with Form_Load or LoadConverter, click or call its handlers, then compare labels, lists
 * and globals. A modal window blocks the call that opens it, so a ModalDriver is set up first with
 * the actions for the expected windows in order, and its record of the windows seen is compared
 * afterwards. Where closing a window deletes it, the deletion is deferred, so those tests flush
 * the posted deletions before checking that it is gone.
 */
#include "player/ModalDriver.h"

#include "converter/ConverterHooks.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"
#include "converter/frmSetDir.h"
#include "converter/frmSetup.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "common/Fixtures.h"
#include "commondialog/CommonDialog.h"
#include "filepick/DriveList.h"
#include "filepick/FolderList.h"
#include "filepick/PickerHooks.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"
#include "filepick/frmSelectFilesConv.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/window/frmPlayerMain.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace converter;
using player::ChosenOutputFolder;
using player::OutputFolder;

namespace {

// Copies the texts in row order, so a reordered or unpaired list fails one plain comparison; an
// empty list gives an empty result.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QString MakeFolder(const QString& name)
{
    // The cleaned path has no doubled or trailing separator. The tests compare it as text with
    // OutputFolder and append "/name" to it, so an uncleaned path could differ while naming the
    // same folder.
    const QString folder = QDir::cleanPath(fixtures::TempPath(name));
    QDir().mkpath(folder);
    return folder;
}

// The picker as a user leaves it: every file of its folder chosen, then Done.
ModalDriver::Action ChooseAllAndDone()
{
    // AddAll may still be working when it returns, so Done waits until the picker is no longer
    // busy, for at most 10000 ms. A failed ASSERT leaves only this lambda: Done is then not
    // reached, but the test that opened the picker carries on.
    return [](QWidget* window) {
        auto* picker = qobject_cast<frmSelectFilesConv*>(window);
        ASSERT_NE(picker, nullptr);
        picker->AddAll();
        ASSERT_TRUE(app::WaitUntil([picker] { return !picker->isBusy(); }, 10000));
        picker->Done();
    };
}

class ConverterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // OutputFolder, ChosenOutputFolder and LastPickerFolder are not reset here because
        // Form_Load sets all three from StartFolder. StartFolder must therefore be in place before
        // any window is loaded.
        app::StartFolder = MakeFolder("start");
        // The list holds pointers to the flags, so this clears the shared flags themselves.
        // Without it the WAV choice made by one test would decide the format loaded by the next.
        for (bool* flag : QuickFormatFlags())
            *flag = false;
        SameFolderAsSource = 0;
        MirrorFolders = 0;
        ConvertingCD = 0;
        ConverterHidden = 0;
        ChosenFormatName.clear();
        app::FileTypeFilters.fill(1);
        filepick::IgnoreSmallFiles = 0;
    }
};

} // namespace

TEST_F(ConverterWindow, LoadsWithTheQuickFormatAndTheStartFolder)
{
    frmDialog window(nullptr);
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), "Convert to MP4");
    // With every quick format flag false the load falls back to MP4, which is entry 1 of
    // QuickFormats.
    EXPECT_EQ(window.lblConversionFormat->text(), QuickFormats[1].itemCaption);
    EXPECT_EQ(window.lblTo->text(), "Converting to MP4");
    EXPECT_EQ(ChosenFormatName, "MP4");
    EXPECT_EQ(OutputFolder, app::StartFolder);
    EXPECT_EQ(ChosenOutputFolder, app::StartFolder);
    EXPECT_EQ(filepick::LastPickerFolder, app::StartFolder);
    EXPECT_EQ(window.lblSaveDir->text(), QDir::toNativeSeparators(app::StartFolder));
    EXPECT_FALSE(window.btnStartConversion->isEnabled());
    EXPECT_EQ(window.mnuTo[3]->text(), "WMA - Windows Media Audio (Can show album info, cover image, lyrics)");
    const QList<QAction*> items = window.mnuFormats->actions();
    ASSERT_EQ(items.size(), 5);
    // The order of the menu differs from the order of mnuTo: WMA is mnuTo[3] but the second item
    // of the menu, while WAV is at index 4 in both.
    EXPECT_EQ(items[1]->objectName(), "mnuToWMA");
    EXPECT_EQ(items[4]->objectName(), "mnuToWAV");

    // With two flags set only one format can win, and the title below shows that M4A takes
    // precedence over MP3. The flags are read at load, so a second window is needed to see the
    // effect.
    player::QuickFormatMP3 = true;
    player::QuickFormatM4A = true;
    MirrorFolders = 1;
    frmDialog again(nullptr);
    again.Form_Load();
    EXPECT_EQ(again.windowTitle(), "Convert to M4A");
    EXPECT_TRUE(again.Formats.IsOn(OutputFormat::M4A));
    EXPECT_EQ(MirrorFolders, 1) << "a stored mode stays on";
    EXPECT_EQ(again.lblSaveDir->text(), QDir::toNativeSeparators(app::StartFolder + "/Create Mirror Folders"));
}

TEST_F(ConverterWindow, EachLoadStartsAtTheStartFolderWhateverWasStored)
{
    const QString chosen = MakeFolder("chosen-output");
    {
        frmDialog window(nullptr);
        window.Form_Load();
        // Both folders are changed behind the window's back and its unload handler is run, so the
        // next load meets another folder than the start folder. The inner block also destroys the
        // first window before the second exists.
        OutputFolder = chosen;
        ChosenOutputFolder = chosen;
        window.Form_QueryUnload();
    }
    frmDialog again(nullptr);
    again.Form_Load();
    EXPECT_EQ(OutputFolder, app::StartFolder);
    EXPECT_EQ(ChosenOutputFolder, app::StartFolder);
    EXPECT_EQ(filepick::LastPickerFolder, app::StartFolder);
    EXPECT_EQ(again.lblSaveDir->text(), QDir::toNativeSeparators(app::StartFolder));
}

TEST_F(ConverterWindow, TheFormatsPopUpChoosesAQuickFormat)
{
    frmDialog window(nullptr);
    window.Form_Load();
    window.show();
    // The pop-up as the user sees it: the WAV item is chosen from it.
    QTimer chooser;
    // The click on btnChangeFormat returns only once the pop-up has closed, so the choice has to
    // come from a timer that fires while the menu is open. Ticks with no active pop-up do nothing.
    // Triggering the action from code does not close the menu, hence the explicit close.
    QObject::connect(&chooser, &QTimer::timeout, [&window] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            EXPECT_EQ(menu, window.mnuFormats);
            window.mnuTo[4]->trigger();
            menu->close();
        }
    });
    chooser.start(5);
    window.btnChangeFormat->click();
    chooser.stop();

    EXPECT_FALSE(player::QuickFormatMP3);
    EXPECT_FALSE(player::QuickFormatMP4);
    EXPECT_FALSE(player::QuickFormatM4A);
    EXPECT_FALSE(player::QuickFormatWMA);
    EXPECT_TRUE(player::QuickFormatWAV);
    // The WAV quick format turns on the ACM option, and the names differ by place: the recorded
    // name is "WAV (PCM)" while the title says just "WAV".
    EXPECT_TRUE(window.Formats.IsOn(OutputFormat::ACM));
    EXPECT_EQ(ChosenFormatName, "WAV (PCM)");
    EXPECT_EQ(window.windowTitle(), "Convert to WAV");
    EXPECT_EQ(window.lblTo->text(), "Converting to WAV");
    EXPECT_EQ(window.lblConversionFormat->text(), window.mnuTo[4]->text());

    // An option turned on by another routine records its name; a folder change shows the bare folder.
    window.TurnOn(OutputFormat::OGG);
    EXPECT_EQ(ChosenFormatName, "OGG");
    // The placeholder text makes sure the expected folder was written by UpdateSaveLable and was
    // not simply left over from the load.
    window.lblSaveDir->setText("stale");
    window.UpdateSaveLable();
    EXPECT_EQ(window.lblSaveDir->text(), QDir::toNativeSeparators(OutputFolder));
}

TEST_F(ConverterWindow, EveryFormatCaptionFitsItsBarAndTheStatusLineCoversNothing)
{
    frmDialog window(nullptr);
    window.Form_Load();
    window.show();
    const QFontMetrics metrics(window.lblConversionFormat->font());
    // Widths are measured in the label's own font and after show, when the layout has given the
    // label its final width. A caption exactly as wide as the label still passes.
    for (QAction* item : window.mnuTo)
        EXPECT_LE(metrics.horizontalAdvance(item->text()), window.lblConversionFormat->width()) << item->text().toStdString();

    // The run's status line is written but lies outside what the user sees, so it never covers the folder line.
    window.ShowEvent("Start ConvertToMP3");
    // Only the end of the text is compared, which leaves room for a prefix such as the time.
    EXPECT_TRUE(window.viewEvent->text().endsWith("Start ConvertToMP3"));
    // isVisibleTo is false when the label, or a parent between it and the window, is hidden; it
    // does not look at positions or overlap.
    EXPECT_FALSE(window.viewEvent->isVisibleTo(&window));
}

TEST_F(ConverterWindow, SelectFilesFillsBothListsAndTheQueueStaysPaired)
{
    const QString music = MakeFolder("queue");
    for (const char* name : {"one.mp3", "two.wav", "three.ogg"})
        fixtures::WriteToneWav(music + "/" + name, 440, 0.1);
    filepick::LastPickerFolder = music;
    frmDialog window(nullptr);
    window.Form_Load();
    // Form_Load has just put the start folder back into LastPickerFolder, so the music folder must
    // be set again after the load for the picker to open there.
    filepick::LastPickerFolder = music;
    {
        // The driver has to exist before the click, since the click does not return until the
        // picker is closed.
        ModalDriver driver({ChooseAllAndDone()});
        window.btnSelectFiles->click();
        EXPECT_EQ(driver.seen, QStringList{"frmSelectFilesConv"});
    }
    // The order of the three files is taken from the queue rather than assumed. The full paths are
    // then built from it, so the check below proves that row n of one list belongs to row n of the
    // other.
    const QStringList names = Items(window.lstQueue);
    ASSERT_EQ(names.size(), 3);
    QStringList paths;
    for (const QString& name : names)
        paths << music + "/" + name;
    EXPECT_EQ(Items(window.lstFullFileName), paths);
    EXPECT_EQ(window.lblTotFiles->text(), "3");
    EXPECT_EQ(window.lblFileNo->text(), "1");
    EXPECT_EQ(window.lblCurrentFileName->text(), names[0]);
    EXPECT_TRUE(window.btnStartConversion->isEnabled());

    // Double click on the second entry: both lists lose it.
    window.lstQueue->setCurrentRow(1);
    window.lstQueue_DblClick();
    EXPECT_EQ(Items(window.lstQueue), (QStringList{names[0], names[2]}));
    EXPECT_EQ(Items(window.lstFullFileName), (QStringList{paths[0], paths[2]}));
    // With no current row a double click removes nothing, so the count stays at 2.
    window.lstQueue->setCurrentRow(-1);
    window.lstQueue_DblClick();
    EXPECT_EQ(window.lstQueue->count(), 2);

    // While a run works the queue stays as it is.
    window.cmdConvert->setText("Cancel");
    window.lstQueue->setCurrentRow(0);
    window.lstQueue_DblClick();
    {
        // A driver without actions only watches; its empty record proves that no picker was
        // opened.
        ModalDriver driver;
        window.btnSelectFiles_Click();
        EXPECT_TRUE(driver.seen.isEmpty());
    }
    EXPECT_EQ(Items(window.lstFullFileName), (QStringList{paths[0], paths[2]}));
    window.cmdConvert->setText("Convert");

    // Leaving the picker without Done: an empty queue, Start disabled, the counts emptied. The window keeps
    // its one picker, which the driver has seen already.
    window.findChild<frmSelectFilesConv*>()->setProperty("driven", false);
    {
        ModalDriver driver({[](QWidget* picker) { static_cast<frmSelectFilesConv*>(picker)->Cancel(); }});
        window.btnSelectFiles_Click();
    }
    // The two entries still queued from the first selection are gone as well: a cancelled picker
    // replaces the queue with nothing instead of keeping it.
    EXPECT_EQ(window.lstQueue->count(), 0);
    EXPECT_EQ(window.lstFullFileName->count(), 0);
    EXPECT_FALSE(window.btnStartConversion->isEnabled());
    EXPECT_TRUE(window.lblTotFiles->text().isEmpty());
    EXPECT_TRUE(window.lblFileNo->text().isEmpty());
}

TEST_F(ConverterWindow, FolderModesAndTheFolderButtons)
{
    const QString other = MakeFolder("other-output");
    frmDialog window(nullptr);
    window.Form_Load();
    // The two lists are filled by hand at the same row because they are paired by index. The
    // current row of lstQueue picks the path in lstFullFileName, and "/music/album/song.mp3" then
    // gives the output folder "/music/album". The test creates no such file; the path text is
    // enough.
    window.lstQueue->addItem("song.mp3");
    window.lstFullFileName->addItem("/music/album/song.mp3");
    window.lstQueue->setCurrentRow(0);

    // The tick line as the user clicks it; the selected entry's folder becomes the output.
    window.show();
    QTest::mouseClick(window.lblOutputTo[0], Qt::LeftButton);
    EXPECT_EQ(SameFolderAsSource, 1);
    EXPECT_EQ(window.lblSaveDir->text(), "Same as original audio file");
    EXPECT_EQ(OutputFolder, "/music/album");

    // In same-folder mode the folder button asks first; Cancel changes nothing.
    {
        ModalDriver driver({[](QWidget* box) { ClickButton(box, "btnCancel"); }});
        window.btnSelectFolder->click();
        // The driver records a message box as its object name, a colon and its title, which tells
        // one message from another.
        EXPECT_EQ(driver.seen, QStringList{"frmMessage:Set Folder"});
    }
    EXPECT_EQ(SameFolderAsSource, 1);
    EXPECT_EQ(window.lblSaveDir->text(), "Same as original audio file");

    // OK switches the mode off before the folder dialog opens; its OK sets the folder.
    const auto chooseOther = [other](QWidget* dialog) {
        // This action runs as the second of the two, so the mode it checks is the one in force at
        // the moment the folder dialog opens.
        auto* setDir = qobject_cast<frmSetDir*>(dialog);
        ASSERT_NE(setDir, nullptr);
        EXPECT_EQ(SameFolderAsSource, 0);
        setDir->Dir1->setPath(other);
        setDir->cmdOK->click();
    };
    {
        // The actions are used up in the order in which the windows open: first the message is
        // answered, then the folder dialog. cmdChangeDir takes the same path as btnSelectFolder
        // above.
        ModalDriver driver({[](QWidget* box) { ClickButton(box, "imgOK"); }, chooseOther});
        window.cmdChangeDir->click();
        EXPECT_EQ(driver.seen, (QStringList{"frmMessage:Set Folder", "frmSetDir"}));
    }
    EXPECT_EQ(OutputFolder, other);
    EXPECT_EQ(ChosenOutputFolder, other);
    EXPECT_EQ(window.lblSaveDir->text(), QDir::toNativeSeparators(other));

    // The mirror mode stays on through a folder change; the label then shows the plain folder.
    window.DoSaveType(1);
    EXPECT_EQ(window.lblSaveDir->text(), QDir::toNativeSeparators(other + "/Create Mirror Folders"));
    {
        // Even a cancelled folder dialog refreshes the label, so the mirror subfolder disappears
        // from the text although the mode and the folder are unchanged.
        ModalDriver driver({[](QWidget* dialog) { static_cast<frmSetDir*>(dialog)->cmdCancel->click(); }});
        window.btnSelectFolder_Click();
    }
    EXPECT_EQ(MirrorFolders, 1);
    EXPECT_EQ(window.lblSaveDir->text(), QDir::toNativeSeparators(other));
}

TEST_F(ConverterWindow, ShowDialogOffersTheSoundFormatsAndReturnsTheChoice)
{
    frmDialog window(nullptr);
    QStringList namesAtOpening;
    QString answer = "/music/sample.wav";
    // Answer takes the place of a dialog on the screen. It captures by reference, so clearing
    // answer later makes the second call behave like a cancelled dialog.
    window.CommonDialog1->Answer = [&](commondialog::CommonDialog& dialog, bool save) {
        EXPECT_FALSE(save);
        EXPECT_EQ(dialog.DialogTitle, "Pick a WAV");
        EXPECT_TRUE(dialog.Filter.startsWith("Wav files (*.wav)|*.wav|MPEG files"));
        EXPECT_TRUE(dialog.Filter.endsWith("WMA files (*.wma)|*.wma"));
        namesAtOpening << dialog.FileName;
        dialog.FileName = answer;
    };
    window.CommonDialog1->InitDir = "/start";
    EXPECT_EQ(window.ShowDialog("Pick a WAV"), "/music/sample.wav");
    answer.clear();
    EXPECT_EQ(window.ShowDialog("Pick a WAV"), "");
    // The first call left "/music/sample.wav" in FileName, yet the second opening finds it empty.
    // ShowDialog clears the name beforehand; otherwise a cancelled dialog would return the
    // previous choice.
    EXPECT_EQ(namesAtOpening, (QStringList{"", ""}));
    EXPECT_EQ(window.CommonDialog1->InitDir, "/start");
}

TEST_F(ConverterWindow, ThePlayersConvertButtonOpensHidesAndShowsTheWindowAgain)
{
    player::frmPlayerMain player;
    // The hooks must be installed before the button is pressed, because the player reaches the
    // converter only through them.
    InstallConverterHooks();
    {
        ModalDriver driver({[](QWidget* window) {
            auto* converter = qobject_cast<frmDialog*>(window);
            ASSERT_NE(converter, nullptr);
            EXPECT_EQ(converter->windowTitle(), "Convert to MP4");
            converter->PanelHide->show(); // as a run shows it
            converter->btnHide->click();
        }});
        QTest::mouseClick(player.btnConvert, Qt::LeftButton);
        EXPECT_EQ(driver.seen, QStringList{"frmDialog"});
    }
    // Hiding ends the modal call but keeps the window loaded. ConverterHidden is then -1, so code
    // testing for the hidden state must not compare with 1.
    frmDialog* converter = LoadedConverter();
    ASSERT_NE(converter, nullptr);
    EXPECT_FALSE(converter->isVisible());
    EXPECT_EQ(ConverterHidden, -1);
    EXPECT_EQ(player.Thetxt[2]->palette().color(QPalette::WindowText), QColor(0, 122, 0));
    EXPECT_EQ(player.Thetxt[2]->text(), "0 Songs");

    // Shown again without modality: the player stays usable.
    QTest::mouseClick(player.btnConvert, Qt::LeftButton);
    EXPECT_TRUE(converter->isVisible());
    EXPECT_FALSE(converter->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Quit unloads it; the next press loads it afresh.
    converter->bntQuit->click();
    EXPECT_EQ(ConverterHidden, 0);
    // The converter counts as unloaded as soon as Quit returns. The local pointer must not be used
    // from here on.
    EXPECT_EQ(LoadedConverter(), nullptr);
    {
        ModalDriver driver({[](QWidget* window) { window->close(); }});
        QTest::mouseClick(player.btnConvert, Qt::LeftButton);
        EXPECT_EQ(driver.seen, QStringList{"frmDialog"});
    }

    // The pickers' protected-file notice and the player's folder dialog are connected too.
    {
        ModalDriver driver({[](QWidget* notice) { notice->findChild<QPushButton*>("cmdQuit")->click(); },
                            [](QWidget* dialog) { static_cast<frmSetDir*>(dialog)->cmdCancel->click(); }});
        ASSERT_TRUE(filepick::ShowProtectedNotice);
        filepick::ShowProtectedNotice(&player);
        player.ShowSetDir();
        EXPECT_EQ(driver.seen, (QStringList{"frmAdd", "frmSetDir"}));
    }
    // The hooks are globals that outlive this test, so they are cleared to keep later tests from
    // opening windows through them.
    filepick::ShowProtectedNotice = nullptr;
    player::ShowConverterWindow = nullptr;
    player::ShowFolderDialog = nullptr;
}

TEST_F(ConverterWindow, QuitAfterTheSetupWindowUnloadsItAndItsDialogs)
{
    player::frmPlayerMain player;
    // The loaded converter deletes itself after it is closed, so the test holds only a reference
    // and must not delete it.
    frmDialog& converter = LoadConverter(&player);
    // A QPointer turns null when its object is destroyed, which lets the test tell a closed dialog
    // from a deleted one.
    QPointer<QDialog> setup, mp3, ogg;
    {
        // Setup, its MP3 and OGG dialogs each opened once and closed again, as a user would.
        ModalDriver driver({[&](QWidget* window) {
                                setup = qobject_cast<QDialog*>(window);
                                // The zero timer lets this action return first, so the MP3 dialog
                                // opens from the event loop of the setup window and not from
                                // inside the driver's action. The following actions schedule their
                                // next step in the same way.
                                QTimer::singleShot(0, window, [window] { static_cast<frmSetup*>(window)->cmdMP3_Click(); });
                            },
                            [&](QWidget* window) {
                                mp3 = qobject_cast<QDialog*>(window);
                                mp3->reject();
                                QTimer::singleShot(0, setup, [&] { static_cast<frmSetup*>(setup.data())->cmdOGG_Click(); });
                            },
                            [&](QWidget* window) {
                                ogg = qobject_cast<QDialog*>(window);
                                ogg->reject();
                                QTimer::singleShot(50, setup, [&] { setup->reject(); });
                            }});
        converter.Image5_Click();
        EXPECT_EQ(driver.seen, (QStringList{"frmSetup", "frmMP3", "frmOgg"}));
    }
    // After being rejected all three dialogs still exist: closing only hides them, and they are
    // kept for reuse until the converter goes.
    ASSERT_TRUE(setup && mp3 && ogg);

    QPointer<frmDialog> alive(&converter);
    converter.bntQuit->click();
    // Posted deletions wait for an event loop, and none runs at this level of the test, so they
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // Each went with the converter, its own close handling and destructor run.
    EXPECT_TRUE(setup.isNull());
    EXPECT_TRUE(mp3.isNull());
    EXPECT_TRUE(ogg.isNull());
}

TEST_F(ConverterWindow, CloseUnloadsTheCdWindowAndWhatItRippedStartsNoRun)
{
    player::frmPlayerMain player;
    frmDialog& converter = LoadConverter(&player);
    converter.TurnOn(OutputFormat::MP3);
    QPointer<frmDialog> alive(&converter);
    bool cdWindowClosed = false;
    // btnConvertCD_Click opens the CD window through this hook, which lets the test supply its own
    // blocking dialog and close the converter while that dialog runs.
    ShowRipCDWindow = [&](QWidget* owner, player::frmPlayerMain*) {
        // A track is ripped, and the converter closes (the player's shutdown) while the CD window shows.
        ASSERT_TRUE(fixtures::WriteToneWav(app::TempFolder() + "/01 Track.wav", 440, 0.3));
        // The dialog lives on the stack but has the converter as its parent. Were the converter
        // deleted during exec, it would destroy this stack object too, so its deletion has to
        // wait.
        QDialog cdWindow(owner);
        cdWindow.setObjectName("frmRipCD");
        QTimer::singleShot(0, &cdWindow, [&] { converter.close(); });
        // exec returns only because closing the converter also closes this dialog; the flag set
        // next is the proof.
        cdWindow.exec();
        cdWindowClosed = true;
    };
    converter.btnConvertCD_Click();
    ShowRipCDWindow = nullptr;
    EXPECT_TRUE(cdWindowClosed);
    // The converter is closed by now, but its own click handler was still running, so it must
    // outlive that call. Only the flush further down may delete it.
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(converter.State(), frmDialog::RunState::Idle);
    EXPECT_FALSE(converter.RunWorking());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // The track lies in the application's temporary folder, outside the fixture's reset, so it is
    // removed for the tests that follow.
    QFile::remove(app::TempFolder() + "/01 Track.wav");
}

TEST_F(ConverterWindow, TheLoadClearsTheStatusLineAndAServerWithoutWmaOffersNoWmaProfile)
{
    frmDialog window(nullptr);
    window.viewEvent->setText("12:00:00  Stop ConvertToMP3");
    window.Form_Load();
    EXPECT_TRUE(window.viewEvent->text().isEmpty());

    window.ApplyWmaAvailability(QString());
    // Starting from true means the test also fails if the setup window never opens and the action
    // never runs.
    bool profileEnabled = true;
    {
        ModalDriver driver({[&](QWidget* setup) {
            profileEnabled = setup->findChild<QWidget*>("udWMAProfile")->isEnabled();
            static_cast<QDialog*>(setup)->reject();
        }});
        window.Image5_Click();
    }
    EXPECT_FALSE(profileEnabled);
}
