/*
 * Carries out ASPI-style requests on Linux through the SCSI generic (sg) devices. Load opens the
 * devices and records their addresses, and each request for a device is matched to an open handle
 * by adapter, target and unit number. Adapter and device type queries are answered before the call
 * returns, while an SRB_ExecSCSICmd is only queued: the caller waits with WaitFor and calls
 * PollStatus until the status is no longer SS_PENDING. The request block must stay in place for
 * that whole time.
 */
#include "ripper/AspiManager.h"

#include "ripper/CDAccessSPTI.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillon {

namespace {

constexpr unsigned TimeOutMs = 5000;

} // namespace

AspiManager::AspiManager(std::shared_ptr<DeviceTransport> transport) : m_transport(std::move(transport))
{
}

AspiManager::~AspiManager()
{
    for (const Unit& unit : m_units)
        m_transport->Close(unit.handle);
}

// Once a device is held, further calls return true without scanning; after a scan that found
// nothing, the next call tries again. Devices that do not open or give no address are skipped.
bool AspiManager::Load()
{
    if (!m_units.empty())
        return true;
    for (const QString& path : m_transport->GenericDevices()) {
        Unit unit;
        unit.handle = m_transport->Open(path, true);
        if (unit.handle < 0)
            continue;
        if (m_transport->Ioctl(unit.handle, SG_GET_SCSI_ID, &unit.address) < 0) {
            m_transport->Close(unit.handle);
            continue;
        }
        m_units.push_back(unit);
    }
    return !m_units.empty();
}

// Packs the status into the second byte and the adapter count into the lowest one.
uint32_t AspiManager::GetASPI32SupportInfo() const
{
    if (m_units.empty())
        return SS_NO_DEVICE << 8; // no adapter answers
    // The count is the highest host number plus one, because callers address adapters by that
    // number: hosts 0 and 3 give 4.
    int adapters = 0;
    for (const Unit& unit : m_units)
        adapters = std::max(adapters, unit.address.host_no + 1);
    return uint32_t(SS_COMP) << 8 | static_cast<uint32_t>(std::min(adapters, 255));
}

void AspiManager::SendASPI32Command(SRB_HAInquiry& srb) const
{
    int targets = 0;
    for (const Unit& unit : m_units)
        if (unit.address.host_no == srb.HaId)
            targets = std::max(targets, unit.address.scsi_id + 1);
    srb.Status = targets > 0 ? SS_COMP : SS_INVALID_HA;
    srb.HA_Count = static_cast<uint8_t>(GetASPI32SupportInfo() & 0xFF);
    std::memset(srb.HA_Unique, 0, sizeof srb.HA_Unique);
    // This byte carries the target count, the highest SCSI id on the adapter plus one, or 0 for an
    // unknown adapter.
    srb.HA_Unique[3] = static_cast<uint8_t>(std::min(targets, 255));
}

// Sends an INQUIRY and blocks until it is answered or times out. A failed command is reported in
// the same way as an absent device.
void AspiManager::SendASPI32Command(SRB_GDEVBlock& srb) const
{
    const Unit* unit = Find(srb.HaId, srb.Target, srb.Lun);
    if (!unit) {
        srb.Status = SS_NO_DEVICE;
        return;
    }
    uint8_t answer[InquiryBufferSize] = {};
    uint8_t sense[16] = {};
    const ScsiCommand inquiry = CdbInquiry();
    sg_io_hdr_t header{};
    header.interface_id = 'S';
    header.dxfer_direction = SG_DXFER_FROM_DEV;
    header.cmd_len = inquiry.length;
    header.mx_sb_len = 14;
    header.dxfer_len = sizeof answer;
    header.dxferp = answer;
    header.cmdp = const_cast<uint8_t*>(inquiry.cdb.data());
    header.sbp = sense;
    header.timeout = TimeOutMs;
    if (m_transport->Ioctl(unit->handle, SG_IO, &header) < 0 || !ScsiRequestDone(header, sense)) {
        srb.Status = SS_NO_DEVICE;
        return;
    }
    // The low five bits of the first INQUIRY byte are the device type; 0x85 gives 5, a CD or DVD
    // drive.
    srb.DeviceType = answer[0] & 0x1F;
    srb.Status = SS_COMP;
}

// Queues the command without waiting for its result. The header points into srb for the command
// and sense bytes, so srb and its data buffer must not move or be freed while the status is
// SS_PENDING.
void AspiManager::SendASPI32Command(SRB_ExecSCSICmd& srb) const
{
    const Unit* unit = Find(srb.HaId, srb.Target, srb.Lun);
    if (!unit) {
        srb.Status = SS_NO_DEVICE;
        return;
    }
    sg_io_hdr_t& header = srb.request;
    std::memset(&header, 0, sizeof header);
    header.interface_id = 'S';
    header.dxfer_direction = srb.BufLen ? SG_DXFER_FROM_DEV : SG_DXFER_NONE;
    header.cmd_len = srb.CDBLen;
    header.mx_sb_len = std::min<uint8_t>(srb.SenseLen, sizeof srb.SenseArea);
    header.dxfer_len = srb.BufLen;
    header.dxferp = srb.BufLen ? srb.BufPointer : nullptr;
    header.cmdp = srb.CDB;
    header.sbp = srb.SenseArea;
    header.timeout = TimeOutMs;
    srb.handle = unit->handle;
    srb.Status = m_transport->Write(unit->handle, &header, sizeof header) == long(sizeof header) ? SS_PENDING : SS_ERR;
}

// Collects the answer if there is one and does nothing for a request that is not pending.
void AspiManager::PollStatus(SRB_ExecSCSICmd& srb) const
{
    if (srb.Status != SS_PENDING)
        return;
    if (m_transport->Read(srb.handle, &srb.request, sizeof srb.request) != long(sizeof srb.request)) {
        // EAGAIN means that no answer is ready, so the request stays pending. errno must be read
        // before another call can change it.
        if (errno != EAGAIN)
            srb.Status = SS_ERR;
        return;
    }
    srb.Status = ScsiRequestDone(srb.request, srb.SenseArea) ? SS_COMP : SS_ERR;
}

// Waits for the device but leaves the status as it is; PollStatus has to follow.
void AspiManager::WaitFor(const SRB_ExecSCSICmd& srb, int ms) const
{
    if (srb.Status == SS_PENDING)
        m_transport->Wait(srb.handle, ms);
}

// The pointer refers into m_units and holds only while that list is unchanged; an unknown address
// gives null.
const AspiManager::Unit* AspiManager::Find(int adapter, int target, int lun) const
{
    for (const Unit& unit : m_units)
        if (unit.address.host_no == adapter && unit.address.scsi_id == target && unit.address.lun == lun)
            return &unit;
    return nullptr;
}

} // namespace quillon
