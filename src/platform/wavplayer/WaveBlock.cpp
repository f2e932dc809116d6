#include "wavplayer/WaveBlock.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>

namespace wavplayer {

namespace {

QString NewBlockFile(const QString& folder)
{
    // one number per process: two sounds may share a folder
    static std::atomic<unsigned long long> next{0};
    return QDir(folder).filePath(QStringLiteral("block-%1.pcm").arg(++next));
}

} // namespace

WaveBlock::WaveBlock(long long samples)
    : m_data(std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(std::max(0LL, samples)))),
      m_size(std::max(0LL, samples))
{
}

WaveBlock::~WaveBlock()
{
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}

bool WaveBlock::storeOut(const QString& folder)
{
    if (!m_data)
        return true;
    if (m_file.isEmpty()) {
        if (folder.isEmpty())
            return false;
        const QString path = NewBlockFile(folder);
        QFile file(path);
        const qint64 bytes = m_size * static_cast<qint64>(sizeof(int16_t));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        if (file.write(reinterpret_cast<const char*>(m_data.get()), bytes) != bytes || !file.flush()) {
            file.close();
            QFile::remove(path);
            return false;
        }
        m_file = path;
    }
    m_data.reset();
    return true;
}

bool WaveBlock::bringBack()
{
    if (m_data)
        return true;
    QFile file(m_file);
    const qint64 bytes = m_size * static_cast<qint64>(sizeof(int16_t));
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes)
        return false;
    auto data = std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(m_size));
    if (file.read(reinterpret_cast<char*>(data.get()), bytes) != bytes)
        return false;
    m_data = std::move(data);
    return true;
}

} // namespace wavplayer
