// The browsing side of the pickers: activation, the type filter, drive and folder changes, the found
// list and the search of all sub-folders.
#include "filepick/FilePicker.h"

#include "filepick/CheckWMA.h"
#include "filepick/DriveList.h"
#include "filepick/FileList.h"
#include "filepick/FolderList.h"
#include "filepick/FolderWalk.h"
#include "filepick/PickerHooks.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>

using namespace filepick;

QString FilePicker::SearchCaption()
{
    return tr("Search and add files from all of these folders");
}

int FilePicker::CheckWMA(const QString& path)
{
    // The namespace is needed: a plain CheckWMA would find this member first and call itself
    // without end.
    return filepick::CheckWMA(path);
}

void FilePicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. They must not reload the filters and lists.
    if (!event->spontaneous())
        Activate();
}

QString FilePicker::folder() const
{
    return m_folders->path();
}

bool FilePicker::moveToFolder(const QString& folder)
{
    return m_folders->setPath(app::MapFixedPath(folder));
}

// Needs a picker with a search side, since m_ignore is null without one; other pickers must
// override this.
void FilePicker::Activate()
{
    m_activating = true;
    // Keeps the index within the box's entries: -1 becomes 0 and 7 becomes 4.
    m_ignore->setCurrentIndex(qBound(0, IgnoreSmallFiles, SizeFilterCount - 1));
    moveToFolder(LastPickerFolder.isEmpty() ? app::StartFolder : LastPickerFolder);
    m_drive->refresh();
    // Asks for the actual folder, which may differ from the requested one if the move failed.
    m_drive->showDriveOf(folder());
    // Must come before SetFilter, which builds the pattern from the boxes.
    LoadBoxesFromFilters();
    SetFilter();
    m_activating = false;
    GetFiles();
    m_folders->setFocus();
}

void FilePicker::LoadBoxesFromFilters()
{
    for (int i = 0; i < m_filterBoxes.size(); ++i)
        m_filterBoxes[i]->setChecked(app::FileTypeFilters[size_t(i)] != 0);
}

// Ticks stay local to the window until this stores them as 1 or 0.
void FilePicker::CopyBoxesToFilters()
{
    for (int i = 0; i < m_filterBoxes.size(); ++i)
        app::FileTypeFilters[size_t(i)] = m_filterBoxes[i]->isChecked() ? 1 : 0;
}

void FilePicker::SetFilter()
{
    FilterBoxes boxes{};
    for (int i = 0; i < m_filterBoxes.size(); ++i)
        boxes[size_t(i)] = m_filterBoxes[i]->isChecked() ? 1 : 0;
    m_filePattern = BuildFilePattern(boxes, m_design.aiff);
    m_files->setPattern(m_filePattern);
    // Here File1 is the found list itself, so its new pattern is enough.
    if (!m_design.searchSide)
        return;
    m_searchFiles->setPattern(m_filePattern);
    GetFiles();
}

void FilePicker::SetAllFilters(bool on)
{
    for (QCheckBox* box : std::as_const(m_filterBoxes))
        box->setChecked(on);
    SetFilter();
}

void FilePicker::GetFiles()
{
    if (!m_design.searchSide)
        return;
    m_foundNames->clear();
    m_foundPaths->clear();
    for (const QString& name : m_files->names()) {
        if (!PassesExtensionMatch(name, m_filePattern))
            continue;
        m_foundNames->addItem(name);
        m_foundPaths->addItem(JoinFolder(m_files->path(), name));
    }
}

void FilePicker::folderChanged()
{
    m_files->setPath(folder());
    if (m_searchFiles)
        m_searchFiles->setPath(folder());
    // Lets Add All run again, as it refuses a second run until this is reset.
    m_allAdded = false;
}

void FilePicker::ChooseDrive(const QString& root)
{
    // When busy or when the root cannot be opened, the drive list goes back to the current
    // folder's drive.
    if (isBusy() || !m_folders->setPath(root))
        m_drive->showDriveOf(folder());
}

void FilePicker::SetInsertMode(int mode)
{
    if (mode < 0 || mode >= m_insertButtons.size())
        return;
    AddSongsMode = mode;
    m_insertButtons[mode]->setChecked(true);
}

void FilePicker::SearchClicked()
{
    if (!m_design.searchSide)
        return;
    if (IsDriveRoot(folder())) {
        if (ShowPickerMessage)
            ShowPickerMessage(this, tr("Select a start folder"), tr("Search"), MessageIcon::Information);
        return;
    }
    // Comes before the isBusy test, because a running search counts as busy and this click has to
    // stop it.
    if (m_walk->isRunning()) {
        m_walk->stop();
        return;
    }
    if (isBusy())
        return;
    m_search->setCaption(tr("Stop Search"));
    GetAllFiles();
}

void FilePicker::GetAllFiles()
{
    if (!m_design.searchSide || isBusy())
        return;
    // Set before the walk starts, so that its folder changes do not refill the found list.
    m_searchInProgress = true;
    m_foundNames->clear();
    m_foundPaths->clear();
    setJob(Job::Search);
    m_walk->start(folder());
}

void FilePicker::searchFinished()
{
    m_searchFiles->setPath(folder());
    m_search->setCaption(SearchCaption());
    m_searchInProgress = false;
    setJob(Job::None);
    // Comes last: while a job is set, reject would merely hold the close request again.
    closeIfPending();
}
