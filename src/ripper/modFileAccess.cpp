/*
 * Wraps the POSIX calls for opening, reading, writing, seeking and closing around a FileRecord. A
 * handle of -1 marks a record without a file, and each function tests for it before using the
 * descriptor.
 */
#include "ripper/modFileAccess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quillon {

FileRecord FileOpen(const QString& path, FileMode mode)
{
    FileRecord file;
    const QByteArray name = QFile::encodeName(path);
    const int flags = mode == FileMode::ReadExisting ? O_RDONLY : O_RDWR | O_CREAT | O_TRUNC;
    // O_CLOEXEC keeps the descriptor out of programs started later; 0666 is still narrowed by the
    // process's umask.
    file.handle = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    if (file.handle >= 0)
        file.path = path;
    return file;
}

int64_t FileRead(const FileRecord& file, void* buffer, int64_t bytes)
{
    if (file.handle < 0)
        return 0;
    int64_t done = 0;
    // One read may deliver less than asked, so the loop goes on to the full count or the end of
    // the file. A result below bytes therefore means the end was reached.
    while (done < bytes) {
        const ssize_t n = ::read(file.handle, static_cast<char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

int64_t FileWrite(const FileRecord& file, const void* buffer, int64_t bytes)
{
    if (file.handle < 0)
        return 0;
    int64_t done = 0;
    while (done < bytes) {
        const ssize_t n =
            ::write(file.handle, static_cast<const char*>(buffer) + done, static_cast<size_t>(bytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure too, otherwise the loop could spin without
        // progress. The bytes already written are not reported.
        if (n <= 0)
            return -1;
        done += n;
    }
    return done;
}

int64_t FileSeek(const FileRecord& file, int64_t distance, SeekFrom from)
{
    if (file.handle < 0)
        return -1;
    const int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    return ::lseek(file.handle, distance, whence);
}

void FileClose(FileRecord& file)
{
    if (file.handle >= 0)
        ::close(file.handle);
    // Resetting the handle makes a second FileClose harmless.
    file.handle = -1;
    file.path.clear();
}

} // namespace quillon
