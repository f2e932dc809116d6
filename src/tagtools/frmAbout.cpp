/*
 * Draws and runs the about box without any image files: the background, the rings and the name are
 * painted in paintEvent, and the close picture is drawn once into a pixmap. Labels lie over the
 * painted background. The close picture is a plain label, so its click is caught in eventFilter,
 * which ends the dialog with accept.
 */
#include "tagtools/frmAbout.h"

#include "app/CentredWindow.h"
#include "app/Twips.h"
#include "player/web/UpdateCheck.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tagtools {

namespace {

// The close picture: a rounded plate with "OK".
QPixmap ClosePicture(const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient plate(0, 0, 0, size.height());
    plate.setColorAt(0, QColor(96, 120, 168));
    plate.setColorAt(1, QColor(40, 56, 96));
    painter.setBrush(plate);
    painter.setPen(QColor(200, 210, 235));
    // Moved in by half a pixel, so the one-pixel outline falls on whole pixels and is not cut off
    // at the picture's edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("OK"));
    return picture;
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // A fixed dialog border without control box, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(app::TwipsRect(0, 0, 7200, 4395).size());
    app::CentreWhenShown(this);

    lblVer = new QLabel(QLatin1String(player::OwnVersionCaption), this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setAlignment(Qt::AlignCenter);
    lblVer->setAttribute(Qt::WA_TranslucentBackground);
    lblVer->setStyleSheet(QStringLiteral("color: white; font-family: Arial; font-size: 9.75pt;"));
    app::SetTwips(lblVer, 0, 240, 7200, 300);

    lblNotice = new QLabel(QStringLiteral("Korvane, a two-deck music player and mixer with its audio tools.\n"
                                          "Published by Tobrin. All rights reserved."),
                           this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setAlignment(Qt::AlignCenter);
    lblNotice->setStyleSheet(QStringLiteral("color: rgb(200, 208, 226);"));
    app::SetTwips(lblNotice, 300, 3000, 6600, 600);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    app::SetTwips(Image1, 3008, 3900, 1185, 315);
    // Must follow SetTwips, because the plate is drawn at the label's size at this moment.
    Image1->setPixmap(ClosePicture(Image1->size()));
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; the filter gives it one.
    Image1->installEventFilter(this);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The label keeps the mouse while the button is down, so a release elsewhere still comes here.
    // The position test lets the user press, drag away and release without closing the box.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        Image1->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        accept();
        return true;
    }
    // Whatever is not a click on the picture goes on to the default handling, and so reaches the
    // label.
    return QDialog::eventFilter(watched, event);
}

// With Escape swallowed, Enter has no effect either, since QDialog looks for a default push button
// and the box has none.
void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Only the close picture closes the box.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// Later steps cover earlier ones: gradient, rings, name, then the border on top.
void frmAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width(), height());
    background.setColorAt(0, QColor(30, 40, 70));
    background.setColorAt(1, QColor(10, 14, 28));
    painter.fillRect(rect(), background);
    // Two deck rings behind the program's name.
    painter.setPen(QPen(QColor(80, 110, 170, 150), 3));
    // In a 480 x 300 box the radius is 100 and the centres lie at x 160 and 320, so the rings
    // overlap by 40 pixels in the middle.
    const int ring = height() / 3;
    painter.drawEllipse(QPoint(width() / 3, height() / 2 - 10), ring, ring);
    painter.drawEllipse(QPoint(2 * width() / 3, height() / 2 - 10), ring, ring);
    QFont title = font();
    title.setPointSizeF(30);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, height() / 2 - 50, width(), 80), Qt::AlignCenter, QStringLiteral("Korvane"));
    painter.setPen(QColor(120, 140, 190));
    // A one-pixel outline reaches one pixel past its rectangle on the right and below; the smaller
    // rectangle keeps it inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tagtools
