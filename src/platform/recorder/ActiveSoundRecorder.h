#pragma once
// The recorder control: CD access, the online CD database, ripping, converting and encoding. This part
// holds what the player's and the converter's start-ups use: Init, CdEnable, the drive count, the rip
// format switch and the CD database reachability check.
//
// Threads: every member and signal on the GUI thread; the reachability check runs on the event loop.

#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QTimer;
class QWidget;

namespace recorder {

class ActiveSoundRecorder : public QObject {
    Q_OBJECT
public:
    // How long the CD database check waits for a connection before it reports the server unreachable.
    static constexpr int CddbTimeoutMs = 3000;
    static constexpr quint16 CddbDefaultPort = 8880;

    explicit ActiveSoundRecorder(QObject* parent = nullptr);
    ~ActiveSoundRecorder() override;

    // ---- Set-up ----
    // Binds the control to its host window, capture device and channel (-1 = all). Reads the CD database
    // server from the settings ("Recorder/CddbServer", "host" or "host:port"). Returns 0.
    int Init(QWidget* window, int device, int channel);
    // Switches CD drive monitoring on (1) or off (0). Returns 0.
    int CdEnable(int enable);
    bool cdEnabled() const { return m_cdEnabled; }

    // The number of CD drives (a BIN/CUE image named by KORVANE_CD_IMAGE counts as one drive).
    int CdDriveCount() const;

    // ---- Encoding ----
    // Formats the recorder writes. ForCdRipping is the format of ripped tracks; the program puts 1 (WAV),
    // and rips here are WAV whatever the value.
    struct EncodeFormatSet {
        int ForCdRipping = 0;
    };
    EncodeFormatSet EncodeFormats;

    // ---- CD database ----
    // The server the check connects to, as "host" or "host:port"; empty means none configured.
    QString CddbServer() const { return m_cddbServer; }
    void setCddbServer(const QString& server) { m_cddbServer = server; }
    // Starts the reachability check; CddbConnectionChecked reports the answer later, never during the call.
    void CddbCheckConnection();

signals:
    // ok is nonzero when the CD database server accepted a connection.
    void CddbConnectionChecked(int ok);

private:
    void finishCheck(int ok);

    QPointer<QWidget> m_window;
    int m_device = 0;
    int m_channel = -1;
    bool m_cdEnabled = false;
    QString m_cddbServer;
    QTcpSocket* m_probe = nullptr;
    QTimer* m_probeTimeout = nullptr;
};

} // namespace recorder
