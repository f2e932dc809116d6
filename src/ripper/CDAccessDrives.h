#pragma once
// What the SCSI pass-through and the CD-ROM ioctl methods share: the drive list over a transport, the
// selection, the names, and closing the drives.

#include "ripper/DeviceTransport.h"
#include "ripper/ICDAccess.h"

#include <vector>

namespace quillon {

struct CDDevice {
    QString path; // stands for the drive letter
    int handle = -1;
    QString Vendor;
    QString Product;
    QString Revision;
};

class CDAccessDrives : public ICDAccess {
public:
    explicit CDAccessDrives(std::shared_ptr<DeviceTransport> transport);
    ~CDAccessDrives() override;

    int DeInitMe() override;
    int SelectDevice(int index) override;
    QString DeviceChar(int index) const override;
    QString DeviceName(int index) const override;
    int DeviceCount() const override { return static_cast<int>(m_devices.size()); }

protected:
    // Opens every candidate drive with that access; each opened one is passed to named() to fill its
    // names and is listed. 4 when none opens.
    int ScanDrives(bool readWrite, void (*named)(CDAccessDrives&, CDDevice&));
    // The selected drive's handle, or -1.
    int SelectedHandle() const;
    DeviceTransport& Transport() { return *m_transport; }

private:
    std::shared_ptr<DeviceTransport> m_transport;
    std::vector<CDDevice> m_devices;
    int m_selected = -1;
    bool m_initialised = false;
};

} // namespace quillon
