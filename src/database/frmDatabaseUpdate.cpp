// The song database's update: a walk of the chosen folder tree that adds one record per new file of a
// ticked type, yielding to the event loop once per folder; Abort ends it at the next folder. A record
// counts once it is committed: a batch that fails (a full disk) is taken off the count and reported.
#include "database/frmDatabase.h"

#include "database/DatabaseState.h"
#include "database/FrmGeneral.h"
#include "database/SongTags.h"
#include "filepick/FilePattern.h"
#include "filepick/FolderWalk.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QTableView>

namespace database {

void frmDatabase::cmdUpdate_Click()
{
    if (TypeFilePattern.isEmpty()) {
        m_player.Message(QStringLiteral("Update Data"), QStringLiteral("No filters selected"), 0);
        return;
    }
    player::DatabaseUpdating = 1;
    DatabaseFolderChosen = 0;
    FrmGeneral picker(this);
    picker.exec();
    if (DatabaseFolderChosen == 0) {
        player::DatabaseUpdating = 0;
        return;
    }
    lblSearching->setText(picker.chosenFolder());
    setCursor(Qt::WaitCursor);
    cmdUpdate->hide();
    setWalkLock(true);
    DoSearch();
    m_walk->start(picker.chosenFolder());
}

void frmDatabase::DoSearch()
{
    UpdateRecordCount();
    m_knownPaths.clear();
    const int column = PathFile;
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_knownPaths.insert(m_model->index(row, column).data().toString());
    m_walkTotal = m_model->rowCount();
    m_batchPaths.clear();
    m_notStored = 0;
    m_storeError.clear();
    const QString pattern = TypeFilePattern;
    const bool subFolders = DatabaseIncludeSubfolders != 0;
    delete m_walk;
    m_walk = new filepick::FolderWalk(
        [subFolders](const QString& folder) { return subFolders ? filepick::ListSubFolders(folder) : QStringList(); },
        [pattern](const QString& folder) { return filepick::ListMatchingFiles(folder, pattern); }, this);
    connect(m_walk, &filepick::FolderWalk::folderChanged, this, [this](const QString& folder) {
        DatabaseWalkRunning = -1;
        lblSearching->setText(folder);
        // One transaction per folder: a folder's records are written together.
        endBatch();
        m_batchOpen = m_table.BeginBatch();
    });
    connect(m_walk, &filepick::FolderWalk::fileFound, this,
            [this](const QString&, const QString& path) { addFile(path); });
    connect(m_walk, &filepick::FolderWalk::finished, this, &frmDatabase::walkFinished);
    DatabaseWalkRunning = -1;
}

void frmDatabase::addFile(const QString& fullPath)
{
    // Paths compare exactly: two names that differ in case are two files here.
    if (m_knownPaths.contains(fullPath))
        return;
    SongRecord record = RecordForFile(fullPath);
    ReadSongTags(fullPath, record);
    if (!m_table.Insert(record)) {
        ++m_notStored;
        m_storeError = m_table.lastError();
        // SQLite may have undone the whole batch with the failed insert: undo it for certain, then go on.
        if (m_batchOpen) {
            m_table.CancelBatch();
            dropBatch();
            m_batchOpen = m_table.BeginBatch();
        }
        return;
    }
    if (m_batchOpen)
        m_batchPaths << fullPath;
    m_knownPaths.insert(fullPath);
    ++m_walkTotal;
    lblRecords->setText(QString::number(m_walkTotal));
}

void frmDatabase::cmdAbort_Click()
{
    if (DatabaseWalkRunning != -1)
        return;
    DatabaseWalkRunning = 0;
    player::DatabaseUpdating = 0;
    if (m_walk)
        m_walk->stop();
}

void frmDatabase::endBatch()
{
    if (m_batchOpen && !m_table.EndBatch()) {
        m_storeError = m_table.lastError();
        dropBatch();
    }
    m_batchOpen = false;
    m_batchPaths.clear();
}

void frmDatabase::dropBatch()
{
    m_notStored += m_batchPaths.size();
    m_walkTotal -= m_batchPaths.size();
    for (const QString& path : std::as_const(m_batchPaths))
        m_knownPaths.remove(path);
    m_batchPaths.clear();
    lblRecords->setText(QString::number(m_walkTotal));
}

void frmDatabase::walkFinished()
{
    endBatch();
    DatabaseWalkRunning = 0;
    UpdateRecordCount();
    // 0 when the label holds no number.
    const QString found = QString::number(lblRecords->text().trimmed().toLongLong()) +
                          QStringLiteral(" titles found");
    if (m_notStored > 0)
        QMessageBox::warning(this, QStringLiteral("Auto Update"),
                             QStringLiteral("Database update failed - %1 new titles could not be stored (%2)\n")
                                     .arg(m_notStored)
                                     .arg(m_storeError) +
                                 found);
    else
        QMessageBox::information(this, QStringLiteral("Auto Update"), QStringLiteral("Database updated - ") + found);
    OrderData();
    player::DatabaseUpdating = 0;
    unsetCursor();
    cmdUpdate->show();
    setWalkLock(false);
    if (m_closeAfterWalk) {
        m_closeAfterWalk = false;
        close();
    }
}

void frmDatabase::setWalkLock(bool locked)
{
    // While the walk runs only Abort (and the close box, which aborts) act.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != cmdAbort && control != lblSearching && control != lblRecords)
            control->setEnabled(!locked);
    }
}

} // namespace database
