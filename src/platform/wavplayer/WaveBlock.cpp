#include "wavplayer/WaveBlock.h"

#include "wavplayer/BlockStore.h"

#include <algorithm>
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

// Sample memory just freed, kept for the next block of its size: an effect frees one block as it makes the
// next, and fresh pages would each be faulted in and cleared again. A few only, so that the memory of a
// closed sound still goes back.
class SparePages {
public:
    void* take(size_t bytes)
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& k) { return k.first == bytes; });
            if (it != m_kept.end()) {
                void* pages = it->second;
                m_kept.erase(it);
                return pages;
            }
        }
        return MapPages(bytes);
    }
    void give(void* pages, size_t bytes)
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            if (m_kept.size() < Most) {
                m_kept.emplace_back(bytes, pages);
                return;
            }
        }
        UnmapPages(pages, bytes);
    }

private:
    static constexpr size_t Most = 16;
    std::mutex m_lock;
    std::vector<std::pair<size_t, void*>> m_kept;
};

SparePages& Spare()
{
    // never destroyed: a block freed at exit after it still finds it
    static SparePages* spare = new SparePages;
    return *spare;
}

} // namespace

std::unique_ptr<int16_t[], WaveBlock::Pages> WaveBlock::allocate(long long samples)
{
    const size_t bytes = std::max<size_t>(1, static_cast<size_t>(std::max(0LL, samples)) * sizeof(int16_t));
    return {static_cast<int16_t*>(Spare().take(bytes)), Pages{bytes}};
}

void WaveBlock::Pages::operator()(int16_t* data) const
{
    Spare().give(data, bytes);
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
