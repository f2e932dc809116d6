#include "recorder/ActiveSoundRecorder.h"

#include "app/Settings.h"
#include "engine/CdTracks.h"

#include <QTcpSocket>
#include <QTimer>
#include <QWidget>

namespace recorder {

ActiveSoundRecorder::ActiveSoundRecorder(QObject* parent) : QObject(parent)
{
}

ActiveSoundRecorder::~ActiveSoundRecorder() = default;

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
    m_cdEnabled = enable != 0;
    return 0;
}

int ActiveSoundRecorder::CdDriveCount() const
{
    return engine::CdDriveCount();
}

void ActiveSoundRecorder::CddbCheckConnection()
{
    if (m_probe) // a check is already running; it will answer
        return;
    QString host = m_cddbServer;
    quint16 port = CddbDefaultPort;
    // "host:port"; a bare IPv6 address (several colons) takes the default port.
    if (host.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        bool ok = false;
        const uint parsed = host.mid(colon + 1).toUInt(&ok);
        port = static_cast<quint16>(parsed);
        host.truncate(colon);
        if (!ok || parsed == 0 || parsed > 65535)
            host.clear();
    }
    if (host.isEmpty()) {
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
    if (!m_probe)
        return;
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
