#pragma once
// A bounded single-producer single-consumer queue: no lock, no allocation after construction. One
// thread pushes, one thread pops; either side may be handed to another thread between uses.

#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

template <typename T> class SpscQueue {
public:
    explicit SpscQueue(size_t capacity) : m_items(capacity + 1) {}

    bool push(const T& item)
    {
        const size_t head = m_head.load(std::memory_order_relaxed);
        const size_t next = (head + 1) % m_items.size();
        if (next == m_tail.load(std::memory_order_acquire))
            return false;
        m_items[head] = item;
        m_head.store(next, std::memory_order_release);
        return true;
    }

    bool pop(T& item)
    {
        const size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail == m_head.load(std::memory_order_acquire))
            return false;
        item = m_items[tail];
        m_tail.store((tail + 1) % m_items.size(), std::memory_order_release);
        return true;
    }

    size_t freeSpace() const
    {
        const size_t head = m_head.load(std::memory_order_acquire);
        const size_t tail = m_tail.load(std::memory_order_acquire);
        return m_items.size() - 1 - (head + m_items.size() - tail) % m_items.size();
    }

private:
    std::vector<T> m_items;
    std::atomic<size_t> m_head{0};
    std::atomic<size_t> m_tail{0};
};

} // namespace engine
