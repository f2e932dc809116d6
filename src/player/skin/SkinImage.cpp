/*
 * Draws a numbered picture at the widget's own size and turns Qt mouse events into signals with
 * button, shift and twip values. The setters store state and ask for a repaint; the picture is
 * looked up and painted when Qt delivers the paint event. With grabbing on, a press takes the
 * mouse and the release or hiding gives it back.
 */
#include "player/skin/SkinImage.h"

#include "app/Twips.h"
#include "player/skin/SkinPainter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace player {

namespace {

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace

SkinImage::SkinImage(QWidget* parent, const QString& name, int picture) : QWidget(parent), m_picture(picture)
{
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void SkinImage::setPicture(int picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
}

void SkinImage::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void SkinImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A command whose tool is not available is drawn faded.
    if (!isEnabled())
        painter.setOpacity(0.3);
    PaintSkinPicture(painter, QRectF(rect()), m_picture);
    if (m_caption.isEmpty())
        return;
    QFont font = painter.font();
    // The text is two fifths of the height but at least 8 pixels: a height of 30 gives 12, and 15
    // gives 8 instead of 6.
    font.setPixelSize(std::max(8, height() * 2 / 5));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(skin::Text);
    painter.drawText(rect(), Qt::AlignCenter, m_caption);
}

void SkinImage::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_grabsMouse)
        grabMouse();
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), int(app::Tw(at.x())), int(app::Tw(at.y())));
}

void SkinImage::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The grab ends before the signals go out, so a slot that opens another window does not run
    // with the mouse still held here.
    if (m_grabsMouse && QWidget::mouseGrabber() == this)
        releaseMouse();
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), int(app::Tw(at.x())), int(app::Tw(at.y())));
    // A click is a press and release over the control, as the design's image controls report it.
    if (rect().contains(at))
        emit Click();
}

void SkinImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), int(app::Tw(at.x())), int(app::Tw(at.y())));
}

// Qt's default handler would call mousePressEvent. This one does not, so the second press gives
// DblClick without MouseDown, while its release still gives MouseUp and Click.
void SkinImage::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DblClick();
}

void SkinImage::hideEvent(QHideEvent*)
{
    // A widget hidden in mid-drag may get no release, and its grab would keep the mouse from other
    // widgets.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

} // namespace player
