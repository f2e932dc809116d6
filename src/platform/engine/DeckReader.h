#pragma once
// The decode-ahead worker of one player: a thread that reads the player's source into a ring of slots
// ahead of the play head. The audio thread takes slots without locking; each slot carries the serial of
// the load or seek it belongs to and its first frame, so a seek needs no clearing: slots of an older
// serial are simply skipped by the reader. The worker sleeps until it is woken: by a command, or by the
// consumer taking a slot (an atomic counter and its notification, which neither locks nor allocates, so
// the audio thread may do it).
//
// Threads: setSource / seek / stop on the GUI thread; front / pop on the audio thread (or on the GUI
// thread while rendering offline, which may also wait for data).

#include "engine/DeckSource.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DeckReader {
public:
    static constexpr int SlotFrames = 4096;
    static constexpr int SlotCount = 32; // about 3 s ahead

    struct Slot {
        quint32 serial = 0;
        qint64 startFrame = 0;
        int frames = 0;
        bool end = false; // the source ends after this slot
        std::vector<float> data;
    };

    DeckReader();
    ~DeckReader();
    DeckReader(const DeckReader&) = delete;
    DeckReader& operator=(const DeckReader&) = delete;

    // GUI thread. A null source stops reading.
    void setSource(std::unique_ptr<DeckSource> source, quint32 serial);
    void seek(quint32 serial, qint64 frame);

    // Consumer side.
    const Slot* front() const;
    void pop();
    // Blocks until a slot is ready or the reader has nothing left to read; false when `deadline` came
    // first. Only while the consumer runs on the calling thread: offline, or while the output sleeps.
    bool waitForSlot(std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

private:
    void run();
    bool full() const;
    void wake(); // any thread, the audio thread included

    std::vector<Slot> m_slots;
    std::atomic<size_t> m_head{0}; // next slot to fill
    std::atomic<size_t> m_tail{0}; // next slot to take

    std::mutex m_mutex;
    std::atomic<unsigned> m_wakeups{0}; // the worker waits for this to change
    std::condition_variable m_produced; // the offline consumer waits here
    bool m_quit = false;
    bool m_idle = true; // nothing to read: no source, or its end was published
    std::unique_ptr<DeckSource> m_pendingSource;
    bool m_hasPendingSource = false;
    bool m_hasPendingSeek = false;
    quint32 m_pendingSerial = 0;
    qint64 m_pendingFrame = 0;
    std::thread m_thread;
};

} // namespace engine
