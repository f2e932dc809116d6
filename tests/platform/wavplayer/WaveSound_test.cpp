// The sound's blocks and their history: changes over spans that cross block edges undo and redo to the
// same bytes, with the history's blocks in memory or waiting in block files.
#include "wavplayer/WaveBlock.h"
#include "wavplayer/WaveSound.h"
#include "wavplayer/WaveformView.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>
#include <utility>

using namespace wavplayer;

namespace {

constexpr long long B = WaveSound::BlockFrames;

// Stereo frames whose every sample differs from its neighbours, so any moved or lost frame shows.
Samples Numbered(long long frames, int seed = 0)
{
    Samples out(static_cast<size_t>(frames * 2));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>((static_cast<long long>(i) * 7 + seed) % 65536 - 32768);
    return out;
}

Samples All(const WaveSound& sound)
{
    return sound.copy(0, sound.frames());
}

qint64 FolderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        bytes += f.size();
    return bytes;
}

void Negate(std::span<int16_t> s, long long)
{
    for (int16_t& v : s)
        v = static_cast<int16_t>(~v);
}

} // namespace

TEST(WaveSound, ChangesAcrossBlockEdgesUndoAndRedoToTheSameBytes)
{
    for (const bool files : {false, true}) {
        SCOPED_TRACE(files ? "history in block files" : "history in memory");
        QTemporaryDir folder;
        WaveSound sound;
        if (files)
            sound.setBlockFolder(folder.path());
        sound.reset(44100, 2, Numbered(3 * B + B / 2));
        const struct {
            const char* name;
            std::function<void()> change;
        } changes[] = {
            {"effect over an edge", [&] { sound.transform(B - 100, 200, Negate); }},
            {"reverse over two edges", [&] { sound.reverse(B - 7, B + 20); }},
            {"cut over an edge", [&] { sound.replace(2 * B - 50, 3000, {}); }},
            {"insert at an edge", [&] { sound.replace(B, 0, Numbered(B + 3, 5)); }},
            {"replace longer inside a block", [&] { sound.replace(10, 5, Numbered(70, 9)); }},
            {"effect on the whole sound", [&] { sound.transform(0, sound.frames(), Negate); }},
            {"reverse of the whole sound", [&] { sound.reverse(0, sound.frames()); }},
        };
        std::vector<Samples> states{All(sound)};
        for (const auto& c : changes) {
            c.change();
            states.push_back(All(sound));
            EXPECT_NE(states.back(), states[states.size() - 2]) << c.name;
        }
        EXPECT_EQ(sound.frames(), static_cast<long long>(states.back().size()) / 2);
        // back to the first state one step at a time, then forward again
        for (size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(sound.canUndo());
            const WaveSound::Span span = sound.undo();
            EXPECT_GE(span.count, 0);
            ASSERT_EQ(All(sound), states[i - 1]) << changes[i - 1].name;
        }
        EXPECT_FALSE(sound.canUndo());
        EXPECT_FALSE(sound.isModified());
        for (size_t i = 1; i < states.size(); ++i) {
            sound.redo();
            ASSERT_EQ(All(sound), states[i]) << changes[i - 1].name;
        }
        EXPECT_FALSE(sound.canRedo());
    }
}

TEST(WaveSound, ReverseAndReadingsKeepFrameOrder)
{
    WaveSound sound;
    sound.reset(8000, 2, {1, 2, 3, 4, 5, 6});
    sound.reverse(0, 3);
    EXPECT_EQ(All(sound), (Samples{5, 6, 3, 4, 1, 2}));
    // a run covers its piece; reads past the end give nothing
    const Samples data = Numbered(2 * B + 9);
    sound.reset(8000, 2, data);
    const WaveSound::Run run = sound.runAt(B + 3);
    EXPECT_EQ(run.start, B);
    EXPECT_EQ(run.data[6], data[static_cast<size_t>((B + 3) * 2)]);
    EXPECT_EQ(sound.runAt(sound.frames()).frames, 0);
    EXPECT_EQ(sound.copy(2 * B, 100), Samples(data.end() - 18, data.end()));
    EXPECT_TRUE(sound.copy(-5, 0).empty());
}

// The history's blocks wait in a file, so memory holds one sound; their room is used again when the history
// lets them go, and the file goes with the sound.
TEST(WaveSound, HistoryBlocksWaitInFilesAndGoWithTheHistory)
{
    QTemporaryDir folder;
    WaveSound sound;
    sound.setBlockFolder(folder.path());
    sound.reset(44100, 2, Numbered(4 * B));
    const qint64 pcm = 4 * B * 2 * 2;
    for (int i = 0; i < 3; ++i)
        sound.transform(0, sound.frames(), Negate);
    EXPECT_GE(FolderBytes(folder.path()), 3 * pcm);
    EXPECT_LE(FolderBytes(folder.path()), 3 * pcm + 4 * B * 4);
    sound.undo();
    sound.undo();
    sound.transform(0, 10, Negate); // empties the redo list: the room of its blocks is used again
    const qint64 held = FolderBytes(folder.path());
    EXPECT_LE(held, 4 * pcm + 64);
    sound.transform(0, sound.frames(), Negate);
    sound.transform(0, sound.frames(), Negate);
    EXPECT_EQ(FolderBytes(folder.path()), held);
    sound.clear();
    EXPECT_EQ(FolderBytes(folder.path()), 0);
}

// A step whose blocks cannot be read back stays on its list and the sound stays as it is.
TEST(WaveSound, AnUndoWhoseBlocksAreGoneChangesNothing)
{
    QTemporaryDir folder;
    WaveSound sound;
    sound.setBlockFolder(folder.path());
    sound.reset(44100, 2, Numbered(2 * B));
    sound.transform(0, sound.frames(), Negate);
    const Samples edited = All(sound);
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        QFile::resize(QDir(folder.path()).filePath(name), 0);
    EXPECT_EQ(sound.undo().count, -1);
    EXPECT_TRUE(sound.canUndo());
    EXPECT_EQ(All(sound), edited);
}

// A reader fills the sound in place, block by block, and builds the waveform's peaks as it goes: the sound
// holds what appending would, and the peaks are the (min, max) of each channel over each stretch, the same
// as those built from the whole sound, for any channel count, a short last stretch or none.
TEST(WaveSound, FilledInPlaceItHoldsTheFramesAndThePeaksOfEachStretch)
{
    constexpr int P = WaveformView::PeakBlock;
    const struct {
        int channels;
        long long frames;
    } cases[] = {{1, 2 * B + 5 * P + 37}, {2, 2 * B + 5 * P + 37}, {2, 2 * B}, {3, B + 1}};
    for (const auto& [channels, frames] : cases) {
        Samples source(static_cast<size_t>(frames * channels));
        uint32_t seed = 12345;
        for (int16_t& v : source) {
            seed = seed * 1664525 + 1013904223;
            v = static_cast<int16_t>(seed >> 16);
        }
        WaveSound sound;
        sound.reset(44100, channels);
        std::vector<int16_t> peaks;
        for (long long at = 0;;) {
            const std::span<int16_t> room = sound.room(B);
            ASSERT_EQ(room.size() % static_cast<size_t>(channels), 0u);
            const long long n = std::min<long long>(static_cast<long long>(room.size()) / channels, frames - at);
            std::memcpy(room.data(), source.data() + at * channels,
                        static_cast<size_t>(n * channels) * sizeof(int16_t));
            sound.commit(n);
            if (n == 0)
                break;
            WaveformView::AppendPeaks(room.data(), n, channels, peaks);
            at += n;
        }
        ASSERT_EQ(sound.frames(), frames);
        EXPECT_EQ(sound.copy(0, frames), source);

        std::vector<int16_t> expected;
        for (long long start = 0; start < frames; start += P)
            for (int c = 0; c < channels; ++c) {
                int16_t lo = 0;
                int16_t hi = 0;
                for (long long f = start; f < std::min(frames, start + P); ++f) {
                    lo = std::min(lo, source[static_cast<size_t>(f * channels + c)]);
                    hi = std::max(hi, source[static_cast<size_t>(f * channels + c)]);
                }
                expected.push_back(lo);
                expected.push_back(hi);
            }
        EXPECT_EQ(peaks, expected) << channels << " channels";
        std::vector<int16_t> built;
        ASSERT_TRUE(WaveformView::BuildPeaks(sound, 0, built));
        EXPECT_EQ(built, expected) << channels << " channels";
    }
}

// Readers that fill sounds while workers make their pages ready ahead, and effects that free and make
// blocks meanwhile: every sound holds its own frames (a chunk handed out twice, or written by a worker after
// it was handed out, would mix them).
TEST(WaveSound, SoundsFilledWithPagesMadeAheadHoldTheirOwnFrames)
{
    constexpr long long Frames = 40 * B + 123; // five huge pages of blocks and more
    const auto fill = [](WaveSound& sound, int16_t base) {
        const BlockPagesAhead ahead;
        sound.reset(44100, 2);
        for (long long at = 0; at < Frames;) {
            const std::span<int16_t> room = sound.room(B);
            const long long n = std::min<long long>(static_cast<long long>(room.size()) / 2, Frames - at);
            for (long long i = 0; i < n * 2; ++i)
                room[static_cast<size_t>(i)] = static_cast<int16_t>(base + (at * 2 + i) % 1000);
            sound.commit(n);
            at += n;
        }
    };
    WaveSound first;
    WaveSound second;
    std::thread other([&] { fill(second, 2000); });
    WaveSound churn;
    fill(first, 0);
    for (int16_t i = 1; i <= 20; ++i)
        churn.reset(44100, 2, Samples(static_cast<size_t>(3 * B * 2), i)); // frees blocks and makes new ones
    other.join();
    for (const auto& [sound, base] : {std::pair{&first, 0}, std::pair{&second, 2000}}) {
        ASSERT_EQ(sound->frames(), Frames);
        const Samples all = sound->copy(0, Frames);
        long long wrong = 0;
        for (size_t i = 0; i < all.size(); ++i)
            wrong += all[i] != static_cast<int16_t>(base + static_cast<long long>(i) % 1000);
        EXPECT_EQ(wrong, 0) << "the sound of base " << base;
    }
    EXPECT_EQ(churn.copy(0, churn.frames()), Samples(static_cast<size_t>(3 * B * 2), 20));
}
