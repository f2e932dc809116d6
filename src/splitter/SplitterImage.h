#pragma once
// The splitter's picture buttons and pictures: an image control that shows one of the window's drawn
// pictures and reports the mouse as the design's image controls do (down, up, move with the cursor's
// global x, click). GUI thread only.

#include <QWidget>

namespace splitter {

// The pictures of the window's hidden picture holders, drawn here.
enum class Picture {
    None,
    Play,
    Playing,
    Pause,
    Paused,
    PlaySelected,
    PlaySelectedDown,
    GoBack,
    GoBackDown,
    RoundUp,
    RoundDown,
    StoreUp,
    StoreDown,
    DeleteUp,
    DeleteDown,
    ShowUp,
    ShowDown,
    BackUp,
    BackDown,
    ForwardUp,
    ForwardDown,
    KnobUp,   // the volume knob at rest
    KnobDown, // the volume knob held
    VolumeTrack,
    Progress, // the sliding progress picture
    OkButton,
    CancelButton,
};

// Gives `widget` the largest font up to 12 pixels in which `text` fits its width (at least 8 pixels).
void FitFont(QWidget* widget, const QString& text);

class SplitterImage : public QWidget {
    Q_OBJECT
public:
    SplitterImage(QWidget* parent, const QString& name, Picture picture);

    Picture picture() const { return m_picture; }
    void setPicture(Picture picture);

signals:
    void MouseDown(int globalX);
    void MouseUp();
    void MouseMove(int globalX);
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Picture m_picture;
};

} // namespace splitter
