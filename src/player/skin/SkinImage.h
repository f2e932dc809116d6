#pragma once
// A picture control of the skin: shows one numbered picture of ImageList1 and reports the mouse as the
// design's image controls do (button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x and y in
// twips). GUI thread.

#include <QWidget>

namespace player {

class SkinImage : public QWidget {
    Q_OBJECT
public:
    explicit SkinImage(QWidget* parent, const QString& name, int picture = 0);

    int Picture() const { return m_picture; }
    void setPicture(int picture);

    // Text drawn over the picture (the message box's word buttons).
    void setCaption(const QString& caption);

    // A knob: a press grabs the mouse until the release, so that a fast drag that outruns the knob
    // still moves it.
    void setGrabsMouse(bool on) { m_grabsMouse = on; }

signals:
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_grabsMouse = false;
    int m_picture = 0;
    QString m_caption;
};

} // namespace player
