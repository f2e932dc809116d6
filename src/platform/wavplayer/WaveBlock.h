#pragma once
// One block of a sound's frames: written once when it is made, never changed after it is shared. While
// only the edit history needs it, it can wait in a block store and come back when an undo or redo brings it
// back into the sound. GUI thread; the audio thread reads data() of blocks in the sound.

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <thread>

namespace wavplayer {

class BlockStore;

class WaveBlock {
public:
    explicit WaveBlock(long long samples); // room for `samples`, not cleared
    ~WaveBlock();                          // frees its room in the store
    WaveBlock(const WaveBlock&) = delete;
    WaveBlock& operator=(const WaveBlock&) = delete;

    long long size() const { return m_size; } // samples
    bool resident() const { return m_data != nullptr; }
    // Null while stored out.
    int16_t* data() { return m_data.get(); }
    const int16_t* data() const { return m_data.get(); }

    // Moves the samples into `store` and frees their memory. False (the block stays in memory) when they
    // cannot be written.
    bool storeOut(const std::shared_ptr<BlockStore>& store);
    // Reads the samples back from the store. False (still stored out) when it cannot.
    bool bringBack();

private:
    // The samples lie in pages outside the allocator (chunks of blocks, see WaveBlock.cpp) that go back to
    // the system when their blocks go: a block is often made on one thread (the read) and freed on another
    // (an effect storing it out), and the allocator would keep that memory in the first thread's arena.
    struct Pages {
        size_t bytes = 0;
        void operator()(int16_t* data) const;
    };
    static std::unique_ptr<int16_t[], Pages> allocate(long long samples);
    qint64 bytes() const { return m_size * static_cast<qint64>(sizeof(int16_t)); }

    std::unique_ptr<int16_t[], Pages> m_data;
    long long m_size = 0;
    // Where the samples were stored, once they were; kept so a second store costs nothing.
    std::shared_ptr<BlockStore> m_store;
    qint64 m_at = -1;
};

// While one lives, a worker keeps the memory of the next few new blocks ready: the system clears a fresh
// page when it is first written, and a reader that fills a long sound block after block (an open, a load)
// then finds most of its pages made beside it instead of making them itself. It keeps no more than the
// spare memory the blocks keep anyway. Any thread.
class BlockPagesAhead {
public:
    BlockPagesAhead();
    ~BlockPagesAhead();
    BlockPagesAhead(const BlockPagesAhead&) = delete;
    BlockPagesAhead& operator=(const BlockPagesAhead&) = delete;

private:
    bool m_stop = false; // under the pages' lock
    std::thread m_worker;
};

} // namespace wavplayer
