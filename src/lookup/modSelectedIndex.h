#pragma once
// The selected row of a list view. GUI thread only.

class QTreeWidget;

namespace modSelectedIndex {

// The 1-based position of the list's selected (current and selected) row; -1 when none is selected or the
// list is missing.
int SelectedIndex(const QTreeWidget* list);

} // namespace modSelectedIndex
