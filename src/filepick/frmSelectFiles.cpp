/*
 * Gives FilePicker the wizard's texts and options and its own opening and closing steps. Activate
 * starts from an emptied chosen list and the remembered filters and folder. Done sends the whole
 * choice as signals in list order, while Cancel sends none; both store the filter boxes and the
 * folder in shared state.
 */
#include "filepick/frmSelectFiles.h"

#include "filepick/DriveList.h"
#include "filepick/PickerState.h"

#include "app/SharedState.h"

#include <QDir>

using namespace filepick;

namespace {

PickerDesign WizardDesign()
{
    PickerDesign design;
    design.objectName = QStringLiteral("frmSelectFiles");
    design.caption = QObject::tr("Select Dance Music for Beat Matching");
    design.aiff = AiffPieces::Aiff;
    design.searchSide = false;
    design.insertButtons = 2;
    design.chosenPathsName = QStringLiteral("List2");
    design.folderLabel = QObject::tr("Directory folders");
    design.folderHint = QObject::tr("(Double click to change folder)");
    design.foundLabel = QObject::tr("Files found in selected folder");
    design.foundHint = QObject::tr("(Double click to add to queue)");
    design.chosenLabel = QObject::tr("Queue");
    design.chosenHint = QObject::tr("(Double click to remove from queue)");
    return design;
}

} // namespace

frmSelectFiles::frmSelectFiles(QWidget* parent) : FilePicker(WizardDesign(), parent)
{
}

void frmSelectFiles::Activate()
{
    // Of the shared modes only 1 is passed on; 0 and 2 leave the buttons as they are.
    if (AddSongsMode == 1)
        SetInsertMode(1);
    RemoveAll();
    LoadBoxesFromFilters();
    SetFilter();
    moveToFolder(QDir::rootPath());
    moveToFolder(LastPickerFolder.isEmpty() ? app::StartFolder : LastPickerFolder);
    m_drive->refresh();
    // folder() is read after both moves, so the drive shown matches where the picker ended up.
    m_drive->showDriveOf(folder());
    update();
}

void frmSelectFiles::Done()
{
    // Must come before the first AddToQueue, or it would wipe the new entries. An empty choice
    // therefore leaves an empty queue.
    emit ClearQueue();
    CopyBoxesToFilters();
    for (int i = 0; i < chosenCount(); ++i)
        emit AddToQueue(chosenName(i), chosenPath(i));
    LastPickerFolder = folder();
    QDialog::done(Accepted);
}

void frmSelectFiles::Cancel()
{
    CopyBoxesToFilters();
    LastPickerFolder = folder();
    Unload();
    QDialog::done(Rejected);
}

bool frmSelectFiles::CloseBox()
{
    return false;
}
