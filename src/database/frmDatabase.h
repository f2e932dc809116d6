#pragma once
// The song database window "Audio Database": the songs of the ticked types in the chosen order, the
// type filters with DataFilt.flt, Clear Database, the update from a folder tree (frmDatabaseUpdate.cpp),
// sending songs to the player's list (frmDatabaseAdd.cpp) and the search (frmDatabaseSearch.cpp).
// GUI thread only.

#include "database/SongTable.h"
#include "database/TypeFilters.h"

#include <QDialog>
#include <QSet>

#include <array>

class QCheckBox;
class QLabel;
class QMenu;
class QSqlQueryModel;
class QTableView;
class SkinButton;

namespace filepick {
class FolderWalk;
}
namespace player {
class frmPlayerMain;
}

namespace database {

class frmDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmDatabase(player::frmPlayerMain& player, const QString& databaseFile = SongTable::DefaultFile());
    ~frmDatabase() override;

    // The query of the ticked types in DatabaseOrderColumn's order; the first record current.
    void OrderData();
    // Fetches the whole result so that the count is complete.
    void UpdateRecordCount();
    // The condition, pattern and flags from the boxes, then the query.
    void SetFilter();

    // The insert-position choice: AddSongsMode and the lamps of this window (and of `other`'s, when given).
    void ShowInsertChoice(int mode);
    // Sends the current record to the player's list at the chosen place; false when there was none to
    // send or the player did not take it. `pressing` shows the hourglass.
    bool AddCurrentSong(QWidget* pressing);
    // The listed rows whose field (1 File ... 4 Album) contains the text, case ignored, in list order.
    QList<int> SearchRows(int field, const QString& text);
    // The current record's field (empty without one).
    QString CurrentField(int position) const;
    int currentRow() const;
    void setCurrentRow(int row);

    // Controls (design names).
    QLabel* lblRecords = nullptr;
    QLabel* lblOrderedBy = nullptr;
    QLabel* lblSearching = nullptr;
    QLabel* lblCurrent = nullptr;
    QLabel* lblAdded = nullptr;
    QTableView* DBGrid1 = nullptr;
    std::array<QCheckBox*, app::FileTypeCount> chkFilter{};
    SkinButton* btnChangeOrder = nullptr;
    SkinButton* cmdClearAll = nullptr;
    SkinButton* cmdSelectAll = nullptr;
    SkinButton* cmdDeselectAll = nullptr;
    SkinButton* cmdUpdate = nullptr;
    SkinButton* cmdAbort = nullptr;
    SkinButton* btnSearch = nullptr;
    SkinButton* BtnAddToList = nullptr;
    std::array<SkinButton*, 3> insertButtons{}; // btnAddToEnd, btnInsert, btnAddToPlaying
    SkinButton* Image11 = nullptr;
    QMenu* mnuOrder = nullptr;

    // Window state.
    TypeFlags DataFilterFlags{};
    QString TypeWhereClause;
    QString TypeFilePattern;
    qint64 RecordTotal = 0;
    bool ActivatedOnce = false;
    bool FillingFilters = false;

    // Handlers.
    void cmdClearAll_Click();
    void cmdSelectAll_Click() { setAllFilters(1); }
    void cmdDeselectAll_Click() { setAllFilters(0); }
    void chkFilter_Click();
    void mnuOrder_Click(int position);
    void cmdUpdate_Click();
    void cmdAbort_Click();
    void BtnAddToList_Click();
    void btnSearch_Click();

    SongTable& table() { return m_table; }
    player::frmPlayerMain& Player() { return m_player; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void build();
    void buildFilters();
    void buildButtons();
    void firstActivation();
    void setAllFilters(int on);
    void rowChanged();
    // The update (frmDatabaseUpdate.cpp).
    void DoSearch();
    void addFile(const QString& fullPath);
    void walkFinished();
    void endBatch();
    void dropBatch();
    void setWalkLock(bool locked);

    player::frmPlayerMain& m_player;
    SongTable m_table;
    QString m_openError;
    QSqlQueryModel* m_model = nullptr;
    filepick::FolderWalk* m_walk = nullptr;
    QSet<QString> m_knownPaths;
    qint64 m_walkTotal = 0;
    bool m_batchOpen = false;
    QStringList m_batchPaths; // inserted in the open batch, not yet committed
    qint64 m_notStored = 0;   // new files the update could not store
    QString m_storeError;
    bool m_closeAfterWalk = false;
    bool m_adding = false;
};

} // namespace database
