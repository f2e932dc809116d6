#include "lookup/LookupDialog.h"

#include "app/Twips.h"

#include <QFont>

namespace lookup {

void SetUpLookupDialog(QDialog& dialog, QWidget* over, int widthTwips, int heightTwips)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    dialog.setFont(font);
    dialog.setFixedSize(app::Px(widthTwips), app::Px(heightTwips));
    if (over) {
        const QRect o = over->frameGeometry();
        dialog.move(o.left() + (o.width() - dialog.width()) / 2, o.top() + (o.height() - dialog.height()) / 2);
    }
}

} // namespace lookup
