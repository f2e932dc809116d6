/*
 * Paints the skin from gradients, lines and simple shapes. For a picture, the number is resolved
 * to a Look, its shape selects one of the helper painters, and keys get a glyph on top. Panels,
 * dialog backgrounds and the missing-cover image have their own entry points and need no picture
 * number. Sizes come from the rectangle passed in, mostly as fractions with a lower limit. The
 * public functions save and restore the painter around their changes, while the helpers leave pens
 * and brushes changed and rely on that.
 */
#include "player/skin/SkinPainter.h"

#include "player/skin/SkinLooks.h"

#include <QConicalGradient>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace player {

using namespace skin;

namespace {

// Pressed and Amber share a colour; what sets them apart on a key is that Pressed also looks sunk.
// There is no default label, so a compiler with switch warnings can point out a newly added Tone.
QColor toneColour(Tone tone)
{
    switch (tone) {
    case Tone::Pressed:
        return skin::Amber;
    case Tone::Active:
        return skin::Accent;
    case Tone::Live:
        return skin::Live;
    case Tone::Amber:
        return skin::Amber;
    case Tone::Dim:
        return QColor(70, 76, 86);
    case Tone::Normal:
        break;
    }
    return skin::Text;
}

bool sunk(Tone tone)
{
    return tone == Tone::Pressed;
}

// A metal key: dark gradient body, light rim on top, tone glow around when lit.
void paintKey(QPainter& p, const QRectF& r, bool round, Tone tone)
{
    // The corner radius is taken from the shorter side, so a 40 by 20 key gets 3.6. A round key is
    // drawn as an ellipse and does not use it.
    const qreal radius = round ? std::min(r.width(), r.height()) / 2.0 : std::min(r.width(), r.height()) * 0.18;
    QRectF body = r.adjusted(1, 1, -1, -1);
    if (round) {
        // A round key stays a circle in a wide rectangle: at 60 by 30 the body is first 58 by 28,
        // then a 28 pixel square centred in it, starting at x = 16.
        const qreal d = std::min(body.width(), body.height());
        body = QRectF(body.center().x() - d / 2, body.center().y() - d / 2, d, d);
    }
    // The glow must be drawn before the body, which covers its inner part and leaves a thin
    // coloured rim outside. Pressed is left out although it has a colour, so a pushed key does not
    // glow.
    if (tone == Tone::Live || tone == Tone::Active || tone == Tone::Amber) {
        QColor glow = toneColour(tone);
        glow.setAlpha(90);
        p.setPen(QPen(glow, 2));
        p.setBrush(Qt::NoBrush);
        if (round)
            p.drawEllipse(body.adjusted(-0.5, -0.5, 0.5, 0.5));
        else
            p.drawRoundedRect(body.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    }
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    // A pressed key runs from dark at the top to lighter at the bottom, the reverse of a raised
    // one, which makes it look hollow under light from above.
    if (sunk(tone)) {
        g.setColorAt(0, QColor(20, 22, 26));
        g.setColorAt(1, QColor(52, 56, 64));
    } else {
        g.setColorAt(0, QColor(78, 84, 96));
        g.setColorAt(0.5, QColor(44, 48, 56));
        g.setColorAt(1, QColor(28, 30, 36));
    }
    p.setPen(QPen(QColor(10, 11, 13), 1));
    p.setBrush(g);
    if (round)
        p.drawEllipse(body);
    else
        p.drawRoundedRect(body, radius, radius);
    // Highlight arc on the upper rim.
    QColor rim(255, 255, 255, sunk(tone) ? 20 : 60);
    p.setPen(QPen(rim, 1));
    p.setBrush(Qt::NoBrush);
    const QRectF inner = body.adjusted(1.5, 1.5, -1.5, -1.5);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // starts at 30 degrees and spans 120, so it ends at 150 and lies over the top.
    if (round)
        p.drawArc(inner, 30 * 16, 120 * 16);
    else
        p.drawLine(QPointF(inner.left() + radius / 2, inner.top()), QPointF(inner.right() - radius / 2, inner.top()));
}

void paintSwitch(QPainter& p, const QRectF& r, Tone tone)
{
    const QRectF body = r.adjusted(1, 1, -1, -1);
    const qreal radius = body.height() / 2;
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(16, 17, 20));
    g.setColorAt(1, QColor(40, 44, 50));
    p.setPen(QPen(QColor(8, 9, 11), 1));
    p.setBrush(g);
    p.drawRoundedRect(body, radius, radius);
    // Any tone but Dim counts as on, and the tone then only picks the colour.
    const bool on = tone != Tone::Dim;
    const QColor c = on ? toneColour(tone) : QColor(64, 70, 80);
    const qreal d = body.height() - 4;
    // The lamp sits at the right end when on and at the left when off. For a 40 by 20 switch the
    // diameter is 14, and the lamp spans x = 23 to 37 when on and 3 to 17 when off.
    const QRectF lamp(on ? body.right() - d - 2 : body.left() + 2, body.top() + 2, d, d);
    QRadialGradient lg(lamp.center(), d / 2);
    lg.setColorAt(0, on ? c.lighter(160) : c.lighter(120));
    lg.setColorAt(1, on ? c : c.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(lg);
    p.drawEllipse(lamp);
    if (on) {
        QColor glow = c;
        glow.setAlpha(60);
        p.setBrush(glow);
        // The lit strip fills the track to the left of the lamp and stops 2 pixels short of it. In
        // the 40 by 20 case it runs from x = 3 to 21.
        p.drawRoundedRect(body.adjusted(2, 2, -d - 4, -2), radius - 2, radius - 2);
    }
}

void paintLed(QPainter& p, const QRectF& r, Tone tone)
{
    const qreal d = std::min(r.width(), r.height()) - 2;
    const QRectF lamp(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    const bool lit = tone != Tone::Dim;
    // An unlit lamp has its own dark green instead of the grey that toneColour gives for Dim.
    const QColor c = lit ? toneColour(tone) : QColor(40, 60, 48);
    if (lit) {
        // The halo's radius is the lamp's full diameter, so it reaches beyond the rectangle: in a
        // 16 by 16 lamp it extends 14 pixels from the centre. No clip is set here, so on a widget
        // it is cut at the widget's edge.
        QRadialGradient halo(lamp.center(), d);
        QColor h = c;
        h.setAlpha(110);
        halo.setColorAt(0, h);
        halo.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(lamp.center(), d, d);
    }
    // The bright point is moved up and left of the centre, so the lamp looks like a dome lit from
    // that side.
    QRadialGradient g(lamp.center() - QPointF(d * 0.15, d * 0.15), d * 0.6);
    g.setColorAt(0, lit ? QColor(255, 255, 255) : c.lighter(140));
    g.setColorAt(0.35, c);
    g.setColorAt(1, c.darker(lit ? 150 : 200));
    p.setPen(QPen(QColor(8, 9, 11), 1));
    p.setBrush(g);
    p.drawEllipse(lamp);
}

// Slider caps: a bevelled metal block with a coloured index line.
void paintKnob(QPainter& p, const QRectF& r, Shape shape, Tone tone)
{
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    // Amber and Active use the same darker metal as Pressed, so a speed knob with picture 85 looks
    // held too.
    const bool held = tone == Tone::Pressed || tone == Tone::Amber || tone == Tone::Active;
    g.setColorAt(0, held ? QColor(120, 128, 140) : QColor(170, 176, 186));
    g.setColorAt(0.5, held ? QColor(80, 86, 96) : QColor(110, 116, 126));
    g.setColorAt(1, QColor(40, 44, 50));
    p.setPen(QPen(QColor(8, 9, 11), 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 2, 2);
    // The later tests override the earlier ones. Picture 68 keeps the green mark of the position
    // knob, 67 turns amber because it is pressed, and EQ picture 31 ends up grey because it is
    // dim.
    QColor mark = shape == Shape::KnobPosition ? skin::Live : skin::Accent;
    if (tone == Tone::Amber || tone == Tone::Pressed)
        mark = skin::Amber;
    if (tone == Tone::Dim)
        mark = QColor(60, 66, 76);
    // The mark is 14 percent of the cap's width but not under 1.5 pixels: a body 20 wide gives
    // 2.8, and one 8 wide gives 1.5.
    p.setPen(QPen(mark, std::max<qreal>(1.5, body.width() * 0.14)));
    if (shape == Shape::KnobEQ)
        p.drawLine(QPointF(body.left() + 1.5, body.center().y()), QPointF(body.right() - 1.5, body.center().y()));
    else
        p.drawLine(QPointF(body.center().x(), body.top() + 1.5), QPointF(body.center().x(), body.bottom() - 1.5));
}

void paintLogo(QPainter& p, const QRectF& r, int frame)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(8, int(r.height() * 0.86)));
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 118);
    p.setFont(f);
    const QString word = QStringLiteral("KORVANE");
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, skin::Accent);
    g.setColorAt(1, QColor(150, 90, 255));
    // A negative frame leaves the plain two-colour gradient, the logo at rest.
    if (frame >= 0) {
        // A bright band sweeps across the word, one step per frame.
        const qreal pos = (frame + 0.5) / 7.0;
        // The clamps keep the stops within the 0 to 1 that QGradient accepts. Frame 0 has its
        // centre at 0.071, so the left stop would be -0.009 and becomes 0, replacing the accent
        // stop there. Frame 6, at 0.929, does the same at the right end.
        g.setColorAt(std::max(0.0, pos - 0.08), skin::Accent.lighter(110));
        g.setColorAt(pos, QColor(255, 255, 255));
        g.setColorAt(std::min(1.0, pos + 0.08), QColor(150, 110, 255));
    }
    // Text takes its colour from the pen, so the gradient has to go in as the pen's brush. It
    // spans the whole rectangle, not just the width of the word.
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(r, Qt::AlignCenter, word);
}

void paintDeckArrow(QPainter& p, const QRectF& r, int frame)
{
    paintKey(p, r, false, Tone::Normal);
    const QRectF g = r.adjusted(r.width() * 0.2, r.height() * 0.25, -r.width() * 0.2, -r.height() * 0.25);
    for (int i = 0; i < 3; ++i) {
        // The remainder keeps the lit index within the three chevrons, so frame 3 lights the first
        // one again.
        QColor c = i == frame % 3 ? skin::Live : QColor(60, 110, 80);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        const QRectF cell(g.left() + g.width() * i / 3.0, g.top(), g.width() / 3.0, g.height());
        QPainterPath chevron;
        chevron.moveTo(cell.left(), cell.top());
        chevron.lineTo(cell.right(), cell.center().y());
        chevron.lineTo(cell.left(), cell.bottom());
        // This point, 35 percent in from the left, cuts the notch that makes the shape a chevron
        // and not a triangle.
        chevron.lineTo(cell.left() + cell.width() * 0.35, cell.center().y());
        chevron.closeSubpath();
        p.drawPath(chevron);
    }
}

} // namespace

void PaintSkinPicture(QPainter& p, const QRectF& rect, int index)
{
    const Look look = LookOf(index);
    // The helpers inset the rectangle by up to a pixel on each side, which would leave a negative
    // size below 2. Returning before save() also keeps save and restore paired.
    if (look.shape == Shape::None || rect.width() < 2 || rect.height() < 2)
        return;
    // SkinImage goes on to draw its caption with the same painter, so the pens, brushes and logo
    // font set below must not leak out. Opacity set by the caller stays in force.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (look.shape) {
    case Shape::RoundKey:
    case Shape::Key:
    case Shape::Tool: {
        const bool round = look.shape == Shape::RoundKey;
        paintKey(p, rect, round, look.tone);
        const qreal side = std::min(rect.width(), rect.height());
        const qreal glyphSide = side * (look.shape == Shape::Tool ? 0.52 : 0.46);
        // These three glyphs get a wider box, 1.8 times the glyph side but at most 60 percent of
        // the key's width. A 60 by 30 key has a side of 13.8 and a box 24.8 wide; on a 30 by 30
        // key the limit cuts it to 18.
        QRectF g(0, 0,
                 look.glyph == Glyph::Link || look.glyph == Glyph::CrossFade || look.glyph == Glyph::Swap
                     ? std::min(rect.width() * 0.6, glyphSide * 1.8)
                     : glyphSide,
                 glyphSide);
        // The glyph moves slightly down and right with a pressed key, so that it seems to sink
        // with the face.
        g.moveCenter(rect.center() + (sunk(look.tone) ? QPointF(0.5, 0.8) : QPointF()));
        QColor c = look.tone == Tone::Normal ? skin::Text : toneColour(look.tone);
        if (look.shape == Shape::Tool && look.tone == Tone::Normal)
            c = skin::Accent.lighter(115);
        PaintGlyph(p, g, look.glyph, c);
        break;
    }
    case Shape::Switch:
        paintSwitch(p, rect, look.tone);
        break;
    case Shape::Led:
        paintLed(p, rect, look.tone);
        break;
    case Shape::KnobVolume:
    case Shape::KnobPosition:
    case Shape::KnobSpeed:
    case Shape::KnobEQ:
        paintKnob(p, rect, look.shape, look.tone);
        break;
    case Shape::Logo:
        paintLogo(p, rect, look.frame);
        break;
    case Shape::DeckArrow:
        paintDeckArrow(p, rect, look.frame);
        break;
    case Shape::None:
        // This shape has already returned above; the label keeps the switch complete.
        break;
    }
    p.restore();
}

void PaintSkinPanel(QPainter& p, const QRectF& r, PanelLook look)
{
    p.save();
    // Without smoothing, the one-pixel edge lines stay sharp. The looks with rounded outlines turn
    // it on again in their own branch, and restore() puts back the caller's setting.
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (look) {
    case PanelLook::Raised: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, skin::PanelTop);
        g.setColorAt(1, skin::PanelBottom);
        p.fillRect(r, g);
        // Fine horizontal brushing.
        p.setPen(QColor(255, 255, 255, 7));
        for (qreal y = r.top() + 2; y < r.bottom(); y += 3)
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(QColor(255, 255, 255, 40));
        // The right and bottom of a QRectF are the coordinates just past the last pixel, hence the
        // offset of 1 in these edge lines. Light on top and dark below make the panel stand out.
        p.drawLine(r.topLeft(), r.topRight() - QPointF(1, 0));
        p.setPen(QColor(0, 0, 0, 160));
        p.drawLine(r.bottomLeft() - QPointF(0, 1), r.bottomRight() - QPointF(1, 1));
        break;
    }
    case PanelLook::Sunken: {
        p.fillRect(r, QColor(14, 15, 18));
        // The edges are shaded the opposite way to Raised, dark at the top and left and light at
        // the bottom and right, so the area looks recessed.
        p.setPen(QColor(0, 0, 0, 200));
        p.drawLine(r.topLeft(), r.topRight() - QPointF(1, 0));
        p.drawLine(r.topLeft(), r.bottomLeft() - QPointF(0, 1));
        p.setPen(QColor(255, 255, 255, 30));
        p.drawLine(r.bottomLeft() - QPointF(0, 1), r.bottomRight() - QPointF(1, 1));
        p.drawLine(r.topRight() - QPointF(1, 0), r.bottomRight() - QPointF(1, 1));
        break;
    }
    case PanelLook::Groove: {
        p.setRenderHint(QPainter::Antialiasing);
        // The track takes 32 percent of the height but at least 4 pixels, so a slider 20 high gets
        // 6.4.
        const qreal h = std::max<qreal>(4, r.height() * 0.32);
        const QRectF track(r.left() + 2, r.center().y() - h / 2, r.width() - 4, h);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(8, 9, 11));
        p.drawRoundedRect(track, h / 2, h / 2);
        p.setPen(QColor(255, 255, 255, 28));
        p.drawLine(QPointF(track.left() + h / 2, track.bottom() + 0.5),
                   QPointF(track.right() - h / 2, track.bottom() + 0.5));
        // Scale ticks.
        p.setPen(QColor(90, 100, 112, 140));
        const int ticks = 10;
        // Ten intervals need eleven ticks, hence the <=. With a width of 104 and the left edge at
        // 0, the track is 100 wide and the ticks stand at 2, 12 and so on to 102.
        for (int i = 0; i <= ticks; ++i) {
            const qreal x = track.left() + track.width() * i / ticks;
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + 2));
        }
        break;
    }
    case PanelLook::VGroove: {
        p.setRenderHint(QPainter::Antialiasing);
        // Same idea as the horizontal track with the axes swapped, but with only a pair of short
        // marks at half height.
        const qreal w = std::max<qreal>(3, r.width() * 0.3);
        const QRectF track(r.center().x() - w / 2, r.top() + 2, w, r.height() - 4);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(8, 9, 11));
        p.drawRoundedRect(track, w / 2, w / 2);
        p.setPen(QColor(90, 100, 112, 120));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.left() + 2, r.center().y()));
        p.drawLine(QPointF(r.right() - 2, r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    }
    case PanelLook::Screen: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(4, 10, 14));
        g.setColorAt(1, QColor(2, 4, 6));
        p.fillRect(r, g);
        p.setPen(QColor(0, 200, 255, 22));
        for (qreal y = r.top() + 3; y < r.bottom(); y += 4)
            p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
        p.setPen(QColor(0, 0, 0));
        // A one-pixel outline covers one pixel more than the rectangle's size, so the rectangle is
        // made 1 smaller to keep the right and bottom edges inside. The light line after it goes
        // over the bottom edge and must come later.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(QColor(255, 255, 255, 30));
        p.drawLine(r.bottomLeft() - QPointF(0, 1), r.bottomRight() - QPointF(1, 1));
        break;
    }
    case PanelLook::Bar: {
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(38, 42, 50));
        g.setColorAt(1, QColor(26, 28, 34));
        p.setPen(QPen(QColor(60, 66, 78), 1));
        p.setBrush(g);
        // The half-pixel inset puts the centre of the one-pixel pen in the middle of a pixel,
        // which keeps the smoothed outline crisp and inside the rectangle.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        break;
    }
    }
    p.restore();
}

void PaintDialogBackground(QPainter& painter, const QRectF& rect)
{
    // The panel fills the whole rectangle, so the rim has to come after it. PaintSkinPanel
    // restores the painter, so the smoothing is set again here.
    PaintSkinPanel(painter, rect, PanelLook::Raised);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(skin::Accent, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.restore();
}

void PaintNoCover(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sleeve(r.topLeft(), r.bottomRight());
    sleeve.setColorAt(0, QColor(40, 44, 54));
    sleeve.setColorAt(1, QColor(16, 18, 22));
    p.setPen(QPen(QColor(70, 76, 88), 1));
    p.setBrush(sleeve);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The disc is 78 percent of the shorter side and stays round in a rectangle that is not
    // square. At 100 by 100 its diameter is 78.
    const qreal d = std::min(r.width(), r.height()) * 0.78;
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    QRadialGradient vinyl(disc.center(), d / 2);
    vinyl.setColorAt(0, QColor(30, 32, 38));
    vinyl.setColorAt(0.3, QColor(8, 9, 11));
    vinyl.setColorAt(1, QColor(22, 24, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(vinyl);
    p.drawEllipse(disc);
    p.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 4; ++ring) {
        p.setPen(QPen(QColor(255, 255, 255, 14), 1));
        // The four rings have radii of 57, 69, 81 and 93 percent of the disc's radius, about 22,
        // 27, 32 and 36 for a disc of 78. They lie between the label and the rim.
        const qreal rr = d / 2 * (0.45 + ring * 0.12);
        p.drawEllipse(disc.center(), rr, rr);
    }
    // The sweep starts at 45 degrees and has bright stops at 0 and 0.5, so two reflections face
    // each other across the disc. The stop at 1 repeats the one at 0; otherwise a hard seam would
    // show where the circle closes.
    QConicalGradient sheen(disc.center(), 45);
    sheen.setColorAt(0, QColor(255, 255, 255, 36));
    sheen.setColorAt(0.12, Qt::transparent);
    sheen.setColorAt(0.5, QColor(255, 255, 255, 30));
    sheen.setColorAt(0.62, Qt::transparent);
    sheen.setColorAt(1, QColor(255, 255, 255, 36));
    p.setBrush(sheen);
    p.drawEllipse(disc);
    // The label and then the centre hole go on last, since the sheen would otherwise tint them.
    // For a disc of 78 their radii are about 12.5 and 2.3.
    p.setBrush(skin::Accent.darker(150));
    p.drawEllipse(disc.center(), d * 0.16, d * 0.16);
    p.setBrush(QColor(8, 9, 11));
    p.drawEllipse(disc.center(), d * 0.03, d * 0.03);
    p.restore();
}

} // namespace player
