// The equalizer's controls: the 18 band knobs, the on/off switch, the preset menu and the boost stepper
// (Equalizer.h holds the presets and levels). Every change sends the whole equalizer of both decks to the
// engine.
#include "player/window/frmPlayerMain.h"

#include "app/Twips.h"
#include "player/deck/EngineCalls.h"
#include "player/eq/Equalizer.h"
#include "player/skin/PlayerControls.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "player/state/PlayerState.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace player {

namespace {

// A knob shows the "on" picture while the equalizer is on or while it is held, and the "off"
// picture otherwise.
constexpr int PictureKnobOff = 31;
constexpr int PictureKnobOn = 32;
constexpr int PictureSwitchOn = 73;
constexpr int PictureSwitchOff = 74;

// The items of mnuEQ in their order, with the preset each chooses.
constexpr int CopyToCustom = -1;
// Both markers are negative, so they cannot clash with the presets 0 to 15 in the table below.
constexpr int CancelItem = -2;
struct MenuItem {
    const char* name;
    const char* caption;
    int preset;
};
// Row order is menu order. The preset number is what mnuEQPreset_Click receives, so it must match
// the order of the stored presets.
const MenuItem MenuItems[] = {
    {"mnuCustom", "Custom", EQCustomPreset},
    {"mnuCopyToCustom", "Copy to Custom", CopyToCustom},
    {"mnuRock", "Rock", 0},
    {"mnuRap", "Rap", 1},
    {"mnuGrunge", "Grunge", 2},
    {"mnuMetal", "Metal", 3},
    {"mnuDance", "Dance", 4},
    {"mnuTechno", "Techno", 5},
    {"mnuCountry", "Country", 6},
    {"mnuJazz", "Jazz", 7},
    {"mnuAcoustic", "Acoustic", 8},
    {"mnuFolk", "Folk", 9},
    {"mnuNewAge", "New Age", 10},
    {"mnuClassical", "Classical", 11},
    {"mnuBlues", "Blues", 12},
    {"mnuOldies", "Oldies", 13},
    {"mnuReggae", "Reggae", 14},
    {"mnuSwing", "Swing", 15},
    {"mnuCancel", "Cancel", CancelItem},
};

} // namespace

// Amp3dj1, PanelTools, the knobs and the buttons must exist before this runs, because it uses them
// without checks.
void frmPlayerMain::setupEqualizer()
{
    // SetEQS dereferences this pointer unchecked, so nothing may send the equalizer before this
    // line has run.
    EQClipEngine = std::make_unique<Amp3djCalls>(*Amp3dj1);

    lblEQCVal =
        MakeLabel(PanelTools, QStringLiteral("lblEQCVal"), QString(), LabelRole::Display, 4050, 1200, 1200, 330);
    lblEQCVal->setAlignment(Qt::AlignCenter);

    mnuEQ = new QMenu(this);
    mnuEQ->setObjectName(QStringLiteral("mnuEQ"));
    for (const MenuItem& item : MenuItems) {
        QAction* action = mnuEQ->addAction(QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.name));
        // Cancel matches neither branch and gets no handler, so choosing it only closes the menu.
        if (item.preset == CopyToCustom)
            connect(action, &QAction::triggered, this, &frmPlayerMain::mnuCopyToCustom_Click);
        else if (item.preset != CancelItem)
            connect(action, &QAction::triggered, this, [this, preset = item.preset] { mnuEQPreset_Click(preset); });
    }

    connect(Image11, &SkinImage::Click, this, &frmPlayerMain::Image11_Click);
    connect(btnEQSelect, &SkinImage::Click, this, &frmPlayerMain::btnEQSelect_Click);
    connect(btnBoostInc, &SkinImage::Click, this, &frmPlayerMain::btnBoostInc_Click);
    connect(btnBoostDec, &SkinImage::Click, this, &frmPlayerMain::btnBoostDec_Click);
    // Each lambda captures band by value, so one set of three handlers serves all the knobs and
    // still knows which one was touched.
    for (int band = 0; band < EQBandCount; ++band) {
        SkinImage* knob = EQSlider[band];
        connect(knob, &SkinImage::MouseDown, this,
                [this, band](int b, int s, int x, int y) { EQSlider_MouseDown(band, b, s, x, y); });
        connect(knob, &SkinImage::MouseMove, this,
                [this, band](int b, int s, int x, int y) { EQSlider_MouseMove(band, b, s, x, y); });
        connect(knob, &SkinImage::MouseUp, this,
                [this, band](int b, int s, int x, int y) { EQSlider_MouseUp(band, b, s, x, y); });
    }
}

void frmPlayerMain::InitEQ()
{
    InitEQPresets();
}

// Changes the levels and moves the knobs but sends nothing to the engine; ApplyEQPreset does that
// afterwards with SetEQ.
void frmPlayerMain::LoadPreset(int PresetNumber)
{
    // A damaged settings file may name a preset that does not exist: the knobs stay as they are.
    if (!IsEQPreset(PresetNumber))
        return;
    LoadEQPresetLevels(PresetNumber);
    SetSliders();
}

void frmPlayerMain::SetSliders()
{
    // EQKnobTop gives pixels, while SetTopTwips expects twips, hence the factor.
    for (int band = 0; band < EQBandCount; ++band)
        app::SetTopTwips(EQSlider[band], EQKnobTop(band) * app::TwipsPerPixel);
}

void frmPlayerMain::SetEQS(int Player)
{
    SendEQ(*EQClipEngine, Player);
}

void frmPlayerMain::SetEQ()
{
    // With an index that names no preset the caption keeps its old text, but the levels still go
    // to both decks.
    if (IsEQPreset(EQPresetIndex))
        lblCurrentEQ->setText(EQPresetNames[EQPresetIndex]);
    SetEQS(0);
    SetEQS(1);
}

void frmPlayerMain::ApplyEQPreset()
{
    // The levels must be loaded before SetEQ, or the decks would be sent the previous preset's
    // levels.
    LoadPreset(EQPresetIndex);
    EQAppliedPreset = EQPresetIndex;
    SetEQ();
}

void frmPlayerMain::Image11_Click()
{
    // Any non-zero value counts as on, so one click always leaves exactly 0 or 1.
    EQOn = EQOn != 0 ? 0 : 1;
    Image11->setPicture(EQOn ? PictureSwitchOn : PictureSwitchOff);
    lblEQState->setText(EQOn ? QStringLiteral("Equalizer [ON]") : QStringLiteral("Equalizer [OFF]"));
    for (int band = 0; band < EQBandCount; ++band) {
        // A knob in the user's hand keeps its pressed look until it is let go.
        const bool held = KnobDragging == -1 && band == m_draggedEQKnob;
        EQSlider[band]->setPicture(EQOn || held ? PictureKnobOn : PictureKnobOff);
    }
    SetEQ();
}

void frmPlayerMain::btnEQSelect_Click()
{
    mnuEQ->popup(QCursor::pos());
}

void frmPlayerMain::btnBoostInc_Click()
{
    // When the step is refused, the label and the engine are left as they were.
    if (!StepEQBoost(+1))
        return;
    // The label is the stored boost less 4: a stored 4 reads 0, 6 reads 2 and 3 reads -1.
    lblBoost->setText(QString::number(EQBoost - 4));
    SetEQ();
}

void frmPlayerMain::btnBoostDec_Click()
{
    if (!StepEQBoost(-1))
        return;
    lblBoost->setText(QString::number(EQBoost - 4));
    SetEQ();
}

void frmPlayerMain::mnuEQPreset_Click(int preset)
{
    if (!IsEQPreset(preset))
        return;
    EQPresetIndex = preset;
    lblCurrentEQ->setText(EQPresetNames[preset]);
    ApplyEQPreset();
}

void frmPlayerMain::mnuCopyToCustom_Click()
{
    // The copy comes from the preset last chosen, not from the knobs.
    CopyEQPresetToCustom(EQAppliedPreset);
    // Selecting the custom preset after the copy makes ApplyEQPreset load the copied levels, so
    // knobs that were dragged since jump back to them.
    EQPresetIndex = EQCustomPreset;
    lblCurrentEQ->setText(EQPresetNames[EQCustomPreset]);
    ApplyEQPreset();
}

void frmPlayerMain::EQSlider_MouseDown(int Index, int, int, int, int Y)
{
    if (!IsEQBand(Index))
        return;
    SkinImage* knob = EQSlider[Index];
    // The knob moves under the mouse, so a Y measured within it would shift during the drag; the
    // screen position does not.
    const int cursorY = knob->mapToGlobal(QPoint(0, app::Px(Y))).y();
    // The offset joins the parent's place on the screen and the grab point within the knob. With
    // the cursor at 500 and the knob at 40 it is 460; a move to 510 then puts the knob at 50,
    // without a jump at the start.
    KnobGrabOffset = cursorY - knob->y();
    KnobDragging = -1;
    // Image11_Click reads this to keep the held knob's look if the switch changes during a drag.
    m_draggedEQKnob = Index;
    // The sign is flipped for display: a stored level of -5 reads 5.
    lblEQCVal->setText(QString::number(-EQSliderLevels[Index]));
    knob->setPicture(PictureKnobOn);
}

void frmPlayerMain::EQSlider_MouseMove(int Index, int, int, int, int Y)
{
    // Mouse moves without a preceding press are ignored.
    if (KnobDragging != -1 || !IsEQBand(Index))
        return;
    SkinImage* knob = EQSlider[Index];
    const int cursorY = knob->mapToGlobal(QPoint(0, app::Px(Y))).y();
    // The clamp keeps the knob on its track, from 0 to EQKnobTravel pixels, however far the mouse
    // goes.
    const int top = std::clamp(cursorY - KnobGrabOffset, 0, EQKnobTravel);
    app::SetTopTwips(knob, top * app::TwipsPerPixel);
    // The band's level is set first, because both the send and the label below use it.
    DragEQBand(Index, top);
    SetEQ();
    lblEQCVal->setText(QString::number(-EQSliderLevels[Index]));
}

void frmPlayerMain::EQSlider_MouseUp(int Index, int, int, int, int)
{
    // Nothing is sent on release, since each move has already updated both decks.
    KnobDragging = 0;
    m_draggedEQKnob = -1;
    lblEQCVal->clear();
    if (EQOn == 0 && IsEQBand(Index))
        EQSlider[Index]->setPicture(PictureKnobOff);
}

} // namespace player
