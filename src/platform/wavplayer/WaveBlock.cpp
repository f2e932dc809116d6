#include "wavplayer/WaveBlock.h"

#include "wavplayer/BlockStore.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace wavplayer {

namespace {

void* MapPages(size_t bytes)
{
#ifdef Q_OS_UNIX
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    return pages;
#else
    return ::operator new(bytes);
#endif
}

void UnmapPages(void* pages, size_t bytes)
{
#ifdef Q_OS_UNIX
    munmap(pages, bytes);
#else
    (void)bytes;
    ::operator delete(pages);
#endif
}

// Sample memory in chunks of one huge page, each cut into blocks of one size. A small page written for the
// first time costs a fault, more than decoding the samples in it, and a long sound is tens of thousands of
// them; a chunk the system backs with one huge page faults once. A chunk goes back to the system when its
// last block goes, a few kept for the next blocks (an effect frees one block as it makes the next); a size
// that does not divide the chunk, or cuts it in more than 64, gets pages of its own. While a reader fills a
// sound, a worker keeps the spare chunks topped up ahead of it, each written once so that the system has
// made (and cleared) its memory before the reader comes to it.
class BlockPages {
public:
    void* take(size_t bytes)
    {
        if (!Chunked(bytes))
            return MapPages(bytes);
        const std::lock_guard<std::mutex> hold(m_lock);
        auto it = std::find_if(m_chunks.begin(), m_chunks.end(), [&](const auto& c) {
            return c.second.slot == bytes && c.second.used < ChunkBytes / bytes;
        });
        if (it == m_chunks.end()) {
            char* base = m_spare.empty() ? MapChunk() : m_spare.back();
            if (!m_spare.empty()) {
                m_spare.pop_back();
                m_spareTaken.notify_all();
            }
            it = m_chunks.emplace(base, Chunk{bytes}).first;
        }
        Chunk& chunk = it->second;
        size_t slot = 0;
        while (chunk.taken & (1ULL << slot))
            ++slot;
        chunk.taken |= 1ULL << slot;
        ++chunk.used;
        return it->first + slot * bytes;
    }
    void give(void* pages, size_t bytes)
    {
        if (!Chunked(bytes)) {
            UnmapPages(pages, bytes);
            return;
        }
        const std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_chunks.upper_bound(static_cast<char*>(pages));
        if (it == m_chunks.begin())
            return;
        --it;
        Chunk& chunk = it->second;
        chunk.taken &= ~(1ULL << ((static_cast<char*>(pages) - it->first) / bytes));
        if (--chunk.used > 0)
            return;
        if (m_spare.size() < MostSpare)
            m_spare.push_back(it->first);
        else
            UnmapPages(it->first, ChunkBytes);
        m_chunks.erase(it);
    }

    // A worker's run: tops the spare chunks up until `stop` is set (under lock(), then wake()).
    void keepSpare(const bool& stop)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_spareTaken.wait(hold, [&] { return stop || m_spare.size() < MostSpare; });
            if (stop)
                return;
            hold.unlock();
            char* base = nullptr;
            try {
                base = MapChunk();
            } catch (const std::bad_alloc&) {
                return; // the reader maps its own
            }
            // The chunk is nobody else's yet: one write a page has the system make its memory.
            for (size_t at = 0; at < ChunkBytes; at += 4096)
                static_cast<volatile char*>(base)[at] = 0;
            hold.lock();
            if (m_spare.size() < MostSpare)
                m_spare.push_back(base);
            else
                UnmapPages(base, ChunkBytes);
        }
    }
    void wake()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_spareTaken.notify_all();
    }
    std::mutex& lock() { return m_lock; }

private:
    static constexpr size_t ChunkBytes = 2 << 20; // a huge page on x86 and ARM
    static constexpr size_t MostSpare = 4;
    // At most 64 slots, the bits of one word.
    static bool Chunked(size_t bytes)
    {
        return bytes >= ChunkBytes / 64 && bytes <= ChunkBytes && ChunkBytes % bytes == 0;
    }

    struct Chunk {
        size_t slot = 0; // the size of its blocks
        size_t used = 0;
        uint64_t taken = 0; // one bit per slot
    };

    static char* MapChunk()
    {
#ifdef Q_OS_UNIX
        // Twice the size, trimmed to a chunk that starts on a huge page's boundary.
        auto* raw = static_cast<char*>(MapPages(2 * ChunkBytes));
        const auto at = reinterpret_cast<uintptr_t>(raw);
        char* base = raw + ((ChunkBytes - at % ChunkBytes) % ChunkBytes);
        if (base > raw)
            munmap(raw, static_cast<size_t>(base - raw));
        if (base + ChunkBytes < raw + 2 * ChunkBytes)
            munmap(base + ChunkBytes, static_cast<size_t>(raw + 2 * ChunkBytes - (base + ChunkBytes)));
#ifdef MADV_HUGEPAGE
        madvise(base, ChunkBytes, MADV_HUGEPAGE);
#endif
        return base;
#else
        return static_cast<char*>(MapPages(ChunkBytes));
#endif
    }

    std::mutex m_lock;
    std::map<char*, Chunk> m_chunks; // by their first byte
    std::vector<char*> m_spare;      // empty chunks kept
    std::condition_variable m_spareTaken;
};

BlockPages& SamplePages()
{
    // never destroyed: a block freed at exit after it still finds it
    static BlockPages* pages = new BlockPages;
    return *pages;
}

} // namespace

BlockPagesAhead::BlockPagesAhead() : m_worker([this] { SamplePages().keepSpare(m_stop); })
{
}

BlockPagesAhead::~BlockPagesAhead()
{
    {
        const std::lock_guard<std::mutex> hold(SamplePages().lock());
        m_stop = true;
    }
    SamplePages().wake();
    m_worker.join();
}

std::unique_ptr<int16_t[], WaveBlock::Pages> WaveBlock::allocate(long long samples)
{
    const size_t bytes = std::max<size_t>(1, static_cast<size_t>(std::max(0LL, samples)) * sizeof(int16_t));
    return {static_cast<int16_t*>(SamplePages().take(bytes)), Pages{bytes}};
}

void WaveBlock::Pages::operator()(int16_t* data) const
{
    SamplePages().give(data, bytes);
}

WaveBlock::WaveBlock(long long samples) : m_data(allocate(samples)), m_size(std::max(0LL, samples)) {}

WaveBlock::~WaveBlock()
{
    if (m_store)
        m_store->release(m_at, bytes());
}

bool WaveBlock::storeOut(const std::shared_ptr<BlockStore>& store)
{
    if (!m_data)
        return true;
    if (!m_store) {
        if (!store)
            return false;
        const qint64 at = store->put(reinterpret_cast<const char*>(m_data.get()), bytes());
        if (at < 0)
            return false;
        m_store = store;
        m_at = at;
    }
    m_data.reset();
    return true;
}

bool WaveBlock::bringBack()
{
    if (m_data)
        return true;
    if (!m_store)
        return false;
    auto data = allocate(m_size);
    if (!m_store->get(m_at, reinterpret_cast<char*>(data.get()), bytes()))
        return false;
    m_data = std::move(data);
    return true;
}

} // namespace wavplayer
