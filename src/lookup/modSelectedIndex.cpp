/*
 * Turns a tree widget's selection into a 1-based row number; a selected child item is no top-level
 * row and gives -1 too.
 */
#include "lookup/modSelectedIndex.h"

#include <QTreeWidget>

namespace modSelectedIndex {

int SelectedIndex(const QTreeWidget* list)
{
    if (!list)
        return -1;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = list->indexOfTopLevelItem(selected.first());
    return row < 0 ? -1 : row + 1;
}

} // namespace modSelectedIndex
