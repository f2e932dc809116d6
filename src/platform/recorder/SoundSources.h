#pragma once
// Where each stretch of the editor's sound came from: a stretch of a loaded file's decoded sound, or
// sound made here (pasted, mixed, silence). An export of one unchanged stretch of an MP3 file copies
// the file's frames instead of encoding again. GUI thread; the scan of each file runs on its own worker.

#include "media/Mp3Cut.h"

#include <QString>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace recorder {

// A loaded file and its MP3 frames, scanned on a worker while the file is decoded.
class SoundSource {
public:
    // Starts the scan of `path`.
    explicit SoundSource(const QString& path);
    // The scanned stream once the scan is done; null before, and for a file that is not MP3.
    std::shared_ptr<const media::Mp3Stream> stream() const;
    // Waits up to `timeout` for the scan; true once it is done. Any thread.
    bool scanned(std::chrono::milliseconds timeout) const
    {
        return m_scan.wait_for(timeout) == std::future_status::ready;
    }
    // The length of the file's sound as the editor took it (its rate may differ from the file's).
    long long loadedFrames = 0;

private:
    std::shared_future<std::shared_ptr<const media::Mp3Stream>> m_scan;
};

class SoundSources {
public:
    void clear() { m_spans.clear(); }
    // `frames` taken from `source` (null: made here) at the end.
    void append(std::shared_ptr<SoundSource> source, long long frames);
    // `count` frames at `at` replaced by `inserted` frames made here.
    void replace(long long at, long long count, long long inserted);
    // The frame copy that gives editor frames [start, end) as MP3 at rate and channels: none when a
    // frame of the range was made here, the range joins two stretches that are not one stretch of a file,
    // or its file is not an MP3 of that rate and channel count (or not scanned yet, or changed on disk
    // since).
    std::optional<media::Mp3CutPlan> mp3Cut(long long start, long long end, int rate, int channels) const;

private:
    struct Span {
        long long frames = 0;
        std::shared_ptr<SoundSource> source;
        long long offset = 0; // frames from the start of the source's loaded sound
    };
    std::vector<Span> m_spans;
};

} // namespace recorder
