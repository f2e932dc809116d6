/*
 * Builds the about window in its constructor: a fixed-size dialog with a text label, an address
 * label and an OK button that accepts the dialog. Places are in pixels and partly computed from
 * the window's size, so the size is set before the children.
 */
#include "ripper/frmAbout.h"

#include "ripper/Quillon.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace quillon {

namespace {
constexpr int Twips = 15; // per pixel
}

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Quillon"));
    // 4680 / 15 and 1365 / 15 give a window of 312 by 91 pixels.
    setFixedSize(4680 / Twips, 1365 / Twips);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* text = new QLabel(QStringLiteral("Quillon - Rip audio CDs to MP3, WAV, WMA, OGG and APE audio files."), this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true); // fonts wider than Tahoma need two lines
    text->setGeometry(8, 4, width() - 16, 30);

    auto* address = new QLabel(AboutAddress(), this);
    address->setObjectName(QStringLiteral("lblWeb"));
    address->setGeometry(8, 36, width() - 104, 16);
    address->setCursor(Qt::PointingHandCursor);
    // Plain text keeps Qt from reading markup in the address, which comes from outside this class.
    address->setTextFormat(Qt::PlainText);
    QFont link = font;
    link.setUnderline(true);
    address->setFont(link);
    QPalette blue = address->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    address->setPalette(blue);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Measured from the lower right corner: in the 312 by 91 window the button starts at 224, 61.
    ok->setGeometry(width() - 88, height() - 30, 80, 23);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quillon
