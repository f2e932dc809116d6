/*
 * Decodes ahead on a worker thread into a ring of slots that one consumer takes with front() and
 * pop(). The worker alone moves m_head and the consumer alone moves m_tail, so the ring itself
 * needs no lock. Sources and seeks are left in pending fields under the mutex, and each slot
 * carries the serial of the command it was decoded for. m_wakeups rouses the worker, m_produced a
 * waiting consumer.
 */
#include "engine/DeckReader.h"

namespace engine {

// The extra slot always stays empty, since equal indices mean an empty ring. The buffers must be
// sized before the thread starts using them.
DeckReader::DeckReader() : m_slots(SlotCount + 1)
{
    for (Slot& slot : m_slots)
        slot.data.resize(static_cast<size_t>(SlotFrames) * 2);
    m_thread = std::thread([this] { run(); });
}

DeckReader::~DeckReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    wake();
    m_thread.join();
}

void DeckReader::setSource(std::unique_ptr<DeckSource> source, quint32 serial)
{
    {
        std::lock_guard lock(m_mutex);
        m_pendingSource = std::move(source);
        m_hasPendingSource = true;
        // An earlier seek was meant for the old source. One made after this call stays pending and
        // is carried out once the new source is in place.
        m_hasPendingSeek = false;
        m_pendingSerial = serial;
        m_idle = false;
    }
    wake();
}

void DeckReader::seek(quint32 serial, qint64 frame)
{
    {
        std::lock_guard lock(m_mutex);
        m_hasPendingSeek = true;
        m_pendingSerial = serial;
        m_pendingFrame = frame;
        m_idle = false;
    }
    wake();
}

bool DeckReader::full() const
{
    return (m_head.load(std::memory_order_relaxed) + 1) % m_slots.size() == m_tail.load(std::memory_order_acquire);
}

const DeckReader::Slot* DeckReader::front() const
{
    // The acquire on m_head pairs with the worker's release, making the slot's contents visible.
    // The pointer holds until pop(), which must only follow a non-null front().
    const size_t tail = m_tail.load(std::memory_order_relaxed);
    if (tail == m_head.load(std::memory_order_acquire))
        return nullptr;
    return &m_slots[tail];
}

void DeckReader::pop()
{
    m_tail.store((m_tail.load(std::memory_order_relaxed) + 1) % m_slots.size(), std::memory_order_release);
    wake();
}

// A futex wake on Linux (and its like elsewhere), made only while the worker sleeps.
void DeckReader::wake()
{
    m_wakeups.fetch_add(1, std::memory_order_release);
    m_wakeups.notify_one();
}

bool DeckReader::waitForSlot(std::chrono::steady_clock::time_point deadline)
{
    wake(); // room may have been made
    std::unique_lock lock(m_mutex);
    // True can also mean that the worker is idle with nothing pending, so callers must check
    // front() again. False means the deadline passed.
    return m_produced.wait_until(
        lock, deadline, [this] { return front() != nullptr || (m_idle && !m_hasPendingSource && !m_hasPendingSeek); });
}

void DeckReader::run()
{
    std::unique_ptr<DeckSource> source;
    quint32 serial = 0;
    qint64 frame = 0;
    bool reading = false;
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        // Read before looking at the state: a wake that comes after the look changes it, so the wait
        // below returns at once instead of missing it.
        const unsigned seen = m_wakeups.load(std::memory_order_acquire);
        if (m_hasPendingSource) {
            std::unique_ptr<DeckSource> old = std::move(source);
            source = std::move(m_pendingSource);
            m_hasPendingSource = false;
            serial = m_pendingSerial;
            frame = 0;
            reading = source != nullptr;
            lock.unlock();
            old.reset(); // closing a decoder may take a moment: not under the lock
            if (source)
                source->seek(0);
            lock.lock();
            continue;
        }
        if (m_hasPendingSeek) {
            m_hasPendingSeek = false;
            serial = m_pendingSerial;
            frame = m_pendingFrame;
            reading = source != nullptr;
            lock.unlock();
            if (source)
                source->seek(frame);
            lock.lock();
            continue;
        }
        if (!reading || full()) {
            // A full ring is not idle: more sound will come once a slot is popped.
            m_idle = !reading;
            m_produced.notify_all();
            lock.unlock();
            m_wakeups.wait(seen, std::memory_order_acquire);
            lock.lock();
            continue;
        }
        // Decoding runs without the lock, so commands need not wait for it. The slot at m_head is
        // not yet visible to the consumer.
        lock.unlock();
        Slot& slot = m_slots[m_head.load(std::memory_order_relaxed)];
        qint64 got = 0;
        // A read may return fewer frames than asked; only 0 or less ends the song. If its length
        // is an exact multiple of SlotFrames, the end flag therefore travels in an extra slot with
        // no frames.
        while (got < SlotFrames) {
            const qint64 n = source->read(slot.data.data() + got * 2, SlotFrames - got);
            if (n <= 0)
                break;
            got += n;
        }
        slot.serial = serial;
        slot.startFrame = frame;
        slot.frames = static_cast<int>(got);
        slot.end = got < SlotFrames;
        frame += got;
        lock.lock();
        // m_head has not moved, so the discarded slot is simply filled again for the new command.
        if (m_hasPendingSource || m_hasPendingSeek)
            continue; // outdated before it was published
        m_head.store((m_head.load(std::memory_order_relaxed) + 1) % m_slots.size(), std::memory_order_release);
        if (slot.end)
            reading = false;
        m_produced.notify_all();
    }
}

} // namespace engine
