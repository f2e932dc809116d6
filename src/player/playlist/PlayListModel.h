#pragma once
// The rows of the play list view `ListView1`: one row per entry of the engine's list 0 as the last rebuild
// found it, six text columns each. The view draws only the rows it shows, so a list of thousands costs no
// more than the screen. GUI thread only.

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace player {

class PlayListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns: 0 the row number, 1 the ordering commands' own number (not written by the rebuild),
    // 2 title, 3 album, 4 artist, 5 tempo text.
    static constexpr int ColumnCount = 6;
    enum Column { ColIndex = 0, ColOrder = 1, ColTitle = 2, ColAlbum = 3, ColArtist = 4, ColTempo = 5 };
    using Cells = std::array<QString, ColumnCount>;

    explicit PlayListModel(QObject* parent = nullptr);

    // Replaces every row by `rows` rows that hold only their number (1, 2, ...).
    void resetRows(int rows);
    // Text of a cell; "" outside the rows and columns. Rows and columns count from 0 here.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Columns 2 to 5 of a row at once.
    void setTexts(int row, const QString& title, const QString& album, const QString& artist, const QString& tempo);
    // Marks a row whose song could not be loaded (drawn greyed, the reason as its tip) until the next reset.
    void markUnloadable(int row, const QString& reason);
    bool isUnloadable(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Cells> m_rows;
    std::vector<QString> m_unloadable; // the reason per row, empty for a row that loads
};

} // namespace player
