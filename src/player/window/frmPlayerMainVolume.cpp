// The decks' volume knobs (alone, or linked as a crossfader that keeps both at the level for auto fade
// together), the per-deck fade-in and fade-out ramps that offset play starts, and the engine's reports
// of the volumes its fader sets.
#include "player/window/frmPlayerMain.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/clips/ClipKnobs.h"
#include "player/deck/VolumeRamp.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/DeckParts.h"

#include <QCursor>
#include <QTimer>

#include <algorithm>

namespace player {

namespace {

constexpr int KnobPressed = 65;
constexpr int KnobReleased = 66;
constexpr int OffsetPlayRampEnded = 87;
constexpr double MarkOffset = 105; // twips from a volume's knob position to its level mark

// While either fade timer of a deck is active the ramp owns its volume, and the knob handlers
// refuse to start or continue a drag.
bool RampRuns(const DeckParts& d)
{
    return d.fadeIn->isActive() || d.fadeOut->isActive();
}

// Asks the engine for the level it holds and rounds halves to the even number: 42.5 gives 42 and
// 43.5 gives 44.
int DeckVolume(Amp3dj& engine, int deck)
{
    return static_cast<int>(app::RoundHalfEven(engine.GetVolume(deck)));
}

} // namespace

void frmPlayerMain::btnVolume_MouseDown(int Index, int, int, int, int)
{
    if (Index != 0 && Index != 1)
        return;
    const DeckParts d = PartsOf(*this, Index);
    if (RampRuns(d))
        return;
    CursorPos = QCursor::pos();
    // Remembering the distance between cursor and knob keeps the knob from jumping when it is
    // grabbed. With the cursor at 640 and the knob at 40 the offset is 600, so moving to 655 gives
    // 55.
    KnobGrabOffset = CursorPos.x() - d.volumeKnob->x();
    d.volumeKnob->setPicture(KnobPressed);
    KnobDragging = -1;
}

void frmPlayerMain::btnVolume_MouseMove(int Index, int, int, int, int)
{
    if (Index != 0 && Index != 1)
        return;
    const DeckParts d = PartsOf(*this, Index);
    if (RampRuns(d) || KnobDragging != -1)
        return;
    const DeckParts other = PartsOf(*this, 1 - Index);
    CursorPos = QCursor::pos();
    // One pixel of travel is one step of volume, so the same clamped number serves as knob
    // position and as level.
    const int p = std::clamp(CursorPos.x() - KnobGrabOffset, 0, 100);
    // The linked deck gets what is left of AutoFadeVolume, but never less than 0. At a level of
    // 80, p = 30 gives the other deck 50, and p = 90 gives it 0.
    const int q = std::max(AutoFadeVolume - p, 0);
    app::SetLeftTwips(d.volumeKnob, app::Tw(p));
    if (LinkedVolume == 1)
        app::SetLeftTwips(other.volumeKnob, app::Tw(q));
    Amp3dj1->SetVolume(Index, p);
    if (LinkedVolume == 1)
        Amp3dj1->SetVolume(other.player, q);
    // The stored volumes are read back from the engine rather than taken from p and q.
    d.volume = DeckVolume(*Amp3dj1, Index);
    if (LinkedVolume == 1)
        other.volume = DeckVolume(*Amp3dj1, other.player);
}

// There is no ramp check here, so a drag also ends when a fade began in the middle of it.
void frmPlayerMain::btnVolume_MouseUp(int Index, int, int, int, int)
{
    if (Index != 0 && Index != 1)
        return;
    PartsOf(*this, Index).volumeKnob->setPicture(KnobReleased);
    KnobDragging = 0;
}

// One timer tick of the fade-in: the ramp works out the next level towards AutoFadeVolume, with
// the number of steps taken from FadeButtonTime. The level is cut to a whole number for engine and
// knob, so 41.8 is set as 41.
void frmPlayerMain::tmrFadeIn_Timer(int Index)
{
    if (Index != 0 && Index != 1)
        return;
    const DeckParts d = PartsOf(*this, Index);
    VolumeRamp& ramp = Decks[Index]->ramp();
    if (ramp.starting())
        d.volumeKnob->setPicture(KnobPressed);
    const float level = ramp.stepIn(static_cast<float>(AutoFadeVolume), VolumeRamp::StepsFor(FadeButtonTime));
    const int whole = static_cast<int>(level);
    Amp3dj1->SetVolume(Index, whole);
    app::SetLeftTwips(d.volumeKnob, app::Tw(whole));
    if (!ramp.inEnded())
        return;
    d.fadeIn->stop();
    btnFadeNext->show();
    d.volumeKnob->setPicture(KnobReleased);
    d.offsetPlay->setPicture(OffsetPlayRampEnded);
    // The knob ends on the target itself, whatever the cut-off last step gave.
    app::SetLeftTwips(d.volumeKnob, app::Tw(AutoFadeVolume));
    ramp.finish();
}

// One timer tick of the fade-out. Each step is given the volume the engine reports at that moment,
// so the fade starts from the deck's current level and not from AutoFadeVolume.
void frmPlayerMain::tmrFadeOut_Timer(int Index)
{
    if (Index != 0 && Index != 1)
        return;
    const DeckParts d = PartsOf(*this, Index);
    VolumeRamp& ramp = Decks[Index]->ramp();
    if (ramp.starting())
        d.volumeKnob->setPicture(KnobPressed);
    const float level =
        ramp.stepOut(static_cast<float>(Amp3dj1->GetVolume(Index)), VolumeRamp::StepsFor(FadeButtonTime));
    const int whole = static_cast<int>(level);
    Amp3dj1->SetVolume(Index, whole);
    d.volume = static_cast<int>(app::RoundHalfEven(level));
    app::SetLeftTwips(d.volumeKnob, app::Tw(whole));
    if (!ramp.outEnded())
        return;
    // The timer is stopped and the ramp finished before the play button's release handler is
    // called, so that handler does not run with this fade-out still active.
    d.fadeOut->stop();
    btnFadeNext->show();
    ramp.finish();
    d.volume = 0;
    // The deck still plays, so its play button's release stops it.
    if (Index == 0)
        btnPlay_MouseUp(0, 0, 0, 0);
    else
        btnPlay2_MouseUp(0, 0, 0, 0);
    d.volumeKnob->setPicture(KnobReleased);
}

void frmPlayerMain::Amp3dj1_VolumeChanged(int player, float volume)
{
    // Only the decks have knobs and volume variables; the clip player's reports change nothing.
    if (player != 0 && player != 1)
        return;
    const DeckParts d = PartsOf(*this, player);
    // The knob takes the whole part while the variable is rounded: a report of 47.6 puts the knob
    // at 47 and stores 48.
    app::SetLeftTwips(d.volumeKnob, app::Tw(static_cast<int>(volume)));
    d.volume = static_cast<int>(app::RoundHalfEven(volume));
}

// Applies the stored levels to knobs, level marks and engine in one go. The decks' own volume
// variables are not assigned here.
void frmPlayerMain::SetVolume()
{
    for (int deck = 0; deck < 2; ++deck) {
        app::SetLeftTwips(btnVolume[deck], app::Tw(AutoFadeVolume));
        // Entries 15 and 16 of btnHideLyrics are the level marks of decks 0 and 1.
        app::SetLeftTwips(btnHideLyrics.value(15 + deck), app::Tw(AutoFadeVolume) + MarkOffset);
    }
    app::SetLeftTwips(btnVolumeClip, app::Tw(ClipVolume));
    Amp3dj1->SetVolume(0, AutoFadeVolume);
    Amp3dj1->SetVolume(1, AutoFadeVolume);
    // The clip player is engine player 3, and its knob value is converted before it is sent.
    Amp3dj1->SetVolume(3, ClipEngineVolume(ClipVolume));
}

// Keeps the fraction of vol for both knob and engine. Nothing is clamped here, unlike in a drag,
// so the caller is responsible for the range.
void frmPlayerMain::SetLRVolume(int lr, double vol)
{
    if (lr != 0 && lr != 1)
        return;
    app::SetLeftTwips(btnVolume[lr], vol * app::TwipsPerPixel);
    Amp3dj1->SetVolume(lr, vol);
}

} // namespace player
