#include "ripper/TrackFile.h"

#include <QtEndian>

#include <cstring>

namespace quillon {

namespace {

// A minute byte holds addresses up to 255:59:74.
constexpr int32_t MSFLimit = 256 * 4500;

// Minute, second and frame of a frame count, the minutes plain (past 90 as well).
void PutMSF(uchar* at, int32_t frames)
{
    at[0] = static_cast<uchar>(frames % 75);
    at[1] = static_cast<uchar>(frames / 75 % 60);
    at[2] = static_cast<uchar>(frames / 4500);
    at[3] = 0;
}

// What PutMSF wrote, less the 150 frames MSFToLBA takes off. The drive table's rule for minutes of 90 and
// more (addresses in the lead-in) is not applied: this file is written here, in plain minutes.
int32_t GetMSF(const uint8_t* at)
{
    return at[2] * 4500 + at[1] * 75 + at[0] - 150;
}

} // namespace

QByteArray BuildTrackFile(const CDTOC& toc, int track)
{
    if (track < 1 || track > toc.TrackCount() - 1)
        return {};
    const qint64 start = toc.track(track)->StartLBA();
    const qint64 length = toc.track(track + 1)->StartLBA() - start;
    if (start < 0 || length < 0 || start + 150 >= MSFLimit || length >= MSFLimit)
        return {};
    QByteArray bytes(TrackFileSize, '\0');
    uchar* p = reinterpret_cast<uchar*>(bytes.data());
    memcpy(p, "RIFF", 4);
    qToLittleEndian<uint32_t>(TrackFileSize - 8, p + 4);
    memcpy(p + 8, "CDDAfmt ", 8);
    qToLittleEndian<uint32_t>(24, p + 16);
    qToLittleEndian<uint16_t>(1, p + 20);
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(track), p + 22);
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(start), p + 28);
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(length), p + 32);
    PutMSF(p + 36, static_cast<int32_t>(start + 150));
    PutMSF(p + 40, static_cast<int32_t>(length));
    return bytes;
}

int ParseTrackFile(const QByteArray& header, int32_t& start, int32_t& length)
{
    if (header.size() < TrackFileSize || !header.startsWith("RIFF") || header.mid(8, 4) != "CDDA"
        || header.mid(12, 4) != "fmt ")
        return 1;
    const auto* p = reinterpret_cast<const uint8_t*>(header.constData());
    start = GetMSF(p + 36);
    length = GetMSF(p + 40);
    return 0;
}

int FindTrack(const CDTOC& toc, int32_t start, int32_t length)
{
    for (int track = 1; track <= toc.TrackCount() - 1; ++track) {
        const int32_t own = toc.track(track)->StartLBA();
        if (own == start && toc.track(track + 1)->StartLBA() - own == length + 150)
            return track;
    }
    return 0;
}

} // namespace quillon
