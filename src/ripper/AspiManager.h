#pragma once
// The ASPI manager of the third CD access method, over the Linux SCSI generic driver: every /dev/sg*
// device is a unit at its SCSI address (host adapter, target, LUN), and the manager's request blocks are
// answered the ASPI way. Commands run asynchronously: SendASPI32Command starts one and leaves its status
// SS_PENDING until PollStatus finds its answer. Control thread only.

#include "ripper/DeviceTransport.h"

#include <scsi/sg.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

enum AspiStatus : uint8_t {
    SS_PENDING = 0x00,
    SS_COMP = 0x01,
    SS_ABORTED = 0x02,
    SS_ERR = 0x04,
    SS_INVALID_HA = 0x81,
    SS_NO_DEVICE = 0x82,
};
constexpr uint8_t SC_HA_INQUIRY = 0;
constexpr uint8_t SC_GET_DEV_TYPE = 1;
constexpr uint8_t SC_EXEC_SCSI_CMD = 2;
constexpr uint8_t SRB_DIR_IN = 0x08;
constexpr uint8_t DTYPE_CDROM = 5;

struct SRB_HAInquiry {
    uint8_t HaId = 0;
    uint8_t Status = SS_PENDING;
    uint8_t HA_Count = 0;
    uint8_t HA_Unique[16] = {}; // byte 3: the number of targets to try (0 means 8)
};

struct SRB_GDEVBlock {
    uint8_t HaId = 0;
    uint8_t Target = 0;
    uint8_t Lun = 0;
    uint8_t Status = SS_PENDING;
    uint8_t DeviceType = 0;
};

struct SRB_ExecSCSICmd {
    uint8_t HaId = 0;
    uint8_t Target = 0;
    uint8_t Lun = 0;
    uint8_t Flags = 0;
    uint8_t Status = SS_PENDING;
    uint32_t BufLen = 0;
    void* BufPointer = nullptr;
    uint8_t SenseLen = 14;
    uint8_t CDBLen = 0;
    uint8_t CDB[16] = {};
    uint8_t SenseArea[16] = {};
    // The driver's request while the command runs.
    sg_io_hdr_t request{};
    int handle = -1;
};

class AspiManager {
public:
    explicit AspiManager(std::shared_ptr<DeviceTransport> transport);
    ~AspiManager();
    AspiManager(const AspiManager&) = delete;
    AspiManager& operator=(const AspiManager&) = delete;

    // Opens the SCSI generic devices and reads their addresses: what loading the manager's library is to
    // ASPI. False when the driver offers no device.
    bool Load();
    // Bits 8 to 15 the status (SS_COMP when the manager works), bits 0 to 7 the number of host adapters.
    uint32_t GetASPI32SupportInfo() const;
    void SendASPI32Command(SRB_HAInquiry& srb) const;
    // The device type comes from the unit's own INQUIRY answer.
    void SendASPI32Command(SRB_GDEVBlock& srb) const;
    // Starts the command: its status is SS_PENDING while it runs, or an error status at once.
    void SendASPI32Command(SRB_ExecSCSICmd& srb) const;
    // Reads a pending command's answer when it has come, which settles its status.
    void PollStatus(SRB_ExecSCSICmd& srb) const;
    // Waits at most `ms` for a pending command's unit to have its answer ready.
    void WaitFor(const SRB_ExecSCSICmd& srb, int ms) const;

private:
    struct Unit {
        int handle = -1;
        sg_scsi_id address{};
    };
    const Unit* Find(int adapter, int target, int lun) const;

    std::shared_ptr<DeviceTransport> m_transport;
    std::vector<Unit> m_units;
};

} // namespace quillon
