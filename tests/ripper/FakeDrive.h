#pragma once
// A scripted CD drive behind the device transport: it answers SG_IO command blocks and the CD-ROM
// ioctls from an in-memory disc, records what it was sent, and fails on request with the status and
// sense data a real drive gives. A drive with a SCSI generic device also answers there: its SCSI address,
// and commands written and read back asynchronously, the answer coming after a set number of polls.

#include "ripper/DeviceTransport.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace ripper_test {

struct FakeTrack {
    int32_t frames = 0;
    uint8_t control = 0; // 0 audio, 4 data
};

// The 2352 bytes of a sector: every 16-bit word tells its LBA and place, so a test sees which
// sectors came.
void SectorBytes(int32_t lba, uint8_t* out);

class FakeDrive : public quillon::DeviceTransport {
public:
    struct Drive {
        QString path;
        bool opensReadWrite = true;
        bool hasDisc = true;
        std::vector<FakeTrack> tracks;
        QByteArray inquiry; // the 36 bytes of vendor, product and revision from offset 8
        QString genericPath; // its /dev/sgN, when it has one
        int host = 0, channel = 0, target = 0, lun = 0;
        uint8_t deviceType = 5; // INQUIRY's peripheral device type: 5 CD-ROM, 0 disk
    };
    struct Sent {
        std::vector<uint8_t> cdb;
        uint32_t transferLength = 0;
        unsigned long request = 0;
        int32_t lba = 0;   // CD-ROM ioctl reads
        int frames = 0;
    };

    std::vector<Drive> drives;
    std::vector<Sent> sent;
    // Reads touching these LBAs fail (CHECK CONDITION, MEDIUM ERROR) this many times each, or for good
    // when failCount is negative.
    std::set<int32_t> badSectors;
    int failCount = -1;
    // Every command ends with this SCSI status, host status and driver status when set.
    bool forceStatus = false;
    uint8_t status = 0;
    uint16_t hostStatus = 0;
    uint16_t driverStatus = 0;

    // Reads of an answer that find it not there yet, before each written command's answer comes; -1: never.
    int pendingPolls = 2;
    int polls = 0; // reads that found no answer
    int waits = 0; // Wait calls

    QStringList Devices() override;
    int Open(const QString& path, bool readWrite) override;
    int Ioctl(int handle, unsigned long request, void* argument) override;
    void Close(int) override {}
    QStringList GenericDevices() override;
    long Write(int handle, const void* data, unsigned long size) override;
    long Read(int handle, void* data, unsigned long size) override;
    int Wait(int handle, int ms) override;

private:
    int Scsi(Drive& drive, void* argument);
    int Cdrom(Drive& drive, unsigned long request, void* argument);
    bool ReadFails(int32_t lba, int frames);
    int32_t LeadOut(const Drive& drive) const;
    std::map<int32_t, int> m_failures;
    struct Pending {
        std::vector<uint8_t> header; // the answered sg_io_hdr
        int pollsLeft = 0;
    };
    std::map<int, Pending> m_pending;
};

// Drive /dev/srN with tracks of these frame counts (audio), starting at LBA 0.
FakeDrive::Drive AudioDrive(const QString& path, const std::vector<int32_t>& frames);

} // namespace ripper_test
