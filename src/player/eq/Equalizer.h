#pragma once
// The equalizer of decks A and B without its controls: the built-in presets, the band levels that the
// knobs stand for (EQSliderLevels), the Custom preset that knob drags and "Copy to Custom" write, the
// boost steps, and the sending of the whole equalizer to the engine. Works on the program-wide values of
// PlayerState.h; the window moves the knobs and shows the texts. GUI thread.

namespace player {

class EngineCalls;

// A knob's top in pixels inside the equalizer panel runs from 0 (gain +15) to EQKnobTravel (gain -15).
inline constexpr int EQKnobTravel = 60;

// Fills EQPresetNames and EQPresets with the built-in presets.
void InitEQPresets();
bool IsEQPreset(int preset);
bool IsEQBand(int band);

// Puts the band levels at preset `preset`'s gains; a preset that does not exist changes nothing.
void LoadEQPresetLevels(int preset);
// Band `band`'s knob top in pixels; a level beyond the panel stops the knob at its edge.
int EQKnobTop(int band);
// Band `band` follows its knob dragged to `top` (clamped to the panel), and Custom takes its gain.
void DragEQBand(int band, int top);
// Copies preset `preset` into Custom; nothing for a preset that does not exist.
void CopyEQPresetToCustom(int preset);
// One boost step up (+1) or down (-1) within 0 to 8; false at the end of the range.
bool StepEQBoost(int step);

// Sends the switch, the boost and every band's gain to engine player `player`.
void SendEQ(EngineCalls& engine, int player);

} // namespace player
