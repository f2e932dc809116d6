#pragma once
// A disc's table of contents as the drives' READ TOC answer gives it: entries 1 to N are the tracks,
// entry N + 1 the lead-out. Every access method hands over descriptors with LBA addresses.

#include <array>
#include <cstdint>
#include <vector>

namespace quillon {

constexpr uint8_t LeadOutTrack = 0xAA;

class CDTOCTrack {
public:
    // Bytes 4 to 7, big-endian, signed.
    int32_t StartLBA() const;
    // The control field without the copy-permitted bit is 0, 1, 8, 9, 12 or 13.
    bool IsAudio() const;
    uint8_t TrackNumber() const { return m_raw[2]; }
    void SetRaw(const uint8_t* descriptor);

private:
    std::array<uint8_t, 8> m_raw{};
};

class CDTOC {
public:
    // Discards the entries and makes that many empty ones.
    void SetTrackCount(int count);
    int TrackCount() const { return static_cast<int>(m_tracks.size()); }
    // Entry 1 to TrackCount; null outside.
    const CDTOCTrack* track(int numTrack) const;
    // Places an 8-byte descriptor by its track number, the lead-out in the last entry.
    void Fill(const uint8_t* descriptor);

private:
    std::vector<CDTOCTrack> m_tracks;
};

// Builds a table from a READ TOC answer of 804 bytes (LBA form): TrackCount = last track + 1, and the
// descriptors from the start of the list. False when the last track number is 0.
bool TOCFromBuffer(const uint8_t* buffer, CDTOC& toc);

} // namespace quillon
