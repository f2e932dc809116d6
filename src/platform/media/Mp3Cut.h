#pragma once
// Cutting MP3 streams without re-encoding: whole frames are copied, the cuts fall on the frame nearest
// the asked sample, and a new Xing/Info frame with a LAME tag tells decoders the delay and padding, so a
// piece plays exactly the samples between its two cuts. A piece that starts inside its stream keeps the
// frame before it (for the overlap of its first frame) and, in a silent frame in front, the main data (bit
// reservoir) those two take from earlier frames; the delay hides their sound. A piece of a stream without
// a LAME tag, whose decoders play its first samples, starts with a silent frame too, as the delay cannot
// be less than the decoder's own. Pieces are not joined: the frames of the second would stand on another
// grid of frame starts than the first's, and play after a gap.
//
// Planning is arithmetic on the scanned frames (any thread); writing reads only the piece's bytes.

#include "media/MediaStatus.h"
#include "media/Mp3Stream.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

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
    Mp3Run run;
    int delay = 0;   // the LAME tag's encoder delay
    int padding = 0; // and padding
    // A silent frame before the run, carrying the main data that the run's first frame and the one after
    // it take from before it (reservoirBytes, which may be 0).
    bool silentFrame = false;
    int reservoirBytes = 0;
    qint64 samples = 0; // what the piece decodes to
};

// The frames that give the part. No plan when the part holds no whole frame, or its delay or padding
// would not fit the LAME tag.
std::optional<Mp3CutPlan> PlanMp3Cut(const Mp3Part& part);

// Writes the plan to `path` (through a temporary file): the Info frame, then the frames.
Status WriteMp3Cut(const Mp3CutPlan& plan, const QString& path, const std::atomic<bool>& cancel);

} // namespace media
