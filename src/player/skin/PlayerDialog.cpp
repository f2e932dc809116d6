/*
 * Gives the small dialogs their frame, colours and closing rules. The constructor turns the Frame
 * value into window flags and keeps it in m_frame, which reject() and closeEvent() later check to
 * decide whether a request from outside may close the dialog. paintEvent() draws the skin
 * background, and wordButton() supplies buttons that show their pressed state themselves.
 * ApplySkinPalette() stands apart and recolours any other window.
 */
#include "player/skin/PlayerDialog.h"

#include "app/Twips.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPainter.h"

#include <QCloseEvent>
#include <QPainter>

namespace player {

namespace {

constexpr int KeyPicture = 129;
constexpr int KeyPressed = 130;

} // namespace

void ApplySkinPalette(QWidget* window)
{
    QPalette palette = window->palette();
    // Active and inactive get the same colours, so the window does not change its look when it
    // loses the focus. The disabled group is set apart below, with dimmed text only.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, skin::PanelBottom);
        palette.setColor(group, QPalette::WindowText, skin::Text);
        palette.setColor(group, QPalette::Base, skin::Background);
        palette.setColor(group, QPalette::AlternateBase, skin::PanelBottom);
        palette.setColor(group, QPalette::Text, skin::Text);
        palette.setColor(group, QPalette::Button, skin::PanelTop);
        palette.setColor(group, QPalette::ButtonText, skin::Text);
        palette.setColor(group, QPalette::Highlight, skin::Accent);
        palette.setColor(group, QPalette::HighlightedText, skin::Background);
        palette.setColor(group, QPalette::ToolTipBase, skin::PanelTop);
        palette.setColor(group, QPalette::ToolTipText, skin::Text);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, skin::DimText);
    palette.setColor(QPalette::Disabled, QPalette::Text, skin::DimText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, skin::DimText);
    window->setAutoFillBackground(true);
    window->setPalette(palette);
}

PlayerDialog::PlayerDialog(QWidget* parent, const QString& name, const QString& caption, Frame frame, double widthTwips,
                           double heightTwips)
    : QDialog(parent), m_frame(frame)
{
    setObjectName(name);
    setWindowTitle(caption);
    switch (frame) {
    case Frame::Titled:
        // CustomizeWindowHint turns off the default title bar hints, so the window asks only for
        // the parts listed here.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        break;
    case Frame::NoClose:
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        break;
    case Frame::Borderless:
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        break;
    }
    setModal(true);
    setFixedSize(app::Px(widthTwips), app::Px(heightTwips));
    QPalette palette = this->palette();
    // Without a group argument setColor() sets all groups, so disabled text in these dialogs is
    // not dimmed, unlike in ApplySkinPalette().
    palette.setColor(QPalette::Window, skin::PanelBottom);
    palette.setColor(QPalette::WindowText, skin::Text);
    palette.setColor(QPalette::Base, QColor(12, 13, 16));
    palette.setColor(QPalette::Text, skin::Text);
    palette.setColor(QPalette::Button, skin::PanelTop);
    palette.setColor(QPalette::ButtonText, skin::Text);
    palette.setColor(QPalette::Highlight, skin::Accent.darker(160));
    palette.setColor(QPalette::HighlightedText, skin::Text);
    setPalette(palette);
}

// QDialog sends Escape here, and its closeEvent() calls this too. On the other frames nothing
// happens, so a button there must end the dialog through accept() or done(); connected to reject()
// it would have no effect.
void PlayerDialog::reject()
{
    if (m_frame == Frame::Titled)
        QDialog::reject();
}

void PlayerDialog::closeEvent(QCloseEvent* event)
{
    // A close request from the window system counts only where there is a close box; done() closes
    // the dialog from its own buttons without passing here.
    if (m_frame == Frame::Titled)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void PlayerDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintDialogBackground(p, QRectF(rect()));
}

SkinImage* PlayerDialog::wordButton(const QString& name, const QString& caption, double left, double top, double width,
                                    double height, const QString& toolTip)
{
    SkinImage* button = MakeImage(this, name, KeyPicture, left, top, width, height, toolTip);
    button->setCaption(caption);
    // The button is also the context object, so the connection ends with it and the captured
    // pointer cannot outlive it. These handlers only swap the picture; the button's action has to
    // be connected by the caller.
    connect(button, &SkinImage::MouseDown, button, [button](int, int, int, int) { button->setPicture(KeyPressed); });
    connect(button, &SkinImage::MouseUp, button, [button](int, int, int, int) { button->setPicture(KeyPicture); });
    return button;
}

} // namespace player
