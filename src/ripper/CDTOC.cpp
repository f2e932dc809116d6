/*
 * Turns the bytes of a READ TOC answer into a table indexed from 1; TOCFromBuffer must size it
 * first, because Fill drops a descriptor whose number has no entry.
 */
#include "ripper/CDTOC.h"

#include "ripper/modFunctions.h"

#include <cstring>

namespace quillon {

int32_t CDTOCTrack::StartLBA() const
{
    return ShiftLeft(m_raw[4], 24) | ShiftLeft(m_raw[5], 16) | ShiftLeft(m_raw[6], 8) | m_raw[7];
}

bool CDTOCTrack::IsAudio() const
{
    // With 0x02 masked off, 0x04 without 0x08 means data: control 0x06 becomes 0x04 and is
    // refused, while 0x0C passes.
    const int control = (m_raw[1] & 0x0F) & ~0x02;
    return !((control & 0x04) && !(control & 0x08));
}

void CDTOCTrack::SetRaw(const uint8_t* descriptor)
{
    std::memcpy(m_raw.data(), descriptor, m_raw.size());
}

void CDTOC::SetTrackCount(int count)
{
    m_tracks.assign(static_cast<size_t>(count > 0 ? count : 0), CDTOCTrack());
}

const CDTOCTrack* CDTOC::track(int numTrack) const
{
    if (numTrack < 1 || numTrack > TrackCount())
        return nullptr;
    return &m_tracks[static_cast<size_t>(numTrack - 1)];
}

void CDTOC::Fill(const uint8_t* descriptor)
{
    // With 12 tracks the table holds 13 entries, so the lead-out lands in entry 13.
    const int number = descriptor[2] == LeadOutTrack ? TrackCount() : descriptor[2];
    if (number >= 1 && number <= TrackCount())
        m_tracks[static_cast<size_t>(number - 1)].SetRaw(descriptor);
}

bool TOCFromBuffer(const uint8_t* buffer, CDTOC& toc)
{
    const int last = buffer[3];
    if (last == 0 || last > 99)
        return false;
    toc.SetTrackCount(last + 1);
    for (int i = 1; i <= last + 1; ++i)
        toc.Fill(buffer + 4 + 8 * (i - 1));
    return true;
}

} // namespace quillon
