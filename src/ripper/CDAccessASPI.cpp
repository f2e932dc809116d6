/*
 * Finds CD-ROM units by asking an ASPI-style manager about adapters, targets and LUNs, then sends
 * the chosen one SCSI commands for its table of contents, raw audio and tray. InitMe must succeed
 * first: it loads the manager and fills m_devices through ScanDevices. SelectDevice then stores an
 * index into that list, which Selected turns into a device or a null pointer for the methods that
 * talk to the drive. Their commands go through ExecSCSICommand, which waits for the manager's
 * asynchronous requests. DeviceChar goes another way and asks the transport which path has the
 * unit's address.
 */
#include "ripper/CDAccessASPI.h"

#include "ripper/modFunctions.h"

#include <QDeadlineTimer>

#include <cstring>

namespace quillon {

namespace {

// SCSI_IOCTL_GET_IDLUN of the Linux SCSI layer: host, channel, LUN and id packed into one word.
constexpr unsigned long ScsiIoctlGetIdLun = 0x5382;
// The kernel writes two ints here, so host_unique_id must stay although DeviceChar reads only
// dev_id; without it the ioctl would write past the struct. dev_id holds the target in bits 0 to
// 7, the LUN in 8 to 15, the channel in 16 to 23 and the host in 24 to 31.
struct IdLun {
    int dev_id = 0;
    int host_unique_id = 0;
};

} // namespace

// The transport is shared with the manager. m_transport is declared first and so takes its copy
// before the move; declared the other way round, it would be left null.
CDAccessASPI::CDAccessASPI(std::shared_ptr<DeviceTransport> transport)
    : m_transport(transport), m_manager(std::move(transport))
{
}

int CDAccessASPI::InitMe()
{
    if (!m_manager.Load())
        return CDFailed;
    // An info word of 0x0102, for example, means status 0x01 (SS_COMP) and two adapters.
    if (((m_manager.GetASPI32SupportInfo() >> 8) & 0xFF) != SS_COMP)
        return CDFailed;
    // Must be set before the scan, which otherwise only clears the list and returns.
    m_initialised = true;
    ScanDevices();
    return m_devices.empty() ? CDFailed : CDOk;
}

void CDAccessASPI::ScanDevices()
{
    m_devices.clear();
    if (!m_initialised)
        return;
    const int adapters = static_cast<int>(m_manager.GetASPI32SupportInfo() & 0xFF);
    for (int adapter = 0; adapter < adapters; ++adapter) {
        SRB_HAInquiry inquiry;
        inquiry.HaId = static_cast<uint8_t>(adapter);
        m_manager.SendASPI32Command(inquiry);
        if (inquiry.Status != SS_COMP)
            continue;
        const int targets = inquiry.HA_Unique[3] == 0 ? 8 : inquiry.HA_Unique[3];
        for (int target = 0; target < targets; ++target) {
            for (int lun = 0; lun < 8; ++lun) {
                SRB_GDEVBlock type;
                type.HaId = static_cast<uint8_t>(adapter);
                type.Target = static_cast<uint8_t>(target);
                type.Lun = static_cast<uint8_t>(lun);
                m_manager.SendASPI32Command(type);
                if (type.Status != SS_COMP || type.DeviceType != DTYPE_CDROM)
                    continue;
                ASPIDevice device;
                device.HostAdapter = type.HaId;
                device.Target = type.Target;
                device.Lun = type.Lun;
                uint8_t names[InquiryBufferSize] = {};
                // A unit whose INQUIRY fails keeps empty names.
                if (ExecSCSICommand(device, CdbInquiry(), names, sizeof names)) {
                    auto field = [&](int offset, int size) {
                        return CutAtNul(QString::fromLatin1(reinterpret_cast<const char*>(names + offset), size));
                    };
                    // Standard INQUIRY data has the vendor in bytes 8 to 15, the product in 16 to
                    // 31 and the revision in 32 to 35.
                    device.Vendor = field(8, 8);
                    device.Product = field(16, 16);
                    device.Revision = field(32, 4);
                }
                m_devices.push_back(device);
            }
        }
    }
}

int CDAccessASPI::DeInitMe()
{
    // The list and the selection stay usable; the devices stay open until the method goes.
    m_initialised = false;
    return CDOk;
}

int CDAccessASPI::SelectDevice(int index)
{
    if (index < 0 || index > DeviceCount() - 1)
        return CDOutOfRange;
    m_selected = index;
    return CDOk;
}

QString CDAccessASPI::DeviceChar(int index) const
{
    if (index < 0 || index >= DeviceCount())
        return {};
    const ASPIDevice& device = m_devices[static_cast<size_t>(index)];
    for (const QString& path : m_transport->Devices()) {
        const int handle = m_transport->Open(path, true);
        if (handle < 0)
            continue;
        IdLun address;
        const bool known = m_transport->Ioctl(handle, ScsiIoctlGetIdLun, &address) >= 0;
        // Closed before the result is looked at, so no handle stays open on either way out.
        m_transport->Close(handle);
        if (!known)
            continue;
        // The port is the host adapter; the path (channel) is not compared.
        const int port = (address.dev_id >> 24) & 0xFF;
        // A dev_id of 0x02000105 gives port 2, LUN 1 and target 5.
        const int lun = (address.dev_id >> 8) & 0xFF;
        const int target = address.dev_id & 0xFF;
        if (port == device.HostAdapter && target == device.Target && lun == device.Lun)
            return path;
    }
    return {};
}

QString CDAccessASPI::DeviceName(int index) const
{
    if (index < 0 || index >= DeviceCount())
        return {};
    const ASPIDevice& d = m_devices[static_cast<size_t>(index)];
    return d.Vendor + QLatin1Char(' ') + d.Product + QLatin1Char(' ') + d.Revision;
}

bool CDAccessASPI::ExecSCSICommand(const ASPIDevice& device, const ScsiCommand& command, void* buffer, uint32_t bytes)
{
    SRB_ExecSCSICmd srb;
    srb.HaId = device.HostAdapter;
    srb.Target = device.Target;
    srb.Lun = device.Lun;
    srb.Flags = SRB_DIR_IN;
    srb.BufLen = bytes;
    srb.BufPointer = bytes ? buffer : nullptr;
    srb.SenseLen = 14;
    srb.CDBLen = command.length;
    std::memcpy(srb.CDB, command.cdb.data(), command.length);
    m_manager.SendASPI32Command(srb);
    const QDeadlineTimer limit(CommandLimitMs);
    // Polling comes before the limit check, so an answer that arrives during the last wait still
    // counts.
    for (;;) {
        m_manager.PollStatus(srb);
        if (srb.Status != SS_PENDING || limit.hasExpired())
            break;
        // The time may run out between the check above and this call; the wait is then 1 ms rather
        // than 0.
        m_manager.WaitFor(srb, static_cast<int>(std::max<qint64>(1, limit.remainingTime())));
    }
    return srb.Status == SS_COMP;
}

const ASPIDevice* CDAccessASPI::Selected() const
{
    return m_selected >= 0 && m_selected < DeviceCount() ? &m_devices[static_cast<size_t>(m_selected)] : nullptr;
}

int CDAccessASPI::GetTOC(std::unique_ptr<CDTOC>& toc)
{
    const ASPIDevice* device = Selected();
    if (!device)
        return CDNoDevice;
    uint8_t buffer[TOCBufferSize] = {};
    auto table = std::make_unique<CDTOC>();
    if (!ExecSCSICommand(*device, CdbReadTOC(), buffer, sizeof buffer) || !TOCFromBuffer(buffer, *table))
        return CDFailed;
    // The caller's toc is replaced only now, so a failed read leaves its old table in place.
    toc = std::move(table);
    return CDOk;
}

int CDAccessASPI::ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr)
{
    const ASPIDevice* device = Selected();
    if (!device || sectors <= 0)
        return CDReadFailed;
    const uint32_t bytes = static_cast<uint32_t>(sectors) * RawSectorSize;
    return ExecSCSICommand(*device, CdbReadCD(lba, sectors), ptr, bytes) ? CDOk : CDReadFailed;
}

int CDAccessASPI::OpenCD()
{
    const ASPIDevice* device = Selected();
    if (!device)
        return CDNoDevice;
    return ExecSCSICommand(*device, CdbStartStop(false), nullptr, 0) ? CDOk : CDFailed;
}

int CDAccessASPI::CloseCD()
{
    const ASPIDevice* device = Selected();
    if (!device)
        return CDNoDevice;
    return ExecSCSICommand(*device, CdbStartStop(true), nullptr, 0) ? CDOk : CDFailed;
}

} // namespace quillon
