#include "player/eq/Equalizer.h"

#include "player/deck/EngineCalls.h"
#include "player/state/PlayerState.h"

#include <algorithm>

namespace player {

namespace {

constexpr int KnobCentre = 30; // the knob top for gain 0
constexpr int MaxGain = 15;    // the engine's gain range, in steps
constexpr int MaxBoost = 8;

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

int& presetGain(int preset, int band)
{
    return EQPresets[band * EQPresetCount + preset];
}

} // namespace

void InitEQPresets()
{
    for (int preset = 0; preset < EQPresetCount; ++preset) {
        EQPresetNames[preset] = QLatin1String(Presets[preset].name);
        for (int band = 0; band < EQBandCount; ++band)
            presetGain(preset, band) = Presets[preset].gains[band];
    }
}

bool IsEQPreset(int preset)
{
    return preset >= 0 && preset < EQPresetCount;
}

bool IsEQBand(int band)
{
    return band >= 0 && band < EQBandCount;
}

void LoadEQPresetLevels(int preset)
{
    // A damaged settings file may name a preset that does not exist: the knobs stay as they are.
    if (!IsEQPreset(preset))
        return;
    for (int band = 0; band < EQBandCount; ++band)
        EQSliderLevels[band] = -presetGain(preset, band);
}

int EQKnobTop(int band)
{
    // A Custom gain from an edited file may lie beyond the panel: the knob stops at its edge.
    return IsEQBand(band) ? std::clamp(KnobCentre + 2 * EQSliderLevels[band], 0, EQKnobTravel) : KnobCentre;
}

void DragEQBand(int band, int top)
{
    if (!IsEQBand(band))
        return;
    // Integer division truncates toward zero: 29, 30 and 31 all give level 0.
    EQSliderLevels[band] = (std::clamp(top, 0, EQKnobTravel) - KnobCentre) / 2;
    // Every drag goes into Custom, whichever preset is chosen.
    presetGain(EQCustomPreset, band) = -EQSliderLevels[band];
}

void CopyEQPresetToCustom(int preset)
{
    if (!IsEQPreset(preset))
        return;
    for (int band = 0; band < EQBandCount; ++band)
        presetGain(EQCustomPreset, band) = presetGain(preset, band);
}

bool StepEQBoost(int step)
{
    const int boost = EQBoost + step;
    if (boost < 0 || boost > MaxBoost)
        return false;
    EQBoost = boost;
    return true;
}

void SendEQ(EngineCalls& engine, int player)
{
    const int enabled = EQOn == 1 ? 1 : 0;
    const int boost = std::clamp(EQBoost, 0, MaxBoost);
    for (int band = 0; band < EQBandCount; ++band)
        engine.SetEqualizerBand(player, band, EQFrequencies[band], boost, enabled);
    for (int band = 0; band < EQBandCount; ++band)
        engine.SetEqualizerBandGain(player, band, std::clamp(-EQSliderLevels[band], -MaxGain, MaxGain));
}

} // namespace player
