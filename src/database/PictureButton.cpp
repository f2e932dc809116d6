#include "database/PictureButton.h"

#include "app/Twips.h"
#include "filepick/SkinButton.h"

namespace database {

SkinButton* PictureButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                          double width, double height, const QString& tip)
{
    auto* button = new SkinButton(caption, QSize(app::Px(width), app::Px(height)), SkinButton::Kind::Push, parent);
    button->setObjectName(QLatin1String(name));
    button->move(app::Px(left), app::Px(top));
    button->setToolTip(tip);
    return button;
}

} // namespace database
