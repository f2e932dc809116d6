#pragma once
// The one sound clipboard of the process: what Cut or Copy took from any wave editor, in its format, so
// that a second editor (the splitter's) pastes what the first copied. GUI thread only.

#include "wavplayer/WaveSound.h"

namespace wavplayer {

struct SoundClip {
    int rate = 0;
    int channels = 0;
    Samples data;
    bool empty() const { return channels <= 0 || data.empty(); }
};

SoundClip& SoundClipboard();

} // namespace wavplayer
