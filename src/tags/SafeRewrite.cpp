#include "tags/SafeRewrite.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace saferewrite {
namespace {

constexpr qint64 kBlock = 256 * 1024;

bool Failing(const std::function<bool(Step)>& fail, Step step) { return fail && fail(step); }

// Mode, owner and times of the original on the new file.
bool CopyAttributes(int fd, const struct stat& original)
{
    if (::fchmod(fd, original.st_mode & 07777) != 0)
        return false;
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        return false;
    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    return ::futimens(fd, times) == 0;
}

} // namespace

bool CopyRange(QFileDevice& source, qint64 from, qint64 to, QFileDevice& out)
{
    if (from >= to)
        return true;
    if (!source.seek(from))
        return false;
    QByteArray block;
    for (qint64 pos = from; pos < to;) {
        const qint64 want = std::min(kBlock, to - pos);
        block.resize(want);
        if (source.read(block.data(), want) != want || out.write(block) != want)
            return false;
        pos += want;
    }
    return true;
}

Rewrite::Rewrite(const QString& path)
    : m_Target(QFileInfo(path).canonicalFilePath())
{
    m_Found = !m_Target.isEmpty() && ::stat(QFile::encodeName(m_Target).constData(), &m_Original) == 0;
}

bool Rewrite::Replace(const std::function<bool(QFileDevice& out)>& write, const std::function<bool(Step)>& fail)
{
    if (Failing(fail, Step::Check) || !m_Found || !S_ISREG(m_Original.st_mode) ||
        ::access(QFile::encodeName(m_Target).constData(), W_OK) != 0)
        return false;
    // A file without any write permission is read-only to its user, also to one whom the system lets write.
    if ((m_Original.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;

    const QFileInfo info(m_Target);
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (Failing(fail, Step::Create) || !temporary.open())
        return false; // the destructor removes whatever was created
    if (Failing(fail, Step::Write) || !write(temporary))
        return false;
    if (Failing(fail, Step::Flush) || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return false;
    if (Failing(fail, Step::Attributes) || !CopyAttributes(temporary.handle(), m_Original))
        return false;
    if (Failing(fail, Step::Rename) ||
        ::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(m_Target).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}

} // namespace saferewrite
