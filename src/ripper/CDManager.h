#pragma once
// Picks the first CD access method that works, lists the drives, reads the table of contents and
// serves the selected track as 44.1 kHz stereo 16-bit PCM. Control thread only.

#include "ripper/ICDAccess.h"
#include "ripper/SoundInterfaces.h"

#include <functional>
#include <vector>

namespace quillon {

// The access methods to try, in order; the ioctl method is left out when disableIOCTL is set.
using AccessCandidates = std::function<std::vector<std::unique_ptr<ICDAccess>>(bool disableIOCTL)>;
// SCSI pass-through, CD-ROM ioctls, the ASPI manager over SCSI generic devices, libcdio (disc images).
std::vector<std::unique_ptr<ICDAccess>> DefaultCandidates(bool disableIOCTL);

class CDManager : public ISoundStream, public ISoundInfo {
public:
    explicit CDManager(AccessCandidates candidates = DefaultCandidates);
    ~CDManager() override;

    bool InitManager(bool DisableIOCTL);
    bool SelectDevice(int index);
    QString DeviceChar(int index) const;
    QString DeviceName(int index) const;
    int DeviceCount() const;
    // A new table each time; null when it cannot be read.
    std::unique_ptr<CDTOC> GetTOC();
    bool OpenCD();
    bool CloseCD();
    // 0, or 3 for a track outside 1 to TrackCount - 1 (4 when the table cannot be read).
    int SelectTrack(int track);

    // ISoundStream
    ISoundInfo& Info() override { return *this; }
    bool EndOfStream() const override { return m_position >= m_length; }
    const WaveFormat& WFXPointer() const override { return m_format; }
    int OpenSource(const QString&) override { return CDBadTrackFile; }
    int CloseSource() override { return CDOk; }
    int Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
    bool ReadError() const override { return m_readError; }

    // ISoundInfo
    bool Force16Bit() const override { return true; }
    int64_t position() const override;
    int64_t Duration() const override;

private:
    bool Refill();

    AccessCandidates m_candidates;
    std::unique_ptr<ICDAccess> m_access;
    WaveFormat m_format;
    int32_t m_trackStart = 0;
    int32_t m_length = 0;   // frames
    int32_t m_position = 0; // frames read from the track's start
    std::vector<uint8_t> m_sectors;
    uint32_t m_valid = 0;
    uint32_t m_offset = 0;
    bool m_readError = false;
};

} // namespace quillon
