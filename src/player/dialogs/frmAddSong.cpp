/*
 * Builds a small borderless dialog that tells the user to put a song on the deck first. Its
 * picture is drawn in code from the skin's colours and painters, with positions mostly as
 * fractions of the picture size. The OK button closes the dialog as accepted.
 */
#include "player/dialogs/frmAddSong.h"

#include "app/Twips.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPainter.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace player {

namespace {

// A play list with one song picked, an arrow to a deck's Play key, and the words under them.
QPixmap hintPicture(const QSize& size)
{
    QPixmap picture(size);
    // A new pixmap holds undefined pixels, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF list(w * 0.08, h * 0.08, w * 0.38, h * 0.52);
    PaintSkinPanel(p, list, PanelLook::Screen);
    for (int row = 0; row < 4; ++row) {
        // The list is inset by 8 pixels at each edge and split into four rows with 4 pixels
        // between them: a height of 96 gives rows 16 high, 20 apart.
        const QRectF line(list.left() + 8, list.top() + 8 + row * (list.height() - 16) / 4, list.width() - 16,
                          (list.height() - 16) / 4 - 4);
        p.fillRect(line, row == 1 ? skin::Accent.darker(170) : QColor(38, 42, 50));
    }
    p.setPen(QPen(skin::Accent, 3, Qt::SolidLine, Qt::RoundCap));
    const qreal y = list.center().y();
    // The line ends at 0.66 of the width, inside the arrow head that spans 0.64 to 0.68, so no gap
    // shows and the tip stays sharp.
    p.drawLine(QPointF(list.right() + 10, y), QPointF(w * 0.66, y));
    QPainterPath head;
    head.moveTo(w * 0.68, y);
    head.lineTo(w * 0.64, y - 7);
    head.lineTo(w * 0.64, y + 7);
    head.closeSubpath();
    p.fillPath(head, skin::Accent);
    const qreal key = h * 0.4;
    // The key is a square centred on the arrow's height, with its side taken from the picture
    // height.
    PaintSkinPicture(p, QRectF(w * 0.72, y - key / 2, key, key), 1);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(skin::Text);
    // The words start at 0.66 of the height, just below the list, which ends at 0.6.
    p.drawText(QRectF(0, h * 0.66, w, h * 0.34), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Put a song on this deck first:\ndouble-click a song in the play list"));
    return picture;
}

} // namespace

frmAddSong::frmAddSong(QWidget* parent)
    : PlayerDialog(parent, QStringLiteral("frmAddSong"), QString(), Frame::Borderless, 4800, 2760)
{
    imgHint = new QLabel(this);
    imgHint->setObjectName(QStringLiteral("imgHint"));
    app::SetTwips(imgHint, 120, 120, 4560, 1860);
    // Must follow SetTwips, because the picture is drawn at the label's current size.
    imgHint->setPixmap(hintPicture(imgHint->size()));
    omgOK = wordButton(QStringLiteral("omgOK"), QStringLiteral("OK"), 1650, 2100, 1500, 480);
    connect(omgOK, &SkinImage::Click, this, &QDialog::accept);
}

} // namespace player
