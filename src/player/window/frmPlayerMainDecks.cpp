// Naming songs on deck A and deck B: PutToDeck's choice of deck, the caption, image and put/clear buttons,
// and PlayerNum. Naming writes a caption and a list index or CD track; it loads and starts nothing. This
// file also builds the decks' few controls of their own and connects every deck handler.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "pictureviewer/PictureViewer.h"
#include "player/deck/DeckController.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPainter.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <functional>

namespace player {

namespace {

// Calls `clicked` when the left button is released over the watched label (labels have no click signal).
class LabelClick : public QObject {
public:
    LabelClick(QLabel* label, std::function<void()> clicked) : QObject(label), m_clicked(std::move(clicked))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() == Qt::LeftButton &&
                static_cast<QWidget*>(watched)->rect().contains(release->position().toPoint()))
                m_clicked();
        }
        return false;
    }

private:
    std::function<void()> m_clicked;
};

QImage DiscPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintNoCover(painter, QRectF(0, 0, size, size));
    return image;
}

} // namespace

void frmPlayerMain::setupDecks()
{
    constexpr int CoverSize = 170;
    imgCDB = DiscPicture(CoverSize);
    imgBlack = QImage(CoverSize, CoverSize, QImage::Format_ARGB32);
    imgBlack.fill(Qt::black);

    // Beside each caption: the deck's small image, then the button that clears the deck.
    for (int deck = 0; deck < 2; ++deck) {
        QLabel* caption = Thetxt[deck == 0 ? 3 : 6];
        const QRect place = caption->geometry();
        const int side = place.height() - 4;
        caption->resize(place.width() - 2 * (side + 2), place.height());
        Sh[deck] = new SkinImage(caption->parentWidget(), Element("Sh", deck), deck == 0 ? 107 : 111);
        Sh[deck]->setGeometry(caption->geometry().right() + 2, place.y() + 2, side, side);
        Sh[deck]->setToolTip(deck == 0 ? QStringLiteral(" Put song on deck A ")
                                       : QStringLiteral(" Put song on deck B "));
        SkinImage* clear = new SkinImage(caption->parentWidget(), Element("imgArr2", deck + 3), 129);
        clear->setGeometry(Sh[deck]->geometry().right() + 2, place.y() + 2, side, side);
        clear->setCaption(QStringLiteral("x"));
        clear->setToolTip(deck == 0 ? QStringLiteral(" Clear deck A ") : QStringLiteral(" Clear deck B "));
        imgArr2[deck + 3] = clear;
        connect(Sh[deck], &SkinImage::Click, this, [this, deck] { Sh_Click(deck); });
        new LabelClick(caption, [this, deck] { Thetxt_Click(deck == 0 ? 3 : 6); });
    }
    // The time text, total and played ("04:31 / 03:05"), fits its label whole.
    for (QLabel* time : lblTime) {
        QFont font = time->font();
        while (font.pixelSize() > 8 &&
               QFontMetrics(font).horizontalAdvance(QStringLiteral("00:00 / 00:00")) > time->width())
            font.setPixelSize(font.pixelSize() - 1);
        time->setFont(font);
    }
    for (int index = 1; index <= 4; ++index)
        connect(imgArr2[index], &SkinImage::Click, this, [this, index] { imgArr2_Click(index); });

    connect(btnPlay, &SkinImage::MouseDown, this, &frmPlayerMain::btnPlay_MouseDown);
    connect(btnPlay, &SkinImage::MouseUp, this, &frmPlayerMain::btnPlay_MouseUp);
    connect(btnPlay2, &SkinImage::MouseDown, this, &frmPlayerMain::btnPlay2_MouseDown);
    connect(btnPlay2, &SkinImage::MouseUp, this, &frmPlayerMain::btnPlay2_MouseUp);
    connect(btnPause, &SkinImage::MouseDown, this, &frmPlayerMain::btnPause_MouseDown);
    connect(btnPauseB, &SkinImage::Click, this, &frmPlayerMain::btnPauseB_Click);
    connect(Amp3dj1, &Amp3dj::PlayStarted, this, &frmPlayerMain::Amp3dj1_PlayStarted);

    connect(tmrDuration, &QTimer::timeout, this, &frmPlayerMain::tmrDuration_Timer);

    for (int deck = 0; deck < 2; ++deck) {
        SkinImage* knob = btnSliderPos[deck];
        knob->setMouseTracking(true); // a move over the knob counts even without a button held
        connect(knob, &SkinImage::MouseDown, this,
                [this, deck](int b, int s, int x, int y) { btnSliderPos_MouseDown(deck, b, s, x, y); });
        connect(knob, &SkinImage::MouseMove, this,
                [this, deck](int b, int s, int x, int y) { btnSliderPos_MouseMove(deck, b, s, x, y); });
        connect(knob, &SkinImage::MouseUp, this,
                [this, deck](int b, int s, int x, int y) { btnSliderPos_MouseUp(deck, b, s, x, y); });
    }
    connect(Amp3dj1, &Amp3dj::PositionReset, this, &frmPlayerMain::Amp3dj1_PositionReset);
    connect(Amp3dj1, &Amp3dj::BufferingProgress, this, &frmPlayerMain::Amp3dj1_BufferingProgress);
    connect(Amp3dj1, &Amp3dj::BufferingDone, this, &frmPlayerMain::Amp3dj1_BufferingDone);
    connect(btnSwapSpectrum, &SkinImage::Click, this, &frmPlayerMain::btnSwapSpectrum_Click);

    connect(btnSpeed, &SkinImage::MouseDown, this, &frmPlayerMain::btnSpeed_MouseDown);
    connect(btnSpeed, &SkinImage::MouseMove, this, &frmPlayerMain::btnSpeed_MouseMove);
    connect(btnSpeed, &SkinImage::MouseUp, this, &frmPlayerMain::btnSpeed_MouseUp);
    connect(btnBposn, &SkinImage::MouseDown, this, &frmPlayerMain::btnBposn_MouseDown);
    connect(btnBposn, &SkinImage::MouseMove, this, &frmPlayerMain::btnBposn_MouseMove);
    connect(btnBposn, &SkinImage::MouseUp, this, &frmPlayerMain::btnBposn_MouseUp);
    connect(ClearSpeedA, &SkinImage::Click, this, &frmPlayerMain::ClearSpeedA_Click);
    connect(btnPitch, &SkinImage::Click, this, &frmPlayerMain::btnPitch_Click);
    connect(cmdMemorise, &SkinImage::Click, this, &frmPlayerMain::cmdMemorise_Click);
    connect(cmdReset, &SkinImage::Click, this, &frmPlayerMain::cmdReset_Click);
    connect(tmrMem, &QTimer::timeout, this, &frmPlayerMain::tmrMem_Timer);
}

void frmPlayerMain::PutToDeck()
{
    if (Thetxt[3]->text().isEmpty()) {
        NameOnDeck(0);
    } else if (Thetxt[6]->text().isEmpty()) {
        NameOnDeck(1);
    } else if (SongPlaying == 0 && NextDeckToggle == 1 && DeckBPlaying == 0) {
        NameOnDeck(1);
        NextDeckToggle = 0;
    } else if (SongPlaying == 0 && NextDeckToggle != 1 && DeckAPlaying == 0) {
        NameOnDeck(0);
        NextDeckToggle = 1;
    } else if (DeckAPlaying == 0) {
        NameOnDeck(0);
        NextDeckToggle = 0;
    } else if (DeckBPlaying == 0) {
        NameOnDeck(1);
        NextDeckToggle = 1;
    }
}

void frmPlayerMain::NameOnDeck(int deck)
{
    // A playing deck keeps its name; a paused one can be named anew.
    if (Decks[deck == 1 ? 1 : 0]->status() == Amp3dj::StatusPlaying)
        return;
    DeckParts d = PartsOf(*this, deck);
    if (CDTrackSelected == -1) {
        d.cdTrack = lstCD->currentRow() + 1;
        const QListWidgetItem* track = lstCD->currentItem();
        d.caption->setText(QStringLiteral("CD / ") + (track ? track->text() : QString()));
        return;
    }
    // Without a selection the index keeps its value and the caption is read again from that entry.
    const int selected = ListSelectedRow();
    if (selected > 0)
        d.listIndex = selected - 1;
    if (d.listIndex >= 0 && d.listIndex < ListRowCount())
        d.caption->setText(ListSubItem(d.listIndex + 1, 2));
    IsOffset(d.caption->text(), deck);
}

void frmPlayerMain::ClearDeck(int deck)
{
    // Only the caption goes: a playing song plays on, and the index and track keep their values. A deck
    // that neither plays nor pauses shows its idle Play button.
    DeckParts d = PartsOf(*this, deck);
    d.caption->clear();
    IsOffset(QString(), deck);
    if (!Decks[deck == 1 ? 1 : 0]->active()) {
        d.play->setPicture(1);
        d.play->setToolTip(QStringLiteral(" Play Sound "));
    }
}

void frmPlayerMain::Thetxt_Click(int Index)
{
    if (Index == 3)
        NameOnDeck(0);
    else if (Index == 6)
        NameOnDeck(1);
}

void frmPlayerMain::Sh_Click(int Index)
{
    if (Index == 0 || Index == 1)
        NameOnDeck(Index);
}

void frmPlayerMain::imgArr2_Click(int Index)
{
    if (Index == 1 || Index == 2)
        NameOnDeck(Index - 1);
    else if (Index == 3 || Index == 4)
        ClearDeck(Index - 3);
}

int frmPlayerMain::PlayerNum()
{
    const bool a = Decks[0]->active();
    const bool b = Decks[1]->active();
    if (a && b)
        return -1;
    if (a)
        return 0;
    return b ? 1 : -2;
}

} // namespace player
