/*
 * Answers device calls from a list of drives in memory, so that code which talks to CD drives can
 * run without hardware. Open turns a path into a handle whose number holds the drive's index and
 * the kind of device, and the other calls work the index out again. Ioctl leads to Scsi or Cdrom,
 * while Write runs a SCSI command at once and keeps the finished header until Read fetches it.
 * Both ways of reading audio fill sectors through SectorBytes and fail through ReadFails, so they
 * agree on data and errors. Handled commands are logged in sent for a test to inspect.
 */
#include "FakeDrive.h"

#include <linux/cdrom.h>
#include <scsi/sg.h>

#include <cerrno>
#include <cstring>

namespace ripper_test {

// Fills one sector of 2352 bytes with 1176 rising 16-bit words, low byte first, so a test can work
// out any sector from its address. Sector 10 starts with word 70, bytes 46 00 in hex. Each sector
// starts 7 words further along than the one before, so a read from the wrong address shows. The
// caller's buffer must hold all 2352 bytes.
void SectorBytes(int32_t lba, uint8_t* out)
{
    for (int i = 0; i < 1176; ++i) {
        const uint16_t word = static_cast<uint16_t>(lba * 7 + i);
        out[2 * i] = static_cast<uint8_t>(word);
        out[2 * i + 1] = static_cast<uint8_t>(word >> 8);
    }
}

// Builds a drive whose tracks all have control 0, which marks plain audio. The inquiry text is
// padded to the fixed SCSI widths: 8 characters for the maker, 16 for the model and 4 for the
// revision.
FakeDrive::Drive AudioDrive(const QString& path, const std::vector<int32_t>& frames)
{
    FakeDrive::Drive drive;
    drive.path = path;
    for (int32_t f : frames)
        drive.tracks.push_back({f, 0});
    drive.inquiry = QByteArray("TEAC    CD-W552E        1.09");
    return drive;
}

// Drives without a path are skipped, so a position in this list need not be the drive's index in
// drives.
QStringList FakeDrive::Devices()
{
    QStringList paths;
    for (const Drive& d : drives)
        if (!d.path.isEmpty())
            paths << d.path;
    return paths;
}

// Volume devices are handles 100 + i, SCSI generic devices 200 + i.
constexpr int GenericBase = 200;

// The first drive that matches wins: drive 1 gives 101 by its volume path and 201 by its generic
// path. Asking for write access matters just for the volume path. The two ranges stay apart while
// there are no more than 100 drives.
int FakeDrive::Open(const QString& path, bool readWrite)
{
    for (size_t i = 0; i < drives.size(); ++i) {
        if (!drives[i].path.isEmpty() && drives[i].path == path)
            return readWrite && !drives[i].opensReadWrite ? -1 : static_cast<int>(i) + 100;
        if (!drives[i].genericPath.isEmpty() && drives[i].genericPath == path)
            return static_cast<int>(i) + GenericBase;
    }
    return -1;
}

QStringList FakeDrive::GenericDevices()
{
    QStringList paths;
    for (const Drive& d : drives)
        if (!d.genericPath.isEmpty())
            paths << d.genericPath;
    return paths;
}

long FakeDrive::Write(int handle, const void* data, unsigned long size)
{
    // A handle below 200 turns into a huge unsigned index, so the one range check covers both
    // ends.
    const size_t index = static_cast<size_t>(handle - GenericBase);
    if (index >= drives.size() || size != sizeof(sg_io_hdr_t))
        return -1;
    sg_io_hdr_t header;
    std::memcpy(&header, data, sizeof header);
    // Scsi fills the caller's data buffer now, through the pointer in the header. The status goes
    // to this local copy, which the caller sees after a successful Read.
    Scsi(drives[index], &header);
    // There is one slot for each handle, so a second Write before the Read replaces the first
    // answer.
    Pending& pending = m_pending[handle];
    pending.header.assign(reinterpret_cast<uint8_t*>(&header), reinterpret_cast<uint8_t*>(&header) + sizeof header);
    pending.pollsLeft = pendingPolls;
    return static_cast<long>(size);
}

long FakeDrive::Read(int handle, void* data, unsigned long size)
{
    const auto it = m_pending.find(handle);
    if (it == m_pending.end() || size != it->second.header.size()) {
        errno = EBADF;
        return -1;
    }
    // A positive count makes that many reads fail with EAGAIN: with 2, the third read succeeds. A
    // negative count is never lowered, so the answer never comes.
    if (it->second.pollsLeft != 0) {
        if (it->second.pollsLeft > 0)
            --it->second.pollsLeft;
        ++polls;
        errno = EAGAIN;
        return -1;
    }
    std::memcpy(data, it->second.header.data(), size);
    // An answer can be fetched once; a further Read gives EBADF until the next Write.
    m_pending.erase(it);
    return static_cast<long>(size);
}

// Returns at once and ignores the timeout. It does not lower the count, so a command becomes ready
// through calls to Read, not through waiting.
int FakeDrive::Wait(int handle, int)
{
    ++waits;
    const auto it = m_pending.find(handle);
    return it != m_pending.end() && it->second.pollsLeft == 0 ? 1 : 0;
}

// Tracks follow each other from address 0 without gaps, so the lead-out is the sum of their
// lengths: 300 and 375 frames give 675.
int32_t FakeDrive::LeadOut(const Drive& drive) const
{
    int32_t lba = 0;
    for (const FakeTrack& t : drive.tracks)
        lba += t.frames;
    return lba;
}

// A negative failCount makes bad sectors fail for good; otherwise each one fails that many times
// and then reads well. The count is kept for each sector and the search stops at the first
// failure. With failCount 1 and two bad sectors in the range, the first two reads fail and the
// third succeeds.
bool FakeDrive::ReadFails(int32_t lba, int frames)
{
    for (int32_t s = lba; s < lba + frames; ++s) {
        if (!badSectors.count(s))
            continue;
        if (failCount < 0)
            return true;
        int& done = m_failures[s];
        if (done < failCount) {
            ++done;
            return true;
        }
    }
    return false;
}

int FakeDrive::Ioctl(int handle, unsigned long request, void* argument)
{
    if (handle >= GenericBase) {
        const size_t index = static_cast<size_t>(handle - GenericBase);
        if (index >= drives.size())
            return -1;
        const Drive& d = drives[index];
        if (request == SG_GET_SCSI_ID) {
            auto* id = static_cast<sg_scsi_id*>(argument);
            *id = sg_scsi_id{};
            id->host_no = d.host;
            id->channel = d.channel;
            id->scsi_id = d.target;
            id->lun = d.lun;
            id->scsi_type = d.deviceType;
            return 0;
        }
        // A generic device knows SCSI commands and its address; the CD-ROM requests below are for
        // volume handles.
        return request == SG_IO ? Scsi(drives[index], argument) : -1;
    }
    const size_t index = static_cast<size_t>(handle - 100);
    if (index >= drives.size())
        return -1;
    if (request == SG_IO)
        return Scsi(drives[index], argument);
    if (request == 0x5382) { // SCSI_IOCTL_GET_IDLUN
        if (drives[index].genericPath.isEmpty())
            return -1;
        auto* idLun = static_cast<int*>(argument);
        const Drive& d = drives[index];
        // Packs four numbers into one int, a byte each, with the target lowest: host 1, channel 0,
        // target 2 and lun 0 give 0x01000002.
        idLun[0] = (d.target & 0xFF) | (d.lun & 0xFF) << 8 | (d.channel & 0xFF) << 16 | (d.host & 0xFF) << 24;
        idLun[1] = 0;
        return 0;
    }
    return Cdrom(drives[index], request, argument);
}

// Returns 0 even when the command fails, as SG_IO does: the call itself worked, and the outcome
// stands in the header's status fields. The command is logged before it runs, so failed ones are
// in sent too.
int FakeDrive::Scsi(Drive& drive, void* argument)
{
    auto* h = static_cast<sg_io_hdr_t*>(argument);
    Sent record;
    record.cdb.assign(h->cmdp, h->cmdp + h->cmd_len);
    record.transferLength = h->dxfer_len;
    record.request = SG_IO;
    sent.push_back(record);
    auto* data = static_cast<uint8_t*>(h->dxferp);
    // Reports a failed command with sense data in the fixed format. Byte 7 says 6 more bytes
    // follow the first 8, which makes 14, so a smaller sense buffer gets the status alone.
    auto checkCondition = [&](uint8_t key, uint8_t asc) {
        h->status = 0x02;
        h->driver_status = 0x08;
        if (h->mx_sb_len >= 14) {
            std::memset(h->sbp, 0, h->mx_sb_len);
            h->sbp[0] = 0x70;
            h->sbp[2] = key;
            h->sbp[7] = 6;
            h->sbp[12] = asc;
            h->sb_len_wr = 14;
        }
        return 0;
    };
    h->status = 0;
    h->host_status = 0;
    h->driver_status = 0;
    h->sb_len_wr = 0;
    const uint8_t* c = h->cmdp;
    switch (c[0]) {
    case 0x12: // INQUIRY
        std::memset(data, 0, h->dxfer_len);
        data[0] = drive.deviceType;
        // The names start at byte 8 of the reply and take at most 28 bytes, so the caller's buffer
        // needs at least 36.
        std::memcpy(data + 8, drive.inquiry.constData(), static_cast<size_t>(std::min<qsizetype>(drive.inquiry.size(), 28)));
        break;
    case 0x43: { // READ TOC, LBA form
        if (!drive.hasDisc)
            return checkCondition(2, 0x3A); // NOT READY, MEDIUM NOT PRESENT
        std::memset(data, 0, h->dxfer_len);
        const int last = static_cast<int>(drive.tracks.size());
        data[2] = 1;
        data[3] = static_cast<uint8_t>(last);
        int32_t lba = 0;
        // Runs once more than there are tracks, to add the lead-out as number 0xAA. Tracks of 300
        // and 375 frames give starts of 0, 300 and 675. The caller's buffer needs 4 + 8 * (tracks
        // + 1) bytes.
        for (int i = 0; i <= last; ++i) {
            uint8_t* d = data + 4 + 8 * i;
            d[1] = static_cast<uint8_t>(0x10 | (i < last ? drive.tracks[static_cast<size_t>(i)].control : 0));
            d[2] = static_cast<uint8_t>(i < last ? i + 1 : 0xAA);
            d[4] = static_cast<uint8_t>(lba >> 24);
            d[5] = static_cast<uint8_t>(lba >> 16);
            d[6] = static_cast<uint8_t>(lba >> 8);
            d[7] = static_cast<uint8_t>(lba);
            if (i < last)
                lba += drive.tracks[static_cast<size_t>(i)].frames;
        }
        break;
    }
    case 0xBE: { // READ CD
        // The address takes four bytes and the frame count three, both with the highest byte
        // first.
        const int32_t lba = (c[2] << 24) | (c[3] << 16) | (c[4] << 8) | c[5];
        const int frames = (c[6] << 16) | (c[7] << 8) | c[8];
        // A read may end exactly at the lead-out. This check comes before ReadFails, so a refused
        // range uses up none of a bad sector's failures.
        if (!drive.hasDisc || lba < 0 || lba + frames > LeadOut(drive))
            return checkCondition(5, 0x21); // ILLEGAL REQUEST, LBA OUT OF RANGE
        if (ReadFails(lba, frames))
            return checkCondition(3, 0x11); // MEDIUM ERROR, UNRECOVERED READ ERROR
        for (int i = 0; i < frames; ++i)
            SectorBytes(lba + i, data + 2352 * i);
        break;
    }
    case 0x1B: // START STOP UNIT
        break;
    default:
        return checkCondition(5, 0x20);
    }
    // Forced values replace the result after the command has run, so the data is already in the
    // buffer. Commands that ended in checkCondition have returned by now and keep their own
    // status.
    if (forceStatus) {
        h->status = status;
        h->host_status = hostStatus;
        h->driver_status = driverStatus;
    }
    return 0;
}

int FakeDrive::Cdrom(Drive& drive, unsigned long request, void* argument)
{
    Sent record;
    record.request = request;
    switch (request) {
    case CDROMREADTOCHDR: {
        sent.push_back(record);
        if (!drive.hasDisc)
            return -1;
        auto* h = static_cast<cdrom_tochdr*>(argument);
        h->cdth_trk0 = 1;
        h->cdth_trk1 = static_cast<uint8_t>(drive.tracks.size());
        return 0;
    }
    case CDROMREADTOCENTRY: {
        sent.push_back(record);
        auto* e = static_cast<cdrom_tocentry*>(argument);
        // The lead-out counts as one past the last track, so the loop below adds up all tracks to
        // find its address.
        const int track = e->cdte_track == CDROM_LEADOUT ? static_cast<int>(drive.tracks.size()) + 1 : e->cdte_track;
        if (!drive.hasDisc || track < 1 || track > static_cast<int>(drive.tracks.size()) + 1 || e->cdte_format != CDROM_MSF)
            return -1;
        int32_t lba = 0;
        for (int i = 1; i < track; ++i)
            lba += drive.tracks[static_cast<size_t>(i - 1)].frames;
        // Minute, second and frame addresses start 150 frames, or 2 seconds, before address 0. A
        // track at 300 becomes 450, which is 0 minutes, 6 seconds, 0 frames.
        const int32_t address = lba + 150;
        e->cdte_adr = 1;
        e->cdte_ctrl = track <= static_cast<int>(drive.tracks.size()) ? drive.tracks[static_cast<size_t>(track - 1)].control : 0;
        e->cdte_addr.msf.minute = static_cast<uint8_t>(address / 4500);
        e->cdte_addr.msf.second = static_cast<uint8_t>(address / 75 % 60);
        e->cdte_addr.msf.frame = static_cast<uint8_t>(address % 75);
        return 0;
    }
    case CDROMREADAUDIO: {
        auto* r = static_cast<cdrom_read_audio*>(argument);
        record.lba = r->addr.lba;
        record.frames = r->nframes;
        sent.push_back(record);
        // One request may ask for 1 to 75 frames, a second of audio. ReadFails stands last, so a
        // request with bad limits does not count as a try at a bad sector.
        if (r->addr_format != CDROM_LBA || r->nframes < 1 || r->nframes > 75 || r->addr.lba < 0
            || r->addr.lba + r->nframes > LeadOut(drive) || ReadFails(r->addr.lba, r->nframes))
            return -1;
        for (int i = 0; i < r->nframes; ++i)
            SectorBytes(r->addr.lba + i, r->buf + 2352 * i);
        return 0;
    }
    // The tray requests are logged and succeed, but hasDisc stays as it was.
    case CDROMEJECT:
    case CDROMCLOSETRAY:
        sent.push_back(record);
        return 0;
    // Unknown requests fail and leave no entry in sent.
    default:
        return -1;
    }
}

} // namespace ripper_test
