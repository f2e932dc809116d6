/*
 * Slides a strip reading "Song Ending" down the screen, driven by a timer. ShowAlert creates the
 * strip or reuses the one that g_strip points to; the constructor sizes it to the player, draws
 * its picture and starts Timer1. Each tick places the strip and advances AlertTop until the
 * player's height is reached, then closes it.
 */
#include "player/dialogs/frmAlert.h"

#include "app/Twips.h"
#include "player/skin/SkinPainter.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace player {

namespace {

constexpr double StripHeight = 285; // twips
constexpr double Step = 150;        // twips per tick

// Does not own the strip. It becomes null by itself when WA_DeleteOnClose has the closed strip
// deleted, and the next ShowAlert then builds a new one.
QPointer<frmAlert> g_strip;

// The strip's picture, drawn at the strip's size.
QPixmap stripPicture(const QSize& size)
{
    // Without a player the width is 0, and a QPainter cannot paint on an empty pixmap, so at least
    // one pixel is kept.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    QPainter p(&picture);
    QLinearGradient glow(0, 0, picture.width(), 0);
    glow.setColorAt(0, skin::Amber.darker(220));
    glow.setColorAt(0.5, skin::Amber);
    glow.setColorAt(1, skin::Amber.darker(220));
    p.fillRect(picture.rect(), glow);
    p.setPen(skin::Background);
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Song Ending"));
    return picture;
}

} // namespace

frmAlert::frmAlert(QWidget* player)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_player(player)
{
    setObjectName(QStringLiteral("frmAlert"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &frmAlert::Timer1_Timer);

    // Load.
    const int width = player ? player->frameGeometry().width() : 0;
    resize(width, app::Px(StripHeight));
    Image1->setGeometry(0, 0, width, app::Px(StripHeight));
    Image1->setPixmap(stripPicture(Image1->size()));
    Timer1->start();
}

frmAlert* frmAlert::ShowAlert(QWidget* player)
{
    if (!g_strip) {
        g_strip = new frmAlert(player);
        g_strip->show();
    }
    g_strip->raise();
    return g_strip;
}

void frmAlert::Timer1_Timer()
{
    // m_player is a QPointer, so a player destroyed during the slide reads as null here. Its
    // height then counts as 0 and this tick ends the strip.
    const QRect screen = m_player && m_player->screen() ? m_player->screen()->geometry() : QRect();
    const int left = m_player ? m_player->frameGeometry().left() : screen.left();
    move(left, screen.top() + app::Px(AlertTop));
    // The move uses the old value, so the first tick shows the strip at the screen's top edge.
    // With a player 9000 twips high the strip is placed at 0, 150 and so on up to 8850; the 60th
    // tick reaches 9000 and closes it.
    AlertTop += Step;
    const double playerHeight = m_player ? app::Tw(m_player->frameGeometry().height()) : 0;
    if (AlertTop >= playerHeight) {
        Timer1->stop();
        AlertTop = 0;
        close();
    }
}

} // namespace player
