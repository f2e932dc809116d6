#pragma once
// One file to another: decode, cut to a percent range, resample to the target, encode, and let the output
// appear under its name only when it is complete (a temporary file in the same folder, renamed at the end).
// Runs on the calling thread; meant for a worker.

#include "media/EncodeTarget.h"
#include "media/MediaStatus.h"

#include <QString>

#include <atomic>
#include <functional>

namespace media {

struct TranscodeJob {
    QString source;
    QString destination;
    EncodeTarget target; // normalised by Transcode
    TagValues tags;
    bool writeTags = false;
    double startPercent = 0; // part of the source to convert, in percent of its length
    double endPercent = 100;
    int blockMilliseconds = 500; // audio converted between two looks at `cancel` and two progress calls
};

// What a running transcode shows of its work to other threads.
struct TranscodeWatch {
    // Frames encoded so far, block by block: it keeps growing while the job works even when the percent
    // cannot (a source longer than its header says stays at 99).
    std::atomic<qint64> frames{0};
    // Set once the last block is encoded: the output is being finished, synced and put in place, which on
    // a busy disk can take seconds while `frames` stands still.
    std::atomic<bool> finishing{false};
};

// `progress` gets 1..99 as the work advances (never 100: the caller says "done" after this returns).
// `watch`, when given, follows the work.
// Ends with Status::Cancelled, and no output, when `cancel` becomes true. A start at or past the end is
// refused with Status::Unsupported before anything is written.
Status Transcode(const TranscodeJob& job, const std::atomic<bool>& cancel, const std::function<void(int)>& progress,
                 TranscodeWatch* watch = nullptr);

} // namespace media
