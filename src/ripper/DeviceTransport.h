#pragma once
// What the SCSI pass-through and the CD-ROM ioctl methods send to a drive goes through a transport, so
// tests can script the drive: command blocks and ioctl requests in; data, status and sense out.

#include <QStringList>

#include <memory>

namespace quillon {

class DeviceTransport {
public:
    virtual ~DeviceTransport() = default;
    // Candidate CD drives (/dev/sr0, /dev/sr1 ... in number order).
    virtual QStringList Devices() = 0;
    // A handle, or -1 when the device does not open with that access.
    virtual int Open(const QString& path, bool readWrite) = 0;
    // As ioctl(2): 0 or more on success, -1 on failure.
    virtual int Ioctl(int handle, unsigned long request, void* argument) = 0;
    virtual void Close(int handle) = 0;
};

// The machine's own drives.
std::shared_ptr<DeviceTransport> SystemDevices();

} // namespace quillon
