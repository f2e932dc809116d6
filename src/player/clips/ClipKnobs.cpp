/*
 * Converts knob positions to engine values by plain arithmetic, without clamping, so callers must
 * keep positions within the knob's travel.
 */
#include "player/clips/ClipKnobs.h"

#include "app/RuntimeText.h"

namespace player {

int ClipKnobMaximum(bool volumeKnob)
{
    return volumeKnob ? 60 : 100;
}

double ClipEngineVolume(int position)
{
    return position == 0 ? 0.0 : static_cast<double>(app::RoundHalfEven(position * 1.666));
}

float ClipTempo(int position)
{
    return static_cast<float>(position - 50) * 0.4f;
}

int ClipPitch(int position)
{
    // Position 1 gives -19.6, rounded to -20, and 100 gives 20.
    return position == 0 ? 0 : static_cast<int>(app::RoundHalfEven((position - 50) / 2.5));
}

} // namespace player
