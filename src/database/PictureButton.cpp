/*
 * Builds a push-style skin button from a place and size in twips, which app::Px turns into pixels,
 * with its caption in a font reduced to 85 percent.
 */
#include "database/PictureButton.h"

#include "app/Twips.h"
#include "filepick/SkinButton.h"

namespace database {

SkinButton* PictureButton(QWidget* parent, const char* name, const QString& caption, double left, double top,
                          double width, double height, const QString& tip)
{
    // The parent is handed to the button, so callers keep the pointer without owning it.
    auto* button = new SkinButton(QString(), QSize(app::Px(width), app::Px(height)), SkinButton::Kind::Push, parent);
    // The design's small picture captions.
    QFont small = button->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    button->setFont(small);
    button->setCaption(caption);
    button->setObjectName(QLatin1String(name));
    button->move(app::Px(left), app::Px(top));
    button->setToolTip(tip);
    return button;
}

} // namespace database
