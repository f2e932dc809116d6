// The equalizer of decks A and B: the preset tables, the 18 band knobs, the on/off switch, the preset menu
// and the boost stepper. Every change sends the whole equalizer of both decks to the engine.
#include "player/window/frmPlayerMain.h"

#include "player/deck/EngineCalls.h"
#include "player/skin/PlayerControls.h"
#include "player/state/PlayerState.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"
#include "app/Twips.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace player {

namespace {

// A knob's top in pixels inside PanelEQBack runs from 0 (gain +15) to 60 (gain -15); 30 is gain 0.
constexpr int KnobCentre = 30;
constexpr int KnobTravel = 60;
constexpr int MaxGain = 15; // the engine's gain range, in steps
constexpr int MaxBoost = 8;

constexpr int PictureKnobOff = 31;
constexpr int PictureKnobOn = 32;
constexpr int PictureSwitchOn = 73;
constexpr int PictureSwitchOff = 74;

// The presets: name, then the gain steps of bands 80 Hz to 14 kHz.
struct Preset {
    const char* name;
    int gains[EQBandCount];
};
const Preset Presets[EQPresetCount] = {
    {"Rock", {1, 1, 2, 2, 2, 3, 1, -1, -1, -1, 0, 0, 0, 0, 2, 4, 4, 4}},
    {"Rap", {0, 1, 2, 2, 2, 2, 0, -1, -1, -1, 0, 0, 0, 0, 2, 4, 5, 6}},
    {"Grunge", {0, 0, 0, 0, -1, -2, -1, 0, 0, 0, 1, 2, 3, 4, 1, 0, -2, -3}},
    {"Metal", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 1, 0, 2, 3, 1, 1}},
    {"Dance", {4, 4, 5, 5, 3, 1, 0, -1, -1, -1, 0, 0, 0, 0, 2, 4, 4, 4}},
    {"Techno", {1, 2, 3, 4, 2, -1, -1, -1, 1, -2, -1, 0, 0, 0, 3, 5, 5, 5}},
    {"Country", {0, 0, 0, 0, 1, 2, 2, 2, 1, 0, 0, 0, 0, 0, 1, 3, 3, 3}},
    {"Jazz", {0, 0, 0, 0, 2, 3, 3, 3, 3, 2, 1, 0, 1, 2, 3, 4, 4, 4}},
    {"Acoustic", {1, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2}},
    {"Folk", {0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 0, 0, 0, 0, 1, 2, 1, 0}},
    {"New Age", {3, 3, 3, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
    {"Classical", {6, 6, 6, 6, 4, 3, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2}},
    {"Blues", {0, 0, 1, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -2, -3}},
    {"Oldies", {0, 1, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1, -2, -3, -5}},
    {"Reggae", {0, 0, 0, 0, -1, -3, -1, 0, 1, 2, 3, 4, 2, 0, 1, 2, 3, 4}},
    {"Swing", {0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 2, 0, 1, 2, 3, 4, 4, 4}},
    {"Custom", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// The items of mnuEQ in their order, with the preset each chooses.
constexpr int CopyToCustom = -1;
constexpr int CancelItem = -2;
struct MenuItem {
    const char* name;
    const char* caption;
    int preset;
};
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

bool validPreset(int preset)
{
    return preset >= 0 && preset < EQPresetCount;
}

int& presetGain(int preset, int band)
{
    return EQPresets[band * EQPresetCount + preset];
}

bool validBand(int band)
{
    return band >= 0 && band < EQBandCount;
}

} // namespace

void frmPlayerMain::setupEqualizer()
{
    EQClipEngine = std::make_unique<Amp3djCalls>(*Amp3dj1);

    lblEQCVal =
        MakeLabel(PanelTools, QStringLiteral("lblEQCVal"), QString(), LabelRole::Display, 4050, 1200, 1200, 330);
    lblEQCVal->setAlignment(Qt::AlignCenter);

    mnuEQ = new QMenu(this);
    mnuEQ->setObjectName(QStringLiteral("mnuEQ"));
    for (const MenuItem& item : MenuItems) {
        QAction* action = mnuEQ->addAction(QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.name));
        if (item.preset == CopyToCustom)
            connect(action, &QAction::triggered, this, &frmPlayerMain::mnuCopyToCustom_Click);
        else if (item.preset != CancelItem)
            connect(action, &QAction::triggered, this, [this, preset = item.preset] { mnuEQPreset_Click(preset); });
    }

    connect(Image11, &SkinImage::Click, this, &frmPlayerMain::Image11_Click);
    connect(btnEQSelect, &SkinImage::Click, this, &frmPlayerMain::btnEQSelect_Click);
    connect(btnBoostInc, &SkinImage::Click, this, &frmPlayerMain::btnBoostInc_Click);
    connect(btnBoostDec, &SkinImage::Click, this, &frmPlayerMain::btnBoostDec_Click);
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
    for (int preset = 0; preset < EQPresetCount; ++preset) {
        EQPresetNames[preset] = QLatin1String(Presets[preset].name);
        for (int band = 0; band < EQBandCount; ++band)
            presetGain(preset, band) = Presets[preset].gains[band];
    }
}

void frmPlayerMain::LoadPreset(int PresetNumber)
{
    // A damaged settings file may name a preset that does not exist: the knobs stay as they are.
    if (!validPreset(PresetNumber))
        return;
    for (int band = 0; band < EQBandCount; ++band)
        EQSliderLevels[band] = -presetGain(PresetNumber, band);
    SetSliders();
}

void frmPlayerMain::SetSliders()
{
    for (int band = 0; band < EQBandCount; ++band) {
        // A Custom gain from an edited file may lie beyond the panel: the knob stops at its edge.
        const int top = std::clamp(KnobCentre + 2 * EQSliderLevels[band], 0, KnobTravel);
        app::SetTopTwips(EQSlider[band], top * app::TwipsPerPixel);
    }
}

void frmPlayerMain::SetEQS(int Player)
{
    const int enabled = EQOn == 1 ? 1 : 0;
    const int boost = std::clamp(EQBoost, 0, MaxBoost);
    for (int band = 0; band < EQBandCount; ++band)
        EQClipEngine->SetEqualizerBand(Player, band, EQFrequencies[band], boost, enabled);
    for (int band = 0; band < EQBandCount; ++band)
        EQClipEngine->SetEqualizerBandGain(Player, band, std::clamp(-EQSliderLevels[band], -MaxGain, MaxGain));
}

void frmPlayerMain::SetEQ()
{
    if (validPreset(EQPresetIndex))
        lblCurrentEQ->setText(EQPresetNames[EQPresetIndex]);
    SetEQS(0);
    SetEQS(1);
}

void frmPlayerMain::ApplyEQPreset()
{
    LoadPreset(EQPresetIndex);
    EQAppliedPreset = EQPresetIndex;
    SetEQ();
}

void frmPlayerMain::Image11_Click()
{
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
    if (EQBoost >= MaxBoost)
        return;
    ++EQBoost;
    lblBoost->setText(QString::number(EQBoost - 4));
    SetEQ();
}

void frmPlayerMain::btnBoostDec_Click()
{
    if (EQBoost <= 0)
        return;
    --EQBoost;
    lblBoost->setText(QString::number(EQBoost - 4));
    SetEQ();
}

void frmPlayerMain::mnuEQPreset_Click(int preset)
{
    if (!validPreset(preset))
        return;
    EQPresetIndex = preset;
    lblCurrentEQ->setText(EQPresetNames[preset]);
    ApplyEQPreset();
}

void frmPlayerMain::mnuCopyToCustom_Click()
{
    // The copy comes from the preset last chosen, not from the knobs.
    if (validPreset(EQAppliedPreset)) {
        for (int band = 0; band < EQBandCount; ++band)
            presetGain(EQCustomPreset, band) = presetGain(EQAppliedPreset, band);
    }
    EQPresetIndex = EQCustomPreset;
    lblCurrentEQ->setText(EQPresetNames[EQCustomPreset]);
    ApplyEQPreset();
}

void frmPlayerMain::EQSlider_MouseDown(int Index, int, int, int, int Y)
{
    if (!validBand(Index))
        return;
    SkinImage* knob = EQSlider[Index];
    const int cursorY = knob->mapToGlobal(QPoint(0, app::Px(Y))).y();
    KnobGrabOffset = cursorY - knob->y();
    KnobDragging = -1;
    m_draggedEQKnob = Index;
    lblEQCVal->setText(QString::number(-EQSliderLevels[Index]));
    knob->setPicture(PictureKnobOn);
}

void frmPlayerMain::EQSlider_MouseMove(int Index, int, int, int, int Y)
{
    if (KnobDragging != -1 || !validBand(Index))
        return;
    SkinImage* knob = EQSlider[Index];
    const int cursorY = knob->mapToGlobal(QPoint(0, app::Px(Y))).y();
    const int top = std::clamp(cursorY - KnobGrabOffset, 0, KnobTravel);
    app::SetTopTwips(knob, top * app::TwipsPerPixel);
    // Integer division truncates toward zero: 29, 30 and 31 all give level 0.
    EQSliderLevels[Index] = (top - KnobCentre) / 2;
    SetEQ();
    lblEQCVal->setText(QString::number(-EQSliderLevels[Index]));
    // Every drag goes into Custom, whichever preset is chosen.
    presetGain(EQCustomPreset, Index) = -EQSliderLevels[Index];
}

void frmPlayerMain::EQSlider_MouseUp(int Index, int, int, int, int)
{
    KnobDragging = 0;
    m_draggedEQKnob = -1;
    lblEQCVal->clear();
    if (EQOn == 0 && validBand(Index))
        EQSlider[Index]->setPicture(PictureKnobOff);
}

} // namespace player
