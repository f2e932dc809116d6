/*
 * Holds a sound as an ordered list of pieces, each a stretch of a shared block, and edits it by
 * exchanging pieces instead of moving samples. An edit clamps its span, splits the pieces at both
 * ends, puts new pieces between them and pushes a step with the old ones; undo and redo exchange
 * them back through one routine. The start index and the frame total are derived from the piece
 * list and have to be brought up to date whenever it changes. Blocks that leave the sound go to
 * the block store once the remaining pieces no longer use them.
 */
#include "wavplayer/WaveSound.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace wavplayer {

namespace {

// Turns the order of the frames but keeps the channels within a frame: L0 R0 L1 R1 L2 R2 becomes
// L2 R2 L1 R1 L0 R0. `out` is filled from its end while `in` is read from its start, so the two
// must not overlap.
void ReverseFrames(const int16_t* in, int16_t* out, long long frames, int channels)
{
    if (channels == 2) {
        for (long long f = 0; f < frames; ++f) {
            out[(frames - 1 - f) * 2] = in[f * 2];
            out[(frames - 1 - f) * 2 + 1] = in[f * 2 + 1];
        }
        return;
    }
    for (long long f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            out[(frames - 1 - f) * channels + c] = in[f * channels + c];
}

} // namespace

void WaveSound::reset(int rate, int channels, const Samples& data)
{
    // The format has to be set before append() runs, which does nothing without channels and uses
    // their count to turn frames into sample offsets.
    m_rate = rate;
    m_channels = channels;
    m_undo.clear();
    m_redo.clear();
    m_pieces.clear();
    m_store.reset(); // its file goes with the last block stored in it
    m_cleanDepth = 0;
    // With the pieces gone this sets the frame total to zero, which also holds for a sound left
    // without data.
    reindex();
    if (m_channels > 0)
        append(data.data(), static_cast<long long>(data.size()) / m_channels);
}

void WaveSound::clear()
{
    // Zero channels is what isOpen() reads as closed, so the edits that test it do nothing until
    // the next reset().
    reset(0, 0);
}

void WaveSound::appendTo(Pieces& pieces, int channels, const int16_t* samples, long long frames)
{
    // Each turn fills what the last block has left, then goes on in a new one. With 65000 of 65536
    // frames used, 1000 new frames become 536 in the old block and 464 in the next.
    while (frames > 0) {
        Piece* last = pieces.empty() ? nullptr : &pieces.back();
        // the last block grows only while nothing else holds it
        long long room = last && last->block.use_count() == 1
                             ? last->block->size() / channels - (last->offset + last->frames)
                             : 0;
        if (room <= 0) {
            pieces.push_back({std::make_shared<WaveBlock>(BlockFrames * channels), 0, 0});
            last = &pieces.back();
            room = BlockFrames;
        }
        const long long n = std::min(room, frames);
        int16_t* to = last->block->data() + (last->offset + last->frames) * channels;
        const size_t bytes = static_cast<size_t>(n * channels) * sizeof(int16_t);
        if (samples) {
            std::memcpy(to, samples, bytes);
            samples += n * channels;
        } else {
            std::memset(to, 0, bytes);
        }
        last->frames += n;
        frames -= n;
    }
}

void WaveSound::append(const int16_t* samples, long long frames)
{
    if (m_channels <= 0 || frames <= 0)
        return;
    // Earlier pieces keep their starts, so filling a sound by many appends does not recompute the
    // whole index each time.
    const size_t from = m_pieces.empty() ? 0 : m_pieces.size() - 1; // the last piece may grow
    appendTo(m_pieces, m_channels, samples, frames);
    m_starts.resize(m_pieces.size());
    for (size_t i = from; i < m_pieces.size(); ++i)
        m_starts[i] = i == 0 ? 0 : m_starts[i - 1] + m_pieces[i - 1].frames;
    m_frames = m_starts.back() + m_pieces.back().frames;
}

std::span<int16_t> WaveSound::room(long long frames)
{
    if (m_channels <= 0 || frames <= 0)
        return {};
    Piece* last = m_pieces.empty() ? nullptr : &m_pieces.back();
    long long room =
        last && last->block.use_count() == 1 ? last->block->size() / m_channels - (last->offset + last->frames) : 0;
    if (room <= 0) {
        // This piece stays in the list with no frames until commit() counts what was written, so
        // each room() needs its commit() before other calls use the sound.
        m_pieces.push_back({std::make_shared<WaveBlock>(BlockFrames * m_channels), 0, 0});
        m_starts.push_back(m_frames);
        last = &m_pieces.back();
        room = BlockFrames;
    }
    const long long n = std::min(room, frames);
    return {last->block->data() + (last->offset + last->frames) * m_channels, static_cast<size_t>(n * m_channels)};
}

void WaveSound::commit(long long frames)
{
    if (m_pieces.empty())
        return;
    Piece& last = m_pieces.back();
    const long long room = last.block->size() / std::max(1, m_channels) - (last.offset + last.frames);
    // The clamp keeps the piece inside its block even if the caller reports more frames than
    // room() offered.
    last.frames += std::clamp(frames, 0LL, room);
    m_frames = m_starts.back() + last.frames;
    if (last.frames == 0) { // a block made for frames that never came
        m_pieces.pop_back();
        m_starts.pop_back();
    }
}

void WaveSound::Writer::write(const int16_t* samples, long long frames)
{
    if (m_channels <= 0 || frames <= 0)
        return;
    // A writer keeps no start index; swapIn() builds one for the whole sound when these pieces go
    // in.
    appendTo(m_pieces, m_channels, samples, frames);
    m_frames += frames;
}

void WaveSound::Writer::writeSilence(long long frames)
{
    write(nullptr, frames);
}

// ---- Reading ----

WaveSound::Run WaveSound::runAt(long long frame) const
{
    if (frame < 0 || frame >= m_frames)
        return {};
    // The last start not above `frame` belongs to the piece that holds it. With starts 0, 100,
    // 250, frame 100 finds 250 as the first greater one and steps back to piece 1; frame 99 gives
    // piece 0.
    const size_t i = static_cast<size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), frame) - m_starts.begin()) - 1;
    const Piece& p = m_pieces[i];
    // The run begins at the start of the piece, not at `frame`, so callers subtract `start` from
    // their position to find their sample.
    return {p.block->data() + p.offset * m_channels, m_starts[i], p.frames};
}

void WaveSound::visit(long long start, long long count, const std::function<void(std::span<const int16_t>)>& take) const
{
    // The loop relies on this clamp: inside the sound runAt() gives a run with frames left, so
    // `count` shrinks on every turn.
    clampSpan(start, count);
    while (count > 0) {
        const Run run = runAt(start);
        const long long skip = start - run.start;
        const long long n = std::min(count, run.frames - skip);
        take({run.data + skip * m_channels, static_cast<size_t>(n * m_channels)});
        start += n;
        count -= n;
    }
}

Samples WaveSound::copy(long long start, long long count) const
{
    Samples out;
    out.reserve(static_cast<size_t>(std::clamp(count, 0LL, m_frames) * std::max(0, m_channels)));
    visit(start, count, [&](std::span<const int16_t> s) { out.insert(out.end(), s.begin(), s.end()); });
    return out;
}

// ---- Pieces ----

void WaveSound::clampSpan(long long& start, long long& count) const
{
    // The start comes first because the count is limited by what remains after it. In 1000 frames,
    // 900 + 500 becomes 900 + 100. A negative start moves to 0 without shortening the count.
    start = std::clamp(start, 0LL, m_frames);
    count = std::clamp(count, 0LL, m_frames - start);
}

void WaveSound::reindex()
{
    m_starts.resize(m_pieces.size());
    long long at = 0;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        m_starts[i] = at;
        at += m_pieces[i].frames;
    }
    m_frames = at;
}

size_t WaveSound::splitAt(long long frame)
{
    // The end of the sound is a valid split point: the index past the last piece lets a change
    // insert there.
    if (frame >= m_frames)
        return m_pieces.size();
    const size_t i = static_cast<size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), frame) - m_starts.begin()) - 1;
    const long long into = frame - m_starts[i];
    if (into == 0)
        return i;
    // Both halves point at the same block and no samples move. A piece of 100 frames split at 30
    // becomes offset 0 with 30 frames and offset 30 with 70. The second reference also stops
    // appendTo() from writing over the right half.
    Piece right = m_pieces[i];
    right.offset += into;
    right.frames -= into;
    m_pieces[i].frames = into;
    m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(right));
    m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(i) + 1, frame);
    return i + 1;
}

std::pair<size_t, size_t> WaveSound::pieceRange(long long start, long long count)
{
    // The start has to be split first: the second split then falls at or after it and leaves
    // `first` valid. A count of zero gives an empty range, which makes the change a pure
    // insertion.
    const size_t first = splitAt(start);
    return {first, splitAt(start + count)};
}

WaveSound::Pieces WaveSound::swapIn(size_t first, size_t last, Pieces with)
{
    const auto from = m_pieces.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = m_pieces.begin() + static_cast<std::ptrdiff_t>(last);
    // The pieces are moved out, not copied, so the block use counts that decide whether a last
    // block may grow do not rise.
    Pieces removed(std::make_move_iterator(from), std::make_move_iterator(to));
    const auto at = m_pieces.erase(from, to);
    m_pieces.insert(at, std::make_move_iterator(with.begin()), std::make_move_iterator(with.end()));
    reindex();
    return removed;
}

void WaveSound::setBlockFolder(const QString& folder)
{
    if (folder == m_blockFolder)
        return;
    m_blockFolder = folder;
    // The next store() call makes a new one in the new folder.
    m_store.reset(); // blocks already stored keep the store they are in
}

std::shared_ptr<BlockStore> WaveSound::store()
{
    if (!m_store && !m_blockFolder.isEmpty())
        m_store = std::make_shared<BlockStore>(m_blockFolder);
    return m_store;
}

void WaveSound::storeOutUnused(const Pieces& pieces)
{
    if (m_blockFolder.isEmpty() || pieces.empty())
        return;
    const std::shared_ptr<BlockStore> to = store();
    std::unordered_set<const WaveBlock*> used;
    // The comparison is with the sound as it is now, so this has to run after the exchange. A
    // block split by the edit may still serve a neighbouring piece, and then it stays in memory.
    for (const Piece& p : m_pieces)
        used.insert(p.block.get());
    for (const Piece& p : pieces)
        if (!used.count(p.block.get()))
            p.block->storeOut(to);
}

void WaveSound::push(Step step)
{
    // Tested before the push, since the depth alone would then mislead. Saved at depth 3 and
    // undone to 2, a new change brings the depth back to 3 with different content; -1 keeps
    // isModified() true.
    if (m_cleanDepth > static_cast<long long>(m_undo.size()))
        m_cleanDepth = -1; // the unchanged sound was on the redo list, which this change empties
    m_undo.push_back(std::move(step));
    m_redo.clear();
}

// ---- Changes ----

void WaveSound::replace(long long start, long long count, const Samples& with)
{
    Writer frames = writer();
    // The division leaves out samples at the end that do not make a whole frame.
    if (m_channels > 0)
        frames.write(with.data(), static_cast<long long>(with.size()) / m_channels);
    replace(start, count, std::move(frames));
}

void WaveSound::replace(long long start, long long count, Writer with)
{
    // Frames written for another channel count would be read with the wrong stride, so such a
    // writer is refused and no step is made.
    if (!isOpen() || with.m_channels != m_channels)
        return;
    clampSpan(start, count);
    const auto [first, last] = pieceRange(start, count);
    // The members are initialised in order, and `m_frames` is a plain number that moving the
    // writer's pieces does not alter.
    Step step{start, swapIn(first, last, std::move(with.m_pieces)), with.m_frames};
    storeOutUnused(step.removed);
    push(std::move(step));
}

namespace {

// The blocks of a span's pieces that nothing outside the span uses, with how many of the span's pieces
// still have to be read from each: the last read lets the block go to its file at once, so a change of
// the whole sound never holds two sounds in memory.
class SpanReader {
public:
    template <class Pieces> SpanReader(const Pieces& all, size_t first, size_t last, std::shared_ptr<BlockStore> store)
        : m_store(std::move(store))
    {
        if (!m_store)
            return;
        for (size_t i = first; i < last; ++i)
            ++m_left[all[i].block.get()];
        // A block also used outside the span is dropped from the count, so done() ignores it and
        // it stays in memory for the sound.
        for (size_t i = 0; i < all.size(); ++i)
            if (i < first || i >= last)
                m_left.erase(all[i].block.get());
    }
    void done(WaveBlock* block)
    {
        const auto it = m_left.find(block);
        if (it != m_left.end() && --it->second == 0)
            block->storeOut(m_store);
    }

private:
    std::shared_ptr<BlockStore> m_store;
    std::unordered_map<WaveBlock*, int> m_left;
};

} // namespace

void WaveSound::transform(long long start, long long count, const InPlaceEffect& effect)
{
    if (!isOpen())
        return;
    clampSpan(start, count);
    if (count <= 0)
        return;
    const auto [first, last] = pieceRange(start, count);
    SpanReader reader(m_pieces, first, last, store());
    Step step{start, {}, count};
    step.removed.reserve(last - first);
    long long done = 0;
    for (size_t i = first; i < last; ++i) {
        // each piece changes places with its new one as soon as that is made: the effect may let the
        // window paint, and the sound it reads stays whole, half old, half new
        Piece& slot = m_pieces[i];
        const long long samples = slot.frames * m_channels;
        auto block = std::make_shared<WaveBlock>(samples);
        std::memcpy(block->data(), slot.block->data() + slot.offset * m_channels,
                    static_cast<size_t>(samples) * sizeof(int16_t));
        effect({block->data(), static_cast<size_t>(samples)}, done);
        done += slot.frames;
        // The new piece has the same length as the old one, so the start index and the frame total
        // stay right without reindex().
        step.removed.push_back(std::exchange(slot, Piece{std::move(block), 0, slot.frames}));
        reader.done(step.removed.back().block.get());
    }
    push(std::move(step));
}

void WaveSound::reverse(long long start, long long count)
{
    if (!isOpen())
        return;
    clampSpan(start, count);
    if (count <= 0)
        return;
    const auto [first, last] = pieceRange(start, count);
    SpanReader reader(m_pieces, first, last, store());
    Pieces fresh;
    fresh.reserve(last - first);
    // Pieces are taken from last to first and each is reversed in itself: [a b][c d e] becomes [e
    // d c][b a]. Decreasing inside the test lets the unsigned index stop correctly when `first` is
    // 0.
    for (size_t i = last; i-- > first;) {
        const Piece& old = m_pieces[i];
        auto block = std::make_shared<WaveBlock>(old.frames * m_channels);
        ReverseFrames(old.block->data() + old.offset * m_channels, block->data(), old.frames, m_channels);
        fresh.push_back({std::move(block), 0, old.frames});
        // The old piece is still in the list here, but its samples are not read again before
        // swapIn() takes it out.
        reader.done(old.block.get());
    }
    push({start, swapIn(first, last, std::move(fresh)), count});
}

WaveSound::Span WaveSound::restore(std::vector<Step>& from, std::vector<Step>& to)
{
    if (from.empty())
        return {};
    Step& step = from.back();
    // every block comes back before anything changes: one that cannot leaves the step where it is
    for (const Piece& p : step.removed)
        if (!p.block->bringBack())
            return {step.start, -1};
    long long back = 0;
    for (const Piece& p : step.removed)
        back += p.frames;
    // Steps are undone in reverse order, so the sound is as this step left it and its `start` and
    // `inserted` still fit. If 100 frames at 500 were replaced by 40, undo takes out 40, returns
    // 100, and leaves a redo step that does the opposite.
    const auto [first, last] = pieceRange(step.start, step.inserted);
    Step undone{step.start, swapIn(first, last, std::move(step.removed)), back};
    from.pop_back();
    storeOutUnused(undone.removed);
    const long long start = undone.start;
    // Added directly, since push() would empty the redo list and could give up the unchanged
    // depth.
    to.push_back(std::move(undone));
    return {start, back};
}

WaveSound::Span WaveSound::undo()
{
    return restore(m_undo, m_redo);
}

WaveSound::Span WaveSound::redo()
{
    return restore(m_redo, m_undo);
}

} // namespace wavplayer
