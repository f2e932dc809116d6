#include "wavplayer/BlockStore.h"

#include <QDir>

#include <atomic>

namespace wavplayer {

namespace {

QString NewStoreFile(const QString& folder)
{
    // one number per process: two sounds may share a folder
    static std::atomic<unsigned long long> next{0};
    return QDir(folder).filePath(QStringLiteral("blocks-%1.pcm").arg(++next));
}

} // namespace

BlockStore::BlockStore(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_file.setFileName(NewStoreFile(folder));
    // unbuffered: each block is one write of its own, straight from its memory
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
        m_file.setFileName(QString());
}

BlockStore::~BlockStore()
{
    if (m_file.isOpen())
        m_file.remove();
}

qint64 BlockStore::put(const char* data, qint64 bytes)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_file.isOpen() || bytes <= 0)
        return -1;
    // the smallest free room it fits in, else the end of the file
    const auto room = m_free.lower_bound(bytes);
    const qint64 at = room != m_free.end() ? room->second : m_end;
    if (!m_file.seek(at) || m_file.write(data, bytes) != bytes)
        return -1; // the room stays free (or past the end) for the next try
    if (room != m_free.end()) {
        if (room->first > bytes)
            m_free.emplace(room->first - bytes, at + bytes);
        m_free.erase(room);
    } else {
        m_end += bytes;
    }
    return at;
}

bool BlockStore::get(qint64 at, char* data, qint64 bytes)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_file.isOpen() && at >= 0 && at + bytes <= m_file.size() && m_file.seek(at) &&
           m_file.read(data, bytes) == bytes;
}

void BlockStore::release(qint64 at, qint64 bytes)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (at >= 0 && bytes > 0)
        m_free.emplace(bytes, at);
}

} // namespace wavplayer
