#pragma once
// A panel of the skin (the design's 3-D panels, picture boxes and background images). GUI thread.

#include "player/skin/SkinPainter.h"

#include <QWidget>

namespace player {

class SkinPanel : public QWidget {
    Q_OBJECT
public:
    SkinPanel(QWidget* parent, const QString& name, PanelLook look);

    PanelLook look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelLook m_look;
};

// A straight line control (the design's Line controls): drawn between two points of its parent, in twips.
class SkinLine : public QWidget {
    Q_OBJECT
public:
    SkinLine(QWidget* parent, const QString& name, const QColor& colour);

    // Horizontal lines only: the design's lines all are.
    void setLine(double x1, double y, double x2);
    double X1() const { return m_x1; }
    double X2() const { return m_x2; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    double m_x1 = 0;
    double m_x2 = 0;
};

} // namespace player
