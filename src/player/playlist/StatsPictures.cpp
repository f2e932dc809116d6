/*
 * Draws the star strips, the rating legend and the yellow strip of the play statistics on
 * transparent pixmaps. Each public function gets a clear canvas from transparent(), opens a
 * painter on it and divides the width into five cells with place(). The two strip functions fill
 * the cells with starPath(), while the legend centres the limits from StarThresholdsFor() over
 * cells of the same kind. Nothing is kept between calls.
 */
#include "player/playlist/StatsPictures.h"

#include "player/playlist/PlayStats.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace player {

namespace {

constexpr double Pi = 3.14159265358979323846;
const QColor Gold(255, 196, 0);
const QColor GoldEdge(190, 130, 0);
const QColor EmptyPlace(178, 186, 196);

QPainterPath starPath(const QRectF& box)
{
    const QPointF c = box.center();
    const double outer = std::min(box.width(), box.height()) / 2.0;
    const double inner = outer * 0.45;
    QPainterPath path;
    // Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first
    // angle is -90 degrees, which points up because y grows downwards. In a 20 by 20 box the
    // corners start at (10, 0) and go on to about (12.6, 6.4).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -Pi / 2 + i * Pi / 5;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QPixmap transparent(const QSize& size)
{
    // A painter cannot open on a null pixmap, so an empty size is raised to one pixel.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The star place i (0 leftmost) of a strip of five across `width`.
QRectF place(int i, double width, double height)
{
    const double w = width / 5.0;
    // The half-pixel inset keeps the one-pixel outline inside the cell: at width 100, place 1
    // spans 20.5 to 39.5.
    return QRectF(i * w, 0, w, height).adjusted(0.5, 0.5, -0.5, -0.5);
}

} // namespace

QPixmap StarStripPixmap(int stars, const QSize& size)
{
    QPixmap pixmap = transparent(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        // With stars = 2 the places 3 and 4 are lit; 0 or less lights none, 5 or more lights them
        // all.
        const bool lit = i >= 5 - stars;
        p.setPen(QPen(lit ? GoldEdge : EmptyPlace, 1));
        p.setBrush(lit ? QBrush(Gold) : Qt::NoBrush);
        p.drawPath(starPath(place(i, size.width(), size.height())));
    }
    return pixmap;
}

QPixmap LegendPixmap(int statsRange, const QSize& size)
{
    QPixmap pixmap = transparent(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(196, 204, 214), 1));
    p.setBrush(QColor(246, 248, 251));
    p.drawRoundedRect(box, 5, 5);

    const double h = size.height();
    QFont font = p.font();
    font.setPixelSize(std::max(7, static_cast<int>(h * 0.085)));
    p.setFont(font);
    p.setPen(QColor(110, 120, 132));
    // The captions stand above the tempo and the position labels that the panel puts over the legend.
    p.drawText(QRectF(0, h * 0.02, size.width(), h * 0.17), Qt::AlignCenter, QStringLiteral("Speed (BPM)"));
    p.drawText(QRectF(0, h * 0.41, size.width(), h * 0.17), Qt::AlignCenter, QStringLiteral("Position - Played"));

    // The band limits over the star places (the star strip starts 210 twips into the 1530-twip column).
    const StarThresholdList t = StarThresholdsFor(statsRange);
    const int limits[] = {t[1], t[2], t[3], t[4], t[0]};
    const double stripLeft = size.width() * 210.0 / 1530.0;
    const double stripWidth = size.width() * 1095.0 / 1530.0;
    font.setPixelSize(std::max(6, static_cast<int>(h * 0.075)));
    p.setFont(font);
    p.setPen(QColor(150, 120, 40));
    for (int i = 0; i < 5; ++i) {
        // Only the left edge of the place is used, hence the height of 0. Four extra pixels on
        // both sides give wide numbers room, so neighbouring cells overlap.
        const QRectF cell(stripLeft + place(i, stripWidth, 0).left() - 4, h * 0.74, stripWidth / 5.0 + 8, h * 0.13);
        p.drawText(cell, Qt::AlignCenter, QString::number(limits[i]));
    }
    return pixmap;
}

QPixmap YellowStarsPixmap(int starWidth, int height)
{
    QPixmap pixmap = transparent(QSize(starWidth * 5, height));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(GoldEdge, 1));
    p.setBrush(QColor(255, 224, 40));
    for (int i = 0; i < 5; ++i)
        p.drawPath(starPath(place(i, starWidth * 5.0, height)));
    return pixmap;
}

} // namespace player
