/*
 * Paints the splitter's buttons, knobs and bars in code and reports mouse actions on them.
 * paintEvent hands the current Picture to Draw, which picks the shapes and uses Bevel, Triangle
 * and Word for the common parts. The mouse handlers only emit signals and never change the
 * picture; a pressed look appears when the owner calls setPicture. FitFont stands apart and
 * shrinks a widget's font to its width.
 */
#include "splitter/SplitterImage.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace splitter {

namespace {

const QColor Face(52, 70, 96);
const QColor FaceDown(34, 46, 64);
const QColor Ink(230, 236, 244);
const QColor Lit(120, 220, 140);

// Draws the button face and leaves its pen and brush set in the painter, so callers choose their
// own colours afterwards.
void Bevel(QPainter& p, const QRectF& r, bool down)
{
    p.setPen(QPen(down ? QColor(20, 26, 36) : QColor(110, 130, 160), 1.5));
    p.setBrush(down ? FaceDown : Face);
    // The inset of 1 pixel leaves room for the outline, half of whose 1.5 pixel width falls
    // outside the rectangle.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
}

void Triangle(QPainter& p, const QRectF& r, bool pointsRight, const QColor& colour)
{
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.bottom());
    }
    path.closeSubpath();
    // fillPath uses only the given colour, so the pen left by Bevel draws no edge around the
    // triangle.
    p.fillPath(path, colour);
}

void Word(QPainter& p, const QRectF& r, const QString& text, bool down)
{
    Bevel(p, r, down);
    QFont font = p.font();
    font.setBold(true);
    // The text is 42 percent of the height but at least 9 pixels: a height of 30 gives 12, and a
    // height of 20 would give 8 and is raised to 9.
    font.setPixelSize(std::max(9, static_cast<int>(r.height() * 0.42)));
    p.setFont(font);
    p.setPen(down ? Lit : Ink);
    p.drawText(r, Qt::AlignCenter, text);
}

void Draw(QPainter& p, Picture picture, const QRectF& r)
{
    // The symbol's area is the middle 40 percent of the width and 44 percent of the height: a 100
    // by 50 widget gets 40 by 22 pixels, starting at 30, 14.
    const QRectF inner = r.adjusted(r.width() * 0.3, r.height() * 0.28, -r.width() * 0.3, -r.height() * 0.28);
    switch (picture) {
    case Picture::None:
        break;
    case Picture::Play:
    // Up and down states share a branch: the pressed one gets the dark face and the Lit symbol.
    case Picture::Playing:
        Bevel(p, r, picture == Picture::Playing);
        Triangle(p, inner, true, picture == Picture::Playing ? Lit : Ink);
        break;
    case Picture::Pause:
    case Picture::Paused: {
        Bevel(p, r, picture == Picture::Paused);
        const QColor c = picture == Picture::Paused ? Lit : Ink;
        // Two bars of 35 percent each leave a gap of 30 percent: 14, 12 and 14 pixels in an area
        // 40 wide.
        p.fillRect(QRectF(inner.left(), inner.top(), inner.width() * 0.35, inner.height()), c);
        p.fillRect(QRectF(inner.right() - inner.width() * 0.35, inner.top(), inner.width() * 0.35, inner.height()), c);
        break;
    }
    case Picture::PlaySelected:
    case Picture::PlaySelectedDown: {
        const bool down = picture == Picture::PlaySelectedDown;
        Bevel(p, r, down);
        // The two marks stand just outside the symbol's area, each 2 pixels wide and 2 pixels away
        // from it, with the smaller triangle between them.
        p.fillRect(QRectF(inner.left() - 4, inner.top(), 2, inner.height()), down ? Lit : Ink);
        p.fillRect(QRectF(inner.right() + 2, inner.top(), 2, inner.height()), down ? Lit : Ink);
        Triangle(p, inner.adjusted(2, 4, -2, -4), true, down ? Lit : Ink);
        break;
    }
    case Picture::GoBack:
    case Picture::GoBackDown: {
        const bool down = picture == Picture::GoBackDown;
        Bevel(p, r, down);
        p.fillRect(QRectF(inner.left(), inner.top(), 3, inner.height()), down ? Lit : Ink);
        // The triangle starts 4 pixels in, which leaves 1 pixel between it and the 3 pixel bar.
        Triangle(p, inner.adjusted(4, 0, 0, 0), false, down ? Lit : Ink);
        break;
    }
    case Picture::RoundUp:
    case Picture::RoundDown:
        p.setPen(QPen(QColor(20, 26, 36), 1));
        p.setBrush(picture == Picture::RoundDown ? QColor(200, 60, 40) : QColor(240, 120, 80));
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        break;
    case Picture::StoreUp:
    case Picture::StoreDown:
        Word(p, r, QStringLiteral("Store Split"), picture == Picture::StoreDown);
        break;
    case Picture::DeleteUp:
    case Picture::DeleteDown:
        Word(p, r, QStringLiteral("Delete"), picture == Picture::DeleteDown);
        break;
    case Picture::ShowUp:
    case Picture::ShowDown:
        Word(p, r, QStringLiteral("Show"), picture == Picture::ShowDown);
        break;
    case Picture::OkButton:
        // This picture has no pressed variant, so the face is drawn raised.
        Word(p, r, QStringLiteral("OK"), false);
        break;
    case Picture::CancelButton:
        Word(p, r, QStringLiteral("Cancel"), false);
        break;
    case Picture::BackUp:
    case Picture::BackDown:
        Bevel(p, r, picture == Picture::BackDown);
        Triangle(p, inner, false, picture == Picture::BackDown ? Lit : Ink);
        break;
    case Picture::ForwardUp:
    case Picture::ForwardDown:
        Bevel(p, r, picture == Picture::ForwardDown);
        Triangle(p, inner, true, picture == Picture::ForwardDown ? Lit : Ink);
        break;
    case Picture::KnobUp:
    case Picture::KnobDown:
        p.setPen(QPen(QColor(20, 26, 36), 1));
        p.setBrush(picture == Picture::KnobDown ? Lit : QColor(200, 206, 214));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        break;
    case Picture::VolumeTrack:
        p.fillRect(r, QColor(30, 38, 52));
        // A groove 3 pixels high around the middle, ending 4 pixels short of either side.
        p.fillRect(QRectF(r.left() + 4, r.center().y() - 1, r.width() - 8, 3), QColor(90, 110, 140));
        break;
    case Picture::Progress: {
        // The colour is transparent at both ends and full in the middle, so the bar fades into
        // whatever lies behind it.
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(40, 90, 200, 0));
        g.setColorAt(0.5, QColor(90, 170, 255));
        g.setColorAt(1, QColor(40, 90, 200, 0));
        p.fillRect(r, g);
        break;
    }
    }
}

} // namespace

// Reads the widget's current width, so the widget must have its final size before the call.
void FitFont(QWidget* widget, const QString& text)
{
    // The design's places are sized for a small dialog font: the label's font shrinks until its widest
    // text fits, never below 8 pixels.
    QFont font = widget->font();
    int size = 12;
    font.setPixelSize(size);
    // Sizes go down from 12 one pixel at a time, with 4 pixels of the width kept free. At 8 the
    // loop ends even if the text is still too wide.
    while (size > 8 && QFontMetrics(font).horizontalAdvance(text) > widget->width() - 4)
        font.setPixelSize(--size);
    widget->setFont(font);
}

SplitterImage::SplitterImage(QWidget* parent, const QString& name, Picture picture)
    : QWidget(parent), m_picture(picture)
{
    setObjectName(name);
}

void SplitterImage::setPicture(Picture picture)
{
    // Setting the same picture again costs no repaint, so callers may set it on every event.
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
}

void SplitterImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, m_picture, QRectF(rect()));
}

void SplitterImage::mousePressEvent(QMouseEvent* event)
{
    // The screen position is sent because a widget-relative one would shift whenever the widget
    // itself moves during a drag. The mouse button is not examined.
    emit MouseDown(static_cast<int>(event->globalPosition().x()));
}

void SplitterImage::mouseReleaseEvent(QMouseEvent* event)
{
    // MouseUp comes first and follows every release, so a drag can end wherever the pointer is.
    // Click follows only when the release lies inside the widget, which lets a user cancel a press
    // by moving off it.
    emit MouseUp();
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

void SplitterImage::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is not switched on here, and by Qt's default moves arrive only while a button
    // is held. The x is a screen position as in MouseDown, so the two can be subtracted to get the
    // distance dragged.
    emit MouseMove(static_cast<int>(event->globalPosition().x()));
}

} // namespace splitter
