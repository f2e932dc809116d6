/*
 * Answers questions about the disc by reading its table of contents afresh on every call, and
 * keeps state only for the watch, the lookups and the server probe. The watch polls a stamp of
 * drive 0 and turns a changed stamp into CdDiscChanged, dropping the database answer that belonged
 * to the old disc. A lookup stores its answer per drive before it signals, and the field and title
 * getters read from that store. Init must run before the network members unless setCddbServer is
 * used, since the server name is empty until then.
 */
#include "recorder/ActiveSoundRecorder.h"

#include "app/Settings.h"
#include "cddrive/CdDisc.h"
#include "recorder/SoundSession.h"

#include <QFileInfo>

#include <QTcpSocket>

#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace recorder {

ActiveSoundRecorder::ActiveSoundRecorder(QObject* parent) : QObject(parent), m_session(new SoundSession(*this))
{
}

int ActiveSoundRecorder::Init(QWidget* window, int device, int channel)
{
    m_window = window;
    m_device = device;
    m_channel = channel;
    m_cddbServer = app::Settings().value(QStringLiteral("Recorder/CddbServer")).toString().trimmed();
    return 0;
}

int ActiveSoundRecorder::CdEnable(int enable)
{
    const bool on = enable != 0;
    // Returning on an unchanged state keeps a second CdEnable(1) from creating another timer over
    // the one in m_discWatch.
    if (on == m_cdEnabled)
        return 0;
    m_cdEnabled = on;
    if (!on) {
        delete m_discWatch;
        m_discWatch = nullptr;
        // With the stamp forgotten, switching the watch on again reports a disc that is still in
        // the drive as newly found.
        m_discStamp.clear();
        return 0;
    }
    m_discWatch = new QTimer(this);
    connect(m_discWatch, &QTimer::timeout, this, &ActiveSoundRecorder::watchDisc);
    m_discWatch->start(DiscWatchMs);
    // Runs the first check from the event loop, without waiting out DiscWatchMs and without
    // signalling inside this call.
    QTimer::singleShot(0, this, &ActiveSoundRecorder::watchDisc);
    return 0;
}

void ActiveSoundRecorder::watchDisc()
{
    // The zero-delay check posted by CdEnable may arrive after the watch was switched off again.
    if (!m_cdEnabled)
        return;
    const QString stamp = cd::DiscStamp(0);
    if (stamp == m_discStamp)
        return;
    // A swap between two polls shows as one non-empty stamp replacing another, so both signals go
    // out, removal (0) first and then insertion (2).
    const bool wasIn = !m_discStamp.isEmpty();
    m_discStamp = stamp;
    m_answers.remove(0); // the answer and its cover belonged to the disc that left
    stopCoverFetch(0);
    if (wasIn)
        emit CdDiscChanged(0, 0);
    if (!stamp.isEmpty())
        emit CdDiscChanged(0, 2);
}

int ActiveSoundRecorder::CdDriveCount() const
{
    return cd::DriveCount();
}

QString ActiveSoundRecorder::CdDriveName(int drive) const
{
    const QStringList drives = cd::Drives();
    if (drive < 0 || drive >= drives.size())
        return QString();
    if (!cd::ImagePath().isEmpty())
        return tr("Image: %1").arg(QFileInfo(drives.at(drive)).fileName());
    return drives.at(drive);
}

int ActiveSoundRecorder::CdDriveStatus(int drive) const
{
    return cd::DriveStatus(drive);
}

int ActiveSoundRecorder::CdTrackCount(int drive) const
{
    cd::Toc toc;
    return cd::ReadToc(drive, toc) ? int(toc.tracks.size()) : cd::NoDisc;
}

int ActiveSoundRecorder::CdTrackDuration(int drive, int track) const
{
    cd::Toc toc;
    if (!cd::ReadToc(drive, toc) || track < 1 || track > int(toc.tracks.size()))
        return 0;
    const cd::TocEntry& entry = toc.tracks[size_t(track - 1)];
    if (!entry.audio)
        return 0;
    // A second is 75 sectors, and adding 37 rounds to the nearest one: 112 sectors give 149 / 75 =
    // 1, 113 give 150 / 75 = 2. The floor of 1 keeps a very short audio track apart from the 0 of
    // a data track.
    return std::max(1, (entry.sectors + 37) / 75); // an audio track never reads as a data track
}

QString ActiveSoundRecorder::CdDiscId(int drive, int) const
{
    cd::Toc toc;
    return cd::ReadToc(drive, toc) ? cd::FreedbDiscId(toc) : QString();
}

void ActiveSoundRecorder::CddbRequestInfo(int drive, int)
{
    if (m_lookups.value(drive))
        return;
    stopCoverFetch(drive);
    QString host;
    quint16 port = 0;
    cd::Toc toc;
    if (!cddbAddress(host, port) || !cd::ReadToc(drive, toc)) {
        // Posted, so that a caller never gets CddbInfoReady while still inside its own request.
        QTimer::singleShot(0, this, [this, drive] { emit CddbInfoReady(drive, 0); });
        return;
    }
    auto* lookup = new CddbLookup(host, port, toc, this);
    m_lookups.insert(drive, lookup);
    connect(lookup, &CddbLookup::finished, this, [this, drive](bool ok, const CddbAnswer& answer) {
        // The entry goes before the signal, so that a handler of CddbInfoReady can request the
        // same drive again.
        m_lookups.remove(drive);
        if (ok) {
            m_answers.insert(drive, answer);
            startCoverFetch(drive, answer.album, answer.artist);
        } else {
            m_answers.remove(drive);
        }
        emit CddbInfoReady(drive, ok ? 1 : 0);
    });
    lookup->start();
}

QString ActiveSoundRecorder::CddbDiscField(int drive, int field) const
{
    const auto it = m_answers.constFind(drive);
    if (it == m_answers.constEnd())
        return QString();
    switch (field) {
    case 0:
        return it->album;
    case 1:
        return it->artist;
    case 2:
        return it->year;
    case 3:
        return it->genre;
    default:
        return QString();
    }
}

QString ActiveSoundRecorder::CddbTrackTitle(int drive, int track) const
{
    const auto it = m_answers.constFind(drive);
    if (it == m_answers.constEnd() || track < 1 || track > it->trackTitles.size())
        return QString();
    return it->trackTitles.at(track - 1);
}

bool ActiveSoundRecorder::cddbAddress(QString& host, quint16& port) const
{
    host = m_cddbServer;
    port = CddbDefaultPort;
    // "host:port"; a bare IPv6 address (several colons) takes the default port.
    if (host.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        bool ok = false;
        const uint parsed = host.mid(colon + 1).toUInt(&ok);
        // The cast wraps a value that is too large (70000 becomes 4464), but the range test below
        // uses the full number and clears the host, so such a port is never returned with true.
        port = static_cast<quint16>(parsed);
        host.truncate(colon);
        if (!ok || parsed == 0 || parsed > 65535)
            host.clear();
    }
    return !host.isEmpty();
}

void ActiveSoundRecorder::CddbCheckConnection()
{
    if (m_probe) // a check is already running; it will answer
        return;
    QString host;
    quint16 port = 0;
    if (!cddbAddress(host, port)) {
        QTimer::singleShot(0, this, [this] { emit CddbConnectionChecked(0); });
        return;
    }
    m_probe = new QTcpSocket(this);
    m_probeTimeout = new QTimer(this);
    m_probeTimeout->setSingleShot(true);
    connect(m_probe, &QTcpSocket::connected, this, [this] { finishCheck(1); });
    connect(m_probe, &QTcpSocket::errorOccurred, this, [this] { finishCheck(0); });
    connect(m_probeTimeout, &QTimer::timeout, this, [this] { finishCheck(0); });
    m_probeTimeout->start(CddbTimeoutMs);
    m_probe->connectToHost(host, port);
}

void ActiveSoundRecorder::finishCheck(int ok)
{
    // Connection, error and timeout all end here; the first one clears m_probe and a later one
    // finds nothing to do.
    if (!m_probe)
        return;
    // Disconnected before abort(), so that closing the socket cannot call back into this method.
    // Deletion is deferred because the socket or the timer may be the sender of the signal being
    // handled.
    m_probe->disconnect(this);
    m_probe->abort();
    m_probe->deleteLater();
    m_probe = nullptr;
    m_probeTimeout->stop();
    m_probeTimeout->deleteLater();
    m_probeTimeout = nullptr;
    emit CddbConnectionChecked(ok);
}

} // namespace recorder
