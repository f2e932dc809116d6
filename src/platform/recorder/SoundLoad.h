#pragma once
// A sound file decoded for the editor in one pass: its 16-bit frames at the editor's rate and channel
// count, written straight into the blocks the editor keeps (no whole-file buffer to copy from), and the
// waveform's peak cache of them built from each block while it is still in the cache, so that the view
// needs no second pass over the sound and no scratch file on disk. Any thread; the session runs it on a worker.

#include "media/MediaStatus.h"
#include "wavplayer/WaveSound.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace recorder {

struct DecodedSound {
    wavplayer::WaveSound sound;   // decoded straight into the editor's blocks
    std::vector<int16_t> peaks; // as wavplayer::WaveformView::BuildPeaks gives them for `sound`
};

// Decodes `path` at rate and channels into `out`. `progress` gets each new percent of the decode, 100 last
// and only when the whole file is in. A file with no audio at all fails; a damaged one keeps the sound
// before the damage. `cancel` ends the decode with Status::Cancelled.
media::Status DecodeSound(const QString& path, int rate, int channels, DecodedSound& out,
                          const std::atomic<bool>& cancel, const std::function<void(int percent)>& progress);

} // namespace recorder
