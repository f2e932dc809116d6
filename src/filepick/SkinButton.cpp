/*
 * Shows a button as one of two pixmaps drawn ahead of time. The constructor and setCaption have
 * drawPictures render the pair, and paintEvent merely chooses between them by state. The pictures
 * hold the caption, size and font as they were when drawn, so a change to one of these shows only
 * after drawPictures has run again.
 */
#include "filepick/SkinButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

// The pressed look comes from a gradient that is darker at the top instead of lighter, and from a
// caption moved one pixel right and down.
QPixmap PushPicture(const QString& caption, QSize size, bool pressed, const QFont& font)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the antialiased outline: a 100 by 30 picture gets a frame from 1
    // to 99 and 1 to 29, so the pen is not cut at the edge.
    const QRectF frame = QRectF(picture.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, pressed ? QColor(0x1c, 0x3a, 0x5e) : QColor(0x5d, 0x8c, 0xc4));
    fill.setColorAt(1, pressed ? QColor(0x2f, 0x5b, 0x91) : QColor(0x23, 0x4a, 0x7c));
    painter.setPen(QPen(QColor(0x10, 0x22, 0x3a), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(font);
    const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
    painter.drawText(frame.translated(shift), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return picture;
}

QPixmap LampPicture(QSize size, bool on)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF lamp = QRectF(picture.rect()).adjusted(2, 2, -2, -2);
    // The focal point lies a third in from the top left, which puts the highlight off centre. At
    // 20 by 20 the lamp spans 2 to 18, its centre is 10 and the highlight sits near 7.3.
    QRadialGradient glow(lamp.center(), lamp.width() / 2,
                         lamp.topLeft() + QPointF(lamp.width() / 3, lamp.height() / 3));
    glow.setColorAt(0, on ? QColor(0xc8, 0xff, 0xa0) : QColor(0x90, 0x90, 0x90));
    glow.setColorAt(1, on ? QColor(0x2a, 0x9a, 0x10) : QColor(0x40, 0x40, 0x40));
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    painter.setBrush(glow);
    painter.drawEllipse(lamp);
    return picture;
}

} // namespace

SkinButton::SkinButton(const QString& caption, QSize size, Kind kind, QWidget* parent)
    : QAbstractButton(parent), m_size(size), m_kind(kind)
{
    setText(caption);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    if (kind == Kind::Lamp) {
        setCheckable(true);
        // Qt groups auto-exclusive buttons by parent, so checking one lamp clears the other lamps
        // under the same parent.
        setAutoExclusive(true);
    }
    drawPictures();
}

void SkinButton::setCaption(const QString& caption)
{
    setText(caption);
    drawPictures();
    update();
}

void SkinButton::drawPictures()
{
    if (m_kind == Kind::Lamp) {
        m_normal = LampPicture(m_size, false);
        m_pressed = LampPicture(m_size, true);
        return;
    }
    // A bold copy for the picture; the button's own font stays as it is.
    QFont captionFont = font();
    captionFont.setBold(true);
    m_normal = PushPicture(text(), m_size, false, captionFont);
    m_pressed = PushPicture(text(), m_size, true, captionFont);
}

void SkinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool lit = m_kind == Kind::Lamp ? isChecked() : isDown();
    // The disabled look is the same picture made fainter, so no third pixmap is needed.
    if (!isEnabled())
        painter.setOpacity(0.45);
    painter.drawPixmap(0, 0, lit ? m_pressed : m_normal);
}
