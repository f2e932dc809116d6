// The song search: the text and field from the search window, then one match at a time within the
// records the window lists, in its order, each shown in a new search window.
#include "database/frmDatabase.h"

#include "database/DatabaseState.h"
#include "database/frmFound.h"

#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace database {

// The table supplies the paths that match, and a path-to-row map of the shown model turns them
// into row numbers. A matching path that the model doesn't list is dropped.
QList<int> frmDatabase::SearchRows(int field, const QString& text)
{
    const QStringList matches = m_table.Search(DataFilterFlags, DatabaseOrderColumn, field, text);
    // A QSqlQueryModel fetches its rows in portions, so without this the map would miss rows not
    // yet fetched.
    UpdateRecordCount();
    QHash<QString, int> rowOfPath;
    for (int row = 0; row < m_model->rowCount(); ++row)
        rowOfPath.insert(m_model->index(row, PathFile).data().toString(), row);
    QList<int> rows;
    for (const QString& path : matches) {
        if (const auto found = rowOfPath.constFind(path); found != rowOfPath.constEnd())
            rows << found.value();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmDatabase::btnSearch_Click()
{
    {
        frmFound ask(*this, false);
        ask.exec();
    }
    if (DatabaseSearchText.isEmpty())
        return;
    const int field = DatabaseSearchField;
    // The field also indexes SongFieldNames below, so nothing outside 1 to 4 may pass.
    if (field < 1 || field > 4)
        return;
    const QList<int> rows = SearchRows(field, DatabaseSearchText);
    for (const int row : rows) {
        setCurrentRow(row);
        frmFound result(*this, true);
        result.lblResult[0]->setText(QLatin1Char(' ') + CurrentField(Album));
        result.lblResult[1]->setText(QLatin1Char(' ') + CurrentField(Artist));
        result.lblResult[2]->setText(QLatin1Char(' ') + CurrentField(SongTitle));
        // Reset before each showing, so only Find Next, which sets 1, moves on to the next row.
        DatabaseSearchContinue = 0;
        result.exec();
        if (DatabaseSearchContinue != 1)
            return;
    }
    // Reached when there was no match, and also after Find Next on the last one.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Search"),
                    QStringLiteral("No ") + SongFieldNames[field] + QStringLiteral(" found"), QMessageBox::Ok, this);
    box.exec();
}

} // namespace database
