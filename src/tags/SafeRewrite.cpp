#include "tags/SafeRewrite.h"

#include "tags/RenameNote.h"
#include "tags/RewriteBackup.h"

#include "app/RunFolder.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace saferewrite {
namespace {

constexpr qint64 kBlock = 256 * 1024;

bool Failing(const std::function<bool(Step)>& fail, Step step) { return fail && fail(step); }

bool KeepTimes(int fd, const struct stat& original)
{
    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    return ::futimens(fd, times) == 0;
}

// Mode, owner and times of the original on the new file.
bool CopyAttributes(int fd, const struct stat& original)
{
    if (::fchmod(fd, original.st_mode & 07777) != 0)
        return false;
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        return false;
    return KeepTimes(fd, original);
}

bool InOurGroups(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<size_t>(i)] == group)
            return true;
    }
    return false;
}

// Closing the last reference to a replaced song frees its blocks; where the file system discards freed
// blocks at once, that waits on the disk for milliseconds per song. Up to eight threads do it, several
// songs at a time, each taking songs from the queue until it is empty (waking a thread per song cost as
// much as the rest of the rewrite); past a bound of waiting songs the caller closes its own, so open
// files stay few.
void Release(int fd)
{
    static std::mutex lock;
    static std::vector<int> waiting;
    static int draining = 0;
    static QThreadPool releasers; // made last, so it finishes its work before the queue goes
    constexpr int kThreads = 8;
    std::unique_lock<std::mutex> guard(lock);
    if (waiting.size() >= 256) {
        guard.unlock();
        ::close(fd);
        return;
    }
    waiting.push_back(fd);
    if (draining >= kThreads)
        return;
    ++draining;
    guard.unlock();
    releasers.start([] {
        std::unique_lock<std::mutex> held(lock);
        while (!waiting.empty()) {
            const int next = waiting.back();
            waiting.pop_back();
            held.unlock();
            ::close(next);
            held.lock();
        }
        --draining;
    });
}

} // namespace

bool KeepTimesWhereAllowed(int fd, const struct stat& original)
{
    return KeepTimes(fd, original) || errno == EPERM;
}

bool Synced(QFileDevice& file) { return file.flush() && ::fsync(file.handle()) == 0; }

bool CopyRange(QFileDevice& source, qint64 from, qint64 to, QFileDevice& out)
{
    if (from >= to)
        return true;
    // Copied by the system where it can, without passing through this process; what it cannot copy (an
    // appending or special file, another file system on an old kernel) goes in blocks below.
    if (source.handle() >= 0 && out.handle() >= 0 && out.flush()) {
        loff_t in = from;
        loff_t at = out.pos();
        while (in < to) {
            const ssize_t copied =
                ::copy_file_range(source.handle(), &in, out.handle(), &at, static_cast<size_t>(to - in), 0);
            if (copied <= 0)
                break;
        }
        if (!out.seek(at))
            return false;
        if (in == to)
            return source.seek(to);
        from = in;
    }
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

Rewrite::~Rewrite()
{
    if (m_Replaced >= 0)
        Release(m_Replaced);
}

bool Rewrite::RenameKeepsEverything() const
{
    if (!m_Found || m_Original.st_nlink != 1)
        return false;
    if (::access(QFile::encodeName(QFileInfo(m_Target).absolutePath()).constData(), W_OK | X_OK) != 0)
        return false;
    return ::geteuid() == 0 || (m_Original.st_uid == ::geteuid() && InOurGroups(m_Original.st_gid));
}

bool Rewrite::Writable(const std::function<bool(Step)>& fail) const
{
    if (Failing(fail, Step::Check) || !m_Found || !S_ISREG(m_Original.st_mode) ||
        ::access(QFile::encodeName(m_Target).constData(), W_OK) != 0)
        return false;
    // A file without any write permission is read-only to its user, also to one whom the system lets write.
    return (m_Original.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool Rewrite::Replace(const std::function<bool(QFileDevice& out)>& write, const std::function<bool(Step)>& fail)
{
    if (!Writable(fail))
        return false;
    return RenameKeepsEverything() ? ReplaceByRename(write, fail) : ReplaceInPlace(write, fail);
}

bool Rewrite::ReplaceEnds(const QByteArray& head, qint64 tailStart, const QByteArray& tail,
                          const std::function<bool(Step)>& fail)
{
    if (!Writable(fail))
        return false;
    // Unbuffered: each write reaches the system at once, so the steps below are the song's own.
    QFile song(m_Target);
    if (!song.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const qint64 size = song.size();
    if (size != m_Original.st_size || head.size() > tailStart || tailStart > size)
        return false; // changed since it was read, or ends that overlap

    Backup backup;
    if (Failing(fail, Step::Backup) ||
        !backup.Make(song, m_Target, m_Original, {{0, head.size()}, {tailStart, size - tailStart}}, false))
        return false;

    // From here the song changes: whatever fails, its saved bytes go back.
    const qint64 half = head.size() / 2;
    const bool written = song.seek(0) && song.write(head.first(half)) == half && !Failing(fail, Step::Overwrite) &&
                         song.write(head.sliced(half)) == head.size() - half && song.seek(tailStart) &&
                         song.write(tail) == tail.size() && !Failing(fail, Step::Truncate) &&
                         (song.size() == tailStart + tail.size() || song.resize(tailStart + tail.size())) &&
                         KeepTimesWhereAllowed(song.handle(), m_Original);
    if (written)
        return true;
    if (!backup.PutBack(song))
        backup.Keep(); // the only copy of those bytes: the next start tries again
    return false;
}

bool Rewrite::ReplaceByRename(const std::function<bool(QFileDevice& out)>& write,
                              const std::function<bool(Step)>& fail)
{
    RenameNote note; // goes last, once the temporary it names is gone or renamed
    QFile temporary(note.NoteTemporary(m_Target));
    if (Failing(fail, Step::Create) || temporary.fileName().isEmpty() ||
        !temporary.open(QIODevice::ReadWrite | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    auto removeTemporary = qScopeGuard([&temporary] { temporary.remove(); });
    if (Failing(fail, Step::Write) || !write(temporary))
        return false;
    // No fsync: the rename alone makes the swap atomic, so whatever happens to the program the song is the
    // old file or the new one; syncing each song made batch writes wait on the disk for every file.
    if (Failing(fail, Step::Flush) || !temporary.flush())
        return false;
    if (Failing(fail, Step::Attributes) || !CopyAttributes(temporary.handle(), m_Original))
        return false;
    const QByteArray target = QFile::encodeName(m_Target);
    const int replaced = ::open(target.constData(), O_PATH | O_CLOEXEC);
    if (Failing(fail, Step::Rename) ||
        ::rename(QFile::encodeName(temporary.fileName()).constData(), target.constData()) != 0) {
        if (replaced >= 0)
            ::close(replaced);
        return false;
    }
    removeTemporary.dismiss();
    m_Replaced = replaced;
    return true;
}

bool Rewrite::ReplaceInPlace(const std::function<bool(QFileDevice& out)>& write,
                             const std::function<bool(Step)>& fail)
{
    // The new contents and the saved copy go in this run's working folder, where a crash leaves them for
    // the next start to find.
    QTemporaryFile fresh(app::RunFolder() + QLatin1Char('/') + QFileInfo(m_Target).fileName() + QStringLiteral(".new-XXXXXX"));
    if (Failing(fail, Step::Create) || !fresh.open())
        return false;
    if (Failing(fail, Step::Write) || !write(fresh))
        return false;
    if (Failing(fail, Step::Flush) || !fresh.flush())
        return false;
    // The writer may have changed the file through its name: read it afresh.
    QFile newBytes(fresh.fileName());
    QFile song(m_Target);
    if (!newBytes.open(QIODevice::ReadOnly) || !song.open(QIODevice::ReadWrite))
        return false;

    Backup backup;
    if (Failing(fail, Step::Backup) || !backup.Make(song, m_Target, m_Original))
        return false;

    // From here the song changes: whatever fails, its saved bytes go back.
    const qint64 size = newBytes.size();
    const qint64 half = size / 2;
    const bool written = song.seek(0) && CopyRange(newBytes, 0, half, song) && !Failing(fail, Step::Overwrite) &&
                         CopyRange(newBytes, half, size, song) && !Failing(fail, Step::Truncate) &&
                         song.resize(size) && !Failing(fail, Step::Sync) && Synced(song) &&
                         KeepTimesWhereAllowed(song.handle(), m_Original);
    if (written)
        return true;
    if (!backup.PutBack(song))
        backup.Keep(); // the only whole copy left: the next start tries again
    return false;
}

} // namespace saferewrite
