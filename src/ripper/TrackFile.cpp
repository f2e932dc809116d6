#include "ripper/TrackFile.h"

#include "ripper/CDAccessIOCTL.h"

#include <QtEndian>

namespace quillon {

namespace {

// Minute, second and frame of a frame count.
void PutMSF(uchar* at, int32_t frames)
{
    at[0] = static_cast<uchar>(frames % 75);
    at[1] = static_cast<uchar>(frames / 75 % 60);
    at[2] = static_cast<uchar>(frames / 4500);
    at[3] = 0;
}

} // namespace

QByteArray BuildTrackFile(const CDTOC& toc, int track)
{
    if (track < 1 || track > toc.TrackCount() - 1)
        return {};
    const int32_t start = toc.track(track)->StartLBA();
    const int32_t length = toc.track(track + 1)->StartLBA() - start;
    if (start < 0 || length < 0)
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
    PutMSF(p + 36, start + 150);
    PutMSF(p + 40, length);
    return bytes;
}

int ParseTrackFile(const QByteArray& header, int32_t& start, int32_t& length)
{
    if (header.size() < TrackFileSize || !header.startsWith("RIFF") || header.mid(8, 4) != "CDDA"
        || header.mid(12, 4) != "fmt ")
        return 1;
    const auto* p = reinterpret_cast<const uint8_t*>(header.constData());
    start = MSFToLBA(p[38], p[37], p[36]);
    length = MSFToLBA(p[42], p[41], p[40]);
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
