/*
 * Gives FilePicker the play list's texts and options and returns the result through shared
 * variables. Done sizes PickedFiles first and lets HandOverChosen fill it by callback; Cancel and
 * the close box share HandOverNothing, which resets the result.
 */
#include "filepick/frmSelectFilesNew.h"

#include "filepick/PickerState.h"

#include <QLabel>
#include <memory>

using namespace filepick;

namespace {

PickerDesign NewDesign()
{
    PickerDesign design;
    design.objectName = QStringLiteral("frmSelectFilesNew");
    design.caption = QObject::tr("Select Audio Files for Play List");
    design.aiff = AiffPieces::Aif;
    design.insertButtons = 3;
    design.countLabel = true;
    design.chosenPathsName = QStringLiteral("List4");
    design.folderLabel = QObject::tr("Folders");
    design.folderHint = QObject::tr("(Double click to change folder)");
    design.foundLabel = QObject::tr("Files found in selected folder");
    design.foundHint = QObject::tr("(Double click to add to queue)");
    design.chosenLabel = QObject::tr("Queue");
    design.chosenHint = QObject::tr("(Double click to remove)");
    return design;
}

} // namespace

frmSelectFilesNew::frmSelectFilesNew(QWidget* parent) : FilePicker(NewDesign(), parent)
{
}

void frmSelectFilesNew::Activate()
{
    FilePicker::Activate();
    m_total->clear();
    SetInsertMode(AddSongsMode);
}

void frmSelectFilesNew::Done()
{
    CopyBoxesToFilters();
    const int count = chosenCount();
    // One slot more than chosen, so slot 0 exists even for an empty choice. With three chosen and
    // one filtered out there are four slots: 0 and 1 filled, 2 and 3 empty, and PickedFileLast is
    // 2.
    PickedFiles = QStringList(count + 1, QString());
    PickedFileLast = count - 1;
    // Shared ownership keeps the count alive for as long as the callback exists, even past the end
    // of Done.
    auto kept = std::make_shared<int>(0);
    HandOverChosen(
        [kept](const QString&, const QString& path) {
            // PickedFiles is program-wide and could have been replaced since it was sized, so each
            // write checks it.
            if (*kept < PickedFiles.size())
                PickedFiles[(*kept)++] = path;
        },
        [this] {
            LastPickerFolder = folder();
            QDialog::done(Accepted);
        });
}

void frmSelectFilesNew::HandOverNothing()
{
    PickedFiles = QStringList{QString()};
    PickedFileLast = 0;
    CopyBoxesToFilters();
}

void frmSelectFilesNew::Cancel()
{
    HandOverNothing();
    QDialog::done(Rejected);
}

bool frmSelectFilesNew::CloseBox()
{
    HandOverNothing();
    return true;
}
