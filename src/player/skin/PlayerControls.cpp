/*
 * Creates the labels, pictures and panels of the player windows. The factories build a control
 * under the given parent, pass on its object name and place it through app::SetTwips(), so callers
 * work in twips while font sizes stay in pixels. MakeLabel() picks font and colour by role,
 * MakeTextLabel() takes them from the caller, and SetTextColour() changes the colour later.
 */
#include "player/skin/PlayerControls.h"

#include "app/Twips.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"

#include <QLabel>
#include <QPalette>

namespace player {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, LabelRole role, double left, double top,
                  double width, double height)
{
    // The parent owns the label and deletes it; with a null parent that falls to the caller.
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Font and palette are edited as copies and take effect only with setFont() and setPalette()
    // after the switch.
    QFont font = label->font();
    QPalette palette = label->palette();
    switch (role) {
    case LabelRole::Caption:
        font.setPixelSize(10);
        palette.setColor(QPalette::WindowText, skin::DimText);
        break;
    case LabelRole::Value:
        font.setPixelSize(11);
        palette.setColor(QPalette::WindowText, skin::Text);
        break;
    case LabelRole::Title:
        font.setPixelSize(12);
        font.setBold(true);
        palette.setColor(QPalette::WindowText, skin::Text);
        break;
    case LabelRole::Display:
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
        // The digits follow the height of the display: 30 pixels give a size of 26, and anything
        // below 14 pixels stays at 10.
        font.setPixelSize(std::max(10, static_cast<int>(height / app::TwipsPerPixel) - 4));
        font.setBold(true);
        palette.setColor(QPalette::WindowText, skin::Accent);
        break;
    }
    label->setFont(font);
    label->setPalette(palette);
    app::SetTwips(label, left, top, width, height);
    return label;
}

QLabel* MakeTextLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour, int pixelSize,
                      bool bold, double left, double top, double width, double height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    app::SetTwips(label, left, top, width, height);
    return label;
}

SkinImage* MakeImage(QWidget* parent, const QString& name, int picture, double left, double top, double width,
                     double height, const QString& toolTip)
{
    auto* image = new SkinImage(parent, name, picture);
    app::SetTwips(image, left, top, width, height);
    if (!toolTip.isEmpty())
        image->setToolTip(toolTip);
    return image;
}

SkinPanel* MakePanel(QWidget* parent, const QString& name, PanelLook look, double left, double top, double width,
                     double height)
{
    auto* panel = new SkinPanel(parent, name, look);
    app::SetTwips(panel, left, top, width, height);
    return panel;
}

void SetTextColour(QLabel* label, const QColor& colour)
{
    // Starting from the label's own palette keeps its other colours as they are.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QString Element(const char* name, int index)
{
    // arg() fills the lowest marker still present, so a name containing "%1" would swallow the
    // index. Names are read as Latin-1.
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace player
