/*
 * Passes the drive traffic of the access methods straight to the system calls, and lists /dev/srN
 * and /dev/sgN for them. SystemTransport keeps no handle itself: whoever calls Open holds the
 * descriptor and hands it to Ioctl, Read, Write and Wait, and in the end to Close. Results come
 * back as the system calls give them, so after -1 the reason is in errno.
 */
#include "ripper/DeviceTransport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quillon {

namespace {

// /dev/<prefix>N in number order.
QStringList NumberedDevices(const QString& prefix)
{
    // Device nodes are neither regular files nor directories to QDir; the System filter is what
    // lists them.
    QStringList names = QDir(QStringLiteral("/dev")).entryList({prefix + QLatin1Char('*')}, QDir::System);
    // Compared as numbers, since as text sr10 would come before sr2; a suffix that is no number
    // counts as 0.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return a.mid(prefix.size()).toInt() < b.mid(prefix.size()).toInt();
    });
    QStringList paths;
    for (const QString& name : names)
        paths << QStringLiteral("/dev/") + name;
    return paths;
}

class SystemTransport : public DeviceTransport {
public:
    QStringList Devices() override { return NumberedDevices(QStringLiteral("sr")); }
    QStringList GenericDevices() override { return NumberedDevices(QStringLiteral("sg")); }

    int Open(const QString& path, bool readWrite) override
    {
        // O_NONBLOCK: a drive without a disc opens too, as a drive letter does.
        const int flags = (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
        return ::open(QFile::encodeName(path).constData(), flags);
    }

    int Ioctl(int handle, unsigned long request, void* argument) override
    {
        return ::ioctl(handle, request, argument);
    }

    void Close(int handle) override { ::close(handle); }

    long Write(int handle, const void* data, unsigned long size) override { return ::write(handle, data, size); }
    long Read(int handle, void* data, unsigned long size) override { return ::read(handle, data, size); }
    int Wait(int handle, int ms) override
    {
        pollfd ready{handle, POLLIN, 0};
        return ::poll(&ready, 1, ms);
    }
};

} // namespace

std::shared_ptr<DeviceTransport> SystemDevices()
{
    return std::make_shared<SystemTransport>();
}

} // namespace quillon
