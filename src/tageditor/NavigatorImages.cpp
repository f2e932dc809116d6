/*
 * Paints small navigator pictures in code and puts them on labels. Each key is drawn on first use
 * and then taken from a cache, so repeated switching between active and inactive looks costs only
 * a lookup.
 */
#include "tageditor/NavigatorImages.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tageditor {

namespace {

constexpr int Width = 14;
constexpr int Height = 19;

QPixmap Draw(const QByteArray& key)
{
    QPixmap pixmap(Width, Height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A final "i" marks the grey form: "previ" is drawn as "prev" in grey. A new active key must
    // therefore not end in "i".
    const bool inactive = key.endsWith('i') && key != "next";
    const QColor colour = inactive ? QColor(160, 160, 160) : QColor(20, 70, 160);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(colour);
    const QByteArray kind = inactive ? key.chopped(1) : key;
    const double midY = Height / 2.0;
    if (kind == "prev" || kind == "next") {
        const bool left = kind == "prev";
        QPainterPath arrow;
        arrow.moveTo(left ? 10 : 4, midY - 5);
        arrow.lineTo(left ? 4 : 10, midY);
        arrow.lineTo(left ? 10 : 4, midY + 5);
        arrow.closeSubpath();
        painter.drawPath(arrow);
    } else if (kind == "add") {
        painter.drawLine(QPointF(7, midY - 5), QPointF(7, midY + 5));
        painter.drawLine(QPointF(2, midY), QPointF(12, midY));
    } else if (kind == "del") {
        painter.drawLine(QPointF(3, midY - 4), QPointF(11, midY + 4));
        painter.drawLine(QPointF(3, midY + 4), QPointF(11, midY - 4));
    }
    // A key that matches no shape yields a fully transparent picture, which is cached like the
    // others.
    return pixmap;
}

} // namespace

void SetNavigatorImage(QLabel* label, const char* key, const QString& toolTip)
{
    // Shared by all labels for the life of the program and not locked, hence the GUI thread rule.
    static QHash<QByteArray, QPixmap> drawn;
    const QByteArray name(key);
    auto found = drawn.find(name);
    if (found == drawn.end())
        found = drawn.insert(name, Draw(name));
    label->setPixmap(*found);
    label->setProperty("Image", QString::fromLatin1(key));
    label->setToolTip(toolTip);
}

} // namespace tageditor
