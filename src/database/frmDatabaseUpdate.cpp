// The song database's update: a walk of the chosen folder tree that adds one record per new file of a
// ticked type, yielding to the event loop once per folder; Abort ends it at the next folder.
#include "database/frmDatabase.h"

#include "database/DatabaseState.h"
#include "database/FrmGeneral.h"
#include "database/SongTags.h"
#include "filepick/FilePattern.h"
#include "filepick/FolderWalk.h"
#include "filepick/SkinButton.h"
#include "player/PlayerState.h"
#include "player/frmPlayerMain.h"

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
        if (m_batchOpen)
            m_table.EndBatch();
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
    if (!m_table.Insert(record))
        return;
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

void frmDatabase::walkFinished()
{
    if (m_batchOpen)
        m_table.EndBatch();
    m_batchOpen = false;
    DatabaseWalkRunning = 0;
    UpdateRecordCount();
    bool isNumber = false;
    const qint64 shown = lblRecords->text().trimmed().toLongLong(&isNumber);
    QMessageBox::information(this, QStringLiteral("Auto Update"),
                             QStringLiteral("Database updated - ") + QString::number(isNumber ? shown : 0) +
                                 QStringLiteral(" titles found"));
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
