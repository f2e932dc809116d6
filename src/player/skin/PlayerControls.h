#pragma once
// Factories for the skinned controls of the player's windows: each control gets its design name and its
// design place in twips. GUI thread.

#include "player/skin/SkinPainter.h"

#include <QString>

class QLabel;
class QWidget;

namespace player {

class SkinImage;
class SkinPanel;

enum class LabelRole {
    Caption, // small dim text
    Value,   // normal text
    Title,   // bold text
    Display, // bright digits on a display
};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, LabelRole role, double left, double top,
                  double width, double height);
// A label in a colour and pixel size of its own, on a transparent background.
QLabel* MakeTextLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour, int pixelSize,
                      bool bold, double left, double top, double width, double height);
SkinImage* MakeImage(QWidget* parent, const QString& name, int picture, double left, double top, double width,
                     double height, const QString& toolTip = QString());
SkinPanel* MakePanel(QWidget* parent, const QString& name, PanelLook look, double left, double top, double width,
                     double height);

// The label's text colour (its ForeColor).
void SetTextColour(QLabel* label, const QColor& colour);

// "Name(3)": the object name of element 3 of a control array.
QString Element(const char* name, int index);

} // namespace player
