/*
 * Provides an event-driven TCP or UDP socket over non-blocking BSD sockets. A TCP connect moves
 * state_ from closed through resolving, when the host is a name, and connecting to connected;
 * modSocket's notifications enter at WndProc, which passes them to HostLookupDone or PostSocket,
 * and these emit the signals. Wrong calls come back as a SocketError, while failures of a running
 * operation go through Report and the Error signal. After a close by the peer or an error,
 * CloseSck must bring the object back to closed before it can connect again.
 */
#include "lookup/Socket.h"

#include "lookup/modSocket.h"
#include "platform/winsock/Winsock.h"

#include <QMessageBox>
#include <QPointer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char kInvalidState[] = "Invalid operation at current state";
const char kBadArgument[] =
    "The argument passed to a function was not in the correct format or in the specified range.";
const char kUnsupportedType[] = "Unsupported variant type.";

SocketError Raise(int number, const char* description, const char* source)
{
    return {number, QString::fromLatin1(description), QString::fromLatin1(source)};
}

SocketError RaiseWinsock(int number, const char* source)
{
    return {number, modSocket::WinsockErrorText(number), QString::fromLatin1(source)};
}

QString Dotted(quint32 address)
{
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return QString::fromLatin1(text);
}

// Text is refused even when it reads as a number: QVariant(80) gives 80, but QVariant("80") fails.
bool IsNumeric(const QVariant& v, qint64& out)
{
    bool ok = false;
    const QMetaType::Type t = static_cast<QMetaType::Type>(v.typeId());
    if (t == QMetaType::QString || t == QMetaType::QByteArray || !v.canConvert<qint64>())
        return false;
    out = v.toLongLong(&ok);
    return ok;
}

} // namespace

// Paired with the FinalizeProcesses call in the destructor.
Socket::Socket()
{
    modSocket::InitiateProcesses();
}

Socket::~Socket()
{
    // Nothing here may fail outward: registry entries go even when the close does not.
    CancelHostLookups();
    if (handle_ != -1 && !acceptedByModule_) {
        ::close(handle_);
        modSocket::UnregisterSocket(handle_);
    }
    modSocket::FinalizeProcesses();
}

// A TCP socket takes a new port only while closed; a UDP socket takes one in any state.
SocketError Socket::setRemotePort(int port)
{
    if (protocol_ == sckTCPProtocol && state_ != sckClosed)
        return Raise(40020, kInvalidState, "Socket.RemotePort");
    if (port < 0 || port > 65535)
        return Raise(40014, kBadArgument, "Socket.RemotePort");
    remotePort_ = port;
    return {};
}

SocketError Socket::setRemoteHost(const QString& host)
{
    if (protocol_ == sckTCPProtocol && state_ != sckClosed)
        return Raise(40020, kInvalidState, "Socket.RemoteHost");
    remoteHost_ = host;
    return {};
}

SocketError Socket::setLocalPort(int port)
{
    if (state_ != sckClosed)
        return Raise(40020, kInvalidState, "Socket.LocalPort");
    if (port < 0 || port > 65535)
        return Raise(40014, kBadArgument, "Socket.LocalPort");
    localPort_ = port;
    return {};
}

// The kind of handle is fixed when SocketExists creates it, so the protocol can change only while
// closed. Any value other than UDP selects TCP.
SocketError Socket::setProtocol(int protocol)
{
    if (state_ != sckClosed)
        return Raise(40020, kInvalidState, "Socket.Protocol");
    protocol_ = protocol == sckUDPProtocol ? sckUDPProtocol : sckTCPProtocol;
    return {};
}

QString Socket::LocalHostName() const
{
    char name[256] = {};
    // One byte less than the array, so a name that fills it still ends in a zero.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLatin1(name);
}

// When connected this is the local address of the connection. Otherwise the own host name is
// resolved, which blocks the caller, and a failure gives "".
QString Socket::LocalIP() const
{
    if (state_ == sckConnected)
        return localAddress_;
    quint32 address = 0;
    int error = 0;
    return winsock::ResolveBlocking(LocalHostName(), address, error) ? Dotted(address) : QString();
}

// Sets the error state before the signal, so handlers already see it. A handler may delete this
// socket: the result is then false and the caller must not touch its members. The message box
// appears only when a handler sets cancelDisplay to false.
bool Socket::Report(const SocketError& error)
{
    QPointer<Socket> alive(this);
    state_ = sckError;
    QString description = error.description;
    bool cancelDisplay = true;
    emit Error(error.number, description, 0, error.source, QString(), 0, cancelDisplay);
    if (!cancelDisplay)
        QMessageBox::critical(nullptr, error.source, error.description);
    return !alive.isNull();
}

bool Socket::Report(int number, const QString& routine)
{
    return Report(SocketError{number, modSocket::WinsockErrorText(number), QStringLiteral("Socket.") + routine});
}

// Creates the handle at first need and keeps it for later calls. A failure has already gone out
// through Error, which is why callers answer false with an empty SocketError.
bool Socket::SocketExists()
{
    if (handle_ != -1)
        return true;
    const int fd = ::socket(AF_INET, protocol_ == sckUDPProtocol ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (fd < 0 || !winsock::MakeNonBlocking(fd)) {
        // Read before the close below, which can change errno.
        const int error = winsock::LastError();
        if (fd >= 0)
            ::close(fd);
        Report(error, QStringLiteral("SocketExists"));
        return false;
    }
    handle_ = fd;
    ProcessOptions();
    modSocket::RegisterSocket(handle_, this, true);
    return true;
}

// Takes the chunk sizes from the kernel's buffers for TCP, and needs handle_ to be set already.
SocketError Socket::ProcessOptions()
{
    if (protocol_ == sckUDPProtocol) {
        const int one = 1;
        // Without this option the system refuses datagrams to a broadcast address.
        setsockopt(handle_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        sendChunkSize_ = recvChunkSize_ = 65507; // the largest IPv4 datagram
        return {};
    }
    int size = 0;
    socklen_t length = sizeof size;
    if (getsockopt(handle_, SOL_SOCKET, SO_RCVBUF, &size, &length) != 0)
        return RaiseWinsock(winsock::LastError(), "Socket.ProcessOptions");
    recvChunkSize_ = size;
    // getsockopt overwrites the length, so it is set again for the second call.
    length = sizeof size;
    if (getsockopt(handle_, SOL_SOCKET, SO_SNDBUF, &size, &length) != 0)
        return RaiseWinsock(winsock::LastError(), "Socket.ProcessOptions");
    sendChunkSize_ = size;
    return {};
}

// An empty result only means that no wrong call was found: the outcome of a TCP connect comes
// later as ConnectEvent or Error. An absent host or port keeps the value set before; a port passed
// in must be a number from 1 to 65535.
SocketError Socket::Connect(const std::optional<QString>& remoteHost, const QVariant& remotePort)
{
    if (state_ != sckClosed)
        return Raise(40020, kInvalidState, "Socket.Connect");
    if (remoteHost)
        remoteHost_ = *remoteHost;
    if (remotePort.isValid()) {
        qint64 port = 0;
        if (!IsNumeric(remotePort, port))
            return Raise(40018, kUnsupportedType, "Socket.Connect");
        if (port < 1 || port > 65535)
            return Raise(40014, kBadArgument, "Socket.Connect");
        remotePort_ = static_cast<int>(port);
    }
    if (!SocketExists())
        return {};
    bool bound = false;
    // Not bound without an error means that SocketExists failed and has reported it.
    if (const SocketError e = BindInternal({}, {}, bound); e || !bound)
        return e;
    if (protocol_ == sckUDPProtocol) {
        // UDP has no handshake, so the socket is open at once and the host is not looked up here.
        state_ = sckOpen;
        modSocket::ReadTaken(handle_);
        return {};
    }
    ResolveIfHostname(remoteHost_);
    return {};
}

void Socket::ResolveIfHostname(const QString& host)
{
    in_addr dotted{};
    // inet_pton stops at the first zero character, so a host with text after one would pass as a
    // dotted address; the second test sends it to the lookup instead.
    if (inet_pton(AF_INET, host.toLatin1().constData(), &dotted) == 1 && !host.contains(QChar(0))) {
        ConnectToIP(dotted.s_addr, 0);
        return;
    }
    // HostLookupDone drops an answer that finds any other state.
    state_ = sckResolvingHost;
    pendingLookups_.insert(modSocket::StartHostLookup(host, this));
}

void Socket::HostLookupDone(int task, int error)
{
    // Looked up by its task, so it is read before the task is unregistered.
    const quint32 address = modSocket::LookupAddress(task);
    pendingLookups_.remove(task);
    modSocket::UnregisterLookup(task);
    if (state_ != sckResolvingHost)
        return;
    if (error != 0) {
        // Goes through ConnectToIP, so lookup and connect failures reach the window under the same
        // source.
        ConnectToIP(0, error);
        return;
    }
    state_ = sckHostResolved;
    ConnectToIP(address, 0);
}

// Starts the connect; `address` is already in network byte order, while the port still needs
// htons.
void Socket::ConnectToIP(quint32 address, int error)
{
    if (error != 0) {
        Report(error, QStringLiteral("ConnectToIP"));
        return;
    }
    state_ = sckConnecting;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<quint16>(remotePort_));
    to.sin_addr.s_addr = address;
    // EINPROGRESS is the normal answer of a non-blocking connect. Even an immediate success emits
    // nothing here; ConnectEvent waits for the FD_CONNECT notification in PostSocket.
    if (::connect(handle_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 || errno == EINPROGRESS) {
        modSocket::ConnectStarted(handle_);
        return;
    }
    // Every failure, 10049 too, reaches the window through Error: a lookup window would otherwise wait.
    Report(winsock::LastError(), QStringLiteral("ConnectToIP"));
}

// An invalid `port` means localPort_, and a socket already open counts as bound. Connect passes no
// port, so with localPort_ 0 it skips bind; Bind passes 0 as a valid value, so the system picks a
// port, say 50001, which is stored in boundLocalPort_. `bound` stays false on every failure, also
// when the result is empty because Error was already emitted.
SocketError Socket::BindInternal(const QVariant& port, const QString& address, bool& bound)
{
    bound = false;
    if (state_ == sckOpen) {
        bound = true;
        return {};
    }
    qint64 portValue = localPort_;
    if (port.isValid()) {
        if (!IsNumeric(port, portValue))
            return Raise(40018, kUnsupportedType, "Socket.BindInternal");
        if (portValue < 0 || portValue > 65535)
            return Raise(40014, kBadArgument, "Socket.BindInternal");
    }
    quint32 ip = htonl(INADDR_ANY);
    if (!address.isEmpty()) {
        int error = 0;
        if (!winsock::ResolveBlocking(address, ip, error))
            return Raise(40014, "Invalid argument", "Socket.BindInternal");
    }
    if (!SocketExists())
        return {};
    // A connecting socket with neither port nor address is bound by the connect itself.
    if (portValue == 0 && address.isEmpty() && !port.isValid()) {
        bound = true;
        return {};
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<quint16>(portValue));
    local.sin_addr.s_addr = ip;
    const int one = 1;
    // Must come before bind: it lets a port be taken again while old connections on it are still
    // in their wait after closing.
    setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(handle_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        return RaiseWinsock(winsock::LastError(), "Socket.BindInternal");
    if (portValue != 0) {
        localPort_ = static_cast<int>(portValue);
    } else {
        sockaddr_in actual{};
        socklen_t length = sizeof actual;
        if (getsockname(handle_, reinterpret_cast<sockaddr*>(&actual), &length) != 0)
            return RaiseWinsock(winsock::LastError(), "Socket.BindInternal");
        boundLocalPort_ = ntohs(actual.sin_port);
    }
    bound = true;
    return {};
}

SocketError Socket::Bind(const QVariant& localPort, const QString& localIP)
{
    if (state_ != sckClosed)
        return Raise(40020, kInvalidState, "Socket.Bind");
    bool bound = false;
    // The port is handed over as a valid value even when it is 0, otherwise BindInternal would
    // leave the socket unbound.
    const SocketError e = BindInternal(localPort.isValid() ? localPort : QVariant(localPort_), localIP, bound);
    if (bound) {
        state_ = sckOpen;
        modSocket::ReadTaken(handle_);
    }
    return e;
}

// Works from closed, binding to localPort_ first, or after Bind, where BindInternal finds the
// socket open and leaves its port as it is.
SocketError Socket::Listen()
{
    if (state_ != sckClosed && state_ != sckOpen)
        return Raise(40020, kInvalidState, "Socket.Listen");
    if (!SocketExists())
        return {};
    bool bound = false;
    if (const SocketError e = BindInternal(QVariant(localPort_), {}, bound); e || !bound)
        return e;
    if (::listen(handle_, 5) != 0)
        return RaiseWinsock(winsock::LastError(), "Socket.Listen");
    state_ = sckListening;
    modSocket::ReadTaken(handle_);
    return {};
}

void Socket::ReadLocalEnd()
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(handle_, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        boundLocalPort_ = ntohs(local.sin_port);
        localAddress_ = Dotted(local.sin_addr.s_addr);
    } else {
        boundLocalPort_ = 0;
        localAddress_.clear();
    }
}

// Takes the handle as an argument so that AcceptNotification can ask about a connection this
// object does not own. The host is always emptied, so a connected socket no longer holds the name
// it was connected by.
void Socket::ReadRemoteEnd(int handle, int& port, QString& ip, QString& host) const
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    host.clear();
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
        port = ntohs(peer.sin_port);
        ip = Dotted(peer.sin_addr.s_addr);
    } else {
        port = 0;
        ip.clear();
    }
}

// Takes over a connection, normally the one named by ConnectionRequest. A pending one is moved
// from the Socket that holds it, with the bytes that came in meanwhile; a handle unknown to the
// registry is registered as connected; one that belongs to another socket is refused.
SocketError Socket::Accept(int requestID)
{
    if (state_ != sckClosed)
        return Raise(40020, kInvalidState, "Socket.Accept");
    handle_ = requestID;
    protocol_ = sckTCPProtocol;
    ProcessOptions();
    if (modSocket::IsPendingAccept(requestID)) {
        Socket* pending = modSocket::GetPendingAccept(requestID);
        ReadLocalEnd();
        ReadRemoteEnd(handle_, remotePort_, remoteHostIP_, remoteHost_);
        state_ = sckConnected;
        recvBuffer_ += pending->recvBuffer_;
        // Read now, because the pending object is removed before the close is passed on.
        const bool peerClosed = pending->state_ == sckClosing;
        pending->handle_ = -1; // the connection is ours now
        modSocket::RebindSocket(requestID, this);
        modSocket::ReadTaken(requestID);
        modSocket::RemovePendingAccept(requestID); // its destructor leaves the socket open
        // The early bytes are announced before the close, so a handler can read them first; it may
        // also delete this socket, hence the guard.
        QPointer<Socket> alive(this);
        if (!recvBuffer_.isEmpty())
            emit DataArrival(static_cast<int>(recvBuffer_.size()));
        if (alive && peerClosed) {
            state_ = sckClosing;
            emit CloseSckEvent();
        }
        return {};
    }
    if (!modSocket::IsSocketRegistered(requestID)) {
        acceptedByModule_ = true;
        state_ = sckConnected;
        ReadLocalEnd();
        modSocket::RegisterSocket(requestID, this, false);
        return {};
    }
    // Let go of the foreign handle, or a later CloseSck would close it under its owner.
    handle_ = -1;
    sendChunkSize_ = recvChunkSize_ = 0;
    return Raise(40006, "Wrong protocol or connection state for the requested transaction or request", "Socket.Accept");
}

void Socket::CancelHostLookups()
{
    for (int task : std::as_const(pendingLookups_))
        modSocket::UnregisterLookup(task);
    pendingLookups_.clear();
}

SocketError Socket::DestroySocket()
{
    const int handle = handle_;
    // Unregistered before the close, since the system may give the same number to a new socket
    // right after it.
    modSocket::UnregisterSocket(handle);
    handle_ = -1;
    // On Linux the descriptor is gone even after EINTR, so that counts as closed; a second close
    // could hit a reused number.
    if (::close(handle) != 0 && errno != EINTR)
        return RaiseWinsock(winsock::LastError(), "Socket.DestroySocket");
    return {};
}

// Emits no CloseSckEvent. Host, ports and protocol set by the caller are kept for the next
// connect, and an error from the close is returned only after everything is reset.
SocketError Socket::CloseSck()
{
    // Always ends closed with empty buffers, so the object can connect again even after a failed creation.
    SocketError error;
    CancelHostLookups();
    if (handle_ != -1) {
        state_ = sckClosing;
        error = DestroySocket();
    }
    handle_ = -1;
    acceptedByModule_ = false;
    boundLocalPort_ = 0;
    remoteHostIP_.clear();
    recvBuffer_.clear();
    sendBuffer_.clear();
    sendOffset_ = 0;
    sendPending_ = 0;
    sendChunkSize_ = recvChunkSize_ = 0;
    state_ = sckClosed;
    return error;
}

// The upper half of lParam is the error and the lower half the event: 0x274D0010 gives error 10061
// and event 16. For a lookup, wParam is the task and only the error half is used.
void Socket::WndProc(unsigned uMsg, quintptr wParam, quint32 lParam)
{
    if (uMsg == modSocket::kLookupMessage)
        HostLookupDone(static_cast<int>(wParam), static_cast<int>(lParam >> 16));
    else if (uMsg == modSocket::kSocketMessage)
        PostSocket(static_cast<int>(lParam & 0xFFFF), static_cast<int>(lParam >> 16));
}

// Each event counts only in the state it belongs to, so a notification that no longer fits the
// state is dropped.
void Socket::PostSocket(int event, int error)
{
    if (error != 0) {
        if (event == winsock::FD_CONNECT)
            Report(error, QStringLiteral("ConnectToIP"));
        else
            Report(error, QStringLiteral("PostSocket"));
        return;
    }
    switch (event) {
    case winsock::FD_READ:
        if ((protocol_ == sckTCPProtocol && state_ == sckConnected) ||
            (protocol_ == sckUDPProtocol && state_ == sckOpen))
            ReadNotification();
        break;
    case winsock::FD_WRITE:
        if (state_ == sckConnected && sendPending_ > 0)
            SendBufferedData();
        break;
    case winsock::FD_ACCEPT:
        if (state_ == sckListening)
            AcceptNotification();
        break;
    case winsock::FD_CONNECT:
        if (state_ == sckConnecting) {
            // Both ends are read before the state and the signal, so a handler of ConnectEvent
            // finds the addresses filled in.
            ReadLocalEnd();
            ReadRemoteEnd(handle_, remotePort_, remoteHostIP_, remoteHost_);
            state_ = sckConnected;
            emit ConnectEvent();
        }
        break;
    case winsock::FD_CLOSE:
        if (state_ == sckConnected) {
            // Leaving the connected state makes this signal come once per connection. The handle
            // stays open until the owner calls CloseSck.
            state_ = sckClosing;
            emit CloseSckEvent();
        }
        break;
    default:
        break;
    }
}

void Socket::AcceptNotification()
{
    modSocket::ReadTaken(handle_);
    const int fd = ::accept(handle_, nullptr, nullptr);
    if (fd < 0) {
        // The waiting connection can be gone by the time it is accepted; that is no error.
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            Report(winsock::LastError(), QStringLiteral("PostSocket"));
        return;
    }
    if (!winsock::MakeNonBlocking(fd)) {
        ::close(fd);
        return;
    }
    // Registered before the signal, so that Accept finds the connection as pending when a handler
    // calls it.
    modSocket::AddPendingAccept(fd);
    // During ConnectionRequest the remote values describe the caller. They are put back if the
    // socket still listens; if the handler closed it and accepted the connection on this same
    // object, they stay.
    const int keptPort = remotePort_;
    const QString keptIP = remoteHostIP_;
    const QString keptHost = remoteHost_;
    ReadRemoteEnd(fd, remotePort_, remoteHostIP_, remoteHost_);
    QPointer<Socket> alive(this);
    emit ConnectionRequest(fd);
    if (alive && state_ == sckListening) {
        remotePort_ = keptPort;
        remoteHostIP_ = keptIP;
        remoteHost_ = keptHost;
    }
    // Accept removes the pending entry, so one still here was not taken during the signal and is
    // closed. Only `fd` is used from here on, because the handler may have deleted this object.
    if (modSocket::IsPendingAccept(fd)) {
        modSocket::UnregisterSocket(fd);
        modSocket::RemovePendingAccept(fd);
        ::close(fd);
    }
}
