// The position knobs under the decks: dragging one holds the deck display and releasing it seeks the deck
// to the knob's percent, with a scratch sound on the clip player. Also the engine's position-reset and CD
// buffering events, which draw in the same groove, and the button that swaps both decks' displays.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/deck/DeckController.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QCursor>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace player {

namespace {

constexpr int KnobTravel = 470; // pixels from 0 % to 100 %
constexpr double PixelsPerPercent = 4.7;
constexpr double BufferLineStart = 135; // twips
constexpr double BufferLineY = 105;
constexpr double BufferTwipsPerPercent = 70.5;
constexpr int ClipPlayer = 3;

// The scratch sound for SliderSoundLevel 1 to 4; any other level has none.
QString ScratchSoundPath(int level)
{
    if (level < 1 || level > 4)
        return QString();
    return app::AppFolder() + QStringLiteral("/Slider%1.mp3").arg(level);
}

} // namespace

void frmPlayerMain::btnSliderPos_MouseDown(int Index, int, int, int, int)
{
    if (SongPlaying == 0)
        return;
    if (Index == 0)
        SeekRestart = -1;
    SkinImage* knob = PartsOf(*this, Index).positionKnob;
    CursorPos = QCursor::pos();
    KnobGrabOffset = CursorPos.x() - knob->x();
    knob->setPicture(67);
    KnobDragging = -1;
}

void frmPlayerMain::btnSliderPos_MouseMove(int Index, int, int, int, int)
{
    if (SongPlaying == 0)
        return;
    SliderTouched = -1;
    if (KnobDragging != -1)
        return;
    tmrDuration->stop();
    CursorPos = QCursor::pos();
    const int x = std::clamp(CursorPos.x() - KnobGrabOffset, 0, KnobTravel);
    app::SetLeftTwips(PartsOf(*this, Index).positionKnob, app::Tw(x));
}

void frmPlayerMain::btnSliderPos_MouseUp(int Index, int Button, int, int, int)
{
    const QString scratch = ScratchSoundPath(SliderSoundLevel);
    SkinImage* knob = PartsOf(*this, Index).positionKnob;
    KnobDragging = 0;
    if (SongPlaying == 0) {
        knob->setPicture(68);
        return;
    }
    if ((DeckAPlaying != -1 || DeckBPlaying != -1) && (Button == 2 || SliderSound == 1))
        PlaySliderClip(scratch, Index);
    Decks[Index == 1 ? 1 : 0]->seekPercent(static_cast<int>(app::RoundHalfEven(knob->x() / PixelsPerPercent)));
    tmrDuration->start();
    knob->setPicture(68);
}

void frmPlayerMain::PlaySliderClip(const QString& path, int deck)
{
    if ((deck == 0 && DeckAPlaying == 0) || (deck == 1 && DeckBPlaying == 0))
        return;
    ClipPlaying = -1;
    Amp3dj1->LoadSound(ClipPlayer, path);
    Amp3dj1->Stop(ClipPlayer);
    Amp3dj1->Play(ClipPlayer);
}

void frmPlayerMain::Amp3dj1_PositionReset(int player)
{
    if (player != 0 && player != 1)
        return;
    const DeckParts d = PartsOf(*this, player);
    app::SetLeftTwips(d.positionKnob, 0);
    QPalette palette = d.time->palette();
    palette.setColor(QPalette::WindowText, QColor(219, 219, 219));
    d.time->setPalette(palette);
}

void frmPlayerMain::Amp3dj1_BufferingProgress(int, int, int percent)
{
    const int deck = CDLoadDeck == 0 ? 0 : 1;
    LineBuffer[deck]->setLine(BufferLineStart, BufferLineY, percent * BufferTwipsPerPercent + BufferLineStart);
    LineBuffer[deck]->show();
    PartsOf(*this, deck).buffering = -1;
}

void frmPlayerMain::Amp3dj1_BufferingDone(int, int)
{
    const int deck = CDLoadDeck == 0 ? 0 : 1;
    LineBuffer[deck]->hide();
    PartsOf(*this, deck).buffering = 0;
}

void frmPlayerMain::btnSwapSpectrum_Click()
{
    const bool toAlternative = SpectrumSwapped == 0;
    SpectrumSwapped = toAlternative ? 1 : 0;
    // The display going off first, then the other one on, on both decks.
    for (int deck = 0; deck < 2; ++deck)
        toAlternative ? Amp3dj1->SpectrumViewEnable(deck, false) : Amp3dj1->AltSpectrumViewEnable(deck, false);
    for (int deck = 0; deck < 2; ++deck)
        toAlternative ? Amp3dj1->AltSpectrumViewEnable(deck, true) : Amp3dj1->SpectrumViewEnable(deck, true);
    btnSwapSpectrum->setPicture(toAlternative ? 80 : 79);
}

} // namespace player
