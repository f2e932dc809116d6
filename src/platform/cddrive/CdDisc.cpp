/*
 * Reads audio discs through libcdio, from a real drive or from a BIN/CUE image standing in for
 * one. Nothing is cached: a call that needs the disc looks up the drive list, opens a handle and
 * closes it on return. Failures come back as empty or negative results. ReadCdTrack gathers a
 * whole track of the first drive as floats in memory, while RipTrack streams checked sectors from
 * any listed drive to a callback.
 */
#include "cddrive/CdDisc.h"

#include "app/Settings.h"
#include "cuesheet/CueSheet.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <memory>

namespace cd {

namespace {

struct CdioCloser {
    void operator()(CdIo_t* cd) const { cdio_destroy(cd); }
};
using CdHandle = std::unique_ptr<CdIo_t, CdioCloser>;

CdHandle OpenDrive(int drive)
{
    // The list is made anew here, so a drive number means its position at this moment and can
    // shift when drives come or go.
    const QStringList drives = Drives();
    if (drive < 0 || drive >= drives.size())
        return CdHandle();
    const QByteArray path = QFile::encodeName(drives.at(drive));
    // The driver is named outright in both cases, so libcdio does not guess whether the path is an
    // image or a device.
    if (!ImagePath().isEmpty()) // a sheet libcdio cannot cope with is no disc
        return CdHandle(QFileInfo::exists(drives.at(drive)) && cuesheet::ImageSheetSound(drives.at(drive))
                            ? cdio_open(path.constData(), DRIVER_BINCUE)
                            : nullptr);
    return CdHandle(cdio_open(path.constData(), DRIVER_DEVICE));
}

CdHandle OpenDisc()
{
    return OpenDrive(0);
}

// The track is compared as an int, before callers narrow it to the 8-bit track_t, where 257 would
// turn into 1. With first 1 and count 12, tracks 1 to 12 pass.
bool ValidTrack(CdIo_t* cd, int track)
{
    const track_t first = cdio_get_first_track_num(cd);
    const track_t count = cdio_get_num_tracks(cd);
    return first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK && track >= first && track < first + count;
}

} // namespace

QString ImagePath()
{
    // The environment wins over the setting. Only the setting's value is trimmed.
    const QString image = qEnvironmentVariable("KORVANE_CD_IMAGE");
    if (!image.isEmpty())
        return image;
    return app::Settings().value(QStringLiteral("Recorder/CdImage")).toString().trimmed();
}

QStringList Drives()
{
    const QString image = ImagePath();
    if (!image.isEmpty())
        return {image};
    QStringList drives;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    for (char** d = devices; d && *d; ++d)
        drives << QFile::decodeName(*d);
    cdio_free_device_list(devices);
    return drives;
}

int DriveCount()
{
    return int(Drives().size());
}

int DriveStatus(int drive)
{
    if (drive < 0 || drive >= DriveCount())
        return StatusNoDrive;
    // Loaded means that the whole table of contents could be read; a disc that fails there counts
    // as no disc.
    Toc toc;
    return ReadToc(drive, toc) ? StatusLoaded : StatusNoDisc;
}

bool ReadToc(int drive, Toc& toc)
{
    // Emptied first, so nothing of an earlier disc remains. A failure halfway leaves the tracks
    // read so far in it, so callers must go by the result.
    toc = Toc();
    CdHandle cd = OpenDrive(drive);
    if (!cd)
        return false;
    const track_t first = cdio_get_first_track_num(cd.get());
    const track_t count = cdio_get_num_tracks(cd.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
        return false;
    for (track_t t = first; t < first + count; ++t) {
        TocEntry entry;
        entry.number = t;
        entry.startLsn = cdio_get_track_lsn(cd.get(), t);
        const lsn_t last = cdio_get_track_last_lsn(cd.get(), t);
        if (entry.startLsn == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < entry.startLsn)
            return false;
        // The last sector belongs to the track: 0 to 14999 is 15000 sectors.
        entry.sectors = last - entry.startLsn + 1;
        entry.audio = cdio_get_track_format(cd.get(), t) == TRACK_FORMAT_AUDIO;
        toc.tracks.push_back(entry);
    }
    // Without a lead-out address, the end of the last track stands in for it.
    toc.leadOutLsn = cdio_get_track_lsn(cd.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (toc.leadOutLsn == CDIO_INVALID_LSN)
        toc.leadOutLsn = toc.tracks.back().startLsn + toc.tracks.back().sectors;
    return true;
}

QString FreedbDiscId(const Toc& toc)
{
    if (toc.tracks.empty())
        return QString();
    // Addresses count the 2-second pre-gap, in whole seconds.
    const auto seconds = [](int32_t lsn) { return (qint64(lsn) + 150) / 75; };
    // The digits of all start times are added up. Tracks at sectors 0 and 15000 start at 2 s and
    // 202 s, giving 2 + 2 + 0 + 2 = 6.
    qint64 digits = 0;
    for (const TocEntry& entry : toc.tracks)
        for (qint64 s = seconds(entry.startLsn); s > 0; s /= 10)
            digits += s % 10;
    // Both times are cut to whole seconds before subtracting, which can differ by one from cutting
    // the difference. In the same example a lead-out at 30000 is 402 s, so the length is 400, or
    // 0x190, and the identifier is 06019002: digit sum, length, two tracks.
    const qint64 length = seconds(toc.leadOutLsn) - seconds(toc.tracks.front().startLsn);
    const quint32 id =
        (quint32(digits % 255) << 24) | (quint32(length & 0xffff) << 8) | quint32(toc.tracks.size() & 0xff);
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

QString DiscStamp(int drive)
{
    if (drive < 0 || drive >= DriveCount())
        return QString();
    const QString image = ImagePath();
    if (!image.isEmpty()) {
        const QFileInfo info(image);
        if (!info.exists())
            return QString();
        // Path, size and time are enough to notice another image without parsing the sheet.
        return QStringLiteral("%1|%2|%3")
            .arg(info.absoluteFilePath())
            .arg(info.size())
            .arg(info.lastModified().toMSecsSinceEpoch());
    }
    Toc toc;
    if (!ReadToc(drive, toc))
        return QString();
    // Different discs can share a freedb identifier, so the exact start sectors and the lead-out
    // are added to tell them apart.
    QString stamp = FreedbDiscId(toc);
    for (const TocEntry& entry : toc.tracks)
        stamp += QLatin1Char(' ') + QString::number(entry.startLsn);
    return stamp + QLatin1Char(' ') + QString::number(toc.leadOutLsn);
}

int CdTrackCount()
{
    CdHandle cd = OpenDisc();
    if (!cd)
        return NoDisc;
    const track_t count = cdio_get_num_tracks(cd.get());
    return count == CDIO_INVALID_TRACK ? NoDisc : int(count);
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
    // A sector holds 2352 bytes at 4 bytes a stereo frame, so 588 frames, and 75 sectors make
    // 44100. If the bounds cannot be read, frames stays 0 although exists is true.
    if (start != CDIO_INVALID_LSN && end != CDIO_INVALID_LSN && end >= start)
        info.frames = qint64(end - start + 1) * (CDIO_CD_FRAMESIZE_RAW / 4);
    // CD-TEXT is optional. The title is copied into the QString here, before the handle that owns
    // the text is closed.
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
    // Both bounds are checked before the subtraction below, as the result sizes the buffer and
    // divides the percentage.
    const lsn_t start = cdio_get_track_lsn(cd.get(), t);
    const lsn_t end = cdio_get_track_last_lsn(cd.get(), t);
    if (start == CDIO_INVALID_LSN || end == CDIO_INVALID_LSN || end < start)
        return false;
    const lsn_t sectors = end - start + 1;
    constexpr int Chunk = 75; // one second per read
    constexpr int SampleFrames = CDIO_CD_FRAMESIZE_RAW / 4;
    // Room for 75 sectors, 88200 samples, used again for each read.
    std::vector<int16_t> raw(static_cast<size_t>(Chunk) * CDIO_CD_FRAMESIZE_RAW / 2);
    pcm.clear();
    // Reserved in one go, as a track is large: 15000 sectors come to 17,640,000 floats.
    pcm.reserve(static_cast<size_t>(sectors) * SampleFrames * 2);
    int lastPercent = -1;
    for (lsn_t done = 0; done < sectors;) {
        // The last read takes what is left: of 15010 sectors, the final one asks for 10.
        const int n = std::min<lsn_t>(Chunk, sectors - done);
        if (cdio_read_audio_sectors(cd.get(), raw.data(), start + done, static_cast<uint32_t>(n)) != DRIVER_OP_SUCCESS)
            return false;
        const size_t samples = static_cast<size_t>(n) * SampleFrames * 2;
        // Dividing by 32768 maps the lowest sample to exactly -1.0 and keeps the highest just
        // under 1.0.
        for (size_t i = 0; i < samples; ++i) // CD audio is little-endian 16-bit
            pcm.push_back(qFromLittleEndian(raw[i]) / 32768.0f);
        done += n;
        const int percent = static_cast<int>(qint64(done) * 100 / sectors);
        // Called only when the whole percent changes. Starting from -1 lets the first read report
        // even 0. A stop returns false just like a read error, with the samples so far left in
        // pcm.
        if (percent != lastPercent) {
            lastPercent = percent;
            if (!progress(percent))
                return false;
        }
    }
    return true;
}

RipResult RipTrack(int drive, int track, const std::function<bool(const int16_t*, int)>& sink,
                   const std::function<bool(int)>& progress)
{
    CdHandle cd = OpenDrive(drive);
    if (!cd || !ValidTrack(cd.get(), track))
        return RipResult::Failed;
    const track_t t = static_cast<track_t>(track);
    if (cdio_get_track_format(cd.get(), t) != TRACK_FORMAT_AUDIO)
        return RipResult::Failed;
    cdrom_drive_t* reader = cdio_cddap_identify_cdio(cd.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    if (!reader)
        return RipResult::Failed;
    // The reader only borrows the CdIo handle, which cd destroys. The closing call that frees the
    // handle as well would destroy it twice.
    const auto closeReader = [](cdrom_drive_t* d) { cdio_cddap_close_no_free_cdio(d); };
    std::unique_ptr<cdrom_drive_t, decltype(closeReader)> readerGuard(reader, closeReader);
    if (cdio_cddap_open(reader) != 0)
        return RipResult::Failed;
    const lsn_t first = cdio_cddap_track_firstsector(reader, t);
    const lsn_t last = cdio_cddap_track_lastsector(reader, t);
    if (first < 0 || last < first)
        return RipResult::Failed;
    cdrom_paranoia_t* paranoia = cdio_paranoia_init(reader);
    if (!paranoia)
        return RipResult::Failed;
    const auto freeParanoia = [](cdrom_paranoia_t* p) { cdio_paranoia_free(p); };
    // Declared after the reader's guard and so destroyed before it, as paranoia reads through the
    // reader. The handle in cd goes last.
    std::unique_ptr<cdrom_paranoia_t, decltype(freeParanoia)> paranoiaGuard(paranoia, freeParanoia);
    // Takes the never-skip flag out of the full mode, so a damaged spot cannot hold the rip for
    // ever.
    cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio_paranoia_seek(paranoia, first, SEEK_SET);

    const lsn_t sectors = last - first + 1;
    constexpr int FramesPerSector = CDIO_CD_FRAMESIZE_RAW / 4;
    int lastPercent = -1;
    for (lsn_t done = 0; done < sectors; ++done) {
        // One sector per call, with at most 10 retries. The block belongs to paranoia and is good
        // only until the next read, so sink must copy what it wants to keep.
        const int16_t* block = cdio_paranoia_read_limited(paranoia, nullptr, 10);
        if (!block)
            return RipResult::Failed;
        // Sectors already handed over are not taken back when a later one fails or a callback
        // stops the rip; the caller has to drop the partial output.
        if (!sink(block, FramesPerSector))
            return RipResult::Stopped;
        const int percent = static_cast<int>(qint64(done + 1) * 100 / sectors);
        if (percent != lastPercent) {
            lastPercent = percent;
            if (!progress(percent))
                return RipResult::Stopped;
        }
    }
    return RipResult::Done;
}

} // namespace cd
