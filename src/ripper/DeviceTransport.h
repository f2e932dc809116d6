#pragma once
// What the SCSI pass-through, the CD-ROM ioctl and the SCSI generic methods send to a drive goes through a
// transport, so tests can script the drive: command blocks and ioctl requests in; data, status and sense
// out.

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

    // The SCSI generic devices (/dev/sg0, /dev/sg1 ... in number order), for the ASPI method.
    virtual QStringList GenericDevices() { return {}; }
    // As write(2) and read(2) on a SCSI generic device: a request is written and its answer read back
    // later; a read before the answer is there fails with errno EAGAIN.
    virtual long Write(int, const void*, unsigned long) { return -1; }
    virtual long Read(int, void*, unsigned long) { return -1; }
    // Waits at most `ms` until the device has an answer to read (poll(2)): 1 ready, 0 not yet, -1 failed.
    virtual int Wait(int, int) { return -1; }
};

// The machine's own drives.
std::shared_ptr<DeviceTransport> SystemDevices();

} // namespace quillon
