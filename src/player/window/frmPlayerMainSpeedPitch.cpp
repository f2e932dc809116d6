// The speed and pitch panel: two knobs that change the tempo and pitch of the deck in use, buttons that
// set either back to normal, and the memory of speed and pitch per song (SpeedPitch.dat), applied when a
// deck starts a song. Speeds are kept and written with a '.' whatever the system's decimal separator, and
// read back with either separator.
#include "player/window/frmPlayerMain.h"

#include "app/RuntimeText.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerSettingsFiles.h"
#include "player/state/PlayerState.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace player {

namespace {

constexpr int KnobTravel = 200; // pixels; the centre, 100, is normal
constexpr int KnobCentre = 100;

// The speed as the label shows it: one decimal, with the system's decimal separator.
QString SpeedText(double speed)
{
    return app::FormatFixed(speed, 1).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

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

// The first row of the memory, scratch row included, that holds `path`; -1 when none does.
int MemoryRow(const QString& path)
{
    for (int row = 0; row <= SpeedPitchCount(); ++row) {
        if (SpeedPitchPaths.at(row) == path)
            return row;
    }
    return -1;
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
    QString speed = lblSPeed->text();
    speed.replace(QLocale().decimalPoint(), QStringLiteral("."));
    const int row = MemoryRow(DeckSongPath);
    if (row >= 0) {
        SpeedPitchSpeeds[row] = speed;
        SpeedPitchPitches[row] = lblPitch->text();
    } else {
        SpeedPitchPaths.append(DeckSongPath);
        SpeedPitchSpeeds.append(speed);
        SpeedPitchPitches.append(lblPitch->text());
    }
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
    SpeedPitchPaths = QStringList{QString()};
    SpeedPitchSpeeds = QStringList{QString()};
    SpeedPitchPitches = QStringList{QString()};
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
    const int row = SpeedPitchCount() > 0 ? MemoryRow(DeckSongPath) : -1;
    if (row < 0) {
        // The incoming deck of a waiting beat-matched fade keeps the tempo MatchBPM gave it: the engine
        // reports the start only after the fade has set it.
        if (!(player == IncomingDeck && Detector.LatchSearch == 1))
            Amp3dj1->SetTempo(player, 0);
        Amp3dj1->SetPitch(player, 0);
        return;
    }
    // With beat matching on the beat-matched fade sets the tempo.
    double speed = 0;
    if (BeatMatchOn == 0 && app::ParseSettingsDouble(SpeedPitchSpeeds.value(row), speed))
        Amp3dj1->SetTempo(player, static_cast<float>(speed));
    qint64 pitch = 0;
    if (app::ParseSettingsInt(SpeedPitchPitches.value(row), pitch) && pitch >= std::numeric_limits<qint16>::min() &&
        pitch <= std::numeric_limits<qint16>::max())
        Amp3dj1->SetPitch(player, static_cast<int>(pitch));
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
