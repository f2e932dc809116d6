/*
 * Builds SCSI command blocks and sends them to a drive in one blocking SG_IO call each, taking
 * success from ScsiRequestDone. InitMe opens the drives for reading and writing and fetches their
 * names through ReadDeviceName; the other calls then use the handle of the selected drive. The Cdb
 * functions only fill bytes, with multi-byte fields high byte first, and the ASPI method sends the
 * same blocks by its own route.
 */
#include "ripper/CDAccessSPTI.h"

#include "ripper/modFunctions.h"

#include <cstring>

namespace quillon {

namespace {

constexpr uint8_t StatusGood = 0x00;
constexpr uint8_t StatusCheckCondition = 0x02;
// This driver bit only says that sense data came, so it is masked out before the driver status is
// tested for errors.
constexpr int DriverSense = 0x08;
constexpr int SenseKeyRecovered = 1;
constexpr unsigned TimeOutMs = 5000;

// The sense key of fixed (0x70, 0x71) or descriptor (0x72, 0x73) sense data; 0 when none came.
int SenseKey(const uint8_t* sense, int length)
{
    if (length < 3)
        return 0;
    const int response = sense[0] & 0x7F;
    if (response == 0x72 || response == 0x73)
        return sense[1] & 0x0F;
    if (response == 0x70 || response == 0x71)
        return sense[2] & 0x0F;
    return 0;
}

} // namespace

bool ScsiRequestDone(const sg_io_hdr_t& header, const uint8_t* sense)
{
    if (header.host_status != 0 || (header.driver_status & ~DriverSense) != 0)
        return false;
    const int key = SenseKey(sense, header.sb_len_wr);
    // Status GOOD passes with sense key 0 or 1. CHECK CONDITION passes with key 1 alone, so one
    // without readable sense data (key 0) fails.
    if (header.status == StatusGood)
        return key <= SenseKeyRecovered;
    // CHECK CONDITION that only reports a recovered error still delivered its data.
    return header.status == StatusCheckCondition && key == SenseKeyRecovered;
}

ScsiCommand CdbStartStop(bool load)
{
    ScsiCommand c;
    c.length = 6;
    c.cdb[0] = 0x1B;
    // Bit 1 asks for the tray to move and bit 0 chooses load over eject. Byte 1 stays 0, so the
    // drive answers when the move is over, and a move longer than the time-out fails.
    c.cdb[4] = load ? 0x03 : 0x02;
    return c;
}

ScsiCommand CdbInquiry()
{
    ScsiCommand c;
    c.length = 6;
    c.cdb[0] = 0x12;
    c.cdb[4] = InquiryBufferSize;
    return c;
}

ScsiCommand CdbReadTOC()
{
    ScsiCommand c;
    c.length = 10;
    c.cdb[0] = 0x43;
    // 804 is 0x0324, sent high byte first. Byte 1 stays 0, which asks for LBA addresses rather
    // than minute/second/frame.
    c.cdb[7] = static_cast<uint8_t>(HiByte(TOCBufferSize));
    c.cdb[8] = TOCBufferSize & 0xFF;
    return c;
}

ScsiCommand CdbReadCD(int32_t lba, int32_t sectors)
{
    ScsiCommand c;
    c.length = 12;
    c.cdb[0] = 0xBE;
    // LBA 150000 is 0x000249F0, so bytes 2 to 5 are 00 02 49 F0. The sector count has only three
    // bytes.
    c.cdb[2] = static_cast<uint8_t>(ShiftRight(lba, 24) & 0xFF);
    c.cdb[3] = static_cast<uint8_t>(ShiftRight(lba, 16) & 0xFF);
    c.cdb[4] = static_cast<uint8_t>(HiByte(lba));
    c.cdb[5] = static_cast<uint8_t>(lba & 0xFF);
    c.cdb[6] = static_cast<uint8_t>(ShiftRight(sectors, 16) & 0xFF);
    c.cdb[7] = static_cast<uint8_t>(HiByte(sectors));
    c.cdb[8] = static_cast<uint8_t>(sectors & 0xFF);
    // Asks for sync, headers, user data and error correction bytes without subchannel data: the
    // whole 2352 bytes of a sector.
    c.cdb[9] = 0xF8;
    return c;
}

CDAccessSPTI::CDAccessSPTI(std::shared_ptr<DeviceTransport> transport)
    : CDAccessDrives(std::move(transport))
{
}

int CDAccessSPTI::InitMe()
{
    return ScanDrives(true, &CDAccessSPTI::ReadDeviceName);
}

// The cast holds because only CDAccessSPTI::InitMe passes this function to ScanDrives.
void CDAccessSPTI::ReadDeviceName(CDAccessDrives& self, CDDevice& device)
{
    uint8_t buffer[InquiryBufferSize] = {};
    // A drive whose INQUIRY fails keeps empty names.
    if (!static_cast<CDAccessSPTI&>(self).ExecSCSICommand(device.handle, CdbInquiry(), buffer, sizeof buffer))
        return;
    auto field = [&](int offset, int size) {
        return CutAtNul(QString::fromLatin1(reinterpret_cast<const char*>(buffer + offset), size));
    };
    device.Vendor = field(8, 8);
    device.Product = field(16, 16);
    device.Revision = field(32, 4);
}

bool CDAccessSPTI::ExecSCSICommand(int handle, const ScsiCommand& command, void* buffer, uint32_t bytes)
{
    uint8_t sense[16] = {};
    std::array<uint8_t, 12> cdb = command.cdb;
    sg_io_hdr_t header;
    // Fields not set below, such as flags and iovec_count, must be zero for the driver.
    std::memset(&header, 0, sizeof header);
    header.interface_id = 'S';
    header.dxfer_direction = bytes ? SG_DXFER_FROM_DEV : SG_DXFER_NONE;
    header.cmd_len = command.length;
    header.mx_sb_len = 14;
    header.dxfer_len = bytes;
    header.dxferp = bytes ? buffer : nullptr;
    header.cmdp = cdb.data();
    header.sbp = sense;
    header.timeout = TimeOutMs;
    if (Transport().Ioctl(handle, SG_IO, &header) < 0)
        return false;
    return ScsiRequestDone(header, sense);
}

int CDAccessSPTI::GetTOC(std::unique_ptr<CDTOC>& toc)
{
    const int handle = SelectedHandle();
    if (handle < 0)
        return CDNoDevice;
    uint8_t buffer[TOCBufferSize] = {};
    auto table = std::make_unique<CDTOC>();
    if (!ExecSCSICommand(handle, CdbReadTOC(), buffer, sizeof buffer) || !TOCFromBuffer(buffer, *table))
        return CDFailed;
    toc = std::move(table);
    return CDOk;
}

int CDAccessSPTI::ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr)
{
    const int handle = SelectedHandle();
    if (handle < 0 || sectors <= 0)
        return CDReadFailed;
    const uint32_t bytes = static_cast<uint32_t>(sectors) * RawSectorSize;
    return ExecSCSICommand(handle, CdbReadCD(lba, sectors), ptr, bytes) ? CDOk : CDReadFailed;
}

int CDAccessSPTI::OpenCD()
{
    const int handle = SelectedHandle();
    if (handle < 0)
        return CDNoDevice;
    return ExecSCSICommand(handle, CdbStartStop(false), nullptr, 0) ? CDOk : CDFailed;
}

int CDAccessSPTI::CloseCD()
{
    const int handle = SelectedHandle();
    if (handle < 0)
        return CDNoDevice;
    return ExecSCSICommand(handle, CdbStartStop(true), nullptr, 0) ? CDOk : CDFailed;
}

} // namespace quillon
