#include "player/skin/SkinPainter.h"

#include <QConicalGradient>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace player {

namespace {

enum class Shape {
    None,
    RoundKey,
    Key,
    Tool,
    Switch,
    Led,
    KnobVolume,
    KnobPosition,
    KnobSpeed,
    KnobEQ,
    Logo,
    DeckArrow
};
enum class Glyph {
    None,
    Play,
    Stop,
    Pause,
    OffsetPlay,
    FadeStop,
    Heart,
    ClipPlay,
    Folder,
    Convert,
    Tag,
    Lyrics,
    Wave,
    Picture,
    Database,
    Alarm,
    Disc,
    Gear,
    Globe,
    Help,
    CrossFade,
    Swap,
    Link,
    Search,
    SearchMore
};
enum class Tone { Normal, Pressed, Active, Live, Amber, Dim };

struct Look {
    Shape shape = Shape::None;
    Glyph glyph = Glyph::None;
    Tone tone = Tone::Normal;
    int frame = 0; // animation frame of the logo and deck arrows
};

Look lookOf(int index)
{
    auto tool = [](Glyph g, bool pressed) { return Look{Shape::Tool, g, pressed ? Tone::Pressed : Tone::Normal}; };
    switch (index) {
    case 1:
        return {Shape::RoundKey, Glyph::Play, Tone::Normal};
    case 2:
        return {Shape::RoundKey, Glyph::Play, Tone::Pressed};
    case 3:
        return {Shape::RoundKey, Glyph::Stop, Tone::Live};
    case 4:
        return {Shape::RoundKey, Glyph::Play, Tone::Amber};
    case 5:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Normal};
    case 6:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Pressed};
    case 9:
        return {Shape::RoundKey, Glyph::Pause, Tone::Normal};
    case 10:
        return {Shape::RoundKey, Glyph::Pause, Tone::Amber};
    case 11:
        return {Shape::Key, Glyph::Heart, Tone::Normal};
    case 12:
        return {Shape::Key, Glyph::Heart, Tone::Pressed};
    case 17:
        return {Shape::Switch, Glyph::None, Tone::Active};
    case 18:
        return {Shape::Switch, Glyph::None, Tone::Dim};
    case 21:
        return {Shape::RoundKey, Glyph::ClipPlay, Tone::Normal};
    case 22:
        return {Shape::RoundKey, Glyph::ClipPlay, Tone::Pressed};
    case 24:
        return {Shape::RoundKey, Glyph::Stop, Tone::Live};
    case 31:
        return {Shape::KnobEQ, Glyph::None, Tone::Dim};
    case 32:
        return {Shape::KnobEQ, Glyph::None, Tone::Active};
    case 35:
        return tool(Glyph::Folder, false);
    case 36:
        return tool(Glyph::Folder, true);
    case 39:
        return tool(Glyph::Convert, false);
    case 40:
        return tool(Glyph::Convert, true);
    case 41:
        return tool(Glyph::Tag, false);
    case 42:
        return tool(Glyph::Tag, true);
    case 43:
        return tool(Glyph::Lyrics, false);
    case 44:
        return tool(Glyph::Lyrics, true);
    case 45:
        return tool(Glyph::Wave, false);
    case 46:
        return tool(Glyph::Wave, true);
    case 49:
        return tool(Glyph::Gear, false);
    case 50:
        return tool(Glyph::Gear, true);
    case 51:
        return tool(Glyph::Help, false);
    case 52:
        return tool(Glyph::Help, true);
    case 53:
        return tool(Glyph::Alarm, false);
    case 54:
        return tool(Glyph::Alarm, true);
    case 55:
        return {Shape::Tool, Glyph::Alarm, Tone::Amber};
    case 65:
        return {Shape::KnobVolume, Glyph::None, Tone::Pressed};
    case 66:
        return {Shape::KnobVolume, Glyph::None, Tone::Normal};
    case 67:
        return {Shape::KnobPosition, Glyph::None, Tone::Pressed};
    case 68:
        return {Shape::KnobPosition, Glyph::None, Tone::Normal};
    case 69:
        return {Shape::Key, Glyph::CrossFade, Tone::Normal};
    case 70:
        return {Shape::Key, Glyph::CrossFade, Tone::Pressed};
    case 71:
        return tool(Glyph::Picture, false);
    case 72:
        return tool(Glyph::Picture, true);
    case 73:
        return {Shape::Switch, Glyph::None, Tone::Live};
    case 74:
        return {Shape::Switch, Glyph::None, Tone::Dim};
    case 75:
        return tool(Glyph::Globe, false);
    case 76:
        return tool(Glyph::Globe, true);
    case 77:
        return tool(Glyph::Database, false);
    case 78:
        return tool(Glyph::Database, true);
    case 79:
        return {Shape::Key, Glyph::Swap, Tone::Normal};
    case 80:
        return {Shape::Key, Glyph::Swap, Tone::Active};
    case 82:
        return tool(Glyph::Disc, false);
    case 83:
        return tool(Glyph::Disc, true);
    case 84:
        return {Shape::KnobSpeed, Glyph::None, Tone::Normal};
    case 85:
        return {Shape::KnobSpeed, Glyph::None, Tone::Amber};
    case 86:
        return {Shape::RoundKey, Glyph::FadeStop, Tone::Live};
    case 87:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Live};
    case 88:
        return {Shape::RoundKey, Glyph::OffsetPlay, Tone::Amber};
    case 95:
        return {Shape::Led, Glyph::None, Tone::Dim};
    case 96:
        return {Shape::Led, Glyph::None, Tone::Live};
    case 97:
        return {Shape::Key, Glyph::Link, Tone::Dim};
    case 98:
        return {Shape::Key, Glyph::Link, Tone::Active};
    case 115:
        return {Shape::Led, Glyph::None, Tone::Dim};
    case 116:
        return {Shape::Led, Glyph::None, Tone::Amber};
    case 93:
        return {Shape::Key, Glyph::Search, Tone::Normal};
    case 94:
        return {Shape::Key, Glyph::SearchMore, Tone::Active};
    // Order selectors of the list tools: title, album, artist, Order Off and tempo, off then on.
    case 119:
    case 120:
    case 121:
    case 122:
    case 127:
        return {Shape::Key, Glyph::None, Tone::Normal};
    case 123:
    case 124:
    case 125:
    case 126:
    case 128:
        return {Shape::Key, Glyph::None, Tone::Active};
    case 129:
        return {Shape::Key, Glyph::None, Tone::Normal};
    case 130:
        return {Shape::Key, Glyph::None, Tone::Pressed};
    default:
        break;
    }
    if (index >= 99 && index <= 106)
        return {Shape::Logo, Glyph::None, Tone::Normal, index == 99 ? -1 : index - 100};
    if (index >= 107 && index <= 114)
        return {Shape::DeckArrow, Glyph::None, Tone::Live, (index - 107) % 4};
    // Clip bank buttons 1 to 8: selected, then not selected.
    if (index >= 131 && index <= 138)
        return {Shape::Key, Glyph::None, Tone::Active};
    if (index >= 139 && index <= 146)
        return {Shape::Key, Glyph::None, Tone::Normal};
    return {};
}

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
    const qreal radius = round ? std::min(r.width(), r.height()) / 2.0 : std::min(r.width(), r.height()) * 0.18;
    QRectF body = r.adjusted(1, 1, -1, -1);
    if (round) {
        const qreal d = std::min(body.width(), body.height());
        body = QRectF(body.center().x() - d / 2, body.center().y() - d / 2, d, d);
    }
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
    if (round)
        p.drawArc(inner, 30 * 16, 120 * 16);
    else
        p.drawLine(QPointF(inner.left() + radius / 2, inner.top()), QPointF(inner.right() - radius / 2, inner.top()));
}

QPainterPath playPath(const QRectF& g)
{
    QPainterPath path;
    path.moveTo(g.left() + g.width() * 0.22, g.top() + g.height() * 0.12);
    path.lineTo(g.right() - g.width() * 0.1, g.center().y());
    path.lineTo(g.left() + g.width() * 0.22, g.bottom() - g.height() * 0.12);
    path.closeSubpath();
    return path;
}

void paintGlyph(QPainter& p, const QRectF& g, Glyph glyph, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const qreal w = g.width(), h = g.height();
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
        p.drawRect(QRectF(g.left() + w * 0.2, g.top() + h * 0.15, w * 0.2, h * 0.7));
        p.drawRect(QRectF(g.right() - w * 0.4, g.top() + h * 0.15, w * 0.2, h * 0.7));
        break;
    case Glyph::OffsetPlay: {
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
        p.setBrush(QColor(20, 22, 26));
        p.drawEllipse(QPointF(g.center().x() - w * 0.08, g.bottom() - h * 0.28), w * 0.09, h * 0.07);
        p.drawRect(QRectF(g.center().x(), g.top() + h * 0.42, w * 0.04, h * 0.3));
        break;
    }
    case Glyph::Convert: {
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawArc(g.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1), 20 * 16, 150 * 16);
        p.drawArc(g.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1), 200 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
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
        p.setBrush(QColor(20, 22, 26));
        p.drawEllipse(QPointF(g.right() - w * 0.28, g.top() + h * 0.28), w * 0.08, h * 0.08);
        break;
    }
    case Glyph::Lyrics:
        p.setPen(line);
        for (int i = 0; i < 4; ++i) {
            const qreal y = g.top() + h * (0.15 + i * 0.22);
            p.drawLine(QPointF(g.left() + w * 0.08, y), QPointF(g.right() - w * (i % 2 ? 0.3 : 0.08), y));
        }
        break;
    case Glyph::Wave: {
        p.setPen(line);
        const int bars = 9;
        for (int i = 0; i < bars; ++i) {
            const qreal x = g.left() + w * (0.08 + i * 0.84 / (bars - 1));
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
        p.drawArc(QRectF(top.left(), top.top() + h * 0.24, top.width(), top.height()), 180 * 16, 180 * 16);
        p.drawArc(QRectF(top.left(), top.top() + h * 0.46, top.width(), top.height()), 180 * 16, 180 * 16);
        p.setPen(Qt::NoPen);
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
        p.drawPie(QRectF(g.left(), g.top(), w * 0.36, h * 0.36), 30 * 16, 180 * 16);
        p.drawPie(QRectF(g.right() - w * 0.36, g.top(), w * 0.36, h * 0.36), -30 * 16, 180 * 16);
        break;
    }
    case Glyph::Disc: {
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
        p.drawPath(gear.subtracted(hole));
        break;
    }
    case Glyph::Globe:
        p.setPen(QPen(c, std::max<qreal>(1.1, w * 0.06)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(g.adjusted(w * 0.06, h * 0.06, -w * 0.06, -h * 0.06));
        p.drawEllipse(g.adjusted(w * 0.3, h * 0.06, -w * 0.3, -h * 0.06));
        p.drawLine(QPointF(g.left() + w * 0.06, g.center().y()), QPointF(g.right() - w * 0.06, g.center().y()));
        p.drawLine(QPointF(g.left() + w * 0.16, g.top() + h * 0.3), QPointF(g.right() - w * 0.16, g.top() + h * 0.3));
        p.drawLine(QPointF(g.left() + w * 0.16, g.bottom() - h * 0.3),
                   QPointF(g.right() - w * 0.16, g.bottom() - h * 0.3));
        break;
    case Glyph::Help: {
        QFont f;
        f.setPixelSize(std::max(6, int(h * 0.95)));
        f.setBold(true);
        p.setFont(f);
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
        p.drawLine(QPointF(g.right(), g.top() + h * 0.3), QPointF(g.right() - w * 0.2, g.top() + h * 0.1));
        p.drawLine(QPointF(g.left(), g.bottom() - h * 0.3), QPointF(g.left() + w * 0.2, g.bottom() - h * 0.1));
        break;
    case Glyph::Link:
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
    const bool on = tone != Tone::Dim;
    const QColor c = on ? toneColour(tone) : QColor(64, 70, 80);
    const qreal d = body.height() - 4;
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
        p.drawRoundedRect(body.adjusted(2, 2, -d - 4, -2), radius - 2, radius - 2);
    }
}

void paintLed(QPainter& p, const QRectF& r, Tone tone)
{
    const qreal d = std::min(r.width(), r.height()) - 2;
    const QRectF lamp(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    const bool lit = tone != Tone::Dim;
    const QColor c = lit ? toneColour(tone) : QColor(40, 60, 48);
    if (lit) {
        QRadialGradient halo(lamp.center(), d);
        QColor h = c;
        h.setAlpha(110);
        halo.setColorAt(0, h);
        halo.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(lamp.center(), d, d);
    }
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
    const bool held = tone == Tone::Pressed || tone == Tone::Amber || tone == Tone::Active;
    g.setColorAt(0, held ? QColor(120, 128, 140) : QColor(170, 176, 186));
    g.setColorAt(0.5, held ? QColor(80, 86, 96) : QColor(110, 116, 126));
    g.setColorAt(1, QColor(40, 44, 50));
    p.setPen(QPen(QColor(8, 9, 11), 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 2, 2);
    QColor mark = shape == Shape::KnobPosition ? skin::Live : skin::Accent;
    if (tone == Tone::Amber || tone == Tone::Pressed)
        mark = skin::Amber;
    if (tone == Tone::Dim)
        mark = QColor(60, 66, 76);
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
    if (frame >= 0) {
        // A bright band sweeps across the word, one step per frame.
        const qreal pos = (frame + 0.5) / 7.0;
        g.setColorAt(std::max(0.0, pos - 0.08), skin::Accent.lighter(110));
        g.setColorAt(pos, QColor(255, 255, 255));
        g.setColorAt(std::min(1.0, pos + 0.08), QColor(150, 110, 255));
    }
    p.setPen(QPen(QBrush(g), 1));
    p.drawText(r, Qt::AlignCenter, word);
}

void paintDeckArrow(QPainter& p, const QRectF& r, int frame)
{
    paintKey(p, r, false, Tone::Normal);
    const QRectF g = r.adjusted(r.width() * 0.2, r.height() * 0.25, -r.width() * 0.2, -r.height() * 0.25);
    for (int i = 0; i < 3; ++i) {
        QColor c = i == frame % 3 ? skin::Live : QColor(60, 110, 80);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        const QRectF cell(g.left() + g.width() * i / 3.0, g.top(), g.width() / 3.0, g.height());
        QPainterPath chevron;
        chevron.moveTo(cell.left(), cell.top());
        chevron.lineTo(cell.right(), cell.center().y());
        chevron.lineTo(cell.left(), cell.bottom());
        chevron.lineTo(cell.left() + cell.width() * 0.35, cell.center().y());
        chevron.closeSubpath();
        p.drawPath(chevron);
    }
}

} // namespace

void PaintSkinPicture(QPainter& p, const QRectF& rect, int index)
{
    const Look look = lookOf(index);
    if (look.shape == Shape::None || rect.width() < 2 || rect.height() < 2)
        return;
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
        QRectF g(0, 0,
                 look.glyph == Glyph::Link || look.glyph == Glyph::CrossFade || look.glyph == Glyph::Swap
                     ? std::min(rect.width() * 0.6, glyphSide * 1.8)
                     : glyphSide,
                 glyphSide);
        g.moveCenter(rect.center() + (sunk(look.tone) ? QPointF(0.5, 0.8) : QPointF()));
        QColor c = look.tone == Tone::Normal ? skin::Text : toneColour(look.tone);
        if (look.shape == Shape::Tool && look.tone == Tone::Normal)
            c = skin::Accent.lighter(115);
        paintGlyph(p, g, look.glyph, c);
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
        break;
    }
    p.restore();
}

void PaintSkinPanel(QPainter& p, const QRectF& r, PanelLook look)
{
    p.save();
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
        p.drawLine(r.topLeft(), r.topRight() - QPointF(1, 0));
        p.setPen(QColor(0, 0, 0, 160));
        p.drawLine(r.bottomLeft() - QPointF(0, 1), r.bottomRight() - QPointF(1, 1));
        break;
    }
    case PanelLook::Sunken: {
        p.fillRect(r, QColor(14, 15, 18));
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
        for (int i = 0; i <= ticks; ++i) {
            const qreal x = track.left() + track.width() * i / ticks;
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + 2));
        }
        break;
    }
    case PanelLook::VGroove: {
        p.setRenderHint(QPainter::Antialiasing);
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
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        break;
    }
    }
    p.restore();
}

void PaintDialogBackground(QPainter& painter, const QRectF& rect)
{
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
        const qreal rr = d / 2 * (0.45 + ring * 0.12);
        p.drawEllipse(disc.center(), rr, rr);
    }
    QConicalGradient sheen(disc.center(), 45);
    sheen.setColorAt(0, QColor(255, 255, 255, 36));
    sheen.setColorAt(0.12, Qt::transparent);
    sheen.setColorAt(0.5, QColor(255, 255, 255, 30));
    sheen.setColorAt(0.62, Qt::transparent);
    sheen.setColorAt(1, QColor(255, 255, 255, 36));
    p.setBrush(sheen);
    p.drawEllipse(disc);
    p.setBrush(skin::Accent.darker(150));
    p.drawEllipse(disc.center(), d * 0.16, d * 0.16);
    p.setBrush(QColor(8, 9, 11));
    p.drawEllipse(disc.center(), d * 0.03, d * 0.03);
    p.restore();
}

} // namespace player
