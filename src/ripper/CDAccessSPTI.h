#pragma once
// CD access through SCSI pass-through: MMC command blocks sent with SG_IO to /dev/sr*, which must open
// for reading and writing. A command counts as done only when the transport call, the SCSI status, the
// host and driver status and the sense data all say so.

#include "ripper/CDAccessDrives.h"

#include <scsi/sg.h>

#include <array>

namespace quillon {

// The command blocks, 12 bytes each (the first CdbLength bytes are sent).
struct ScsiCommand {
    std::array<uint8_t, 12> cdb{};
    uint8_t length = 0;
};
ScsiCommand CdbStartStop(bool load);
ScsiCommand CdbInquiry();
ScsiCommand CdbReadTOC();
ScsiCommand CdbReadCD(int32_t lba, int32_t sectors);

// Whether an answered request delivered: the SCSI, host and driver status and the sense data all say so
// (a recovered error counts as done). Shared with the SCSI generic method.
bool ScsiRequestDone(const sg_io_hdr_t& header, const uint8_t* sense);

constexpr int TOCBufferSize = 804;
constexpr int InquiryBufferSize = 76;
constexpr int RawSectorSize = 2352;

class CDAccessSPTI : public CDAccessDrives {
public:
    explicit CDAccessSPTI(std::shared_ptr<DeviceTransport> transport = SystemDevices());

    int InitMe() override;
    int GetTOC(std::unique_ptr<CDTOC>& toc) override;
    int ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr) override;
    int OpenCD() override;
    int CloseCD() override;

private:
    bool ExecSCSICommand(int handle, const ScsiCommand& command, void* buffer, uint32_t bytes);
    static void ReadDeviceName(CDAccessDrives& self, CDDevice& device);
};

} // namespace quillon
