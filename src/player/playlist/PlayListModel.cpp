/*
 * Holds the list's text in m_rows and a load-failure reason per row in m_unloadable, and answers
 * the view's queries from both. resetRows sizes the two together, which is what lets the other
 * methods check a row against rowCount() and then index either vector. The setters change the
 * stored data first and then emit dataChanged, so a view that asks again gets the new values.
 */
#include "player/playlist/PlayListModel.h"

#include <QColor>

namespace player {

namespace {

const char* const Headers[PlayListModel::ColumnCount] = {"Index", "", "Title", "Album", "Artist", "BPM"};

} // namespace

PlayListModel::PlayListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void PlayListModel::resetRows(int rows)
{
    beginResetModel();
    // A negative count gives an empty table instead of turning into a huge size_t.
    m_rows.assign(static_cast<size_t>(std::max(0, rows)), Cells{});
    // This also drops the marks of the previous rows, so markUnloadable has to come after the
    // reset.
    m_unloadable.assign(m_rows.size(), QString());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i][ColIndex] = QString::number(i + 1);
    endResetModel();
}

QString PlayListModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return QString();
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void PlayListModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return;
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void PlayListModel::setTexts(int row, const QString& title, const QString& album, const QString& artist,
                             const QString& tempo)
{
    if (row < 0 || row >= rowCount())
        return;
    Cells& cells = m_rows[static_cast<size_t>(row)];
    cells[ColTitle] = title;
    cells[ColAlbum] = album;
    cells[ColArtist] = artist;
    cells[ColTempo] = tempo;
    // The four columns are adjacent, so one signal covers them; columns 0 and 1 keep their text.
    emit dataChanged(index(row, ColTitle), index(row, ColTempo), {Qt::DisplayRole});
}

void PlayListModel::markUnloadable(int row, const QString& reason)
{
    if (row < 0 || row >= rowCount())
        return;
    // An empty reason takes the mark off again, as isUnloadable tests only for text.
    m_unloadable[static_cast<size_t>(row)] = reason;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ForegroundRole, Qt::ToolTipRole});
}

bool PlayListModel::isUnloadable(int row) const
{
    return row >= 0 && row < rowCount() && !m_unloadable[static_cast<size_t>(row)].isEmpty();
}

int PlayListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlayListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlayListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::ForegroundRole:
        return isUnloadable(index.row()) ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::ToolTipRole:
        return isUnloadable(index.row()) ? QVariant(m_unloadable[static_cast<size_t>(index.row())]) : QVariant();
    default:
        return QVariant();
    }
}

QVariant PlayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    return QLatin1String(Headers[section]);
}

} // namespace player
