#pragma once
// A tool of the image editor's panel: a small picture used as a button. It shows the pressed picture
// while the mouse button is down on it and the released one after; a press and release over it clicks.
// GUI thread.

#include <QLabel>

namespace imageeditor {

class ToolImage : public QLabel {
    Q_OBJECT
public:
    ToolImage(QWidget* parent, const QString& name);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The released (btnUp) and pressed (btnDown) looks, drawn for this program.
const QPixmap& ToolPicture(bool pressed);

} // namespace imageeditor
