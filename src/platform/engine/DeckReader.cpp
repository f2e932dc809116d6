#include "engine/DeckReader.h"

#include <chrono>

namespace engine {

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
    m_wake.notify_all();
    m_thread.join();
}

void DeckReader::setSource(std::unique_ptr<DeckSource> source, quint32 serial)
{
    {
        std::lock_guard lock(m_mutex);
        m_pendingSource = std::move(source);
        m_hasPendingSource = true;
        m_hasPendingSeek = false;
        m_pendingSerial = serial;
        m_idle = false;
    }
    m_wake.notify_all();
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
    m_wake.notify_all();
}

bool DeckReader::full() const
{
    return (m_head.load(std::memory_order_relaxed) + 1) % m_slots.size() == m_tail.load(std::memory_order_acquire);
}

const DeckReader::Slot* DeckReader::front() const
{
    const size_t tail = m_tail.load(std::memory_order_relaxed);
    if (tail == m_head.load(std::memory_order_acquire))
        return nullptr;
    return &m_slots[tail];
}

void DeckReader::pop()
{
    m_tail.store((m_tail.load(std::memory_order_relaxed) + 1) % m_slots.size(), std::memory_order_release);
}

void DeckReader::waitForSlot()
{
    std::unique_lock lock(m_mutex);
    m_wake.notify_all(); // room may have been made
    m_produced.wait(lock,
                    [this] { return front() != nullptr || (m_idle && !m_hasPendingSource && !m_hasPendingSeek); });
}

void DeckReader::run()
{
    std::unique_ptr<DeckSource> source;
    quint32 serial = 0;
    qint64 frame = 0;
    bool reading = false;
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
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
            m_idle = !reading;
            m_produced.notify_all();
            if (!reading) // only a new source or a seek brings work
                m_wake.wait(lock);
            else // the audio thread never signals; a full ring is looked at again shortly
                m_wake.wait_for(lock, std::chrono::milliseconds(20));
            continue;
        }
        lock.unlock();
        Slot& slot = m_slots[m_head.load(std::memory_order_relaxed)];
        qint64 got = 0;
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
        if (m_hasPendingSource || m_hasPendingSeek)
            continue; // outdated before it was published
        m_head.store((m_head.load(std::memory_order_relaxed) + 1) % m_slots.size(), std::memory_order_release);
        if (slot.end)
            reading = false;
        m_produced.notify_all();
    }
}

} // namespace engine
