#pragma once
// A sound file decoded for the editor in one pass: its 16-bit frames at the editor's rate and channel
// count, written straight into the blocks the editor keeps (no whole-file buffer to copy from), and the
// waveform's peak cache of them built from each block while it is still in the cache, so that the view
// needs no second pass over the sound and no scratch file on disk. A conversion that keeps its sound writes
// its WAV file from the same blocks in the same pass. Any thread; the session runs it on a worker.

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
// before the damage. `cancel` ends the decode with Status::Cancelled. With `wavCopy`, each block is also
// written to that 16-bit WAV file as it is decoded; the file appears whole when the decode succeeds, and
// not at all otherwise (a failed write fails the decode with the write's status). It is a working copy of
// the sound `out` holds: not synced to disk (savefile::Sync::Skip).
media::Status DecodeSound(const QString& path, int rate, int channels, DecodedSound& out,
                          const std::atomic<bool>& cancel, const std::function<void(int percent)>& progress,
                          const QString& wavCopy = {});

} // namespace recorder
