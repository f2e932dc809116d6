/*
 * Shows the song table in a grid with type filters and a sort order. A filter change goes through
 * SetFilter, which copies the check boxes into the shared flags, derives pattern and condition
 * from them and calls OrderData; a new order calls OrderData directly. OrderData reruns the query,
 * counts the rows and selects the first, which updates the current-song label. The first load
 * waits for firstActivation, after the window is shown. Closing during an update only asks the
 * walk to stop; otherwise done() saves the filters and readies the next opening.
 */
#include "database/frmDatabase.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "database/DatabaseState.h"
#include "database/PictureButton.h"
#include "filepick/FolderWalk.h"
#include "filepick/PickerState.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "tags/GenreTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>

namespace database {

namespace {

// Rows of the type boxes, left to right.
constexpr std::array<std::array<int, 9>, 3> BoxRows = {{{0, 1, 2, 3, 4, 5, 6, 7, 8},
                                                        {9, 10, 11, 24, 12, 13, 14, 15, 16},
                                                        {17, 18, 19, 25, 26, 20, 21, 22, 23}}};
// Left edges in twips, shared by all three rows; a box's column in BoxRows picks its entry.
constexpr std::array<int, 9> BoxLefts = {2955, 3810, 4635, 5490, 6405, 7215, 8055, 8925, 9825};
constexpr std::array<int, 3> BoxTops = {7380, 7695, 8010};

QLabel* Label(QWidget* parent, const QString& text, double left, double top, double width, double height,
              Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    app::SetTwips(label, left, top, width, height);
    return label;
}

} // namespace

frmDatabase::frmDatabase(player::frmPlayerMain& player, const QString& databaseFile)
    : QDialog(&player), m_player(player)
{
    // The update's readers name genre numbers by the shared table, whether or not the converter filled it.
    genres::InitGenre();
    // The window is built before the database is opened. A failure is kept in m_openError and
    // shown by firstActivation, so the constructor always leaves a complete window.
    build();
    if (!m_table.Open(databaseFile, &m_openError) && m_openError.isEmpty())
        m_openError = tr("The song database cannot be opened.");
}

frmDatabase::~frmDatabase() = default;

void frmDatabase::build()
{
    setObjectName(QStringLiteral("frmDatabase"));
    setWindowTitle(QStringLiteral("Audio Database"));
    setFixedSize(app::Px(11850), app::Px(8805));
    app::CentreWhenShown(this);
    setStyleSheet(QStringLiteral("QDialog#frmDatabase { background: #E0E0E0; }"));

    lblRecords = Label(this, {}, 3060, 195, 810, 225, Qt::AlignHCenter);
    lblRecords->setObjectName(QStringLiteral("lblRecords"));
    lblOrderedBy = Label(this, {}, 5820, 210, 2460, 195, Qt::AlignHCenter);
    lblOrderedBy->setObjectName(QStringLiteral("lblOrderedBy"));
    lblSearching = Label(this, {}, 4515, 825, 5310, 180);
    lblSearching->setObjectName(QStringLiteral("lblSearching"));
    lblCurrent = Label(this, {}, 3465, 1455, 5310, 180, Qt::AlignHCenter);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    lblAdded = Label(this, {}, 285, 1950, 1500, 240);
    lblAdded->setObjectName(QStringLiteral("lblAdded"));
    QFont small = lblAdded->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblAdded->setFont(small);

    m_model = new QSqlQueryModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    app::SetTwips(DBGrid1, 285, 2370, 11280, 4800);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(app::Px(255));
    // The selection model exists only once setModel has run, so this must follow it. Later queries
    // go into the same model, which keeps the connection valid.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });

    mnuOrder = new QMenu(QStringLiteral("Order"), this);
    const char* entries[] = {"mnuTitle", "mnuArtist", "mnuAlbum", "mnuComment", "mnuGenre", "mnuYear", "mnuTempo"};
    // The menu offers positions 2 to 8, which are also column numbers; position 2 takes
    // entries[0], "mnuTitle".
    for (int position = 2; position <= 8; ++position) {
        QAction* entry = mnuOrder->addAction(GenerNum(position));
        entry->setObjectName(QLatin1String(entries[position - 2]));
        connect(entry, &QAction::triggered, this, [this, position] { mnuOrder_Click(position); });
    }
    buildFilters();
    buildButtons();
}

void frmDatabase::buildFilters()
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 9; ++column) {
            // The table maps a place on screen to a type index. Row 1, column 3 holds type 24, for
            // example, so the index can't be computed from row and column.
            const int index = BoxRows[row][column];
            auto* box = new QCheckBox(QLatin1String(app::FileTypeNames[index]), this);
            box->setObjectName(QStringLiteral("chkFilter%1").arg(index));
            box->setChecked(true);
            // These two boxes sit 15 twips above the rest of their row.
            const bool asfRow = index == 22 || index == 23;
            app::SetTwips(box, BoxLefts[column], asfRow ? 7995 : BoxTops[row], 840, 195);
            // clicked comes from the user and not from setChecked, so filling the boxes in code
            // doesn't run the query through this connection.
            connect(box, &QCheckBox::clicked, this, &frmDatabase::chkFilter_Click);
            chkFilter[index] = box;
        }
    }
    auto* filters = Label(this, QStringLiteral("Filters >"), 2115, 7695, 800, 195);
    filters->setObjectName(QStringLiteral("Label1"));
    filters->setStyleSheet(QStringLiteral("color: #0000C0;"));
}

void frmDatabase::buildButtons()
{
    btnChangeOrder = PictureButton(this, "btnChangeOrder", QStringLiteral("Change Order"), 8595, 135, 1530);
    // exec waits until the menu closes; a chosen entry reaches mnuOrder_Click through its own
    // triggered signal.
    connect(btnChangeOrder, &QAbstractButton::clicked, this, [this] { mnuOrder->exec(QCursor::pos()); });
    cmdClearAll = PictureButton(this, "cmdClearAll", QStringLiteral("Clear All"), 1875, 735, 1110, 330,
                                QStringLiteral(" Clear Database "));
    connect(cmdClearAll, &QAbstractButton::clicked, this, &frmDatabase::cmdClearAll_Click);
    cmdSelectAll = PictureButton(this, "cmdSelectAll", QStringLiteral("Select All"), 1470, 7335);
    connect(cmdSelectAll, &QAbstractButton::clicked, this, &frmDatabase::cmdSelectAll_Click);
    cmdDeselectAll = PictureButton(this, "cmdDeselectAll", QStringLiteral("Deselect All"), 1485, 7920);
    connect(cmdDeselectAll, &QAbstractButton::clicked, this, &frmDatabase::cmdDeselectAll_Click);
    Image11 = PictureButton(this, "Image11", QStringLiteral("Close"), 5220, 8355);
    // Goes through close(), so this button meets the same running-update check as the close box.
    connect(Image11, &QAbstractButton::clicked, this, &QDialog::close);

    // Abort lies exactly under Update: hiding Update uncovers it.
    cmdAbort = PictureButton(this, "cmdAbort", QStringLiteral("Abort"), 285, 735);
    connect(cmdAbort, &QAbstractButton::clicked, this, &frmDatabase::cmdAbort_Click);
    cmdUpdate = PictureButton(this, "cmdUpdate", QStringLiteral("Update"), 285, 735, 1110, 330,
                              QStringLiteral(" Add only new files to databse "));
    connect(cmdUpdate, &QAbstractButton::clicked, this, &frmDatabase::cmdUpdate_Click);
    btnSearch = PictureButton(this, "btnSearch", QStringLiteral("Search"), 10125, 735, 1110, 330,
                              QStringLiteral(" Find songs "));
    connect(btnSearch, &QAbstractButton::clicked, this, &frmDatabase::btnSearch_Click);

    BtnAddToList = PictureButton(this, "BtnAddToList", QStringLiteral("Add to Play List"), 1875, 1905, 1530, 330,
                                 QStringLiteral(" Add selected song to play list "));
    connect(BtnAddToList, &QAbstractButton::clicked, this, &frmDatabase::BtnAddToList_Click);
    const char* names[] = {"btnAddToEnd", "btnInsert", "btnAddToPlaying"};
    const QString captions[] = {QStringLiteral("Add to end of play list"), QStringLiteral("Insert after selected song"),
                                QStringLiteral("Insert after song playing")};
    for (int i = 0; i < 3; ++i) {
        // Gives 3480, 6230 and 8980; each caption starts 405 twips to the right of its lamp.
        const double left = 3480 + i * 2750;
        auto* lamp = new SkinButton(QString(), QSize(app::Px(345), app::Px(240)), SkinButton::Kind::Lamp, this);
        lamp->setObjectName(QLatin1String(names[i]));
        lamp->move(app::Px(left), app::Px(1950));
        // i is captured by value because the loop variable is gone when the click comes. It is the
        // same kind of number as AddSongsMode, which firstActivation passes to show the current
        // choice.
        connect(lamp, &QAbstractButton::clicked, this, [this, i] { ShowInsertChoice(i); });
        insertButtons[i] = lamp;
        Label(this, captions[i], left + 405, 1950, 2300, 240)->setFont(lblAdded->font());
    }
}

void frmDatabase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first activation of this opening runs once the window is up (its messages sit over it).
    if (!ActivatedOnce) {
        // done() clears this flag, so each new opening loads the filters and rows again, while a
        // mere hide and show does not.
        ActivatedOnce = true;
        QTimer::singleShot(0, this, &frmDatabase::firstActivation);
    }
}

void frmDatabase::firstActivation()
{
    if (!m_openError.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Audio Database"), m_openError);
    QSqlQuery count(m_table.connection());
    // The tests run left to right, so nothing is executed on a table that failed to open. A failed
    // count is treated like an empty table.
    if (!m_table.isOpen() || !count.exec(QStringLiteral("SELECT count(*) FROM SongData")) || !count.next() ||
        count.value(0).toLongLong() == 0) {
        m_player.Message(QStringLiteral("Database"),
                         QStringLiteral("There are no songs in the database. Set filters, then press Update."), 0);
    }
    // Zero means no order is set yet; an order that is already set is kept.
    if (DatabaseOrderColumn == 0)
        DatabaseOrderColumn = 2;
    lblOrderedBy->setText(GenerNum(DatabaseOrderColumn));
    lblSearching->setText(player::DefaultMusicFolder.isEmpty() ? app::StartFolder : player::DefaultMusicFolder);
    // While this is true chkFilter_Click does nothing, so the half-filled boxes can't overwrite
    // the flags just loaded.
    FillingFilters = true;
    DataFilterFlags = LoadDataFilt(DataFiltFile());
    for (int i = 0; i < app::FileTypeCount; ++i)
        chkFilter[i]->setChecked(DataFilterFlags[i] == 1);
    FillingFilters = false;
    ShowInsertChoice(filepick::AddSongsMode);
    // Reads the boxes back into the flags and runs the first query of this opening.
    SetFilter();
}

void frmDatabase::OrderData()
{
    const QString statement = SongTable::SelectStatement(DataFilterFlags, DatabaseOrderColumn);
    if (!m_table.isOpen() || statement.isEmpty()) {
        // With no usable statement the grid is left alone and the last known total is shown again.
        lblRecords->setText(QString::number(RecordTotal));
        return;
    }
    m_model->setQuery(QSqlQuery(statement, m_table.connection()));
    // Must come before rowCount, which counts only the rows fetched so far.
    UpdateRecordCount();
    RecordTotal = m_model->rowCount();
    lblRecords->setText(QString::number(RecordTotal));
    // A new query leaves no current row, so the first is chosen, or -1 clears the current-song
    // label.
    setCurrentRow(RecordTotal > 0 ? 0 : -1);
}

void frmDatabase::UpdateRecordCount()
{
    // SQLite can't tell the size of a result in advance, so the model loads it in portions. The
    // loop fetches them all, which makes the total exact and lets setCurrentRow reach every row.
    while (m_model->canFetchMore())
        m_model->fetchMore();
}

void frmDatabase::SetFilter()
{
    // The boxes are the source here: whatever the flags held before is overwritten.
    for (int i = 0; i < app::FileTypeCount; ++i)
        DataFilterFlags[i] = chkFilter[i]->isChecked() ? 1 : 0;
    // The qualifier is needed because the plain name means the text being assigned here, not the
    // function.
    TypeFilePattern = database::TypeFilePattern(DataFilterFlags);
    TypeWhereClause = TypeCondition(DataFilterFlags);
    OrderData();
}

void frmDatabase::chkFilter_Click()
{
    if (!FillingFilters)
        SetFilter();
}

void frmDatabase::setAllFilters(int on)
{
    // The guard covers all the changes, so the query runs once at the end and not per box. Callers
    // pass 1 for on or 0 for off, since the value is stored as the flag itself.
    FillingFilters = true;
    for (int i = 0; i < app::FileTypeCount; ++i) {
        chkFilter[i]->setChecked(on == 1);
        DataFilterFlags[i] = on;
    }
    FillingFilters = false;
    SetFilter();
}

void frmDatabase::mnuOrder_Click(int position)
{
    // An empty caption marks a position outside 2 to 8, which leaves the current order unchanged.
    if (GenerNum(position).isEmpty())
        return;
    DatabaseOrderColumn = position;
    lblOrderedBy->setText(GenerNum(position));
    OrderData();
}

void frmDatabase::cmdClearAll_Click()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Delete All"), QStringLiteral("Delete all records from Database?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box without an answer also leaves the records alone.
    if (box.exec() != QMessageBox::Yes)
        return;
    lblRecords->setText(QStringLiteral("0"));
    m_table.DeleteAll();
    // The model still holds the rows it read earlier, so the query must run again to empty the
    // grid.
    OrderData();
    RecordTotal = 0;
}

int frmDatabase::currentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    // -1 stands for no row; CurrentField and setCurrentRow both understand it.
    return current.isValid() ? current.row() : -1;
}

void frmDatabase::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        DBGrid1->setCurrentIndex({});
        // Called directly because the current row may already be unset, in which case no change
        // signal comes and the label would keep the old title.
        rowChanged();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // The change signal from this call updates the label, so rowChanged isn't called here.
    DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
}

QString frmDatabase::CurrentField(int position) const
{
    const int row = currentRow();
    // The query selects all columns in table order, so a SongField value serves as the column
    // number. Without a current row the result is empty.
    return row < 0 ? QString() : m_model->index(row, position).data().toString();
}

void frmDatabase::rowChanged() { lblCurrent->setText(CurrentField(SongTitle)); }

void frmDatabase::closeEvent(QCloseEvent* event)
{
    // The close box during an update aborts it; the window closes once the walk has ended.
    if (m_walk && m_walk->isRunning()) {
        // Remembers the wish to close, because this event is refused while the walk is still
        // running.
        m_closeAfterWalk = true;
        cmdAbort_Click();
        event->ignore();
        return;
    }
    // For a visible dialog this ends in reject() and so in done(), which does the saving.
    QDialog::closeEvent(event);
}

void frmDatabase::done(int result)
{
    // The check is repeated here because Escape reaches done() through reject() without a close
    // event.
    if (m_walk && m_walk->isRunning()) {
        m_closeAfterWalk = true;
        cmdAbort_Click();
        return;
    }
    // Saved only when the window really closes, so the next opening starts with these filters.
    SaveDataFilt(DataFiltFile(), DataFilterFlags);
    ActivatedOnce = false;
    QDialog::done(result);
}

} // namespace database
