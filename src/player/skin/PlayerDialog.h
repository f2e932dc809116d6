#pragma once
// The look and frame shared by the player's small dialogs: the skin's dark panel with an accent rim, a
// fixed size in twips, and an optional close box. GUI thread.

#include <QDialog>

class QLabel;

namespace player {

class SkinImage;

// Gives a window built from standard widgets (lists, check boxes, buttons) the skin's dark colours, so
// that it looks like the player and its skinned dialogs.
void ApplySkinPalette(QWidget* window);

class PlayerDialog : public QDialog {
    Q_OBJECT
public:
    enum class Frame {
        Titled,    // title bar with the caption and a close box
        NoClose,   // title bar without a close box: only the dialog's own buttons close it
        Borderless // no title bar at all; closes through its own buttons too
    };

    PlayerDialog(QWidget* parent, const QString& name, const QString& caption, Frame frame, double widthTwips,
                 double heightTwips);

public slots:
    // Escape and the window system's close request do nothing on dialogs without a close box.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // A picture button with a word on it (the design's image buttons).
    SkinImage* wordButton(const QString& name, const QString& caption, double left, double top, double width,
                          double height, const QString& toolTip = QString());

private:
    Frame m_frame;
};

} // namespace player
