#include "ripper/DeviceTransport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quillon {

namespace {

class SystemTransport : public DeviceTransport {
public:
    QStringList Devices() override
    {
        QStringList names = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("sr*")}, QDir::System);
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.mid(2).toInt() < b.mid(2).toInt();
        });
        QStringList paths;
        for (const QString& name : names)
            paths << QStringLiteral("/dev/") + name;
        return paths;
    }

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
};

} // namespace

std::shared_ptr<DeviceTransport> SystemDevices()
{
    return std::make_shared<SystemTransport>();
}

} // namespace quillon
