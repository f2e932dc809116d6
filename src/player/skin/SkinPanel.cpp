/*
 * Supplies the skin's background areas and thin horizontal rules as widgets: a panel paints its
 * look at its current size, and a line fills its own one-pixel-high geometry.
 */
#include "player/skin/SkinPanel.h"

#include "app/Twips.h"

#include <QPainter>

#include <algorithm>

namespace player {

SkinPanel::SkinPanel(QWidget* parent, const QString& name, PanelLook look) : QWidget(parent), m_look(look)
{
    setObjectName(name);
    setAttribute(Qt::WA_StyledBackground, false);
}

void SkinPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintSkinPanel(painter, QRectF(rect()), m_look);
}

SkinLine::SkinLine(QWidget* parent, const QString& name, const QColor& colour) : QWidget(parent), m_colour(colour)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkinLine::setLine(double x1, double y, double x2)
{
    m_x1 = x1;
    m_x2 = x2;
    const int left = app::Px(std::min(x1, x2));
    // The ends may come in either order. The width is the difference of the two converted ends,
    // and the minimum of 1 keeps a very short line visible.
    const int width = std::max(1, app::Px(std::max(x1, x2)) - left);
    setGeometry(left, app::Px(y), width, 1);
}

void SkinLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

} // namespace player
