/*
 * Answers display and edit requests from the row's own strings and leaves other roles, and columns
 * beyond those strings, to QTreeWidgetItem. Reads and writes share the isCell test, so a text is
 * never written to one store and read from the other.
 */
#include "tageditor/FolderRow.h"

namespace tageditor {

FolderRow::FolderRow(const QTreeWidgetItem& shape, std::vector<QString> cells)
    : QTreeWidgetItem(shape), m_cells(std::move(cells))
{
}

bool FolderRow::isCell(int column, int role) const
{
    return (role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 &&
           static_cast<size_t>(column) < m_cells.size();
}

QVariant FolderRow::data(int column, int role) const
{
    if (isCell(column, role))
        return m_cells[static_cast<size_t>(column)];
    return QTreeWidgetItem::data(column, role);
}

void FolderRow::setData(int column, int role, const QVariant& value)
{
    if (!isCell(column, role)) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    QString text = value.toString();
    // An unchanged text returns early and causes no change notice.
    if (m_cells[static_cast<size_t>(column)] == text)
        return;
    m_cells[static_cast<size_t>(column)] = std::move(text);
    emitDataChanged();
}

} // namespace tageditor
