#pragma once
// What the clip player's (engine player 3) knobs send to the engine, from a knob position in pixels: the
// volume knob runs 0..60, the speed and pitch knobs 0..100 with normal at 50. GUI thread.

namespace player {

// The knob's travel in pixels.
int ClipKnobMaximum(bool volumeKnob);
// The engine volume for a volume knob position: 30 gives 50, 60 gives 100.
double ClipEngineVolume(int position);
// The tempo change in percent for a speed knob position: -20 to +20.
float ClipTempo(int position);
// The pitch for a pitch knob position; the leftmost position is normal pitch, not -20.
int ClipPitch(int position);

} // namespace player
