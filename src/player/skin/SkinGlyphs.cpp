/*
 * Draws the symbols of the skin's buttons as vector shapes. PaintGlyph() sets up a plain fill in
 * the given colour, and the chosen case either uses it or switches to an outline pen. Coordinates
 * are mostly fractions of the box, so a symbol scales with its control; playPath() supplies the
 * triangle shared by the three play symbols. Within a case the drawing order matters, since later
 * shapes cover earlier ones.
 */
#include "player/skin/SkinLooks.h"

#include "player/skin/SkinPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace player::skin {

namespace {

// In a 100 by 100 box the corners are (22, 12), (90, 50) and (22, 88). The wider margin on the
// left balances the heavy side of the triangle.
QPainterPath playPath(const QRectF& g)
{
    QPainterPath path;
    path.moveTo(g.left() + g.width() * 0.22, g.top() + g.height() * 0.12);
    path.lineTo(g.right() - g.width() * 0.1, g.center().y());
    path.lineTo(g.left() + g.width() * 0.22, g.bottom() - g.height() * 0.12);
    path.closeSubpath();
    return path;
}

} // namespace

void PaintGlyph(QPainter& p, const QRectF& g, Glyph glyph, const QColor& c)
{
    // Pen, brush and, for Help, the font are left changed on return, so a caller that needs its
    // own settings must save the painter first.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const qreal w = g.width(), h = g.height();
    // Strokes take 9% of the width but at least 1.2, so small symbols stay visible: a width of 20
    // gives 1.8, a width of 10 gives 1.2 instead of 0.9.
    const QPen line(c, std::max<qreal>(1.2, w * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
    case Glyph::Play:
    case Glyph::ClipPlay:
        p.drawPath(playPath(glyph == Glyph::ClipPlay ? g.adjusted(w * 0.12, h * 0.12, -w * 0.12, -h * 0.12) : g));
        break;
    case Glyph::Stop:
        p.drawRoundedRect(g.adjusted(w * 0.18, h * 0.18, -w * 0.18, -h * 0.18), 2, 2);
        break;
    case Glyph::Pause:
        // The bars cover 20 to 40% and 60 to 80% of the width, which leaves a gap as wide as a
        // bar.
        p.drawRect(QRectF(g.left() + w * 0.2, g.top() + h * 0.15, w * 0.2, h * 0.7));
        p.drawRect(QRectF(g.right() - w * 0.4, g.top() + h * 0.15, w * 0.2, h * 0.7));
        break;
    case Glyph::OffsetPlay: {
        // A rising ramp, then the play triangle. The triangle's box starts at 40%, inside the
        // ramp, but playPath() adds its own margin: at width 100 the ramp ends at 45 and the
        // triangle begins at about 53.
        QPainterPath ramp;
        ramp.moveTo(g.left(), g.bottom());
        ramp.lineTo(g.left() + w * 0.45, g.top() + h * 0.2);
        ramp.lineTo(g.left() + w * 0.45, g.bottom());
        ramp.closeSubpath();
        p.drawPath(ramp);
        p.drawPath(playPath(QRectF(g.left() + w * 0.4, g.top() + h * 0.15, w * 0.6, h * 0.7)));
        break;
    }
    case Glyph::FadeStop: {
        // The ramp falls from left to right here, the reverse of OffsetPlay, and runs down towards
        // the stop block.
        QPainterPath ramp;
        ramp.moveTo(g.left(), g.top() + h * 0.2);
        ramp.lineTo(g.left() + w * 0.45, g.bottom());
        ramp.lineTo(g.left(), g.bottom());
        ramp.closeSubpath();
        p.drawPath(ramp);
        p.drawRect(QRectF(g.left() + w * 0.55, g.top() + h * 0.3, w * 0.4, h * 0.4));
        break;
    }
    case Glyph::Heart: {
        QPainterPath heart;
        // One curve runs from the bottom tip over the left lobe to the notch, the second mirrors
        // it back to the tip. The outer control points lie 10% outside the box, but the curve is
        // only drawn towards them and stays inside, at about 15% of the width.
        heart.moveTo(g.center().x(), g.bottom() - h * 0.1);
        heart.cubicTo(g.left() - w * 0.1, g.center().y(), g.left() + w * 0.2, g.top(), g.center().x(),
                      g.top() + h * 0.3);
        heart.cubicTo(g.right() - w * 0.2, g.top(), g.right() + w * 0.1, g.center().y(), g.center().x(),
                      g.bottom() - h * 0.1);
        p.drawPath(heart);
        break;
    }
    case Glyph::Folder: {
        QPainterPath folder;
        folder.moveTo(g.left(), g.top() + h * 0.2);
        folder.lineTo(g.left() + w * 0.35, g.top() + h * 0.2);
        folder.lineTo(g.left() + w * 0.45, g.top() + h * 0.32);
        folder.lineTo(g.right(), g.top() + h * 0.32);
        folder.lineTo(g.right(), g.bottom() - h * 0.1);
        folder.lineTo(g.left(), g.bottom() - h * 0.1);
        folder.closeSubpath();
        p.drawPath(folder);
        // The note on the folder has a fixed dark colour that does not follow c, so it shows only
        // on a lighter symbol colour.
        p.setBrush(QColor(20, 22, 26));
        p.drawEllipse(QPointF(g.center().x() - w * 0.08, g.bottom() - h * 0.28), w * 0.09, h * 0.07);
        p.drawRect(QRectF(g.center().x(), g.top() + h * 0.42, w * 0.04, h * 0.3));
        break;
    }
    case Glyph::Convert: {
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arcs cover 20 to 170 and 200 to 350 degrees, which leaves gaps of 30 degrees at the
        // right and left for the arrow heads.
        p.drawArc(g.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1), 20 * 16, 150 * 16);
        p.drawArc(g.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1), 200 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The arrow heads are filled, so the pen goes off and the brush comes back. Their paths
        // need no closing, because a fill joins the last point to the first.
        QPainterPath a;
        a.moveTo(g.right() - w * 0.02, g.center().y() - h * 0.18);
        a.lineTo(g.right() - w * 0.22, g.center().y() - h * 0.02);
        a.lineTo(g.right() - w * 0.02, g.center().y() + h * 0.06);
        p.drawPath(a);
        QPainterPath b;
        b.moveTo(g.left() + w * 0.02, g.center().y() + h * 0.18);
        b.lineTo(g.left() + w * 0.22, g.center().y() + h * 0.02);
        b.lineTo(g.left() + w * 0.02, g.center().y() - h * 0.06);
        p.drawPath(b);
        break;
    }
    case Glyph::Tag: {
        QPainterPath tag;
        tag.moveTo(g.left() + w * 0.05, g.top() + h * 0.35);
        tag.lineTo(g.left() + w * 0.35, g.top() + h * 0.05);
        tag.lineTo(g.right() - w * 0.05, g.top() + h * 0.05);
        tag.lineTo(g.right() - w * 0.05, g.bottom() - h * 0.35);
        tag.lineTo(g.left() + w * 0.35, g.bottom() - h * 0.05);
        tag.closeSubpath();
        p.drawPath(tag);
        // The hole is a dark dot painted over the tag, not an opening, so it has to come after the
        // body.
        p.setBrush(QColor(20, 22, 26));
        p.drawEllipse(QPointF(g.right() - w * 0.28, g.top() + h * 0.28), w * 0.08, h * 0.08);
        break;
    }
    case Glyph::Lyrics:
        p.setPen(line);
        for (int i = 0; i < 4; ++i) {
            // The four lines stand at 15, 37, 59 and 81% of the height. The odd ones end at 70% of
            // the width instead of 92%, like the ragged edge of verse.
            const qreal y = g.top() + h * (0.15 + i * 0.22);
            p.drawLine(QPointF(g.left() + w * 0.08, y), QPointF(g.right() - w * (i % 2 ? 0.3 : 0.08), y));
        }
        break;
    case Glyph::Wave: {
        p.setPen(line);
        const int bars = 9;
        for (int i = 0; i < bars; ++i) {
            // Dividing by bars - 1 puts the first bar at 8% and the last at 92% of the width.
            const qreal x = g.left() + w * (0.08 + i * 0.84 / (bars - 1));
            // The sine of the index gives uneven bars that are the same at every repaint. Half a
            // bar lies between 12 and 48% of the height, so no bar leaves the box.
            const qreal amp = h * (0.12 + 0.36 * std::abs(std::sin(i * 1.3 + 0.4)));
            p.drawLine(QPointF(x, g.center().y() - amp), QPointF(x, g.center().y() + amp));
        }
        break;
    }
    case Glyph::Picture: {
        p.setPen(QPen(c, std::max<qreal>(1.2, w * 0.07)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(g.adjusted(w * 0.05, h * 0.12, -w * 0.05, -h * 0.12), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The ridge has peaks at 48 and 56% of the height with a dip at 70% between them; its base
        // stays within the frame drawn before.
        QPainterPath hill;
        hill.moveTo(g.left() + w * 0.1, g.bottom() - h * 0.18);
        hill.lineTo(g.left() + w * 0.4, g.center().y() - h * 0.02);
        hill.lineTo(g.left() + w * 0.58, g.bottom() - h * 0.3);
        hill.lineTo(g.left() + w * 0.72, g.center().y() + h * 0.06);
        hill.lineTo(g.right() - w * 0.1, g.bottom() - h * 0.18);
        hill.closeSubpath();
        p.drawPath(hill);
        p.drawEllipse(QPointF(g.right() - w * 0.28, g.top() + h * 0.32), w * 0.07, h * 0.07);
        break;
    }
    case Glyph::Database: {
        const QRectF top(g.left() + w * 0.12, g.top() + h * 0.05, w * 0.76, h * 0.22);
        p.drawRect(QRectF(top.left(), top.center().y(), top.width(), h * 0.68));
        p.drawEllipse(QRectF(top.left(), g.bottom() - h * 0.3, top.width(), h * 0.22));
        p.setPen(QPen(QColor(20, 22, 26), std::max<qreal>(1.0, w * 0.04)));
        // Starting at 180 degrees and turning 180 draws the lower half of the ellipse, the visible
        // front rim of a layer.
        p.drawArc(QRectF(top.left(), top.top() + h * 0.24, top.width(), top.height()), 180 * 16, 180 * 16);
        p.drawArc(QRectF(top.left(), top.top() + h * 0.46, top.width(), top.height()), 180 * 16, 180 * 16);
        p.setPen(Qt::NoPen);
        // The lid comes last and lighter, so that it hides the straight upper edge of the body,
        // which starts at the lid's middle.
        p.setBrush(c.lighter(130));
        p.drawEllipse(top);
        break;
    }
    case Glyph::Alarm: {
        p.setPen(QPen(c, std::max<qreal>(1.2, w * 0.08)));
        p.setBrush(Qt::NoBrush);
        const QRectF face = g.adjusted(w * 0.12, h * 0.16, -w * 0.12, -h * 0.08);
        p.drawEllipse(face);
        p.drawLine(face.center(), face.center() + QPointF(0, -face.height() * 0.3));
        p.drawLine(face.center(), face.center() + QPointF(face.width() * 0.22, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The bells are half discs tilted outwards: the left one runs from 30 to 210 degrees, the
        // right one from -30 to 150.
        p.drawPie(QRectF(g.left(), g.top(), w * 0.36, h * 0.36), 30 * 16, 180 * 16);
        p.drawPie(QRectF(g.right() - w * 0.36, g.top(), w * 0.36, h * 0.36), -30 * 16, 180 * 16);
        break;
    }
    case Glyph::Disc: {
        // The gradient reaches to half the width but the disc only to 45%, so its rim stops short
        // of the darkest tone.
        QRadialGradient shine(g.center(), w / 2);
        shine.setColorAt(0, c.lighter(150));
        shine.setColorAt(0.6, c);
        shine.setColorAt(1, c.darker(160));
        p.setBrush(shine);
        p.drawEllipse(g.adjusted(w * 0.05, h * 0.05, -w * 0.05, -h * 0.05));
        p.setBrush(QColor(20, 22, 26));
        p.drawEllipse(g.center(), w * 0.1, h * 0.1);
        p.setBrush(skin::Amber);
        QPainterPath flame;
        flame.moveTo(g.right() - w * 0.15, g.bottom());
        flame.cubicTo(g.right() + w * 0.05, g.bottom() - h * 0.2, g.right() - w * 0.1, g.bottom() - h * 0.3,
                      g.right() - w * 0.12, g.bottom() - h * 0.45);
        flame.cubicTo(g.right() - w * 0.3, g.bottom() - h * 0.25, g.right() - w * 0.35, g.bottom() - h * 0.1,
                      g.right() - w * 0.15, g.bottom());
        p.drawPath(flame);
        break;
    }
    case Glyph::Gear: {
        const QPointF o = g.center();
        const qreal outer = w * 0.46, inner = w * 0.34;
        QPainterPath gear;
        const int teeth = 8;
        // Sixteen steps of 22.5 degrees alternate between tooth and gap. Each adds two points at
        // one radius, and as a step ends at the angle where the next begins, the line between them
        // is a radial flank. At width 100, step 0 runs at radius 46 and step 1 at 34. Both radii
        // come from the width, so a box lower than 92% of its width would be overrun.
        for (int i = 0; i < teeth * 2; ++i) {
            const qreal a0 = (i * M_PI) / teeth;
            const qreal a1 = ((i + 1) * M_PI) / teeth;
            const qreal rr = (i % 2 == 0) ? outer : inner;
            const QPointF p0 = o + QPointF(std::cos(a0) * rr, std::sin(a0) * rr);
            const QPointF p1 = o + QPointF(std::cos(a1) * rr, std::sin(a1) * rr);
            if (i == 0)
                gear.moveTo(p0);
            else
                gear.lineTo(p0);
            gear.lineTo(p1);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(o, w * 0.14, w * 0.14);
        // The hole is cut out of the path, so the button's own background shows through it.
        p.drawPath(gear.subtracted(hole));
        break;
    }
    case Glyph::Globe:
        p.setPen(QPen(c, std::max<qreal>(1.1, w * 0.06)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(g.adjusted(w * 0.06, h * 0.06, -w * 0.06, -h * 0.06));
        p.drawEllipse(g.adjusted(w * 0.3, h * 0.06, -w * 0.3, -h * 0.06));
        p.drawLine(QPointF(g.left() + w * 0.06, g.center().y()), QPointF(g.right() - w * 0.06, g.center().y()));
        // These two parallels start 16% in from the sides, just short of the round outline at that
        // height.
        p.drawLine(QPointF(g.left() + w * 0.16, g.top() + h * 0.3), QPointF(g.right() - w * 0.16, g.top() + h * 0.3));
        p.drawLine(QPointF(g.left() + w * 0.16, g.bottom() - h * 0.3),
                   QPointF(g.right() - w * 0.16, g.bottom() - h * 0.3));
        break;
    case Glyph::Help: {
        QFont f;
        // The size follows the height of the box, with a floor of 6 because a pixel size must be
        // above zero.
        f.setPixelSize(std::max(6, int(h * 0.95)));
        f.setBold(true);
        p.setFont(f);
        // Text is drawn with the pen, which was switched off at the top, and not with the brush.
        p.setPen(c);
        p.drawText(g, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::CrossFade:
        p.setPen(line);
        p.drawLine(QPointF(g.left(), g.top() + h * 0.2), QPointF(g.right(), g.bottom() - h * 0.2));
        p.drawLine(QPointF(g.left(), g.bottom() - h * 0.2), QPointF(g.right(), g.top() + h * 0.2));
        break;
    case Glyph::Swap:
        p.setPen(line);
        p.drawLine(QPointF(g.left(), g.top() + h * 0.3), QPointF(g.right(), g.top() + h * 0.3));
        p.drawLine(QPointF(g.left(), g.bottom() - h * 0.3), QPointF(g.right(), g.bottom() - h * 0.3));
        // Each line gets half an arrow head, the upper one at its right end and the lower one at
        // its left, to show opposite directions.
        p.drawLine(QPointF(g.right(), g.top() + h * 0.3), QPointF(g.right() - w * 0.2, g.top() + h * 0.1));
        p.drawLine(QPointF(g.left(), g.bottom() - h * 0.3), QPointF(g.left() + w * 0.2, g.bottom() - h * 0.1));
        break;
    case Glyph::Link:
        // The stroke follows the height here, as the links are only half the box high. They
        // overlap between 40 and 60% of the width.
        p.setPen(QPen(c, std::max<qreal>(1.2, h * 0.14)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(g.left(), g.top() + h * 0.25, w * 0.6, h * 0.5), h * 0.25, h * 0.25);
        p.drawRoundedRect(QRectF(g.left() + w * 0.4, g.top() + h * 0.25, w * 0.6, h * 0.5), h * 0.25, h * 0.25);
        break;
    case Glyph::Search:
    case Glyph::SearchMore: {
        // A magnifier; the "more" one carries a plus in its glass: the next press finds the next match.
        const QRectF glass(g.left() + w * 0.05, g.top() + h * 0.05, w * 0.6, h * 0.6);
        p.setPen(QPen(c, std::max<qreal>(1.2, w * 0.1), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(glass);
        // The corner of the glass's box lies outside the round rim, so the handle starts 6%
        // further in, where it meets the stroke of the ring.
        p.drawLine(QPointF(glass.right() - w * 0.06, glass.bottom() - h * 0.06), QPointF(g.right(), g.bottom()));
        if (glyph == Glyph::SearchMore) {
            p.setPen(QPen(c, std::max<qreal>(1.0, w * 0.07)));
            const QPointF o = glass.center();
            p.drawLine(QPointF(o.x() - w * 0.15, o.y()), QPointF(o.x() + w * 0.15, o.y()));
            p.drawLine(QPointF(o.x(), o.y() - h * 0.15), QPointF(o.x(), o.y() + h * 0.15));
        }
        break;
    }
    case Glyph::None:
        break;
    }
}

} // namespace player::skin
