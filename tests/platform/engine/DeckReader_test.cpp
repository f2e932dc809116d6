// The decode-ahead worker sleeps until it is needed: a consumer that takes slots as the audio thread
// does (never waiting on the reader) gets a song several rings long to its end, in order, across a
// seek made while the ring is full.
#include "engine/DeckReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace engine;

constexpr qint64 SongFrames = qint64(DeckReader::SlotFrames) * DeckReader::SlotCount * 3 + 1000;

// Each frame holds its own number, so order and gaps show.
std::shared_ptr<const std::vector<float>> Numbered()
{
    auto pcm = std::make_shared<std::vector<float>>(static_cast<size_t>(SongFrames) * 2);
    for (qint64 i = 0; i < SongFrames; ++i)
        (*pcm)[static_cast<size_t>(i) * 2] = (*pcm)[static_cast<size_t>(i) * 2 + 1] = float(i);
    return pcm;
}

// Takes slots of `serial` from `from` on, as the audio thread would: polls front() and never blocks.
// Returns the frame after the last one taken; stops at the song's end, or at `until`, or when nothing
// comes for two seconds.
qint64 Consume(DeckReader& reader, quint32 serial, qint64 from, qint64 until, bool& inOrder)
{
    qint64 next = from;
    auto lastProgress = std::chrono::steady_clock::now();
    while (next < until) {
        const DeckReader::Slot* slot = reader.front();
        if (!slot) {
            if (std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(2))
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if (slot->serial != serial) {
            reader.pop();
            continue;
        }
        inOrder = inOrder && slot->startFrame == next && slot->data[0] == float(next);
        next += slot->frames;
        const bool end = slot->end;
        reader.pop();
        lastProgress = std::chrono::steady_clock::now();
        if (end)
            break;
    }
    return next;
}

} // namespace

TEST(DeckReader, RefillsAsSlotsAreTakenAndFollowsASeek)
{
    DeckReader reader;
    reader.setSource(MakeMemorySource(Numbered()), 1);
    bool inOrder = true;
    // Let the ring fill up and the worker go to sleep on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const qint64 half = Consume(reader, 1, 0, SongFrames / 2, inOrder);
    EXPECT_GE(half, SongFrames / 2);

    // A seek while the ring is full of the old position's slots.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const qint64 target = 1234;
    reader.seek(2, target);
    EXPECT_EQ(Consume(reader, 2, target, SongFrames + 1, inOrder), SongFrames);
    EXPECT_TRUE(inOrder);
}
