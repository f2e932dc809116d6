/*
 * Paints the converter's pictures at whatever size the caller asks for. Each function takes a
 * transparent pixmap from Blank, draws on it from back to front and returns it. Most shapes are
 * placed by fractions of the size, so they scale with it; the labels of ProgressBackground are the
 * exception.
 */
#include "converter/ConverterPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace converter {

namespace {

const QColor Navy(0, 0, 128);

// A new pixmap's content is undefined, so it is cleared before anything is drawn.
QPixmap Blank(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QPixmap BannerPicture(QSize size)
{
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(70, 104, 160));
    fill.setColorAt(1, QColor(24, 44, 86));
    painter.fillRect(picture.rect(), fill);
    painter.setPen(QColor(150, 180, 220));
    // The last pixel row is height - 1; a line at height would fall outside.
    painter.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return picture;
}

QPixmap TitlePicture(QSize size)
{
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setItalic(true);
    // The smaller of the height less 6 and a ninth of the width, but at least 8: 270 by 40 gives
    // 30, and 40 by 12 gives 8.
    font.setPixelSize(std::max(8, std::min(size.height() - 6, size.width() / 9)));
    painter.setFont(font);
    painter.setPen(QColor(230, 240, 255));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Batch Converter"));
    return picture;
}

QPixmap IndicatorPicture(QSize size)
{
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(230, 240, 255), 1));
    painter.setBrush(QColor(255, 200, 40));
    // The dot takes 60 percent of the shorter side and is centred: in 20 by 10 it is 6 wide, at 7,
    // 2.
    const qreal d = std::min(size.width(), size.height()) * 0.6;
    painter.drawEllipse(QRectF((size.width() - d) / 2, (size.height() - d) / 2, d, d));
    return picture;
}

QPixmap TickPicture(QSize size)
{
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is a sixth of the width but at least 2 pixels: 4 at width 24, 2 at width 9.
    painter.setPen(QPen(QColor(0, 140, 0), std::max(2.0, size.width() / 6.0), Qt::SolidLine, Qt::RoundCap));
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath tick;
    tick.moveTo(w * 0.15, h * 0.55);
    tick.lineTo(w * 0.42, h * 0.82);
    tick.lineTo(w * 0.88, h * 0.18);
    painter.drawPath(tick);
    return picture;
}

QPixmap CrossPicture(QSize size)
{
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(190, 0, 0), std::max(2.0, size.width() / 6.0), Qt::SolidLine, Qt::RoundCap));
    const qreal w = size.width();
    const qreal h = size.height();
    // The ends stay a fifth away from the edges, which leaves room for the thick round caps.
    painter.drawLine(QPointF(w * 0.2, h * 0.2), QPointF(w * 0.8, h * 0.8));
    painter.drawLine(QPointF(w * 0.8, h * 0.2), QPointF(w * 0.2, h * 0.8));
    return picture;
}

QPixmap ProgressBackground(QSize size)
{
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(QColor(238, 238, 238));
    // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
    // picture.
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(Navy);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    // These places are fixed in pixels; the second label reaches down to 30, so a lower picture
    // cuts it off.
    painter.drawText(QRect(8, 8, 70, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Current file"));
    painter.drawText(QRect(8, 18, 70, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("All files"));
    return picture;
}

QPixmap ProtectedPicture(QSize size)
{
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // A disc with a padlock in front of it.
    const qreal r = std::min(w, h) * 0.45;
    const QPointF centre(w / 2, h / 2);
    QRadialGradient disc(centre, r);
    disc.setColorAt(0, QColor(250, 250, 255));
    disc.setColorAt(0.6, QColor(170, 190, 220));
    disc.setColorAt(1, QColor(110, 130, 170));
    painter.setPen(QPen(QColor(70, 80, 110), 1));
    painter.setBrush(disc);
    painter.drawEllipse(centre, r, r);
    painter.setBrush(QColor(224, 224, 224));
    painter.drawEllipse(centre, r * 0.12, r * 0.12);
    // The padlock is measured in disc radii and hangs slightly below the centre. At 100 by 100, r
    // is 45 and the body is 40.5 wide and 31.5 high, from 29.75, 47.75.
    const QRectF body(w / 2 - r * 0.45, h / 2 - r * 0.05, r * 0.9, r * 0.7);
    painter.setPen(QPen(QColor(120, 90, 0), r * 0.12));
    painter.setBrush(Qt::NoBrush);
    // The arc's box starts 0.45 r above the body and is 0.9 r high, so its middle lies on the
    // body's top edge and the upper half circle ends there. The body is painted afterwards and
    // covers the ends.
    painter.drawArc(QRectF(body.left() + r * 0.15, body.top() - r * 0.45, body.width() - r * 0.3, r * 0.9), 0,
                    180 * 16);
    painter.setPen(QPen(QColor(120, 90, 0), 1));
    painter.setBrush(QColor(230, 180, 40));
    painter.drawRoundedRect(body, r * 0.08, r * 0.08);
    return picture;
}

} // namespace converter
