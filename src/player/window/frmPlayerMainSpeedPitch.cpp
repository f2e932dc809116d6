// The speed and pitch panel: two knobs that change the tempo and pitch of the deck in use, buttons that
// set either back to normal, and the memory of speed and pitch per song (SpeedPitchMemory.h), applied when
// a deck starts a song (through the deck's controller).
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/deck/DeckController.h"
#include "player/deck/SpeedPitchMemory.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerSettingsFiles.h"
#include "player/state/PlayerState.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace player {

namespace {

constexpr int KnobTravel = 200; // pixels; the centre, 100, is normal
constexpr int KnobCentre = 100;

// Knob place in twips for a tempo or pitch of -20 to +20; values beyond stand at the ends.
double KnobLeftFor(double value)
{
    return std::clamp((value + 20) * 75, 0.0, double(KnobTravel * app::TwipsPerPixel));
}

// Takes hold of the knob; returns the pixels between the cursor and the knob's left edge.
int TakeKnob(SkinImage* knob)
{
    knob->setPicture(85);
    CursorPos = QCursor::pos();
    return CursorPos.x() - knob->x();
}

// The held knob's new place in pixels, from the screen cursor; the knob is moved there.
int DragKnob(SkinImage* knob, int grabOffset)
{
    CursorPos = QCursor::pos();
    const int x = std::clamp(CursorPos.x() - grabOffset, 0, KnobTravel);
    app::SetLeftTwips(knob, app::Tw(x));
    return x;
}

} // namespace

void frmPlayerMain::btnSpeed_MouseDown(int, int, int, int)
{
    if (BeatMatchOn == 1) {
        Message(QStringLiteral("Beat Match On"), QStringLiteral("Disable Beat Match to adjust speed"), 0);
        return;
    }
    KnobGrabOffset = TakeKnob(btnSpeed);
    KnobDragging = -1;
}

void frmPlayerMain::btnSpeed_MouseMove(int, int, int, int)
{
    if (KnobDragging != -1)
        return;
    const double speed = (DragKnob(btnSpeed, KnobGrabOffset) - KnobCentre) / 5.0;
    Amp3dj1->SetTempo(CurrentDeck, static_cast<float>(speed));
    lblSPeed->setText(SpeedText(speed));
}

void frmPlayerMain::btnSpeed_MouseUp(int, int, int, int)
{
    KnobDragging = 0;
    btnSpeed->setPicture(84);
}

void frmPlayerMain::btnBposn_MouseDown(int, int, int, int)
{
    KnobGrabOffset = TakeKnob(btnBposn);
    KnobDragging = -1;
}

void frmPlayerMain::btnBposn_MouseMove(int, int, int, int)
{
    if (KnobDragging != -1)
        return;
    const int x = DragKnob(btnBposn, KnobGrabOffset);
    const int pitch = x == 0 ? 0 : (x - KnobCentre) / 5;
    Amp3dj1->SetPitch(CurrentDeck, pitch);
    lblPitch->setText(QString::number(pitch));
}

void frmPlayerMain::btnBposn_MouseUp(int, int, int, int)
{
    KnobDragging = 0;
    btnBposn->setPicture(84);
}

void frmPlayerMain::ClearSpeedA_Click()
{
    Amp3dj1->SetTempo(CurrentDeck, 0);
    app::SetLeftTwips(btnSpeed, KnobCentre * app::TwipsPerPixel);
    lblSPeed->setText(QStringLiteral("0"));
}

void frmPlayerMain::btnPitch_Click()
{
    Amp3dj1->SetPitch(CurrentDeck, 0);
    app::SetLeftTwips(btnBposn, KnobCentre * app::TwipsPerPixel);
    lblPitch->setText(QStringLiteral("0"));
}

void frmPlayerMain::cmdMemorise_Click()
{
    MemoriseSpeedPitch(DeckSongPath, lblSPeed->text(), lblPitch->text());
    lblMem->show();
    tmrMem->start();
}

void frmPlayerMain::tmrMem_Timer()
{
    lblMem->hide();
    tmrMem->stop();
}

void frmPlayerMain::cmdReset_Click()
{
    if (QMessageBox::question(this, QStringLiteral("Reset"), QStringLiteral("Reset Speed and Pitch for all songs?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QFile::remove(SpeedPitchPath());
    ClearSpeedA_Click();
    btnPitch_Click();
    ForgetSpeedPitch();
}

void frmPlayerMain::LoadSpeedPitch()
{
    if (QFileInfo::exists(SpeedPitchPath()))
        ReadSpeedPitch(SpeedPitchPath());
}

bool frmPlayerMain::SaveSpeedPitch()
{
    // An empty memory leaves the file as it is.
    return SpeedPitchCount() <= 0 || WriteSpeedPitch(SpeedPitchPath());
}

void frmPlayerMain::AdjustSpeedPitch(int player)
{
    // The incoming deck of a waiting beat-matched fade keeps the tempo MatchBPM gave it: the engine reports
    // the start only after the fade has set it.
    const bool fadeSetsTempo = player == IncomingDeck && Detector.LatchSearch == 1;
    Decks[player == 1 ? 1 : 0]->applySpeedPitch(DeckSongPath, BeatMatchOn != 0, fadeSetsTempo);
}

void frmPlayerMain::ShowSpeedPitch(int player)
{
    const double tempo = Amp3dj1->GetTempo(player);
    const int pitch = Amp3dj1->GetPitch(player);
    lblSPeed->setText(SpeedText(tempo));
    lblPitch->setText(QString::number(pitch));
    app::SetLeftTwips(btnSpeed, KnobLeftFor(tempo));
    app::SetLeftTwips(btnBposn, KnobLeftFor(pitch));
}

} // namespace player
