#pragma once
// Cutting and joining MP3 streams without re-encoding: whole frames are copied, the cuts fall on the
// frame nearest the asked sample, and a new Xing/Info frame with a LAME tag tells decoders the delay and
// padding, so a piece plays exactly the samples between its two cuts. A piece that starts inside its
// stream keeps the frame before it (for the overlap of its first frame) and, in a silent frame in front,
// the main data (bit reservoir) those two take from earlier frames; the delay hides their sound.
//
// Planning is arithmetic on the scanned frames (any thread); writing reads only the piece's bytes.

#include "media/MediaStatus.h"
#include "media/Mp3Stream.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace media {

// Decoded samples [first, end) of a stream (Mp3Stream::samples() counts them).
struct Mp3Part {
    std::shared_ptr<const Mp3Stream> stream;
    qint64 first = 0;
    qint64 end = 0;
};

// Frames [firstFrame, endFrame) of a stream, copied as they are.
struct Mp3Run {
    std::shared_ptr<const Mp3Stream> stream;
    int firstFrame = 0;
    int endFrame = 0;
};

struct Mp3CutPlan {
    std::vector<Mp3Run> runs;
    int delay = 0;   // the LAME tag's encoder delay
    int padding = 0; // and padding
    // Main data the first run's first frame and the one after it take from before it: a silent frame
    // carries them in front of the run.
    int reservoirBytes = 0;
    qint64 samples = 0; // what the piece decodes to
};

// The frames that give the parts one after another. No plan when the parts are not of one rate,
// channel count and frame length, when a part after the first starts on a frame whose main data lies in
// frames before it (its sound would depend on the part before), or when the parts hold no whole frame.
// Parts after the first join with the tail and head their frames carry (a few ms of near silence).
std::optional<Mp3CutPlan> PlanMp3Cut(const std::vector<Mp3Part>& parts);

// Writes the plan to `path` (through a temporary file): the Info frame, then the frames.
Status WriteMp3Cut(const Mp3CutPlan& plan, const QString& path, const std::atomic<bool>& cancel);

} // namespace media
