/*
 * Drives a CD-ROM through the kernel's CD-ROM ioctls, on the handle that SelectedHandle gives
 * after InitMe and SelectDevice. GetTOC has ReadTOCBuffer build a READ TOC style answer from one
 * ioctl per track, turns its minute/second/frame addresses into LBAs in place, and gives the
 * buffer to the same TOCFromBuffer parser as the SCSI methods. Audio is read in pieces of at most
 * MaxFramesPerRead.
 */
#include "ripper/CDAccessIOCTL.h"

#include "ripper/CDAccessSPTI.h"

#include <linux/cdrom.h>

#include <algorithm>

namespace quillon {

namespace {

// The driver takes at most one second of audio per request.
constexpr int MaxFramesPerRead = 75;

void FixedName(CDAccessDrives&, CDDevice& device)
{
    device.Vendor = QStringLiteral("Generic");
    device.Product = QStringLiteral("CD-ROM drive");
    device.Revision = QStringLiteral("v1");
}

} // namespace

// 00:02:00 gives 0 and 03:10:20 gives 14120. For minutes 90 to 99 the result is negative: 99:59:74
// gives 449849 - 450000 = -151.
int32_t MSFToLBA(uint8_t minute, uint8_t second, uint8_t frame)
{
    int32_t lba = minute * 4500 + second * 75 + frame - 150;
    if (minute >= 90)
        lba -= 450000;
    return lba;
}

CDAccessIOCTL::CDAccessIOCTL(std::shared_ptr<DeviceTransport> transport)
    : CDAccessDrives(std::move(transport))
{
}

int CDAccessIOCTL::InitMe()
{
    return ScanDrives(false, &FixedName);
}

// The caller must pass a zeroed buffer, since the reserved bytes are not written. Its 804 bytes
// hold the 4-byte header and 100 entries of 8 bytes: tracks 1 to 99 and the lead-out.
bool CDAccessIOCTL::ReadTOCBuffer(int handle, uint8_t* buffer)
{
    cdrom_tochdr header{};
    if (Transport().Ioctl(handle, CDROMREADTOCHDR, &header) < 0 || header.cdth_trk1 == 0)
        return false;
    const int first = header.cdth_trk0;
    const int last = std::min<int>(header.cdth_trk1, 99);
    buffer[2] = static_cast<uint8_t>(first);
    buffer[3] = static_cast<uint8_t>(last);
    int slot = 0;
    auto entry = [&](int track) {
        cdrom_tocentry e{};
        e.cdte_track = static_cast<uint8_t>(track);
        e.cdte_format = CDROM_MSF;
        if (Transport().Ioctl(handle, CDROMREADTOCENTRY, &e) < 0)
            return false;
        uint8_t* d = buffer + 4 + 8 * slot++;
        // ADR goes in the high four bits and control in the low four: ADR 1 with control 4 gives
        // 0x14.
        d[1] = static_cast<uint8_t>((e.cdte_adr << 4) | (e.cdte_ctrl & 0x0F));
        d[2] = static_cast<uint8_t>(track);
        d[5] = e.cdte_addr.msf.minute;
        d[6] = e.cdte_addr.msf.second;
        d[7] = e.cdte_addr.msf.frame;
        return true;
    };
    for (int track = first; track <= last; ++track)
        if (!entry(track))
            return false;
    if (!entry(CDROM_LEADOUT))
        return false;
    // The length field does not count its own two bytes: 12 tracks and the lead-out make 2 + 8 x
    // 13 = 106.
    const int length = 2 + 8 * slot;
    buffer[0] = static_cast<uint8_t>(length >> 8);
    buffer[1] = static_cast<uint8_t>(length & 0xFF);
    return true;
}

int CDAccessIOCTL::GetTOC(std::unique_ptr<CDTOC>& toc)
{
    const int handle = SelectedHandle();
    if (handle < 0)
        return CDNoDevice;
    uint8_t buffer[TOCBufferSize] = {};
    if (!ReadTOCBuffer(handle, buffer) || buffer[3] == 0)
        return CDFailed;
    // Rewrite each address as an LBA, so the table looks as READ TOC's LBA form does.
    for (int i = 1; i <= buffer[3] + 1; ++i) {
        uint8_t* d = buffer + 4 + 8 * (i - 1);
        // Worked out before the writes below, which overwrite the bytes it is read from. An LBA of
        // 14120 is 0x3728, so d[4] to d[7] become 00 00 37 28.
        const int32_t lba = MSFToLBA(d[5], d[6], d[7]);
        d[4] = static_cast<uint8_t>(static_cast<uint32_t>(lba) >> 24);
        d[5] = static_cast<uint8_t>(static_cast<uint32_t>(lba) >> 16);
        d[6] = static_cast<uint8_t>(static_cast<uint32_t>(lba) >> 8);
        d[7] = static_cast<uint8_t>(lba);
    }
    auto table = std::make_unique<CDTOC>();
    if (!TOCFromBuffer(buffer, *table))
        return CDFailed;
    toc = std::move(table);
    return CDOk;
}

int CDAccessIOCTL::ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr)
{
    const int handle = SelectedHandle();
    if (handle < 0 || sectors <= 0)
        return CDReadFailed;
    auto* out = static_cast<uint8_t*>(ptr);
    // 200 sectors go as 75, 75 and 50. When a later piece fails, the earlier ones are already in
    // the caller's memory.
    for (int32_t done = 0; done < sectors;) {
        cdrom_read_audio request{};
        request.addr.lba = lba + done;
        request.addr_format = CDROM_LBA;
        request.nframes = std::min(sectors - done, MaxFramesPerRead);
        request.buf = out + static_cast<size_t>(done) * RawSectorSize;
        if (Transport().Ioctl(handle, CDROMREADAUDIO, &request) < 0)
            return CDReadFailed;
        done += request.nframes;
    }
    return CDOk;
}

int CDAccessIOCTL::OpenCD()
{
    const int handle = SelectedHandle();
    if (handle < 0)
        return CDNoDevice;
    return Transport().Ioctl(handle, CDROMEJECT, nullptr) < 0 ? CDFailed : CDOk;
}

int CDAccessIOCTL::CloseCD()
{
    const int handle = SelectedHandle();
    if (handle < 0)
        return CDNoDevice;
    return Transport().Ioctl(handle, CDROMCLOSETRAY, nullptr) < 0 ? CDFailed : CDOk;
}

} // namespace quillon
