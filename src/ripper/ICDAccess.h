#pragma once
// One way of reaching CD drives. Results are small codes: 0 done, 3 index or track out of range,
// 4 unavailable or failed, 5 sector read failed, 9 no drive selected. Control thread only.

#include "ripper/CDTOC.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace quillon {

enum CDResult { CDOk = 0, CDBadTrackFile = 1, CDOutOfRange = 3, CDFailed = 4, CDReadFailed = 5, CDNoDevice = 9 };

class ICDAccess {
public:
    virtual ~ICDAccess() = default;
    virtual int InitMe() = 0;
    virtual int DeInitMe() = 0;
    virtual int SelectDevice(int index) = 0;
    // The drive's device path (a disc image's cue file for the image); empty outside the list.
    virtual QString DeviceChar(int index) const = 0;
    // Vendor, product and revision joined by single blanks; empty outside the list.
    virtual QString DeviceName(int index) const = 0;
    virtual int DeviceCount() const = 0;
    // 0 with a new table in toc; 4, or 9 with no drive selected.
    virtual int GetTOC(std::unique_ptr<CDTOC>& toc) = 0;
    // Whole 2352-byte sectors into ptr, which holds sectors x 2352 bytes.
    virtual int ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr) = 0;
    virtual int OpenCD() = 0;
    virtual int CloseCD() = 0;
};

} // namespace quillon
