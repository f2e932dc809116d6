#pragma once
// CD access through the Linux CD-ROM ioctls: the table of contents in minute/second/frame form,
// raw audio reads and the tray. Needs only read access; every drive has the same fixed name.

#include "ripper/CDAccessDrives.h"

namespace quillon {

// M x 4500 + S x 75 + F - 150, less a further 450000 from minute 90 on.
int32_t MSFToLBA(uint8_t minute, uint8_t second, uint8_t frame);

class CDAccessIOCTL : public CDAccessDrives {
public:
    explicit CDAccessIOCTL(std::shared_ptr<DeviceTransport> transport = SystemDevices());

    int InitMe() override;
    int GetTOC(std::unique_ptr<CDTOC>& toc) override;
    int ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr) override;
    int OpenCD() override;
    int CloseCD() override;

private:
    // Fills an 804-byte TOC buffer with MSF addresses; false when the drive does not answer.
    bool ReadTOCBuffer(int handle, uint8_t* buffer);
};

} // namespace quillon
