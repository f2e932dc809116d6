/*
 * Drives the folder chooser through its own widgets and checks which of the player's and
 * application's folder settings it writes. A mode flag decides the result of OK: with 0 the output
 * folder changes, with 1 the music and start folders change too and the flag goes back to 0. These
 * settings are globals that outlive a test, so the chooser's tests reset them, seed folders, and
 * call Form_Load before they press a button. Boxes opened by a click are modal, so a ModalDriver
 * holding one queued action per expected window answers them while the click is still running.
 */
#include "player/ModalDriver.h"

#include "converter/OutputFolders.h"
#include "converter/frmAdd.h"
#include "converter/frmSetDir.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "filepick/DriveList.h"
#include "filepick/FolderList.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"
#include "player/web/WebPages.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace converter;

namespace {

// Cleans the path because tests compare it as a string with Dir1->path(). mkpath also makes
// missing parents and succeeds on an existing folder, so "music/Chosen" may follow "music".
QString MakeFolder(const QString& name)
{
    const QString folder = QDir::cleanPath(fixtures::TempPath(name));
    QDir().mkpath(folder);
    return folder;
}

// Answers the new-folder input box with `name` (after checking the proposed name).
ModalDriver::Action Answer(const QString& name, const QString& proposed = QString())
{
    // Both strings are captured by copy, because the action runs after Answer has returned.
    return [name, proposed](QWidget* window) {
        auto* box = qobject_cast<QInputDialog*>(window);
        // A failed ASSERT leaves just this lambda and not the test; it keeps the null pointer from
        // being used below.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textValue(), proposed);
        box->setTextValue(name);
        box->accept();
    };
}

// Puts the chooser's globals back to the output-folder mode with nothing set. The album title and
// artist are not among them, so the test that sets those clears them itself.
void Reset()
{
    player::SetDirForMusicFolder = 0;
    player::OutputFolder.clear();
    player::ChosenOutputFolder.clear();
    player::DefaultMusicFolder.clear();
    app::StartFolder.clear();
}

} // namespace

TEST(SetDir, MusicFolderModeSetsEveryFolderAndEndsTheMode)
{
    Reset();
    const QString music = MakeFolder("music");
    const QString chosen = MakeFolder("music/Chosen");
    player::DefaultMusicFolder = music;
    // A second existing folder as a decoy: if Form_Load read the output folder in this mode, Dir1
    // would show "not-this" instead of the music folder.
    player::OutputFolder = MakeFolder("not-this");
    player::SetDirForMusicFolder = 1;
    {
        frmSetDir dialog;
        dialog.Form_Load();
        EXPECT_EQ(dialog.Dir1->path(), music);
        dialog.cmdCancel->click();
    }
    EXPECT_EQ(player::SetDirForMusicFolder, 1) << "Cancel leaves the mode to the caller";

    frmSetDir dialog;
    dialog.Form_Load();
    dialog.Dir1->setPath(chosen);
    dialog.cmdOK->click();
    EXPECT_EQ(app::StartFolder, chosen);
    EXPECT_EQ(player::DefaultMusicFolder, chosen);
    EXPECT_EQ(player::OutputFolder, chosen);
    EXPECT_EQ(player::ChosenOutputFolder, chosen);
    EXPECT_EQ(player::SetDirForMusicFolder, 0);
}

TEST(SetDir, OutputFolderModeSetsOnlyTheOutputFolder)
{
    Reset();
    const QString output = MakeFolder("output");
    const QString other = MakeFolder("output2");
    // This folder need not exist, as the mode must neither open it nor change it.
    player::DefaultMusicFolder = "/music";
    player::OutputFolder = output;
    frmSetDir dialog;
    dialog.Form_Load();
    EXPECT_EQ(dialog.Dir1->path(), output);
    dialog.Dir1->setPath(other);
    dialog.cmdOK->click();
    EXPECT_EQ(player::OutputFolder, other);
    EXPECT_EQ(player::ChosenOutputFolder, other);
    EXPECT_EQ(player::DefaultMusicFolder, "/music");
    EXPECT_TRUE(app::StartFolder.isEmpty());

    // An empty or missing output folder leaves the list where it started.
    player::OutputFolder.clear();
    frmSetDir fresh;
    // The starting path is read before Form_Load, so the test makes no assumption about where a
    // new list begins.
    const QString initial = fresh.Dir1->path();
    fresh.Form_Load();
    EXPECT_EQ(fresh.Dir1->path(), initial);
    // One path is missing from the root down, the other lies two levels below an existing folder.
    // Neither may move the list, not even to the nearest parent that exists.
    for (const QString& missing : {QStringLiteral("/no/such/folder"), output + QStringLiteral("/gone/too")}) {
        player::OutputFolder = missing;
        frmSetDir again;
        again.Form_Load();
        EXPECT_EQ(again.Dir1->path(), initial) << missing.toStdString();
    }
    // The same fallback holds in the music-folder mode. FrmGeneral behaves differently and opens a
    // missing music folder at its parent.
    player::SetDirForMusicFolder = 1;
    player::DefaultMusicFolder = output + QStringLiteral("/gone");
    frmSetDir music;
    music.Form_Load();
    EXPECT_EQ(music.Dir1->path(), initial);
    player::SetDirForMusicFolder = 0;
}

TEST(SetDir, TheChooserOpensCentredOverTheWindowTheUserSees)
{
    Reset();
    player::OutputFolder = MakeFolder("centred");
    QWidget shown;
    shown.setGeometry(150, 100, 600, 500); // on the 800 x 800 test screen, which the chooser is kept on
    shown.show();
    // Qt::Window makes this a window of its own although it has a parent, so the chooser must look
    // past its owner to the visible window behind it.
    QWidget notYetShown(&shown, Qt::Window); // a window made but not shown, at the screen's corner
    QRect placed;
    ModalDriver driver({[&placed](QWidget* window) {
        // The position is taken here because the chooser is open just for the length of the modal
        // call; reject then lets ShowSetDir return.
        placed = window->frameGeometry();
        qobject_cast<QDialog*>(window)->reject();
    }});
    ShowSetDir(&notYetShown);
    ASSERT_FALSE(placed.isNull());
    // The distance is the horizontal plus the vertical offset, so 15 pixels across and 25 down
    // still pass.
    EXPECT_LE((placed.center() - shown.frameGeometry().center()).manhattanLength(), 40)
        << placed.x() << "," << placed.y();
}

TEST(SetDir, CreateNewFolderAddsOneFolderToTheCurrentOne)
{
    Reset();
    const QString data = MakeFolder("Data");
    player::OutputFolder = data;
    frmSetDir dialog;
    dialog.Form_Load();
    {
        // The actions are used in order: the first names the folder, the second confirms it.
        ModalDriver driver({Answer("Rips"), [](QWidget* box) { ClickButton(box, "imgOK"); }});
        dialog.cmdCreateDir->click();
        EXPECT_EQ(driver.seen, (QStringList{"InputBox", "frmMessage:New Folder"}));
    }
    EXPECT_TRUE(QFileInfo(data + "/Rips").isDir());
    EXPECT_EQ(dialog.Dir1->path(), data + "/Rips");

    // An existing name: no error, that folder becomes the current one.
    dialog.Dir1->setPath(data);
    {
        // The queue holds no answer for a confirmation, since an existing folder is opened without
        // asking.
        ModalDriver driver({Answer("Rips")});
        dialog.cmdCreateDir->click();
    }
    EXPECT_EQ(dialog.Dir1->path(), data + "/Rips");

    // Cancelled confirmation and an empty answer create nothing; a name with a separator is confirmed like any
    // other and then creates nothing, with no message of its own.
    dialog.Dir1->setPath(data);
    {
        QString confirmed;
        // Five actions serve the three clicks below: "Later" and its cancelled confirmation, then
        // the empty answer, then "a/b" and its confirmation.
        ModalDriver driver({Answer("Later"), [](QWidget* box) { ClickButton(box, "btnCancel"); }, Answer(""),
                            Answer("a/b"),
                            [&confirmed](QWidget* box) {
                                confirmed = qobject_cast<player::frmMessage*>(box)->lblMessage->text();
                                ClickButton(box, "imgOK");
                            }});
        dialog.cmdCreateDir->click();
        dialog.cmdCreateDir->click();
        dialog.cmdCreateDir->click();
        EXPECT_EQ(driver.seen,
                  (QStringList{"InputBox", "frmMessage:New Folder", "InputBox", "InputBox", "frmMessage:New Folder"}));
        EXPECT_EQ(confirmed, "Create folder - " + QDir::toNativeSeparators(data + "/a/b"));
    }
    // Neither "Later" nor "a" may appear beside the folder made earlier.
    EXPECT_EQ(QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Rips"});
    EXPECT_EQ(dialog.Dir1->path(), data);

    // A name as typed, a leading blank included, is the folder's name: no message beyond the confirmation.
    {
        ModalDriver driver({Answer(" Live")});
        dialog.cmdCreateDir->click();
        EXPECT_EQ(driver.seen, (QStringList{"InputBox", "frmMessage:New Folder"}));
    }
    EXPECT_EQ(dialog.Dir1->path(), data + "/ Live");

    // At a root the name follows the root's own separator.
    QString created;
    // Joining with a fixed separator would give "//tmp" here.
    ASSERT_TRUE(CreateChildFolder("/", "tmp", &created));
    EXPECT_EQ(created, "/tmp");
    // ".." would name the parent and not a child, so it is refused.
    EXPECT_FALSE(CreateChildFolder(data, "..", &created));
}

TEST(SetDir, TheCdWindowsAlbumIsProposedAsOneFolderName)
{
    Reset();
    const QString data = MakeFolder("cd-data");
    player::OutputFolder = data;
    app::AlbumArtist = "a/b";
    app::AlbumTitle = "Live";
    EXPECT_TRUE(ProposedFolderName().isEmpty()) << "no CD window shown";

    // A plain widget with this object name is enough, so the CD window is recognised by its name
    // and by being shown, not by its class.
    QWidget cdWindow;
    cdWindow.setObjectName("frmRipCD");
    cdWindow.show();
    EXPECT_EQ(ProposedFolderName(), "a-b - Live");
    frmSetDir dialog;
    dialog.Form_Load();
    {
        ModalDriver driver({Answer("a-b - Live", "a-b - Live")});
        dialog.cmdCreateDir->click();
    }
    EXPECT_EQ(dialog.Dir1->path(), data + "/a-b - Live");
    EXPECT_FALSE(QFileInfo::exists(data + "/a")) << "the title's slash made no sub-folder";

    // Without a title nothing is proposed, even though the artist is still set.
    app::AlbumTitle.clear();
    EXPECT_TRUE(ProposedFolderName().isEmpty());
    app::AlbumArtist.clear();
}

TEST(ProtectedNotice, MoreInformationShowsTheProductPageModallyEachTimeAndCloseEndsIt)
{
    QList<int> pages;
    // The hook replaces the real browser window and records the page set at the time of each call.
    // It refers to locals of this test, so it is cleared again below before they go.
    player::ShowBrowserModal = [&](QWidget* owner) {
        pages << player::BrowserPage;
        EXPECT_EQ(owner->objectName(), QStringLiteral("frmAdd"));
    };
    frmAdd notice;
    notice.show();
    EXPECT_EQ(notice.Label1->text(), "Some files are encrypted and cannot be converted using conventional methods. ");
    notice.cmdHomePage->click();
    notice.cmdHomePage->click();
    player::ShowBrowserModal = nullptr;
    // Two clicks must give two entries, both for the same page; a notice that opened the page just
    // once would leave one.
    EXPECT_EQ(pages, QList<int>(2, player::CaptureProductPage));
    EXPECT_TRUE(notice.isVisible());
    notice.cmdQuit->click();
    EXPECT_FALSE(notice.isVisible());
}

