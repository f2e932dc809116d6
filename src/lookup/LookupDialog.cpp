/*
 * Gives a lookup window its shared look and modality before it is shown.
 */
#include "lookup/LookupDialog.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"

#include <QFont>

namespace lookup {

void SetUpLookupDialog(QDialog& dialog, int widthTwips, int heightTwips)
{
    // CustomizeWindowHint switches off the default title bar buttons, so only the title is left.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    dialog.setFont(font);
    dialog.setFixedSize(app::Px(widthTwips), app::Px(heightTwips));
    app::CentreWhenShown(&dialog);
}

} // namespace lookup
