#pragma once
// The last CD access method, tried when none of the three drive methods found a drive: libcdio, which
// reads the machine's drives and the host's disc image (a BIN/CUE file standing for a disc) alike.

#include "ripper/DiscReader.h"
#include "ripper/ICDAccess.h"

#include <vector>

namespace quillon {

class CDAccessImage : public ICDAccess {
public:
    explicit CDAccessImage(std::shared_ptr<DiscReader> reader = CdioDiscs());

    int InitMe() override;
    int DeInitMe() override;
    int SelectDevice(int index) override;
    QString DeviceChar(int index) const override;
    QString DeviceName(int index) const override;
    int DeviceCount() const override { return static_cast<int>(m_devices.size()); }
    int GetTOC(std::unique_ptr<CDTOC>& toc) override;
    int ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr) override;
    int OpenCD() override;
    int CloseCD() override;

private:
    struct Device {
        QString path;
        DriveNames names;
    };
    const Device* Selected() const;

    std::shared_ptr<DiscReader> m_reader;
    std::vector<Device> m_devices;
    int m_selected = -1;
};

} // namespace quillon
