/*
 * Finds CD writers and burns audio discs through libburn. A scan yields addresses, grab takes one
 * of them and keeps the drive in m_info, write needs that held drive, and release gives it back.
 * Audio is fully converted to files before the burn starts, then libburn writes in the background
 * while write polls it and copies progress and cancel requests between it and the shared
 * BurnStatus.
 */
#include "burner/LibburnWriter.h"

#include "app/RunFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libburn/libburn.h>

#include <chrono>
#include <thread>

namespace burner {

using namespace burn;

namespace {

bool Initialized()
{
    // A function-local static, so libburn is set up once, at first use and under the language's
    // own locking. A failure is remembered too: later calls return false without another try.
    static const bool ok = [] {
        if (burn_initialize() != 1)
            return false;
        // Only real failures reach stderr; libburn's notes would drown the program's own output.
        burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("FAILURE"),
                                 const_cast<char*>("libburn: "));
        return true;
    }();
    return ok;
}

QString Trimmed(const char* text)
{
    return QString::fromLatin1(text).trimmed();
}

} // namespace

std::vector<WriterInfo> ScanWriters()
{
    std::vector<WriterInfo> writers;
    if (!Initialized())
        return writers;
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    int scanned = 0;
    // Zero means the scan is still running, so the caller is blocked here until it ends. A
    // negative result is a failure and gives an empty list.
    while ((scanned = burn_drive_scan(&infos, &count)) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (scanned < 0 || !infos)
        return writers;
    for (unsigned int i = 0; i < count; ++i) {
        char address[BURN_DRIVE_ADR_LEN] = {};
        // The address has to be read before the drive is forgotten below. It is what grab later
        // takes to find the same drive.
        if ((infos[i].write_cdr || infos[i].write_cdrw) && burn_drive_get_adr(&infos[i], address) > 0)
            writers.push_back({QString::fromLocal8Bit(address),
                               Trimmed(infos[i].vendor) + QLatin1Char(' ') + Trimmed(infos[i].product)});
        // Lets go of this one drive, whether it was listed or not. The array itself is freed after
        // the loop.
        burn_drive_info_forget(&infos[i], 0);
    }
    burn_drive_info_free(infos);
    return writers;
}

LibburnWriter::~LibburnWriter()
{
    release(false);
}

bool LibburnWriter::grab(const QString& address)
{
    // A drive held from an earlier grab is given back first, otherwise its info would be lost when
    // m_info is overwritten.
    release(false);
    if (!Initialized())
        return false;
    QByteArray adr = address.toLocal8Bit();
    if (burn_drive_scan_and_grab(&m_info, adr.data(), 1) != 1 || !m_info) {
        m_info = nullptr;
        return false;
    }
    // An appendable or full disc is refused along with an empty drive, since write assumes a blank
    // one.
    if (burn_disc_get_status(m_info->drive) != BURN_DISC_BLANK) {
        release(false);
        return false;
    }
    return true;
}

bool LibburnWriter::write(const QStringList& tracks, BurnStatus& status, QString& error)
{
    if (!m_info) {
        error = QStringLiteral("No drive");
        return false;
    }
    status.phase = BurnStatus::Preparing;
    // Lives until write returns, so the prepared files outlast the burn that reads them and are
    // deleted on each way out.
    QTemporaryDir work(app::RunFolder() + QStringLiteral("/burn-XXXXXX"));
    if (!work.isValid()) {
        error = work.errorString();
        return false;
    }
    QStringList prepared;
    // All tracks are converted before libburn starts, so an undecodable file or an early cancel
    // leaves the blank disc unused. Each QFile closes at the end of its pass, which flushes it
    // before libburn opens it by name.
    for (int i = 0; i < tracks.size(); ++i) {
        QFile raw(work.filePath(QStringLiteral("%1.cdda").arg(i + 1)));
        if (!raw.open(QIODevice::WriteOnly)
            || WriteCdAudio(tracks[i], raw, [&](qint64) { return !status.cancel; }, error) < 0)
            return false;
        prepared << raw.fileName();
    }

    burn_disc* disc = burn_disc_create();
    burn_session* session = burn_session_create();
    burn_disc_add_session(disc, session, BURN_POS_END);
    bool built = true;
    for (const QString& path : prepared) {
        burn_track* track = burn_track_create();
        // No offset and no tail; the 1 has libburn pad an incomplete last sector with zeros.
        burn_track_define_data(track, 0, 0, 1, BURN_AUDIO);
        const QByteArray name = QFile::encodeName(path);
        burn_source* source = burn_file_source_new(name.constData(), nullptr);
        // Once one track fails, built stays false. The loop still runs on, so that the objects are
        // released along one path.
        built = built && source && burn_track_set_source(track, source) == BURN_SOURCE_OK;
        burn_session_add_track(session, track, BURN_POS_END);
        // libburn counts references: the track keeps its own to the source, as the session does to
        // the track. These frees only drop the local ones.
        if (source)
            burn_source_free(source);
        burn_track_free(track);
    }
    burn_write_opts* options = burn_write_opts_new(m_info->drive);
    burn_write_opts_set_write_type(options, BURN_WRITE_SAO, BURN_BLOCK_SAO);
    burn_write_opts_set_underrun_proof(options, 1);
    bool ok = false;
    if (!built) {
        error = QStringLiteral("Cannot read the prepared tracks");
    } else if (char reasons[BURN_REASONS_LEN] = {}; burn_precheck_write(options, disc, reasons, 0) <= 0) {
        error = QString::fromLocal8Bit(reasons);
    } else {
        status.phase = BurnStatus::Writing;
        burn_disc_write(options, disc);
        burn_progress progress{};
        burn_drive_status state;
        // burn_disc_write returns while the burn goes on in a thread of libburn. The options, the
        // disc and the work files must stay until the drive is idle again, so even a cancel only
        // asks the drive to stop and keeps waiting.
        while ((state = burn_drive_get_status(m_info->drive, &progress)) != BURN_DRIVE_IDLE) {
            if (progress.sectors > 0) {
                status.total = progress.sectors;
                status.done = progress.sector;
            }
            if (state == BURN_DRIVE_CLOSING_SESSION || state == BURN_DRIVE_WRITING_LEADOUT)
                status.phase = BurnStatus::Closing;
            if (status.cancel)
                burn_drive_cancel(m_info->drive);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Idle only says that the burn has ended, not how. A cancelled burn counts as failed
        // whatever the drive reports.
        ok = burn_drive_wrote_well(m_info->drive) && !status.cancel;
        if (!ok)
            error = QStringLiteral("The writer reported a failure");
    }
    burn_write_opts_free(options);
    burn_disc_free(disc);
    burn_session_free(session);
    return ok;
}

void LibburnWriter::release(bool eject)
{
    // Does nothing without a drive, so grab, the destructor and a caller may each call it without
    // keeping count.
    if (!m_info)
        return;
    burn_drive_release(m_info->drive, eject ? 1 : 0);
    burn_drive_info_free(m_info);
    m_info = nullptr;
}

} // namespace burner
