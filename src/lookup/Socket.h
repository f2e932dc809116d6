#pragma once
// The program's asynchronous TCP and UDP socket: host names looked up in the background, connects that do
// not block, and events for a finished connect, arriving data, free send space, incoming connections and
// the peer's close. Notifications come through the shared hub of modSocket while the event loop runs.
// A direct call that fails returns its numbered error; failures found later go out through Error.
// GUI thread only. A handler may delete the object: nothing touches it after the event that did so.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

// The numbered error of a failed call; number 0 means success.
struct SocketError {
    int number = 0;
    QString description;
    QString source;
    explicit operator bool() const { return number != 0; }
};

class Socket : public QObject {
    Q_OBJECT
public:
    enum StateConstants {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };
    enum ProtocolConstants { sckTCPProtocol = 0, sckUDPProtocol = 1 };

    Socket();
    ~Socket() override;

    // Properties; setters return their numbered error.
    int RemotePort() const { return remotePort_; }
    SocketError setRemotePort(int port);
    QString RemoteHost() const { return remoteHost_; }
    SocketError setRemoteHost(const QString& host);
    QString RemoteHostIP() const { return remoteHostIP_; }
    int LocalPort() const { return boundLocalPort_ != 0 ? boundLocalPort_ : localPort_; }
    SocketError setLocalPort(int port);
    int State() const { return state_; }
    QString LocalHostName() const;
    QString LocalIP() const;
    int BytesReceived() const;
    int SocketHandle() const { return handle_; }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    int Protocol() const { return protocol_; }
    SocketError setProtocol(int protocol);

    // Connections. A port given as a QVariant must be numeric.
    SocketError Connect(const std::optional<QString>& remoteHost = {}, const QVariant& remotePort = {});
    SocketError Bind(const QVariant& localPort = {}, const QString& localIP = {});
    SocketError Listen();
    SocketError Accept(int requestID);
    SocketError CloseSck();

    // Data (the variant types of the wire table: short, int, float, double, qint64 currency, QDateTime,
    // QString, bool, uchar, QByteArray).
    SocketError SendData(const QVariant& data);
    // `varType` 0 means not given; the type used is written back. `maxLen` empty means not given.
    SocketError GetData(QVariant& data, int* varType = nullptr, std::optional<qint64> maxLen = {});
    SocketError PeekData(QVariant& data, int* varType = nullptr, std::optional<qint64> maxLen = {});

    // Called by the modSocket hub with a lookup (0x8000) or socket (0x8001) notification.
    void WndProc(unsigned uMsg, quintptr wParam, quint32 lParam);

    // Whether the object holds a connection accepted on behalf of a listener.
    bool AcceptedByModule() const { return acceptedByModule_; }

signals:
    void CloseSckEvent();
    void ConnectEvent();
    void ConnectionRequest(int requestID);
    void DataArrival(int bytesTotal);
    void Error(int Number, QString& Description, int sCode, const QString& Source, const QString& HelpFile,
               int HelpContext, bool& CancelDisplay);
    void SendComplete();
    void SendProgress(int bytesSent, int bytesRemaining);

private:
    bool SocketExists();
    SocketError ProcessOptions();
    SocketError BindInternal(const QVariant& port, const QString& address, bool& bound);
    void ResolveIfHostname(const QString& host);
    void HostLookupDone(int task, int error);
    void ConnectToIP(quint32 address, int error);
    void PostSocket(int event, int error);
    void AcceptNotification();
    void CancelHostLookups();
    SocketError DestroySocket();
    void ReadLocalEnd();
    void ReadRemoteEnd(int handle, int& port, QString& ip, QString& host) const;
    // Reports a failure through Error; false when the handler deleted the object.
    bool Report(int number, const QString& routine);
    bool Report(const SocketError& error);

    // Data transfer (SocketData.cpp).
    void SendBuffered();
    void SendBufferedData();
    void SendBufferedDataUDP();
    void ReadNotification();
    void DiscardDatagram();
    SocketError Receive(QVariant& data, bool peek, int* varType, std::optional<qint64> maxLen, const char* source);
    SocketError RecvData(QVariant& data, bool peek, int* varType, std::optional<qint64> maxLen);
    QByteArray TakeBytes(qsizetype n, bool peek, int& udpError);

    int remotePort_ = 0;
    QString remoteHost_;
    QString remoteHostIP_;
    int localPort_ = 0;
    int boundLocalPort_ = 0;
    QString localAddress_;
    int state_ = sckClosed;
    int handle_ = -1;
    QString tag_;
    int protocol_ = sckTCPProtocol;
    int sendChunkSize_ = 0;
    int recvChunkSize_ = 0;
    QList<QByteArray> sendBuffer_; // the SendData pieces not yet sent, in order
    qsizetype sendOffset_ = 0;     // bytes of the first piece already sent
    qsizetype sendPending_ = 0;    // bytes not yet sent
    QByteArray recvBuffer_;
    bool acceptedByModule_ = false;
    QSet<int> pendingLookups_;
    bool datagramRead_ = false; // the DataArrival handler read the waiting datagram
};
