/*
 * Serves drives and one disc image through libcdio, turning its track list into the bytes of a
 * READ TOC answer. Names, ReadTOC and ReadAudio get their handle from Disc, which keeps one per
 * device name in m_discs. ReadTOC asks for a fresh look at the disc, while the other two reuse an
 * open handle, so sectors come from the disc whose table was read last. Eject and CloseTray drop
 * the handle and address the drive by its name.
 */
#include "ripper/DiscReader.h"

#include "ripper/Quillon.h"

#include "cuesheet/CueSheet.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace quillon {

namespace {

struct CdioCloser {
    void operator()(CdIo_t* cd) const { cdio_destroy(cd); }
};

// An open disc and what identified it when it was opened: an image whose file changed is another disc.
struct OpenDisc {
    std::unique_ptr<CdIo_t, CdioCloser> cd;
    QDateTime modified;
    // -1 stands for an absent file, as no real file has that size.
    qint64 size = -1;
};

class CdioReader : public DiscReader {
public:
    QStringList Devices() override
    {
        QStringList devices;
        if (char** list = cdio_get_devices(DRIVER_DEVICE)) {
            // The list ends with a null pointer and is the caller's to free once the names are
            // copied.
            for (char** d = list; *d; ++d)
                devices << QFile::decodeName(*d);
            cdio_free_device_list(list);
        }
        const QString image = DiscImage();
        if (!image.isEmpty())
            devices << image;
        return devices;
    }

    DriveNames Names(const QString& device) override
    {
        DriveNames names;
        // Not fresh, so asking for the names does not reopen a disc that is being read; without a
        // handle they stay empty.
        CdIo_t* cd = Disc(device, false);
        cdio_hwinfo_t info;
        if (cd && cdio_get_hwinfo(cd, &info)) {
            names.vendor = QString::fromLatin1(info.psz_vendor);
            names.product = QString::fromLatin1(info.psz_model);
            names.revision = QString::fromLatin1(info.psz_revision);
        }
        return names;
    }

    bool ReadTOC(const QString& device, uint8_t* buffer) override
    {
        CdIo_t* cd = Disc(device, true);
        if (!cd)
            return false;
        const track_t first = cdio_get_first_track_num(cd);
        const track_t count = cdio_get_num_tracks(cd);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0 || first + count - 1 > 99)
            return false;
        // READ TOC wants the last track's number, not a count: first track 3 with 5 tracks gives
        // 7.
        const int last = first + count - 1;
        buffer[2] = first;
        buffer[3] = static_cast<uint8_t>(last);
        int slot = 0;
        auto put = [&](track_t track, uint8_t number) {
            const lsn_t lsn = cdio_get_track_lsn(cd, track);
            if (lsn == CDIO_INVALID_LSN)
                return false;
            uint8_t control = 0;
            // The lead-out is no track with a format or flags, so its control stays 0.
            if (track != CDIO_CDROM_LEADOUT_TRACK) {
                if (cdio_get_track_format(cd, track) != TRACK_FORMAT_AUDIO)
                    control |= 0x04;
                if (cdio_get_track_copy_permit(cd, track) == CDIO_TRACK_FLAG_TRUE)
                    control |= 0x02;
                if (cdio_get_track_preemphasis(cd, track) == CDIO_TRACK_FLAG_TRUE)
                    control |= 0x01;
                if (cdio_get_track_channels(cd, track) == 4)
                    control |= 0x08;
            }
            uint8_t* d = buffer + 4 + 8 * slot++;
            // The high half is ADR 1 (position data), the low half the control bits that
            // CDTOCTrack::IsAudio tests.
            d[1] = static_cast<uint8_t>(0x10 | control);
            d[2] = number;
            // An LSN already counts as READ TOC's LBA does, so no 150-sector offset is applied.
            // Stored big-endian: 150000 becomes 00 02 49 F0.
            const uint32_t address = static_cast<uint32_t>(lsn);
            d[4] = static_cast<uint8_t>(address >> 24);
            d[5] = static_cast<uint8_t>(address >> 16);
            d[6] = static_cast<uint8_t>(address >> 8);
            d[7] = static_cast<uint8_t>(address);
            return true;
        };
        // One track without an address fails the whole table.
        for (int track = first; track <= last; ++track)
            if (!put(static_cast<track_t>(track), static_cast<uint8_t>(track)))
                return false;
        if (!put(CDIO_CDROM_LEADOUT_TRACK, 0xAA))
            return false;
        // The length field does not count its own two bytes: 12 tracks and the lead-out give 2 + 8
        // * 13 = 106.
        const int length = 2 + 8 * slot;
        buffer[0] = static_cast<uint8_t>(length >> 8);
        buffer[1] = static_cast<uint8_t>(length & 0xFF);
        return true;
    }

    bool ReadAudio(const QString& device, int32_t lba, int32_t sectors, void* out) override
    {
        // The count is checked before the cast below, where a negative one would turn into a huge
        // unsigned number.
        CdIo_t* cd = Disc(device, false);
        return cd && sectors > 0
            && cdio_read_audio_sectors(cd, out, lba, static_cast<uint32_t>(sectors)) == DRIVER_OP_SUCCESS;
    }

    bool Eject(const QString& device) override
    {
        if (IsImage(device))
            return false;
        // Closes our handle before the tray moves; the next call that needs the disc opens it
        // anew.
        m_discs.erase(device);
        return cdio_eject_media_drive(QFile::encodeName(device).constData()) == DRIVER_OP_SUCCESS;
    }

    bool CloseTray(const QString& device) override
    {
        if (IsImage(device))
            return false;
        m_discs.erase(device);
        driver_id_t driver = DRIVER_DEVICE;
        return cdio_close_tray(QFile::encodeName(device).constData(), &driver) == DRIVER_OP_SUCCESS;
    }

private:
    static bool IsImage(const QString& device) { return !device.isEmpty() && device == DiscImage(); }

    // The open disc of a device. fresh (a new table is asked for): a drive is opened again, as its disc may
    // have changed; an image only when its file changed, appeared or went away.
    CdIo_t* Disc(const QString& device, bool fresh)
    {
        // The first use of a name makes an empty entry; after a failed open it stays empty, so the
        // next call tries again.
        OpenDisc& disc = m_discs[device];
        if (!fresh && disc.cd)
            return disc.cd.get(); // reads between two tables stay on the disc the table came from
        if (IsImage(device)) {
            const QFileInfo file(device);
            const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
            const qint64 size = file.exists() ? file.size() : -1;
            // A file that went away yields an invalid time and size -1, which differ from the
            // stored values and close the handle.
            if (disc.cd && (modified != disc.modified || size != disc.size))
                disc.cd.reset();
            if (!disc.cd && file.exists() && cuesheet::ImageSheetSound(device)) { // else no disc
                disc.cd.reset(cdio_open(QFile::encodeName(device).constData(), DRIVER_BINCUE));
                // Both values were taken before the open, so a change made during it shows up at
                // the next table.
                disc.modified = modified;
                disc.size = size;
            }
        } else if (fresh || !disc.cd) {
            // The new handle is opened before reset destroys the old one.
            disc.cd.reset(cdio_open(QFile::encodeName(device).constData(), DRIVER_DEVICE));
        }
        return disc.cd.get();
    }

    // Owns the handles: a pointer from Disc holds only until its entry is reopened or erased.
    std::map<QString, OpenDisc> m_discs;
};

} // namespace

std::shared_ptr<DiscReader> CdioDiscs()
{
    // The log level is global to libcdio; the static makes this run once, before the first reader
    // exists.
    static const bool quiet = [] {
        cdio_loglevel_default = CDIO_LOG_ERROR; // libcdio's own chatter stays out of the host's output
        return true;
    }();
    (void)quiet;
    return std::make_shared<CdioReader>();
}

} // namespace quillon
