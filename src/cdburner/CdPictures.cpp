/*
 * Paints the burner window's pictures in memory at run time. CdFrame layers disc, glint, hub and
 * hole in that order, each covering part of the one before; AbortPicture does the same for a
 * button face.
 */
#include "cdburner/CdPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace cdburner {

// The frame number must not be negative, as it picks a glint colour by remainder.
QPixmap CdFrame(int frame, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1, 1, size - 2, size - 2);
    const QPointF centre = disc.center();
    QRadialGradient silver(centre, size / 2.0);
    silver.setColorAt(0.0, QColor(250, 250, 250));
    silver.setColorAt(0.6, QColor(200, 205, 215));
    silver.setColorAt(1.0, QColor(150, 155, 170));
    p.setPen(QPen(QColor(90, 90, 100), 1));
    p.setBrush(silver);
    p.drawEllipse(disc);
    // A rainbow glint that turns a third of a circle per frame.
    const QColor glints[] = {QColor(120, 170, 255, 170), QColor(255, 140, 200, 170), QColor(150, 255, 170, 170)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        p.setBrush(glints[(frame + i) % 3]);
        // Angles are in sixteenths of a degree. Frame 1 puts its two 50-degree wedges at 120 and
        // 300 degrees, with colours 1 and 2.
        p.drawPie(disc.adjusted(2, 2, -2, -2), (frame * 120 + i * 180) * 16, 50 * 16);
    }
    p.setBrush(QColor(235, 235, 240));
    p.setPen(QPen(QColor(110, 110, 120), 1));
    p.drawEllipse(centre, size * 0.16, size * 0.16);
    p.setBrush(Qt::transparent);
    // Clear mode erases to transparency whatever the brush, so the hole must come last.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(centre, size * 0.06, size * 0.06);
    return pixmap;
}

QPixmap AbortPicture()
{
    // The same size as the icon and the button in the burner window, so nothing is scaled.
    QPixmap pixmap(96, 34);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient red(0, 0, 0, 34);
    red.setColorAt(0, QColor(220, 70, 60));
    red.setColorAt(1, QColor(150, 25, 20));
    p.setBrush(red);
    p.setPen(QPen(QColor(90, 10, 10), 1.5));
    p.drawRoundedRect(QRectF(1, 1, 94, 32), 8, 8);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 96, 34), Qt::AlignCenter, QStringLiteral("Abort"));
    return pixmap;
}

} // namespace cdburner
