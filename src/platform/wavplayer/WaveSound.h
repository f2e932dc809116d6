#pragma once
// One sound as interleaved int16 with its rate and channel count, and the edit history over it.
// The frames lie in blocks, as a list of pieces (a stretch of one block). Every change replaces the pieces
// of one span by new ones and leaves every other block where it is, shared; the history keeps the pieces
// it took out (not copies of them) and how many frames it put in, so undoing a fade of one second on an
// hour-long sound costs one second. With a block folder set, a block that only the history still needs
// waits in a block store file there and comes back when an undo or redo brings it back: the memory holds about
// one sound however long the history.
// Positions are frames ("samples" to the editor). One thread (the GUI thread); while nobody edits, any
// thread may read.

#include "wavplayer/BlockStore.h"
#include "wavplayer/WaveBlock.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace wavplayer {

using Samples = std::vector<int16_t>;

class WaveSound {
private:
    struct Piece {
        std::shared_ptr<WaveBlock> block;
        long long offset = 0; // frames into the block
        long long frames = 0;
    };
    using Pieces = std::vector<Piece>;
    // Writes frames (silence for null) at the end of `pieces`: the last block fills up while nothing else
    // holds it, then new blocks follow.
    static void appendTo(Pieces& pieces, int channels, const int16_t* samples, long long frames);

public:
    static constexpr long long BlockFrames = 1 << 16; // the most frames a new block holds

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    bool isOpen() const { return m_channels > 0; }
    long long frames() const { return m_frames; }

    // Where blocks only the history needs wait (in a block store file); empty (the default) keeps them in
    // memory.
    void setBlockFolder(const QString& folder);
    const QString& blockFolder() const { return m_blockFolder; }

    // A new sound; forgets the history. The new sound counts as unchanged.
    void reset(int rate, int channels, const Samples& data = {});
    void clear();
    // Adds whole frames at the end, outside the history (for filling a sound as it is read).
    void append(const int16_t* samples, long long frames);
    // The same written in place, for a reader that fills the sound without a buffer of its own: room for
    // up to `frames` frames at the end (fewer where the last block ends; in a sound filled only this way,
    // whole blocks), then commit(n) adds the first n frames written there.
    std::span<int16_t> room(long long frames);
    void commit(long long frames);

    // ---- Reading ----
    // The stored frames around `frame`: `data` points at frame `start`, `frames` follow it in one piece.
    // Empty past the end.
    struct Run {
        const int16_t* data = nullptr;
        long long start = 0;
        long long frames = 0;
    };
    Run runAt(long long frame) const;
    // Calls `take(samples)` for each stored stretch of a span in order; the span is clamped.
    void visit(long long start, long long count, const std::function<void(std::span<const int16_t>)>& take) const;
    // The frames of a span, clamped.
    Samples copy(long long start, long long count) const;

    // New frames for a change, written in order straight into fresh blocks (see replace).
    class Writer {
    public:
        explicit Writer(int channels) : m_channels(channels) {}
        // Whole frames at the end.
        void write(const int16_t* samples, long long frames);
        // `frames` frames of silence at the end.
        void writeSilence(long long frames);
        long long frames() const { return m_frames; }

    private:
        friend class WaveSound;
        int m_channels = 0;
        long long m_frames = 0;
        Pieces m_pieces;
    };
    Writer writer() const { return Writer(m_channels); }

    // ---- Changes: each one step on the undo list, which empties the redo list ----
    // Replaces `count` frames at `start` by `with` (whole frames); clamps the span to the sound.
    void replace(long long start, long long count, const Samples& with);
    // The same with frames written for it (made with writer()).
    void replace(long long start, long long count, Writer with);
    // Rewrites a span (clamped) where it lies: `effect(samples, firstFrame)` gets the span's frames in
    // stretches, in order, each holding the sound's samples, and changes them in place; `firstFrame` is the
    // stretch's position in the span.
    using InPlaceEffect = std::function<void(std::span<int16_t> samples, long long firstFrame)>;
    void transform(long long start, long long count, const InPlaceEffect& effect);
    // Puts the frames of a span (clamped) in the reverse order.
    void reverse(long long start, long long count);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Return the span the step touched afterwards ({start, frames}), for the caller's selection. A step
    // whose blocks cannot be read back stays where it is: {start, -1}.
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
        Pieces removed;         // what the change took out
        long long inserted = 0; // frames it put in
    };

    // Brings a span inside the sound.
    void clampSpan(long long& start, long long& count) const;
    // Makes a piece start at `frame` (splitting the piece across it); returns that piece's index.
    size_t splitAt(long long frame);
    void reindex();
    // The pieces of a clamped span, split out: [first, last).
    std::pair<size_t, size_t> pieceRange(long long start, long long count);
    // Puts `with` in place of the pieces [first, last) and returns them.
    Pieces swapIn(size_t first, size_t last, Pieces with);
    void push(Step step);
    Span restore(std::vector<Step>& from, std::vector<Step>& to);
    // Stores out the blocks of `pieces` that the sound no longer uses.
    void storeOutUnused(const Pieces& pieces);
    // The store of the block folder, made when first needed; null without a folder.
    std::shared_ptr<BlockStore> store();

    int m_rate = 0;
    int m_channels = 0;
    long long m_frames = 0;
    Pieces m_pieces;
    std::vector<long long> m_starts; // the first frame of each piece
    QString m_blockFolder;
    std::shared_ptr<BlockStore> m_store;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    long long m_cleanDepth = 0; // undo depth of the unchanged sound; -1 when no undo or redo reaches it
};

} // namespace wavplayer
