#pragma once
// The database windows' picture buttons, placed in twips. GUI thread only.

#include <QString>

class QWidget;
class SkinButton;

namespace database {

SkinButton* PictureButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                          double width = 1110, double height = 330, const QString& tip = {});

} // namespace database
