/*
 * Answers questions about an audio CD and decodes its tracks to float samples through libcdio.
 * Apart from the drive count, each public function opens its own disc handle, which is destroyed
 * on return, so no state passes between calls. The track functions check the number against the
 * disc before using it, and the reader then goes through the sectors in chunks, converting and
 * reporting progress after each one.
 */
#include "engine/CdTracks.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>

#include <QByteArray>
#include <QFileInfo>
#include <QtEndian>

#include <memory>

namespace engine {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches
// cdio_destroy.
struct CdioCloser {
    void operator()(CdIo_t* cd) const { cdio_destroy(cd); }
};
using CdHandle = std::unique_ptr<CdIo_t, CdioCloser>;

CdHandle OpenDisc()
{
    const QByteArray image = qgetenv("KORVANE_CD_IMAGE");
    CdIo_t* cd = nullptr;
    if (!image.isEmpty())
        cd = cdio_open(image.constData(), DRIVER_BINCUE);
    else
        cd = cdio_open(nullptr, DRIVER_DEVICE);
    return CdHandle(cd);
}

// Has to run on the int, before callers narrow it to track_t: 257 would become 1 in eight bits.
// With first 1 and count 12, tracks 1 to 12 pass and 13 fails.
bool ValidTrack(CdIo_t* cd, int track)
{
    const track_t first = cdio_get_first_track_num(cd);
    const track_t count = cdio_get_num_tracks(cd);
    return first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK && track >= first && track < first + count;
}

} // namespace

int CdDriveCount()
{
    const QByteArray image = qgetenv("KORVANE_CD_IMAGE");
    if (!image.isEmpty())
        return QFileInfo::exists(QString::fromLocal8Bit(image)) ? 1 : 0;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    int count = 0;
    for (char** d = devices; d && *d; ++d)
        ++count;
    cdio_free_device_list(devices);
    return count;
}

int CdTrackCount()
{
    CdHandle cd = OpenDisc();
    if (!cd)
        return CdNoDisc;
    const track_t count = cdio_get_num_tracks(cd.get());
    return count == CDIO_INVALID_TRACK ? CdNoDisc : int(count);
}

CdTrackInfo CdTrack(int track)
{
    CdTrackInfo info;
    CdHandle cd = OpenDisc();
    if (!cd || !ValidTrack(cd.get(), track))
        return info;
    const track_t t = static_cast<track_t>(track);
    info.exists = true;
    info.audio = cdio_get_track_format(cd.get(), t) == TRACK_FORMAT_AUDIO;
    const lsn_t start = cdio_get_track_lsn(cd.get(), t);
    const lsn_t end = cdio_get_track_last_lsn(cd.get(), t);
    // The last LSN belongs to the track, hence the + 1. A sector holds 2352 / 4 = 588 stereo
    // frames, so LSNs 0 to 74 give 75 * 588 = 44100. Without a usable range, frames stays 0 while
    // exists is still true.
    if (start != CDIO_INVALID_LSN && end != CDIO_INVALID_LSN && end >= start)
        info.frames = qint64(end - start + 1) * (CDIO_CD_FRAMESIZE_RAW / 4);
    if (cdtext_t* text = cdio_get_cdtext(cd.get())) {
        if (const char* title = cdtext_get_const(text, CDTEXT_FIELD_TITLE, t))
            info.title = QString::fromUtf8(title).trimmed();
    }
    return info;
}

bool ReadCdTrack(int track, const std::function<bool(int)>& progress, std::vector<float>& pcm)
{
    CdHandle cd = OpenDisc();
    if (!cd || !ValidTrack(cd.get(), track))
        return false;
    const track_t t = static_cast<track_t>(track);
    if (cdio_get_track_format(cd.get(), t) != TRACK_FORMAT_AUDIO)
        return false;
    const lsn_t start = cdio_get_track_lsn(cd.get(), t);
    const lsn_t end = cdio_get_track_last_lsn(cd.get(), t);
    if (start == CDIO_INVALID_LSN || end == CDIO_INVALID_LSN || end < start)
        return false;
    const lsn_t sectors = end - start + 1;
    constexpr int Chunk = 75; // one second per read
    constexpr int SampleFrames = CDIO_CD_FRAMESIZE_RAW / 4;
    std::vector<int16_t> raw(static_cast<size_t>(Chunk) * CDIO_CD_FRAMESIZE_RAW / 2);
    // The checks above leave pcm untouched; from here on, a return of false leaves the part
    // converted so far in it.
    pcm.clear();
    pcm.reserve(static_cast<size_t>(sectors) * SampleFrames * 2);
    int lastPercent = -1;
    for (lsn_t done = 0; done < sectors;) {
        // The last read takes only what remains: 200 sectors are read as 75, 75 and 50.
        const int n = std::min<lsn_t>(Chunk, sectors - done);
        if (cdio_read_audio_sectors(cd.get(), raw.data(), start + done, static_cast<uint32_t>(n)) != DRIVER_OP_SUCCESS)
            return false;
        const size_t samples = static_cast<size_t>(n) * SampleFrames * 2;
        for (size_t i = 0; i < samples; ++i) // CD audio is little-endian 16-bit
            pcm.push_back(qFromLittleEndian(raw[i]) / 32768.0f);
        done += n;
        // Progress is called only when the whole percent changes. A track of 150 sectors reports
        // 50 and 100, and a complete read ends with 100 because done then equals sectors.
        const int percent = static_cast<int>(qint64(done) * 100 / sectors);
        if (percent != lastPercent) {
            lastPercent = percent;
            if (!progress(percent))
                return false;
        }
    }
    return true;
}

} // namespace engine
