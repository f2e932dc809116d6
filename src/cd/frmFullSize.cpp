/*
 * Shows one picture unscaled below a strip that holds the Close button. The constructor lays
 * everything out once from the picture's size, and the button ends the dialog through accept().
 */
#include "cd/frmFullSize.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace cdwin {

frmFullSize::frmFullSize(const QImage& picture, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFullSize"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const int bar = app::Px(600);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setGeometry(0, bar, picture.width(), picture.height());
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    const QSize button = app::TwipsRect(0, 0, 1095, 375).size();
    // A picture narrower than the button still gets a window as wide as the button, with the
    // picture at the left edge and unused space to its right.
    const int width = std::max(picture.width(), button.width());
    setFixedSize(width, picture.height() + bar);
    app::CentreWhenShown(this, app::CentreOn::Screen);
    cmdClose->setGeometry(width / 2 - button.width() / 2, (bar - button.height()) / 2, button.width(), button.height());
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace cdwin
