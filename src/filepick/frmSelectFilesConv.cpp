/*
 * Gives FilePicker the converter's texts and options and its three ways out. Done clears the
 * receiver's queue and leaves the files to HandOverChosen, Cancel only remembers the filters and
 * folder, and the close box also unloads.
 */
#include "filepick/frmSelectFilesConv.h"

#include "filepick/PickerState.h"

using namespace filepick;

namespace {

PickerDesign ConvDesign()
{
    PickerDesign design;
    design.objectName = QStringLiteral("frmSelectFilesConv");
    design.caption = QObject::tr("Select Files for Conversion");
    design.aiff = AiffPieces::AifThenAiff;
    design.filtersInPanel = false;
    design.chosenPathsName = QStringLiteral("List4");
    design.folderLabel = QObject::tr("Directory folders");
    design.folderHint = QObject::tr("(Double click to change directory)");
    design.foundLabel = QObject::tr("Files found in selected directory folder");
    design.foundHint = QObject::tr("(Double click to add to conversion queue)");
    design.chosenLabel = QObject::tr("Conversion Queue");
    design.chosenHint = QObject::tr("(Double click to remove from conversion queue)");
    return design;
}

} // namespace

frmSelectFilesConv::frmSelectFilesConv(QWidget* parent) : FilePicker(ConvDesign(), parent)
{
}

void frmSelectFilesConv::Done()
{
    CopyBoxesToFilters();
    // Sent before the hand-over starts, since a clear that came later would drop the files just
    // added.
    emit ClearQueue();
    // The dialog is accepted in the second callback and not after this call, so HandOverChosen
    // decides when the window closes.
    HandOverChosen([this](const QString& name, const QString& path) { emit AddToQueue(name, path); },
                   [this] { QDialog::done(Accepted); });
}

void frmSelectFilesConv::Cancel()
{
    CopyBoxesToFilters();
    LastPickerFolder = folder();
    QDialog::done(Rejected);
}

bool frmSelectFilesConv::CloseBox()
{
    CopyBoxesToFilters();
    Unload();
    return true;
}
