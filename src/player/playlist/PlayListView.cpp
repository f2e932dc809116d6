/*
 * Turns Qt mouse events into the view's own signals around the base class handling, and sizes the
 * columns to the viewport. The order matters: MouseDown goes out before QTreeView moves the
 * selection, Click and DblClick after it has handled the event.
 */
#include "player/playlist/PlayListView.h"

#include "app/Twips.h"

#include <QMouseEvent>

namespace player {

namespace {

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The values are bits that add up: Shift with Alt gives 5.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

PlayListView::PlayListView(QWidget* parent) : QTreeView(parent)
{
}

void PlayListView::selectRow(int row)
{
    if (!model() || row < 1 || row > model()->rowCount())
        return;
    const QModelIndex index = model()->index(row - 1, 0);
    setCurrentIndex(index);
    scrollTo(index);
}

void PlayListView::clearRow()
{
    setCurrentIndex({});
    clearSelection();
}

void PlayListView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    const QPoint at = event->position().toPoint();
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), static_cast<int>(app::Tw(at.x())),
                   static_cast<int>(app::Tw(at.y())));
    QTreeView::mousePressEvent(event);
}

void PlayListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // A press that began elsewhere or a release outside the viewport makes no click.
    const bool click = m_pressed && viewport()->rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click();
}

void PlayListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void PlayListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    const int shares[] = {52, 52, 51, 12};
    const int width = viewport()->width();
    // The shares add up to 167 and go to columns 2 to 5. At 500 pixels these get 155, 155, 152 and
    // 35, and rounding down keeps the sum, 497, within the viewport.
    for (int i = 0; i < 4; ++i)
        setColumnWidth(i + 2, width * shares[i] / 167);
}

} // namespace player
