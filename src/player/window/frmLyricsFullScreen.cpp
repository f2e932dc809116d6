/*
 * Displays the lyrics in a maximised window and lets the user change their size and weight. Both
 * settings live in the shared BigLyricsFontSize and BigLyricsBold, so they outlast the window,
 * which deletes itself on closing. The buttons change those values and then call applyTextSize,
 * which formats the whole text; showing or activating the window does the same, so text put in
 * before then takes the look too. The constructor places the controls by the design, and
 * resizeEvent fits them to the real size.
 */
#include "player/window/frmLyricsFullScreen.h"

#include "app/Twips.h"
#include "player/panels/LyricsText.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>

namespace player {

frmLyricsFullScreen::frmLyricsFullScreen(frmPlayerMain* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_owner(owner)
{
    setObjectName(QStringLiteral("frmLyricsFullScreen"));
    setWindowTitle(QStringLiteral("Lyrics"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    resize(app::Px(8355), app::Px(6390));
    setWindowState(Qt::WindowMaximized);

    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    app::SetTwips(Shape1, 0, 0, 8355, 390);
    lblSongInfo = MakeTextLabel(this, QStringLiteral("lblSongInfo"), QString(), QColor(0xC4, 0xD6, 0xDE), 13, true, 75,
                                60, 8250, 240);
    lblSongInfo->setAlignment(Qt::AlignCenter);

    txtLyrics = new QTextEdit(this);
    txtLyrics->setObjectName(QStringLiteral("txtLyrics"));
    txtLyrics->setReadOnly(true);
    txtLyrics->setFrameShape(QFrame::NoFrame);
    QPalette text = txtLyrics->palette();
    text.setColor(QPalette::Base, QColor(232, 236, 242));
    text.setColor(QPalette::Text, TextColour);
    txtLyrics->setPalette(text);
    app::SetTwips(txtLyrics, 0, 405, 8295, 6300);

    cmdTextUp = MakeImage(this, QStringLiteral("cmdTextUp"), 129, 120, 45, 270, 270, QStringLiteral(" Back "));
    cmdTextUp->setCaption(QStringLiteral("A+"));
    Label6 = MakeTextLabel(this, QStringLiteral("Label6"), QStringLiteral("Text Size"), QColor(0xC0, 0xC0, 0xC0), 10,
                           false, 390, 90, 690, 210);
    Label6->setAlignment(Qt::AlignCenter);
    cmdForward = MakeImage(this, QStringLiteral("cmdForward"), 129, 1080, 45, 270, 270, QStringLiteral(" Forward "));
    cmdForward->setCaption(QStringLiteral("A-"));
    // Element 0 is the switch; 1 and 2 keep its pictures for bold on and off.
    const int pictures[3] = {BigLyricsBold == 1 ? 17 : 18, 17, 18};
    for (int i = 0; i < 3; ++i) {
        BigTextBold[i] =
            MakeImage(this, Element("BigTextBold", i), pictures[i], 1485, 60, 480, 270, QStringLiteral(" Text Bold "));
        BigTextBold[i]->setVisible(i == 0);
        connect(BigTextBold[i], &SkinImage::Click, this, [this, i] { BigTextBold_Click(i); });
    }
    cmdPlay = MakeImage(this, QStringLiteral("cmdPlay"), 1, 2085, 45, 285, 285, QStringLiteral(" Play "));
    Image1 = MakeImage(this, QStringLiteral("Image1"), 129, 7890, 30, 315, 315);
    Image1->setCaption(QStringLiteral("x"));

    connect(cmdTextUp, &SkinImage::Click, this, &frmLyricsFullScreen::cmdTextUp_Click);
    connect(cmdForward, &SkinImage::Click, this, &frmLyricsFullScreen::cmdForward_Click);
    connect(cmdPlay, &SkinImage::Click, this, &frmLyricsFullScreen::cmdPlay_Click);
    connect(Image1, &SkinImage::Click, this, &frmLyricsFullScreen::Image1_Click);
}

void frmLyricsFullScreen::Scrl()
{
    txtLyrics->moveCursor(QTextCursor::End);
    txtLyrics->ensureCursorVisible();
}

void frmLyricsFullScreen::Form_Activate()
{
    applyTextSize();
}

void frmLyricsFullScreen::applyTextSize()
{
    FormatWholeText(txtLyrics, BigLyricsFontSize, BigLyricsBold == 1);
}

void frmLyricsFullScreen::cmdTextUp_Click()
{
    // A size of 0 counts as 8, so the first press gives 12. The steps then run 16, 20, 24 and stop
    // there: 24 + 4 = 28 is cut to 24.
    const int size = (BigLyricsFontSize == 0 ? 8 : BigLyricsFontSize) + 4;
    BigLyricsFontSize = size > 23 ? 24 : size;
    applyTextSize();
}

void frmLyricsFullScreen::cmdForward_Click()
{
    const int size = (BigLyricsFontSize == 0 ? 8 : BigLyricsFontSize) - 4;
    // The floor is 8: from 12 the result is 8, and from 8 it would be 4 and is held at 8. A size
    // of 0 also becomes 8.
    BigLyricsFontSize = size <= 8 ? 8 : size;
    applyTextSize();
}

// The index is ignored, as only element 0 is visible. The setting flips between 0 and 1, and a
// value other than 1 counts as off. The switch then takes its picture from hidden element 1 for on
// or 2 for off.
void frmLyricsFullScreen::BigTextBold_Click(int)
{
    BigLyricsBold = BigLyricsBold == 1 ? 0 : 1;
    applyTextSize();
    BigTextBold[0]->setPicture(BigTextBold[BigLyricsBold == 1 ? 1 : 2]->Picture());
}

void frmLyricsFullScreen::cmdPlay_Click()
{
    if (SongPlaying != 0)
        return;
    // Emitting the play button's own signal runs the handlers connected to it, as a real release
    // of the mouse would. Those connected directly finish before the emit returns, so
    // UpdateBigLyrics comes after them.
    emit m_owner->btnPlay->MouseUp(0, 0, 0, 0);
    m_owner->UpdateBigLyrics();
}

void frmLyricsFullScreen::Image1_Click()
{
    close();
}

void frmLyricsFullScreen::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange when the window loses activation too, so isActiveWindow picks out
    // the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmLyricsFullScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmLyricsFullScreen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Works in twips, as the design does. With a width of 12000 the close image goes to 12000 -
    // 300 - 315 = 11385, which leaves 300 twips free to the right of its own 315. The lyrics start
    // below the 390 twips of the bar and take the remaining height.
    const double w = app::Tw(width());
    app::SetTwips(Shape1, 0, 0, w, 390);
    app::SetTwips(lblSongInfo, 0, 60, w, 240);
    app::SetTwips(txtLyrics, 0, 405, w, app::Tw(height()) - 400);
    app::SetLeftTwips(Image1, w - 300 - 315);
}

} // namespace player
