#pragma once
// The report-style list view of the play list. Besides what a tree view does, it reports the mouse the way
// the window's list handling expects: MouseDown with the button (1 left, 2 right, 4 middle), shift state
// and place in twips before the row under the mouse is selected; Click when a button is released over the
// list (any button, after the selection moved); DblClick for a left double click. GUI thread.

#include <QTreeView>

namespace player {

class PlayListView : public QTreeView {
    Q_OBJECT
public:
    explicit PlayListView(QWidget* parent);

    // Scrolls the row (from 1) into view and makes it the selected row; nothing for a row not in the list.
    void selectRow(int row);
    // Leaves no row current or selected.
    void clearRow();

signals:
    void MouseDown(int Button, int Shift, int X, int Y);
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The four shown columns share the width as 52 : 52 : 51 : 12.
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace player
