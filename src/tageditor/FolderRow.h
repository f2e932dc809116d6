#pragma once
// A row of the folder list that keeps its cell texts itself: listing thousands of files builds no
// display values, which the view asks for only for the rows it paints. GUI thread.

#include <QTreeWidgetItem>

#include <vector>

namespace tageditor {

class FolderRow : public QTreeWidgetItem {
public:
    // `shape` gives the columns and their alignments, shared by every row; `cells` the texts.
    FolderRow(const QTreeWidgetItem& shape, std::vector<QString> cells);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

private:
    bool isCell(int column, int role) const;

    std::vector<QString> m_cells;
};

} // namespace tageditor
