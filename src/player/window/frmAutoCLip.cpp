/*
 * Builds a modal dialog that works on a copy of the player's auto-clip entries. Form_Load, run at
 * the end of the constructor, copies the paths from the player window's lstAutoClip into two
 * parallel lists, and the add, remove and clear handlers change both together, so that a row means
 * the same clip in each. Only cmdDone_Click writes the paths and the AutoClip switch back to the
 * player.
 */
#include "player/window/frmAutoCLip.h"

#include "app/AppFolder.h"
#include "player/clips/ClipButtons.h"
#include "player/skin/PlayerDialog.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace player {

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
    // one; switching this off keeps Enter from adding or clearing clips.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmAutoCLip::frmAutoCLip(frmPlayerMain* main) : QDialog(main), m_main(main)
{
    setObjectName(QStringLiteral("frmAutoCLip"));
    setWindowTitle(QStringLiteral("Auto Clip"));
    setModal(true);
    ApplySkinPalette(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Automatically play clips when fading between songs"), this), 0, 0, 1, 2);
    chkAutoClip = new QCheckBox(QStringLiteral("Use Auto Clip"), this);
    chkAutoClip->setObjectName(QStringLiteral("chkAutoClip"));
    grid->addWidget(chkAutoClip, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Clips"), this), 2, 0, 1, 2);
    lstClips = new QListWidget(this);
    lstClips->setObjectName(QStringLiteral("lstClips"));
    grid->addWidget(lstClips, 3, 0, 4, 1);
    // Never put in the grid: it only carries the paths beside the visible names. Its parent, the
    // dialog, deletes it.
    lstFullPath = new QListWidget(this);
    lstFullPath->setObjectName(QStringLiteral("lstFullPath"));
    lstFullPath->hide();

    cmdAddClip = makeButton(this, "cmdAddClip", "Add Clip");
    cmdRemoveClip = makeButton(this, "cmdRemoveClip", "Remove Clip");
    cmdClearAll = makeButton(this, "cmdClearAll", "Clear All");
    grid->addWidget(cmdAddClip, 3, 1);
    grid->addWidget(cmdRemoveClip, 4, 1);
    grid->addWidget(cmdClearAll, 5, 1);
    // The clip list spans rows 3 to 6, and row 6 takes the spare height, so the three buttons in
    // rows 3 to 5 stay together at the top.
    grid->setRowStretch(6, 1);
    auto* row = new QHBoxLayout;
    cmdDone = makeButton(this, "cmdDone", "Done");
    cmdCancel = makeButton(this, "cmdCancel", "Cancel");
    row->addStretch(1);
    row->addWidget(cmdDone);
    row->addWidget(cmdCancel);
    grid->addLayout(row, 7, 0, 1, 2);

    connect(cmdAddClip, &QPushButton::clicked, this, &frmAutoCLip::cmdAddClip_Click);
    connect(cmdRemoveClip, &QPushButton::clicked, this, &frmAutoCLip::cmdRemoveClip_Click);
    connect(cmdClearAll, &QPushButton::clicked, this, &frmAutoCLip::cmdClearAll_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmAutoCLip::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoCLip::cmdCancel_Click);
    Form_Load();
}

void frmAutoCLip::Form_Load()
{
    chkAutoClip->setChecked(AutoClip == 1);
    for (int i = 0; i < m_main->lstAutoClip->count(); ++i) {
        const QString path = m_main->lstAutoClip->item(i)->text();
        const QFileInfo file(path);
        // A path that is no existing file gets a blank name instead of being skipped. Skipping it
        // in one list would shift the rows below, and a later removal would then take out the
        // wrong path.
        lstClips->addItem(file.isFile() ? file.fileName() : QString());
        lstFullPath->addItem(path);
    }
}

void frmAutoCLip::cmdAddClip_Click()
{
    const QString folder = LastClipFolder.isEmpty() ? app::AppFolder() : LastClipFolder;
    const QString file = OpenClipFile(this, folder, QStringLiteral("MP3 (*.mp3)"));
    if (file.isEmpty())
        return;
    lstFullPath->addItem(file);
    lstClips->addItem(QFileInfo(file).fileName());
}

void frmAutoCLip::cmdRemoveClip_Click()
{
    const int row = lstClips->currentRow();
    if (row < 0) {
        QMessageBox::information(this, QStringLiteral("Clips"), QStringLiteral("Select a clip"));
        return;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here. Both lists lose
    // the same row, which keeps them aligned.
    delete lstClips->takeItem(row);
    delete lstFullPath->takeItem(row);
    // The entry before the removed one becomes selected; none when the first went.
    lstClips->setCurrentRow(row - 1);
    if (row == 0)
        lstClips->clearSelection();
}

void frmAutoCLip::cmdClearAll_Click()
{
    lstClips->clear();
    lstFullPath->clear();
}

void frmAutoCLip::cmdDone_Click()
{
    AutoClip = chkAutoClip->isChecked() ? 1 : 0;
    if (SkinImage* button = m_main->btnRound.value(2))
        button->setPicture(AutoClip == 1 ? 17 : 18);
    // Refilled from the hidden list, since the visible one holds bare file names.
    QListWidget* list = m_main->lstAutoClip;
    list->clear();
    for (int i = 0; i < lstFullPath->count(); ++i)
        list->addItem(lstFullPath->item(i)->text());
    // No entry selected: the next auto clip is the first.
    list->setCurrentRow(-1);
    accept();
}

void frmAutoCLip::cmdCancel_Click()
{
    reject();
}

} // namespace player
