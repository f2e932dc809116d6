// The clip player (engine player 3): its play button, its volume, speed and pitch knobs, the ducking of the
// decks under a clip, the auto clips played at each crossfade, and what happens when a clip ends or stops.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/clips/ClipButtons.h"
#include "player/clips/ClipKnobs.h"
#include "player/deck/EngineCalls.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmAutoCLip.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace player {

namespace {

constexpr int ClipPlayer = 3;
constexpr int PictureClipPlayIdle = 21;
constexpr int PictureClipPlayPlaying = 24;
constexpr int PictureClipIdle = 129;
constexpr int PictureKnobPressed = 65;
constexpr int PictureKnobNormal = 66;
constexpr int DuckedVolume = 20; // a deck's volume while a clip plays over it

// The clips the auto-clip list starts with, when they are in the program folder.
const char* const DefaultAutoClips[] = {
    "Cheer.mp3",   "Goal.mp3",    "HappyFeet.mp3", "Swoosh1.mp3", "HereWeGo.mp3",     "Swoosh2.mp3",
    "HeyDood.mp3", "JetPass.mp3", "Yeehaw.mp3",    "whoosh1.mp3", "YehLetsDance.mp3", "whoosh2.mp3",
};

} // namespace

// Needs the clip buttons and the engine to exist already, since it connects directly to them.
void frmPlayerMain::setupClipPlayer()
{
    connect(btnClipPlay, &SkinImage::Click, this, &frmPlayerMain::btnClipPlay_Click);
    for (ClipKnob knob : {ClipKnobVolume, ClipKnobSpeed, ClipKnobPitch}) {
        SkinImage* image = clipKnob(knob);
        // Each handler keeps its own copy of knob, so one set of three methods serves the volume,
        // speed and pitch knobs.
        connect(image, &SkinImage::MouseDown, this,
                [this, knob](int b, int s, int x, int y) { ClipKnob_MouseDown(knob, b, s, x, y); });
        connect(image, &SkinImage::MouseMove, this,
                [this, knob](int b, int s, int x, int y) { ClipKnob_MouseMove(knob, b, s, x, y); });
        connect(image, &SkinImage::MouseUp, this,
                [this, knob](int b, int s, int x, int y) { ClipKnob_MouseUp(knob, b, s, x, y); });
    }
    // The engine reports the end of a song for the decks too, so the player number has to be
    // checked, or a finished deck song would reset the clip controls.
    connect(Amp3dj1, &Amp3dj::SongEnded, this, [this](int player) {
        if (player == ClipPlayer)
            ClipSoundEnded();
    });
    connect(Amp3dj1, &Amp3dj::SongStopped, this, [this](int player) {
        if (player == ClipPlayer)
            ClipSoundStopped();
    });
}

// Pitch leaves the switch and uses the last return, which gives the function a result on every
// path.
SkinImage* frmPlayerMain::clipKnob(ClipKnob knob) const
{
    switch (knob) {
    case ClipKnobVolume:
        return btnVolumeClip;
    case ClipKnobSpeed:
        return btnSpeedClip;
    case ClipKnobPitch:
        break;
    }
    return btnPitchClip;
}

// Appends full paths, which PlayClip later loads straight from the item text. It does not look for
// entries already there, so a second call would list the clips twice.
void frmPlayerMain::InitClips()
{
    const QString folder = app::AppFolder();
    for (const char* name : DefaultAutoClips) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(path).isFile())
            lstAutoClip->addItem(path);
    }
}

// Plays the current entry of the auto-clip list and moves the selection on, so successive calls go
// round the list. It neither lowers the decks nor changes ClipPlaying.
void frmPlayerMain::PlayClip()
{
    const int count = lstAutoClip->count();
    if (count == 0)
        return;
    // The current row is -1 while nothing is selected; the list then starts from the top.
    if (lstAutoClip->currentRow() < 0 || lstAutoClip->currentRow() >= count)
        lstAutoClip->setCurrentRow(0);
    const int row = lstAutoClip->currentRow();
    const QString path = lstAutoClip->item(row)->text();
    EQClipEngine->LoadSound(ClipPlayer, path);
    const QFileInfo file(path);
    const bool exists = file.isFile();
    lblClip->setText(ClipDisplayName(exists ? file.fileName() : QString()));
    // A file that has gone missing is not played, but the selection still moves on below, so one
    // bad entry does not hold up the list.
    if (exists) {
        EQClipEngine->Stop(ClipPlayer);
        btnClipPlay->setPicture(PictureClipPlayIdle);
        EQClipEngine->Play(ClipPlayer);
        btnClipPlay->setPicture(PictureClipPlayPlaying);
    }
    // Wraps at the end: with 12 entries row 11 is followed by row 0, and a single entry stays
    // selected.
    lstAutoClip->setCurrentRow((row + 1) % count);
}

// Lowers each playing deck to the ducked volume. -1 marks a deck as playing; with neither deck
// playing nothing changes, the clip player's volume included.
void frmPlayerMain::SetVolumeClip()
{
    const int playing[2] = {DeckAPlaying, DeckBPlaying};
    for (int deck = 0; deck < 2; ++deck) {
        if (playing[deck] != -1)
            continue;
        // Moves the knob along with the volume: 20 * 15 = 300 twips.
        app::SetLeftTwips(btnVolume[deck], DuckedVolume * app::TwipsPerPixel);
        app::SetLeftTwips(btnVolumeClip, ClipVolume * app::TwipsPerPixel);
        EQClipEngine->SetVolume(deck, DuckedVolume);
        // ClipVolume is the knob's position in pixels, so it is converted before it goes to the
        // engine.
        EQClipEngine->SetVolume(ClipPlayer, ClipEngineVolume(ClipVolume));
    }
}

// Undoes the ducking by setting each playing deck to AutoFadeVolume, not to the volume it had
// before the clip. A deck at 80 with AutoFadeVolume at 50 goes to 20 under the clip and comes back
// at 50.
void frmPlayerMain::SetVolumeCurrent()
{
    const int playing[2] = {DeckAPlaying, DeckBPlaying};
    for (int deck = 0; deck < 2; ++deck) {
        if (playing[deck] != -1)
            continue;
        app::SetLeftTwips(btnVolume[deck], AutoFadeVolume * app::TwipsPerPixel);
        // The mark sits 105 further right than the knob so that both are centred on the same
        // level: 855 against 750 at volume 50.
        app::SetLeftTwips(btnHideLyrics.value(15 + deck), AutoFadeVolume * app::TwipsPerPixel + 105);
        app::SetLeftTwips(btnVolumeClip, ClipVolume * app::TwipsPerPixel);
        EQClipEngine->SetVolume(deck, AutoFadeVolume);
        EQClipEngine->SetVolume(ClipPlayer, ClipEngineVolume(ClipVolume));
    }
}

// Works as a toggle: it stops the clip player if it is sounding, else it loads and plays
// CurrentClipPath.
void frmPlayerMain::btnClipPlay_Click()
{
    if (lblClip->text().isEmpty()) {
        Message(QStringLiteral("Play Clip"), QStringLiteral("No clip selected"), 0);
        return;
    }
    SetVolumeClip();
    // This clip has just lowered the playing decks: whichever way it ends, its end or stop report must give
    // them their volume back, also when the sound on the clip player came from a clip button.
    ClipPlaying = 0;
    if (EQClipEngine->PlayerStatus(ClipPlayer) == Amp3dj::StatusPlaying) {
        EQClipEngine->Stop(ClipPlayer);
        // The picture is set here because ClipSoundStopped leaves this button alone, unlike
        // ClipSoundEnded.
        btnClipPlay->setPicture(PictureClipPlayIdle);
    } else {
        EQClipEngine->LoadSound(ClipPlayer, CurrentClipPath);
        EQClipEngine->Play(ClipPlayer);
        btnClipPlay->setPicture(PictureClipPlayPlaying);
    }
}

// Starts a drag by storing the distance between the cursor and the knob, so the knob does not jump
// to the cursor. One offset and one flag serve all three knobs, as one is dragged at a time.
void frmPlayerMain::ClipKnob_MouseDown(ClipKnob knob, int, int, int X, int)
{
    SkinImage* image = clipKnob(knob);
    // X counts from the knob itself, which moves during the drag, so it is turned into a screen
    // position that does not depend on the knob.
    const int cursorX = image->mapToGlobal(QPoint(app::Px(X), 0)).x();
    KnobGrabOffset = cursorX - image->x();
    image->setPicture(PictureKnobPressed);
    KnobDragging = -1;
}

void frmPlayerMain::ClipKnob_MouseMove(ClipKnob knob, int, int, int X, int)
{
    // Moves without a pressed knob are ignored.
    if (KnobDragging != -1)
        return;
    SkinImage* image = clipKnob(knob);
    const int cursorX = image->mapToGlobal(QPoint(app::Px(X), 0)).x();
    // With the knob at 30 and the cursor at 500 on press, the offset is 470; moving to 510 gives
    // 40, and moving to 460 gives -10, held at 0. The upper limit for volume is asked for
    // separately from that for speed and pitch.
    const int v = std::clamp(cursorX - KnobGrabOffset, 0, ClipKnobMaximum(knob == ClipKnobVolume));
    app::SetLeftTwips(image, v * app::TwipsPerPixel);
    switch (knob) {
    case ClipKnobVolume:
        EQClipEngine->SetVolume(ClipPlayer, ClipEngineVolume(v));
        // The position is kept because SetVolumeClip and SetVolumeCurrent set the knob and the
        // engine from it again.
        ClipVolume = v;
        break;
    case ClipKnobSpeed:
        EQClipEngine->SetTempo(ClipPlayer, ClipTempo(v));
        break;
    case ClipKnobPitch:
        EQClipEngine->SetPitch(ClipPlayer, ClipPitch(v));
        break;
    }
}

// Sends nothing to the engine, since the last move has already applied the value. Clearing the
// flag makes later moves harmless.
void frmPlayerMain::ClipKnob_MouseUp(ClipKnob knob, int, int, int, int)
{
    clipKnob(knob)->setPicture(PictureKnobNormal);
    KnobDragging = 0;
}

void frmPlayerMain::mnuAutoClips_Click()
{
    // exec returns when the window is closed, and the window is destroyed on leaving this method.
    frmAutoCLip window(this);
    window.exec();
}

// Runs when a clip plays to its end. The decks get their volume back if ClipPlaying is 0, the
// value btnClipPlay_Click sets after ducking them.
void frmPlayerMain::ClipSoundEnded()
{
    btnClipPlay->setPicture(PictureClipPlayIdle);
    if (ClipPlaying == 0)
        SetVolumeCurrent();
    for (int k = 11; k <= 16; ++k)
        ManualBeat[k]->setPicture(PictureClipIdle);
    // Reset after the test above, so a nonzero value skips the restore for one report and not for
    // the next.
    ClipPlaying = 0;
}

// Runs when the clip player is stopped. It does the same as ClipSoundEnded except for the play
// button's picture, which is left to whoever called Stop.
void frmPlayerMain::ClipSoundStopped()
{
    if (ClipPlaying == 0)
        SetVolumeCurrent();
    for (int k = 11; k <= 16; ++k)
        ManualBeat[k]->setPicture(PictureClipIdle);
    ClipPlaying = 0;
}

} // namespace player
