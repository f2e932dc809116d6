// The CD window's rip-folder panel, wizard hint, info line and rip-folder status.
#include "cd/frmRipCD.h"

#include "cd/CdHooks.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/tools/ToolHooks.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace cdwin {

namespace {

// Creates a folder named from the album data under `parent`; "" when the name cannot be a folder there.
QString MakeFolder(const QString& parent, const QString& name)
{
    const QString path = app::SafeChildPath(parent, name);
    if (!path.isEmpty())
        QDir().mkpath(path); // an existing folder is passed over
    return path;
}

} // namespace

void frmRipCD::ShowStatusFolder()
{
    setStatus(2, QStringLiteral("Rip Folder: ") + QDir::toNativeSeparators(player::OutputFolder));
}

// Opens the folder panel and locks the main buttons behind it; cmdPanelClose_Click unlocks them.
void frmRipCD::Suggest()
{
    DisableButtons();
    SetPanel();
    PanelFolder->show();
    PanelFolder->raise();
    app::TitlesFromCDDB = 1;
}

void frmRipCD::SetPanel()
{
    lblMainFolder->setText(QDir::toNativeSeparators(app::StartFolder));
    // Option 0 shows the album picture; otherwise the artist and album picture takes its place.
    const bool albumOnly = optFolder[0]->isChecked();
    imgAlbum->setVisible(albumOnly);
    imgArtistAlbum->setVisible(!albumOnly);
}

void frmRipCD::DisableButtons()
{
    // The casts give the list one element type, as the buttons may differ in class. EnableButtons
    // must name the same five, or a button would stay disabled after the panel closes.
    for (QWidget* button : {static_cast<QWidget*>(cmdChangeDir), static_cast<QWidget*>(cmdCDDB),
                            static_cast<QWidget*>(cmdExtract), static_cast<QWidget*>(Command1),
                            static_cast<QWidget*>(Command2)})
        button->setEnabled(false);
}

void frmRipCD::EnableButtons()
{
    for (QWidget* button : {static_cast<QWidget*>(cmdChangeDir), static_cast<QWidget*>(cmdCDDB),
                            static_cast<QWidget*>(cmdExtract), static_cast<QWidget*>(Command1),
                            static_cast<QWidget*>(Command2)})
        button->setEnabled(true);
}

void frmRipCD::optFolder_Click(int Index)
{
    // Ticked first so that the test below sees this choice even when the method is called from
    // code: Index 0 gives style 1, Index 1 gives style 2.
    optFolder[Index]->setChecked(true);
    app::CDFolderStyle = optFolder[0]->isChecked() ? 1 : 2;
    SetPanel();
}

void frmRipCD::Image7_Click()
{
    // Raised just for this call of the folder dialog; cmdChangeDir_Click opens the same dialog
    // with 0.
    player::SetDirForMusicFolder = 1;
    if (player::ShowFolderDialog)
        player::ShowFolderDialog();
    player::SetDirForMusicFolder = 0;
    lblMainFolder->setText(QDir::toNativeSeparators(app::StartFolder));
}

// Builds the rip folder from the album data. With start folder Music, artist Ann and title Blue,
// style 1 aims at Music/Blue and style 2 at Music/Ann/Blue.
void frmRipCD::cmdAuto_Click()
{
    QString folder;
    if (app::CDFolderStyle == 1) {
        folder = MakeFolder(app::StartFolder, app::AlbumTitle);
    } else if (app::CDFolderStyle == 2) {
        const QString artist = MakeFolder(app::StartFolder, app::AlbumArtist);
        // An artist name that cannot be a folder leaves the result empty, so the album is not put
        // straight under the start folder instead.
        if (!artist.isEmpty())
            folder = MakeFolder(artist, app::AlbumTitle);
    }
    // Without a usable name the earlier output folder stays; the label, the status and the closing
    // of the panel follow in either case.
    if (!folder.isEmpty()) {
        player::OutputFolder = folder;
        player::ChosenOutputFolder = folder;
    }
    if (UpdateConverterSaveLabel)
        UpdateConverterSaveLabel();
    ShowStatusFolder();
    cmdPanelClose_Click();
}

void frmRipCD::cmdManual_Click()
{
    // Called directly because Suggest has disabled that button. The panel stays open afterwards,
    // so the main buttons remain locked until it is closed.
    cmdChangeDir_Click();
}

void frmRipCD::cmdChangeDir_Click()
{
    player::SetDirForMusicFolder = 0;
    if (player::ShowFolderDialog)
        player::ShowFolderDialog();
    // The hook may be unset, in which case just the status line shows the folder.
    if (UpdateConverterSaveLabel)
        UpdateConverterSaveLabel();
    ShowStatusFolder();
}

// Ends what Suggest began: the main buttons work again, and the cover search is offered now that
// the folder question is over.
void frmRipCD::cmdPanelClose_Click()
{
    EnableButtons();
    PanelFolder->hide();
    cmdFindCover->show();
    imgFind->show();
    startFlash(1);
}

void frmRipCD::cmdContinue_Click()
{
    PanelWizard->hide();
    app::GuideActive = 0;
}

void frmRipCD::Toggle()
{
    // The icons and the info line exclude each other: a non-zero ShowInfo shows the icons and
    // hides lblInfo.
    const bool icons = app::ShowInfo != 0;
    for (QLabel* icon : Image)
        icon->setVisible(icons);
    // isVisible is also false while the window itself is hidden, so a call before it is shown
    // hides this icon.
    imgFind->setVisible(icons && cmdFindCover->isVisible());
    Label3->setVisible(icons);
    lblInfo->setVisible(!icons);
    // The button shows what a click does next: "off" while the icons stand for the info line.
    btnInfo->setText(app::ShowInfo == 1 ? QStringLiteral("i") : QStringLiteral("I"));
    btnInfo->setProperty("infoOff", app::ShowInfo == 1);
}

void frmRipCD::btnInfo_Click()
{
    // A value other than 1 becomes 1, so ShowInfo is 0 or 1 after a click.
    app::ShowInfo = app::ShowInfo == 1 ? 0 : 1;
    Toggle();
}

} // namespace cdwin
