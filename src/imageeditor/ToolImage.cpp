/*
 * Makes a label act as a small round button. ToolPicture draws both looks once and shares them
 * among the tools; the mouse handlers swap them and turn a left release inside the label into
 * clicked.
 */
#include "imageeditor/ToolImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace imageeditor {

namespace {

constexpr int ToolSide = 18;

QPixmap DrawTool(bool pressed)
{
    QPixmap picture(ToolSide, ToolSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressing moves the highlight from 0.4 to 0.6 of the side, from 7.2 to 10.8 pixels, so the
    // light seems to change sides.
    QRadialGradient face(ToolSide * (pressed ? 0.6 : 0.4), ToolSide * (pressed ? 0.6 : 0.4), ToolSide * 0.7);
    face.setColorAt(0, pressed ? QColor(120, 20, 20) : QColor(255, 190, 120));
    face.setColorAt(1, pressed ? QColor(60, 0, 0) : QColor(170, 60, 20));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(30, 10, 10), 1));
    painter.drawEllipse(QRectF(1.5, 1.5, ToolSide - 3, ToolSide - 3));
    return picture;
}

} // namespace

const QPixmap& ToolPicture(bool pressed)
{
    // Drawn at the first call and not at program start, because a QPixmap needs the application
    // object to exist.
    static const QPixmap up = DrawTool(false);
    static const QPixmap down = DrawTool(true);
    return pressed ? down : up;
}

ToolImage::ToolImage(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setPixmap(ToolPicture(false));
    setFixedSize(ToolSide, ToolSide);
    setCursor(Qt::PointingHandCursor);
}

void ToolImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setPixmap(ToolPicture(true));
}

void ToolImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Restored before the signal, so a slot that opens a dialog does not leave the tool looking
    // pressed. Qt sends the release here even when the mouse has left the label, hence the
    // position test: dragging off cancels the click.
    setPixmap(ToolPicture(false));
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace imageeditor
