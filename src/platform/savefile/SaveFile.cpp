#include "savefile/SaveFile.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <unistd.h>

namespace savefile {

namespace {

// Below this much free space a failed write is taken for a full disk: about one write buffer.
constexpr qint64 FullDiskBytes = 64 * 1024;

Fault FaultOfErrno(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return Fault::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Fault::NoPermission;
    default:
        return Fault::Other;
    }
}

bool DiskFull(const QString& path)
{
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    return disk.isValid() && disk.bytesAvailable() < FullDiskBytes;
}

Result Failed(QSaveFile& file, Result why)
{
    file.cancelWriting();
    file.commit(); // removes the temporary file; the old file is untouched
    return why;
}

} // namespace

Result FaultOf(const QFileDevice& file)
{
    // A write cut short with no error recorded: a full disk, when there is no room left.
    if (file.error() == QFileDevice::NoError)
        return DiskFull(file.fileName()) ? Result{Fault::NoSpace, qt_error_string(ENOSPC)}
                                         : Result{Fault::Other, qt_error_string(EIO)};
    const QString text = file.errorString();
    // Qt keeps the system's words, not its code: the words of each code tell them apart.
    for (int code : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS})
        if (text == qt_error_string(code))
            return {FaultOfErrno(code), text};
    // Qt's own words for a file or folder that may not be written: asked of the system again.
    const QFileInfo target(file.fileName());
    const QFileInfo folder(target.absolutePath());
    if ((target.exists() && !target.isWritable()) || (folder.isDir() && !folder.isWritable()))
        return {Fault::NoPermission, text};
    // A write cut short names no cause; a disk with no room left is the usual one.
    const bool writing = file.error() == QFileDevice::WriteError || file.error() == QFileDevice::ResourceError;
    if (writing && DiskFull(file.fileName()))
        return {Fault::NoSpace, qt_error_string(ENOSPC)};
    return {Fault::Other, text};
}

Result FaultOfCode(int code)
{
    return {FaultOfErrno(code), qt_error_string(code)};
}

Result Commit(QSaveFile& file, Sync sync)
{
    if (!file.isOpen())
        return {Fault::Other, file.errorString()};
    // QSaveFile::commit() would rename the file into place after a failed last flush: flush first.
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError)
        return Failed(file, FaultOf(file));
    // Data the system held back is only known to have failed when it is synced.
    if (sync == Sync::ToDisk && ::fsync(file.handle()) != 0 && errno != EINVAL) {
        const int code = errno;
        const bool full = FaultOfErrno(code) == Fault::NoSpace || DiskFull(file.fileName());
        return Failed(file, {full ? Fault::NoSpace : FaultOfErrno(code), qt_error_string(code)});
    }
    if (!file.commit())
        return FaultOf(file);
    return {};
}

Result Save(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return {Fault::Other, qt_error_string(ENOENT)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FaultOf(file);
    if (file.write(bytes) != bytes.size())
        return Failed(file, FaultOf(file));
    return Commit(file);
}

} // namespace savefile
