#include "app/CentredWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace app {

namespace {

QWidget* ShownOwner(const QWidget& window)
{
    // A caller's window may not be shown yet (a dialog opened from a window still loading): the next one up.
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    return owner;
}

// Keeps `place` (client area) and its frame on `area` where they fit; a window larger than the area keeps
// its top left corner (and so its title bar) on it.
QRect KeptOn(QRect place, const QRect& area, const QMargins& frame)
{
    const QRect outer = place.marginsAdded(frame);
    const int left = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int top = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    place.translate(left - outer.left(), top - outer.top());
    return place;
}

// The frame the window system draws around the client area, as far as it is known yet.
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// The client area of `window` centred on `centre`, kept on the screen's available area.
QRect CentredPlace(const QWidget& window, const QPoint& centre, const QRect& area)
{
    QRect place(QPoint(), window.size());
    place.moveCenter(centre);
    return KeptOn(place, area, FrameMargins(window));
}

void Place(QWidget& window, const QRect& place)
{
    // setGeometry places the client area and marks the window as placed (a dialog then skips its own
    // centring); whether it was sized by its code stays as it was, so a window sized by its layout still is.
    const bool resized = window.testAttribute(Qt::WA_Resized);
    window.setGeometry(place);
    window.setAttribute(Qt::WA_Resized, resized);
}

class CentreOnShow : public QObject {
public:
    CentreOnShow(QWidget* window, CentreOn where) : QObject(window), m_where(where) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->spontaneous())
            return false; // a restore from the task bar, or the window system's own moves and sizes
        auto* window = static_cast<QWidget*>(watched);
        if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return false;
        if (event->type() == QEvent::Show) {
            // Before the window is mapped, so that it never shows elsewhere.
            centre(*window);
        } else if (event->type() == QEvent::Resize && window->isVisible() &&
                   window->geometry().topLeft() == m_placed.topLeft()) {
            // A window that its code or layout sizes as it opens (lists filled when shown) stays centred
            // while it has not been moved.
            const QScreen* screen = window->screen();
            m_placed = CentredPlace(*window, m_placed.center(), screen ? screen->availableGeometry() : m_placed);
            Place(*window, m_placed);
        }
        return false;
    }

private:
    void centre(QWidget& window)
    {
        QWidget* owner = ShownOwner(window);
        const QScreen* screen = owner ? owner->screen() : window.screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        // Both centres are client areas: the frames of owner and window need not be known, nor alike.
        const QPoint centre = m_where == CentreOn::Owner && owner ? owner->geometry().center() : area.center();
        m_placed = CentredPlace(window, centre, area);
        Place(window, m_placed);
    }

    CentreOn m_where;
    QRect m_placed; // where the last opening put the client area
};

} // namespace

void CentreWhenShown(QWidget* window, CentreOn where)
{
    if (window)
        window->installEventFilter(new CentreOnShow(window, where));
}

} // namespace app
