// The deck display: the now-playing cover with its mirrored reflection, built when a deck starts, and the
// 100 ms tick of tmrDuration that blinks the speed and pitch knobs, animates the put buttons of the playing
// decks, writes each deck's time, moves its position knob, marks the last tenth of a song and jumps the
// lyrics to their end past half way.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "pictureviewer/PictureViewer.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QLabel>
#include <QTextCursor>
#include <QTextEdit>

namespace player {

namespace {

constexpr int CoverSize = 170;
constexpr int ReflectionRows = 33;
constexpr double KnobCentreTwips = 1500;
const QColor TimeColour(219, 219, 219);
const QColor NearEndColour(255, 0, 0);

// Off centre a knob alternates between its two pictures on each tick; at the centre it stands still.
void BlinkKnob(SkinImage* knob, int& phase)
{
    if (app::Tw(knob->x()) == KnobCentreTwips) {
        knob->setPicture(84);
        return;
    }
    knob->setPicture(phase == 0 ? 85 : 84);
    phase = phase == 0 ? 1 : 0;
}

void AnimateDeckButton(SkinImage* button, int& frame, int first)
{
    button->setPicture(frame);
    ++frame;
    if (frame == first + 4)
        frame = 0;
}

} // namespace

void frmPlayerMain::ShowPlayingCover(int deck)
{
    DefaultCoverShown = 0;
    // The prefix of the deck that starts, so a CD track gets the disc and a list song its own cover.
    const QString prefix = PartsOf(*this, deck).caption->text().left(4);
    PicNow->hide();
    PicNowShadow->hide();
    imgStarsY->hide();
    PanelImg->update();
    PicNow->setPicture(imgBlack);
    PicNowShadow->setPicture(imgBlack);
    if (NowPlayingView == 1)
        PanelPlayingView(1);

    QImage cover = RemImage;
    if (prefix == QLatin1String("CD /") || CoverFound != -1) {
        cover = imgCDB;
        DefaultCoverShown = -1;
    }
    // The reflection: the bottom rows of the sized cover, upside down and darkened.
    PicNow->setPicture(cover);
    PicNow->Resize(CoverSize, CoverSize);
    PicNow->Crop(0, CoverSize - ReflectionRows, CoverSize, ReflectionRows);
    PicNowShadow->setPicture(PicNow->Picture());
    PicNowShadow->Flip(true);
    // Brightness scales colours to a percentage: 99 then 20 leave the strip at a fifth of the cover's
    // brightness, a dim reflection (1 then 80 would leave it black).
    PicNowShadow->Brightness(99, 0);
    PicNowShadow->Brightness(20, 0);

    PicNow->setPicture(cover);
    PicNow->Resize(CoverSize, CoverSize);
    PicNow->Sharp(12);
    PicNow->InnerBevel(3, 15);

    Image20->update();
    app::SetTopTwips(PicNow, 0);
    app::SetTopTwips(PicNowShadow, 0);
    imgStarsY->show();
    PicNow->show();
    PicNowShadow->show();
}

void frmPlayerMain::tmrDuration_Timer()
{
    BlinkKnob(btnSpeed, SpeedKnobBlink);
    BlinkKnob(btnBposn, PitchKnobBlink);

    if (DeckAButtonFrame == 0)
        DeckAButtonFrame = 107;
    if (DeckBButtonFrame == 0)
        DeckBButtonFrame = 111;
    if (DeckAPlaying == -1)
        AnimateDeckButton(imgArr2[1], DeckAButtonFrame, 107);
    if (DeckBPlaying == -1)
        AnimateDeckButton(imgArr2[2], DeckBButtonFrame, 111);

    for (int deck = 0; deck < 2; ++deck) {
        DeckParts d = PartsOf(*this, deck);
        const double percent = Amp3dj1->PositionPercent(deck);
        d.time->setText(
            DeckTimeText(Amp3dj1->DurationText(deck), Amp3dj1->PositionMinutes(deck), Amp3dj1->PositionSeconds(deck)));
        if (percent > 0)
            app::SetLeftTwips(d.positionKnob, percent * 4.7 * app::TwipsPerPixel);
        if (percent < 90) {
            d.alertShown = 0;
            SetTextColour(d.time, TimeColour);
        } else {
            SetTextColour(d.time, NearEndColour);
            if (SongEndAlert == 1 && d.alertShown == 0) {
                d.alertShown = 1;
                ShowSongEndAlert();
            }
        }
    }

    if (Amp3dj1->PositionPercent(CurrentDeck) < 50) {
        LyricsJumped = 0;
    } else if (LyricsJumped == 0 && LyricsAutoScroll == 1) {
        txtLyrics->moveCursor(QTextCursor::End);
        txtLyrics->ensureCursorVisible();
        ScrollBigLyrics();
        LyricsJumped = -1;
    }
}

} // namespace player
