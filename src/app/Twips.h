#pragma once
// Design places and sizes are in twips; on screen one pixel is 15 twips.

#include <QLabel>
#include <QRect>
#include <QWidget>

#include <cmath>

namespace app {

inline constexpr int TwipsPerPixel = 15;

inline int Px(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline double Tw(int pixels)
{
    return static_cast<double>(pixels) * TwipsPerPixel;
}

inline QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

inline void SetTwips(QWidget* widget, double left, double top, double width, double height)
{
    if (widget)
        widget->setGeometry(TwipsRect(left, top, width, height));
}

// A label named as the design names it, placed in twips (one line of the design's font when no height).
inline QLabel* TwipsLabel(QWidget* parent, const QString& name, const QString& text, double left, double top,
                          double width, double height = 255)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    SetTwips(label, left, top, width, height);
    return label;
}

inline void SetLeftTwips(QWidget* widget, double left)
{
    if (widget)
        widget->move(Px(left), widget->y());
}

inline void SetTopTwips(QWidget* widget, double top)
{
    if (widget)
        widget->move(widget->x(), Px(top));
}

} // namespace app
