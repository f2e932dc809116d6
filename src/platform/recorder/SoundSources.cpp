/*
 * Keeps an ordered list of spans laid end to end; a span's position is the sum of the lengths
 * before it, so an edit of the sound that is not told here shifts the spans after it. append adds
 * a span, replace cuts and splits spans around an edit, and mp3Cut walks them to see whether a
 * range is one unbroken stretch of one file.
 */
#include "recorder/SoundSources.h"

#include <algorithm>

namespace recorder {

// The last copy of a std::async future waits for its task when destroyed, so dropping a source may
// block until its scan ends.
SoundSource::SoundSource(const QString& path)
    : m_scan(std::async(std::launch::async, [path] { return media::Mp3Stream::Scan(path); }).share())
{
}

std::shared_ptr<const media::Mp3Stream> SoundSource::stream() const
{
    // get() would block on a scan still running; the zero wait turns that into null.
    if (!scanned(std::chrono::milliseconds(0)))
        return nullptr;
    return m_scan.get();
}

void SoundSources::append(std::shared_ptr<SoundSource> source, long long frames)
{
    if (frames <= 0)
        return;
    if (source)
        source->loadedFrames += frames;
    if (!m_spans.empty() && !source && !m_spans.back().source)
        m_spans.back().frames += frames;
    else
        m_spans.push_back({frames, std::move(source), 0});
}

void SoundSources::replace(long long at, long long count, long long inserted)
{
    std::vector<Span> spans;
    long long pos = 0;
    const auto keep = [&](Span span) {
        if (span.frames <= 0)
            return;
        if (!spans.empty() && !span.source && !spans.back().source)
            spans.back().frames += span.frames;
        else
            spans.push_back(std::move(span));
    };
    bool placed = false;
    for (const Span& span : m_spans) {
        const long long end = pos + span.frames;
        // the part before the replaced frames, the new frames once, the part after
        keep({std::min(end, at) - pos, span.source, span.offset});
        if (!placed && end >= at) {
            keep({inserted, nullptr, 0});
            placed = true;
        }
        // With one file span of 100 frames, replace(40, 20, 5) keeps 40 frames at offset 0, adds 5
        // made here, then keeps 40 at offset 60. Spans wholly outside give one piece of zero or
        // negative length, which keep drops.
        const long long from = std::max(pos, at + count);
        keep({end - from, span.source, span.offset + from - pos});
        pos = end;
    }
    if (!placed)
        keep({inserted, nullptr, 0});
    m_spans = std::move(spans);
}

std::optional<media::Mp3CutPlan> SoundSources::mp3Cut(long long start, long long end, int rate, int channels) const
{
    std::optional<media::Mp3Part> part;
    long long pos = 0;
    for (const Span& span : m_spans) {
        const long long a = std::max(start, pos);
        const long long b = std::min(end, pos + span.frames);
        pos += span.frames;
        if (a >= b)
            continue;
        const std::shared_ptr<const media::Mp3Stream> stream = span.source ? span.source->stream() : nullptr;
        if (!stream || stream->sampleRate() != rate || stream->channels() != channels || !stream->unchanged())
            return std::nullopt;
        // the editor's frames stand for the file's samples in proportion (the editor may hold another rate)
        const long long loaded = span.source->loadedFrames;
        // pos is already past this span, hence pos - span.frames for its start. A file of 88200
        // samples held as 44100 frames maps frame 100 to sample 200.
        const auto sample = [&](long long frame) {
            return (span.offset + frame - (pos - span.frames)) * stream->samples() / loaded;
        };
        if (!part)
            part = media::Mp3Part{stream, sample(a), sample(b)};
        else if (part->stream == stream && part->end == sample(a))
            part->end = sample(b);
        else
            return std::nullopt; // a seam: encoded, so that the sound runs on without a gap
    }
    if (!part)
        return std::nullopt;
    return media::PlanMp3Cut(*part);
}

} // namespace recorder
