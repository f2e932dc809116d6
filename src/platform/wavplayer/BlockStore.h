#pragma once
// The one file where a sound's blocks wait while only its edit history needs them. Storing a block out is
// one write into this file, not a new file per block (making and removing a file per block cost more than
// the effects themselves); the room of a block that goes is used again by the next blocks that fit in it.
// The file goes with the store. Any thread, one lock.

#include <QFile>
#include <QString>

#include <map>
#include <mutex>

namespace wavplayer {

class BlockStore {
public:
    explicit BlockStore(const QString& folder);
    ~BlockStore();
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;

    // Writes `bytes` into free room of the file; returns where, or -1 when it cannot be written.
    qint64 put(const char* data, qint64 bytes);
    // Reads back what put() wrote at `at`; false when it cannot.
    bool get(qint64 at, char* data, qint64 bytes);
    // The room at `at` (of `bytes`) is free again.
    void release(qint64 at, qint64 bytes);

private:
    std::mutex m_lock;
    QFile m_file;
    qint64 m_end = 0;                        // past the last room handed out
    std::multimap<qint64, qint64> m_free; // free rooms: size, where
};

} // namespace wavplayer
