#pragma once
// One sound as interleaved int16 with its rate and channel count, and the edit history over it. Every
// change is a replacement of one span of frames, and the history keeps only that span (the frames it took
// out and how many it put in), so undoing a fade of one second on an hour-long sound costs one second.
// Positions are frames ("samples" to the editor). One thread (the GUI thread).

#include <cstdint>
#include <vector>

namespace wavplayer {

using Samples = std::vector<int16_t>;

class WaveSound {
public:
    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    bool isOpen() const { return m_channels > 0; }
    long long frames() const { return m_channels > 0 ? static_cast<long long>(m_data.size()) / m_channels : 0; }
    const Samples& data() const { return m_data; }

    // A new sound; forgets the history. The new sound counts as unchanged.
    void reset(int rate, int channels, Samples data = {});
    void clear();

    // Replaces `count` frames at `start` by `with` (whole frames); clamps the span to the sound.
    // The change goes on the undo list and empties the redo list.
    void replace(long long start, long long count, Samples with);
    // The frames of a span, clamped.
    Samples copy(long long start, long long count) const;

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Return the span the step touched afterwards ({start, frames}), for the caller's selection.
    struct Span {
        long long start = 0;
        long long count = 0;
    };
    Span undo();
    Span redo();

    // Whether the sound differs from the one last opened or saved: undoing back to it makes it unchanged
    // again; a change made after undoing past it never does.
    bool isModified() const { return m_cleanDepth != static_cast<long long>(m_undo.size()); }
    void markSaved() { m_cleanDepth = static_cast<long long>(m_undo.size()); }
    // A change outside the history (a new format of the same sound).
    void markChanged() { m_cleanDepth = -1; }

private:
    struct Step {
        long long start = 0;
        Samples removed;        // what the change took out
        long long inserted = 0; // frames it put in
    };
    Step apply(long long start, long long count, Samples with);

    int m_rate = 0;
    int m_channels = 0;
    Samples m_data;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    long long m_cleanDepth = 0; // undo depth of the unchanged sound; -1 when no undo or redo reaches it
};

} // namespace wavplayer
