/*
 * Lets the user pick the folder where a database search starts, and whether its subfolders count.
 * Picking a drive moves the folder list to that root, and the folder list's path is the answer. OK
 * and Cancel report through DatabaseFolderChosen, while the path is read with chosenFolder, so the
 * caller must do that before the dialog is destroyed.
 */
#include "database/FrmGeneral.h"

#include "app/ExistingFolder.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "database/DatabaseState.h"
#include "database/PictureButton.h"
#include "filepick/DriveList.h"
#include "filepick/FolderList.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

namespace database {

namespace {

// "Include Sub Folders" keeps its last state for the run, as the picker stays loaded.
bool IncludeSubsTicked = true;

} // namespace

FrmGeneral::FrmGeneral(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmGeneral"));
    setFixedSize(app::Px(5235), app::Px(5010));
    auto* label = new QLabel(QStringLiteral("Select a drive and folder to start searching from."), this);
    label->setObjectName(QStringLiteral("lblStartFrom"));
    label->setAlignment(Qt::AlignCenter);
    app::SetTwips(label, 120, 120, 4995, 255);
    Drive1 = new DriveList(this);
    app::SetTwips(Drive1, 240, 480, 4755, 315);
    Dir1 = new FolderList(this);
    app::SetTwips(Dir1, 240, 900, 4755, 3180);
    cmdOK = PictureButton(this, "cmdOK", QStringLiteral("OK"), 240, 4440);
    cmdCancel = PictureButton(this, "cmdCancel", QStringLiteral("Cancel"), 1485, 4440);
    chkSubs = new QCheckBox(QStringLiteral("Include Sub Folders"), this);
    chkSubs->setObjectName(QStringLiteral("chkSubs"));
    chkSubs->setChecked(IncludeSubsTicked);
    app::SetTwips(chkSubs, 2835, 4500, 2160, 255);
    connect(Drive1, &DriveList::driveChosen, this, &FrmGeneral::Drive1_Change);
    connect(cmdOK, &QAbstractButton::clicked, this, &FrmGeneral::cmdOK_Click);
    connect(cmdCancel, &QAbstractButton::clicked, this, &FrmGeneral::cmdCancel_Click);
    showDefaultFolder();
}

void FrmGeneral::showDefaultFolder()
{
    // a default folder that is gone opens its nearest parent, not an empty list
    Dir1->setPath(app::ExistingFolder(player::DefaultMusicFolder.isEmpty() ? app::StartFolder
                                                                           : player::DefaultMusicFolder));
    // Showing the drive raises no change, so the folder list stays at the default folder.
    Drive1->showDriveOf(Dir1->path());
}

QString FrmGeneral::chosenFolder() const { return Dir1->path(); }

void FrmGeneral::Drive1_Change(const QString& root)
{
    // Repeats until the root can be listed or the user declines. On No the drive box goes back to
    // the drive of the folder list's path, so the two agree again.
    while (!Dir1->setPath(root)) {
        const auto answer = QMessageBox::warning(
            this, QStringLiteral("Change Drive"),
            QStringLiteral("Not ready reading Drive ") + Drive1->drive().toUpper() + QStringLiteral(" Retry?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            Drive1->showDriveOf(Dir1->path());
            return;
        }
    }
}

void FrmGeneral::cmdOK_Click()
{
    // The tick is remembered only on OK; Cancel leaves both it and DatabaseIncludeSubfolders as
    // they were.
    IncludeSubsTicked = chkSubs->isChecked();
    DatabaseIncludeSubfolders = chkSubs->isChecked() ? -1 : 0;
    DatabaseFolderChosen = -1;
    accept();
}

void FrmGeneral::cmdCancel_Click()
{
    DatabaseFolderChosen = 0;
    reject();
}

void FrmGeneral::keyPressEvent(QKeyEvent* event)
{
    // Swallows Enter and Escape when they reach the dialog. QDialog would otherwise close on
    // Escape through reject alone, skipping cmdCancel_Click and leaving DatabaseFolderChosen at
    // its earlier value.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace database
