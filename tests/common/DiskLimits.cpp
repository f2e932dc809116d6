/*
 * Makes writes fail by two means: a file size limit on the whole process, and a small tmpfs mount
 * that can be filled or turned read-only. Each constructor sets its state up and the destructor
 * takes it back, so the failing writes belong inside the object's scope.
 */
#include "common/DiskLimits.h"

#include "common/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <csignal>
#include <sys/mount.h>

namespace fixtures {

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // The signal a write past the limit raises would end the process: the write's error is wanted instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Only the soft limit is lowered; the hard one stays, so that the destructor may raise it
    // again without privileges.
    rlimit limit = m_old;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // Limit first, signal second: the other way round, a write in between could end the process.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

SmallDisk::SmallDisk(const QString& name, qint64 bytes)
    : m_path(TempPath(name))
{
    QDir().mkpath(m_path);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool FillFolder(const QString& folder, qint64 leftBytes)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::Append))
        return false;
    const qint64 free = QStorageInfo(folder).bytesAvailable();
    if (free > leftBytes)
        filler.write(QByteArray(free - leftBytes, 'f'));
    return filler.flush();
}

bool SmallDisk::Fill(qint64 leftBytes)
{
    return FillFolder(m_path, leftBytes);
}

bool SmallDisk::MakeReadOnly()
{
    return m_mounted && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                                MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace fixtures
