#pragma once
// CD access through the ASPI manager (AspiManager.h, over the SCSI generic devices): the drives are found
// by a scan of host adapters, targets and LUNs for units of device type CD-ROM, addressed by their SCSI
// address, and sent the same command blocks as the SCSI pass-through method. A command's status is polled
// until it is no longer pending; between polls the control thread sleeps on the device (no busy wait), and
// a command that never ends fails after the drive's own time-out and a margin.

#include "ripper/AspiManager.h"
#include "ripper/CDAccessSPTI.h"
#include "ripper/ICDAccess.h"

#include <vector>

namespace quillon {

struct ASPIDevice {
    uint8_t HostAdapter = 0;
    uint8_t Target = 0;
    uint8_t Lun = 0;
    QString Vendor;
    QString Product;
    QString Revision;
};

class CDAccessASPI : public ICDAccess {
public:
    // How long a command may stay pending: the drive's own 5 s time-out and a margin.
    int CommandLimitMs = 6000;

    explicit CDAccessASPI(std::shared_ptr<DeviceTransport> transport = SystemDevices());

    int InitMe() override;
    int DeInitMe() override;
    int SelectDevice(int index) override;
    // The CD-ROM volume device (/dev/srN) whose SCSI address is the unit's; empty when none is.
    QString DeviceChar(int index) const override;
    QString DeviceName(int index) const override;
    int DeviceCount() const override { return static_cast<int>(m_devices.size()); }
    int GetTOC(std::unique_ptr<CDTOC>& toc) override;
    int ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr) override;
    int OpenCD() override;
    int CloseCD() override;

private:
    void ScanDevices();
    bool ExecSCSICommand(const ASPIDevice& device, const ScsiCommand& command, void* buffer, uint32_t bytes);
    const ASPIDevice* Selected() const;

    std::shared_ptr<DeviceTransport> m_transport;
    AspiManager m_manager;
    std::vector<ASPIDevice> m_devices;
    int m_selected = -1;
    bool m_initialised = false;
};

} // namespace quillon
