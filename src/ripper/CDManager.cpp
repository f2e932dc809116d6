/*
 * Chooses the first access method that finds a drive and reads a track's audio through it as a
 * byte stream. InitManager sets m_access, on which the device and tray calls rest; without it they
 * return false, 0 or nothing. SelectTrack takes the track's limits from the table of contents and
 * resets the read state. Read then copies from m_sectors and calls Refill when that runs out;
 * m_position counts sectors fetched from the drive, m_offset and m_valid count bytes in the
 * buffer.
 */
#include "ripper/CDManager.h"

#include "ripper/CDAccessASPI.h"
#include "ripper/CDAccessIOCTL.h"
#include "ripper/CDAccessImage.h"
#include "ripper/CDAccessSPTI.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillon {

namespace {

constexpr int SectorsPerRead = 4;
// A failed read is tried this often before the track counts as unreadable.
constexpr int ReadAttempts = 3;

// A sector lasts 2352 / 176400 s, a 75th of a second: 75 frames give 1000 ms and 2 give 27.
int64_t FramesToMs(int32_t frames)
{
    return static_cast<int64_t>(std::nearbyint(frames * double(RawSectorSize) / 176400.0 * 1000.0));
}

} // namespace

std::vector<std::unique_ptr<ICDAccess>> DefaultCandidates(bool disableIOCTL)
{
    std::vector<std::unique_ptr<ICDAccess>> candidates;
    candidates.push_back(std::make_unique<CDAccessSPTI>());
    if (!disableIOCTL)
        candidates.push_back(std::make_unique<CDAccessIOCTL>());
    candidates.push_back(std::make_unique<CDAccessASPI>());
    // A disc image (and any drive only libcdio reaches) when no drive method found one.
    candidates.push_back(std::make_unique<CDAccessImage>());
    return candidates;
}

CDManager::CDManager(AccessCandidates candidates)
    : m_candidates(std::move(candidates))
    , m_format(BuildWaveFormat(44100, 2, 16))
    , m_sectors(static_cast<size_t>(SectorsPerRead) * RawSectorSize)
{
}

CDManager::~CDManager()
{
    if (m_access)
        m_access->DeInitMe();
}

bool CDManager::InitManager(bool DisableIOCTL)
{
    // The old method is shut down and destroyed before the new candidates try to open the drives.
    if (m_access)
        m_access->DeInitMe();
    m_access.reset();
    for (std::unique_ptr<ICDAccess>& candidate : m_candidates(DisableIOCTL)) {
        if (candidate->InitMe() == CDOk) {
            m_access = std::move(candidate);
            break;
        }
    }
    return m_access != nullptr;
}

bool CDManager::SelectDevice(int index)
{
    return m_access && m_access->SelectDevice(index) == CDOk;
}

QString CDManager::DeviceChar(int index) const
{
    return m_access ? m_access->DeviceChar(index) : QString();
}

QString CDManager::DeviceName(int index) const
{
    return m_access ? m_access->DeviceName(index) : QString();
}

int CDManager::DeviceCount() const
{
    return m_access ? m_access->DeviceCount() : 0;
}

std::unique_ptr<CDTOC> CDManager::GetTOC()
{
    std::unique_ptr<CDTOC> toc;
    if (!m_access || m_access->GetTOC(toc) != CDOk)
        return nullptr;
    return toc;
}

bool CDManager::OpenCD()
{
    return m_access && m_access->OpenCD() == CDOk;
}

bool CDManager::CloseCD()
{
    return m_access && m_access->CloseCD() == CDOk;
}

int CDManager::SelectTrack(int track)
{
    const std::unique_ptr<CDTOC> toc = GetTOC();
    if (!toc)
        return CDFailed;
    // The last entry cannot be chosen, as a track's length comes from the start of the entry after
    // it: starts 0 and 14120 give 14120 sectors.
    if (track < 1 || track > toc->TrackCount() - 1)
        return CDOutOfRange;
    const int32_t start = toc->track(track)->StartLBA();
    m_trackStart = start;
    m_length = std::max(0, toc->track(track + 1)->StartLBA() - start);
    m_position = 0;
    m_valid = 0;
    m_offset = 0;
    m_readError = false;
    return CDOk;
}

// The caller must have checked m_access and that m_position is below m_length, and used up the
// buffer, which is overwritten. A track of 10 sectors comes in reads of 4, 4 and 2.
bool CDManager::Refill()
{
    // Never past the track's end: the next track's audio is not this track's, and the lead-out
    // cannot be read at all.
    const int32_t sectors = std::min(SectorsPerRead, m_length - m_position);
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        if (m_access->ReadSectorsRAW(m_trackStart + m_position, sectors, m_sectors.data()) == CDOk) {
            m_position += sectors;
            m_valid = static_cast<uint32_t>(sectors) * RawSectorSize;
            m_offset = 0;
            return true;
        }
    }
    m_readError = true;
    return false;
}

// cBytesRead counts on from the caller's value, so it must be 0 at the start of a new buffer. At
// the track's end the last bytes are copied and counted, yet CDReadFailed is returned; m_readError
// stays false unless a sector read failed.
int CDManager::Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead)
{
    auto* out = static_cast<uint8_t*>(pBuffer);
    while (cBytesRead < cBytes) {
        const uint32_t missing = cBytes - cBytesRead;
        const uint32_t held = m_valid - m_offset;
        if (held >= missing) {
            std::memcpy(out + cBytesRead, m_sectors.data() + m_offset, missing);
            m_offset += missing;
            cBytesRead = cBytes;
            break;
        }
        if (held > 0) {
            std::memcpy(out + cBytesRead, m_sectors.data() + m_offset, held);
            cBytesRead += held;
            m_offset = m_valid;
        }
        if (!m_access || m_position >= m_length || !Refill())
            return CDReadFailed;
    }
    return CDOk;
}

int64_t CDManager::position() const
{
    // Counts sectors fetched, not bytes handed out, so it can be up to one buffer ahead of what
    // Read has delivered.
    return FramesToMs(m_position);
}

int64_t CDManager::Duration() const
{
    return FramesToMs(m_length);
}

} // namespace quillon
