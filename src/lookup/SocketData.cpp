// Socket: sending and receiving data, the typed reads and UDP datagrams.
#include "lookup/Socket.h"

#include "lookup/modSocket.h"
#include "platform/winsock/Winsock.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

// Shared by SendData and Receive, which both answer a call in the wrong state with number 40006.
const char kWrongState[] = "Wrong protocol or connection state for the requested transaction or request";
const char kUnsupportedType[] = "Unsupported variant type.";
constexpr int kByteArray = 8209;

// Builds the error a failed call returns. The texts pass through fromLatin1, so they must stay
// Latin-1 literals.
SocketError Raise(int number, const char* description, const char* source)
{
    return {number, QString::fromLatin1(description), QString::fromLatin1(source)};
}

// Copies the value's memory as it lies, in the machine's own byte order and with no length or type
// mark. On a little-endian machine the qint32 value 1 becomes 01 00 00 00, so the receiver must
// know which type to ask for.
template <typename T> QByteArray Raw(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// The caller must pass at least sizeof(T) bytes, because the length is not checked here. memcpy is
// used since the byte array's data need not be aligned for T.
template <typename T> T FromRaw(const QByteArray& bytes)
{
    T value{};
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

// Days since 30 December 1899, the date form of the wire table.
double OleDate(const QDateTime& when)
{
    // The epoch is taken in the value's own time frame, UTC or local, so the difference follows
    // the clock the value was made with. In UTC, noon on 1 January 1900 gives 2.5.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0),
                          when.timeSpec() == Qt::UTC ? QTimeZone::utc() : QTimeZone::systemTimeZone());
    return static_cast<double>(epoch.msecsTo(when)) / 86400000.0;
}

// Inverse of OleDate, with the result in local time. NaN, infinities and anything 3,000,000 days
// or more from the epoch give an invalid QDateTime, which also keeps the conversion to qint64
// milliseconds in range.
QDateTime FromOleDate(double days)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return std::isfinite(days) && std::fabs(days) < 3e6 ? epoch.addMSecs(static_cast<qint64>(days * 86400000.0))
                                                        : QDateTime();
}

// The variant type number of a value, 0 when it has none of the wire table's types.
int TypeOf(const QVariant& v)
{
    // Matches the exact stored type and tries no conversion: a uint or a QStringList gives 0,
    // which SendData turns into error 40018.
    switch (v.typeId()) {
    case QMetaType::Short:
        return 2;
    case QMetaType::Int:
        return 3;
    case QMetaType::Float:
        return 4;
    case QMetaType::Double:
        return 5;
    case QMetaType::LongLong:
        return 6;
    case QMetaType::QDateTime:
        return 7;
    case QMetaType::QString:
        return 8;
    case QMetaType::Bool:
        return 11;
    case QMetaType::UChar:
        return 17;
    case QMetaType::QByteArray:
        return kByteArray;
    default:
        return 0;
    }
}

// Bytes a fixed-size type takes on the wire; bool takes two because it travels as a qint16. 0
// means no fixed size, and RecvData, having dealt with strings and byte arrays before it asks,
// reads it as unsupported.
int SizeOf(int type)
{
    switch (type) {
    case 2:
    case 11:
        return 2;
    case 3:
    case 4:
        return 4;
    case 5:
    case 6:
    case 7:
        return 8;
    case 17:
        return 1;
    default:
        return 0;
    }
}

// Turns received bytes back into a typed value. Fixed-size types need SizeOf(type) bytes, while
// strings and byte arrays take whatever length comes, including none.
QVariant ValueOf(int type, const QByteArray& bytes)
{
    switch (type) {
    case 2:
        return QVariant::fromValue(FromRaw<qint16>(bytes));
    case 3:
        return QVariant::fromValue(FromRaw<qint32>(bytes));
    case 4:
        return QVariant::fromValue(FromRaw<float>(bytes));
    case 5:
        return QVariant::fromValue(FromRaw<double>(bytes));
    case 6:
        return QVariant::fromValue(FromRaw<qint64>(bytes));
    case 7:
        return QVariant::fromValue(FromOleDate(FromRaw<double>(bytes)));
    case 11:
        return QVariant::fromValue(FromRaw<qint16>(bytes) != 0);
    case 17:
        return QVariant::fromValue(static_cast<uchar>(bytes[0]));
    case 8:
        return QVariant::fromValue(QString::fromLatin1(bytes));
    default:
        return QVariant::fromValue(bytes);
    }
}

} // namespace

// For TCP this counts what ReadNotification has already moved into recvBuffer_, not what the
// system still holds. For UDP it asks the system for the size of the next datagram, so 0 can mean
// an empty datagram as well as none; Receive tells the two apart.
int Socket::BytesReceived() const
{
    if (protocol_ == sckTCPProtocol)
        return static_cast<int>(recvBuffer_.size());
    int waiting = 0;
    if (handle_ == -1 || ioctl(handle_, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

// Turns the value into bytes, queues them and starts sending if nothing else was waiting. Success
// means the data was accepted; failures while sending come later through Error.
SocketError Socket::SendData(const QVariant& data)
{
    if (protocol_ == sckTCPProtocol && state_ != sckConnected)
        return Raise(40006, kWrongState, "Socket.SendData");
    if (protocol_ == sckUDPProtocol) {
        if (!SocketExists())
            return {};
        bool bound = false;
        if (const SocketError e = BindInternal({}, {}, bound); e || !bound)
            return e;
        // Receive accepts UDP reads only in sckOpen, so sending once also makes the socket
        // readable for GetData and PeekData.
        state_ = sckOpen;
        modSocket::ReadTaken(handle_);
    }
    QByteArray bytes;
    switch (TypeOf(data)) {
    case 2:
        bytes = Raw(static_cast<qint16>(data.value<short>()));
        break;
    case 3:
        bytes = Raw(static_cast<qint32>(data.toInt()));
        break;
    case 4:
        bytes = Raw(data.toFloat());
        break;
    case 5:
        bytes = Raw(data.toDouble());
        break;
    case 6:
        bytes = Raw(data.toLongLong());
        break;
    case 7:
        bytes = Raw(OleDate(data.toDateTime()));
        break;
    case 8:
        // One byte per character; characters outside Latin-1 do not survive the trip.
        bytes = data.toString().toLatin1();
        break;
    case 11:
        // True goes out as -1, the bytes FF FF. ValueOf takes any nonzero qint16 as true.
        bytes = Raw(static_cast<qint16>(data.toBool() ? -1 : 0));
        break;
    case 17:
        bytes = QByteArray(1, static_cast<char>(data.value<uchar>()));
        break;
    case kByteArray:
        bytes = data.toByteArray();
        break;
    default:
        return Raise(40018, kUnsupportedType, "Socket.SendData");
    }
    // An empty string or byte array succeeds without being queued, so it brings no SendComplete
    // and sends no empty datagram.
    if (bytes.isEmpty())
        return {};
    // Must be read before the append, which makes sendPending_ nonzero. If bytes were already
    // waiting, the new piece just joins the queue and goes out in its turn.
    const bool idle = sendPending_ == 0;
    sendBuffer_.append(bytes);
    sendPending_ += bytes.size();
    if (idle)
        SendBuffered();
    return {};
}

void Socket::SendBuffered()
{
    if (protocol_ == sckTCPProtocol)
        SendBufferedData();
    else
        SendBufferedDataUDP();
}

// Sends queued pieces until the queue is empty or the system takes no more. The handlers of
// SendProgress and SendComplete may queue more data or delete the object, so `alive` is checked
// after each of them before the loop goes on.
void Socket::SendBufferedData()
{
    QPointer<Socket> alive(this);
    qint64 sent = 0;
    const qsizetype chunk = sendChunkSize_ > 0 ? sendChunkSize_ : 65536;
    // Each SendData piece is sent from where it lies: no piece is copied or moved while it waits.
    while (sendPending_ > 0) {
        const QByteArray& front = sendBuffer_.first();
        // Never reaches past the current piece. With a chunk of 65536, a piece of 100000 bytes is
        // offered as 65536 and then 34464, if the system takes each in full.
        const qsizetype n = std::min(chunk, front.size() - sendOffset_);
        // MSG_NOSIGNAL turns a write to a connection the peer has closed into an error return;
        // otherwise SIGPIPE would end the process by default.
        const ssize_t r = ::send(handle_, front.constData() + sendOffset_, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (r < 0) {
            // The system's send space is full, which is no failure. The unsent rest keeps its
            // place through sendOffset_, and progress is reported only if this run sent something.
            // The event comes last because its handler may delete the object.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                modSocket::WantWrite(handle_);
                if (sent >= 1)
                    emit SendProgress(static_cast<int>(sent), static_cast<int>(sendPending_));
                return;
            }
            Report(winsock::LastError(), QStringLiteral("SendBufferedData"));
            return;
        }
        // send may take fewer bytes than offered, so all three counts move by r, not n.
        sent += r;
        sendOffset_ += r;
        sendPending_ -= r;
        // `front` refers into the list and is dead after removeFirst, so it must not be used below
        // this block.
        if (sendOffset_ == front.size()) {
            sendBuffer_.removeFirst();
            sendOffset_ = 0;
        }
        if (sendPending_ > 0)
            continue;
        emit SendProgress(static_cast<int>(sent), 0);
        if (!alive)
            return;
        emit SendComplete();
        if (!alive)
            return;
        // Reached with data pending only if a handler queued more; its progress is then counted
        // from zero.
        sent = 0;
    }
}

// Sends everything queued as one datagram to remoteHost_ and remotePort_. The name is looked up on
// each send, and the caller waits for the answer.
void Socket::SendBufferedDataUDP()
{
    quint32 address = 0;
    int error = 0;
    if (!winsock::ResolveBlocking(remoteHost_, address, error)) {
        // The data is dropped on a failed lookup. Left in place, it would keep sendPending_ above
        // 0, and later SendData calls would never start a send.
        sendBuffer_.clear();
        sendPending_ = 0;
        Report(
            error == winsock::WSAEAFNOSUPPORT
                ? SocketError{error, modSocket::WinsockErrorText(error), QStringLiteral("Socket.SendBufferedDataUDP")}
                : SocketError{40014, QStringLiteral("Invalid argument"), QStringLiteral("Socket.SendBufferedDataUDP")});
        return;
    }
    // The queue is emptied before sendto, so a datagram that fails is reported but not tried
    // again, and the next SendData starts afresh.
    const QByteArray datagram = sendBuffer_.join();
    sendBuffer_.clear();
    sendPending_ = 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<quint16>(remotePort_));
    // The address is stored as it came, so ResolveBlocking must deliver it in network byte order;
    // only the port is swapped here.
    to.sin_addr.s_addr = address;
    if (::sendto(handle_, datagram.constData(), static_cast<size_t>(datagram.size()), MSG_NOSIGNAL,
                 reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
        Report(winsock::LastError(), QStringLiteral("SendBufferedDataUDP"));
}

// Handles a notice that data is waiting. TCP bytes are added to recvBuffer_ and announced with the
// total held, not just the new part. A UDP datagram stays in the system until the DataArrival
// handler reads it.
void Socket::ReadNotification()
{
    QPointer<Socket> alive(this);
    const int handle = handle_;
    if (protocol_ == sckTCPProtocol) {
        // Everything waiting is taken in one receive (up to 16 MB), so a fast sender costs one notification
        // per burst rather than one per receive-buffer size.
        int waiting = 0;
        if (ioctl(handle_, FIONREAD, &waiting) != 0)
            waiting = 0;
        // With the default lower limit, 100 waiting bytes give room for 65536, 1000000 give
        // exactly that, and 20 MB are cut to 16 MB. The lower limit also serves when the size
        // query failed.
        const qsizetype chunk = std::clamp<qsizetype>(waiting, recvChunkSize_ > 0 ? recvChunkSize_ : 65536, 16 << 20);
        const qsizetype old = recvBuffer_.size();
        recvBuffer_.resize(old + chunk);
        const ssize_t r = ::recv(handle_, recvBuffer_.data() + old, static_cast<size_t>(chunk), 0);
        // Cuts the buffer back to the bytes that really came; on an error or a close it returns to
        // its old length.
        recvBuffer_.resize(old + std::max<ssize_t>(r, 0));
        if (r < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                modSocket::ReadTaken(handle);
                return;
            }
            // A failed receive is reported, not dropped, so that a waiting window hears of it.
            Report(winsock::LastError(), QStringLiteral("RecvDataToBuffer"));
            return;
        }
        // Done before DataArrival, after which no member may be touched because the handler may
        // have deleted the object.
        modSocket::ReadTaken(handle);
        if (r > 0)
            emit DataArrival(static_cast<int>(recvBuffer_.size()));
        return;
    }
    // Cleared before the event and set by TakeBytes on a real read. A peek leaves it false, so a
    // datagram the handler only peeked at is still dropped afterwards.
    datagramRead_ = false;
    const int waiting = BytesReceived();
    if (waiting > 0)
        emit DataArrival(waiting);
    if (!alive)
        return;
    // Only a datagram the handler left unread is dropped, not the one behind it.
    if (!datagramRead_ && handle_ == handle)
        DiscardDatagram();
    modSocket::ReadTaken(handle);
}

// Receiving a single byte is enough, since the system throws away the rest of a datagram once it
// is read. MSG_DONTWAIT keeps the call from blocking when none is there.
void Socket::DiscardDatagram()
{
    char scratch = 0;
    [[maybe_unused]] const ssize_t r = ::recv(handle_, &scratch, 1, MSG_DONTWAIT);
}

SocketError Socket::GetData(QVariant& data, int* varType, std::optional<qint64> maxLen)
{
    return Receive(data, false, varType, maxLen, "Socket.GetData");
}

SocketError Socket::PeekData(QVariant& data, int* varType, std::optional<qint64> maxLen)
{
    return Receive(data, true, varType, maxLen, "Socket.PeekData");
}

// Common checks of GetData and PeekData, with `source` naming the caller in errors. TCP needs a
// connected state, except that GetData also works on a connection accepted for a listener.
SocketError Socket::Receive(QVariant& data, bool peek, int* varType, std::optional<qint64> maxLen, const char* source)
{
    if (protocol_ == sckUDPProtocol) {
        if (state_ != sckOpen)
            return Raise(40006, kWrongState, source);
        // A size of 0 is ambiguous, so a one-byte peek decides: it succeeds on an empty datagram
        // and fails when nothing waits. In the second case the call returns success and leaves
        // `data` as it was.
        if (BytesReceived() == 0) {
            char probe = 0;
            if (::recv(handle_, &probe, 1, MSG_PEEK | MSG_DONTWAIT) < 0)
                return {}; // nothing waiting
        }
    } else if (!(state_ == sckConnected || (!peek && acceptedByModule_))) {
        return Raise(40006, kWrongState, source);
    }
    if (maxLen && *maxLen < 0)
        return Raise(40014,
                     "The argument passed to a function was not in the correct format or in the specified range.",
                     source);
    return RecvData(data, peek, varType, maxLen);
}

// Picks the type from what `data` already holds, then from `varType`, and falls back to a byte
// array. If `data` holds a QString and `*varType` is 3, a string is read and 8 is written back.
SocketError Socket::RecvData(QVariant& data, bool peek, int* varType, std::optional<qint64> maxLen)
{
    const qsizetype available = BytesReceived();
    int type = TypeOf(data);
    if (type == 0 && data.isValid() && !data.isNull())
        return Raise(40018, kUnsupportedType, "Socket.RecvData");
    if (type == 0)
        type = varType && *varType != 0 ? *varType : kByteArray;
    if (varType)
        *varType = type;
    int udpError = 0;
    if (type == 8 || type == kByteArray) {
        // Strings and byte arrays take all there is, or at most `maxLen`: with 4 bytes available,
        // a limit of 10 reads 4. Fixed-size types ignore the limit.
        qsizetype n = available;
        if (maxLen) {
            if (available == 0 || *maxLen == 0) {
                data = ValueOf(type, {});
                if (protocol_ == sckUDPProtocol) {
                    datagramRead_ = true;
                    DiscardDatagram();
                    return {winsock::WSAEMSGSIZE, modSocket::WinsockErrorText(winsock::WSAEMSGSIZE),
                            QStringLiteral("Socket.RecvData")};
                }
                return {};
            }
            n = std::min<qsizetype>(*maxLen, available);
        } else if (available == 0 && protocol_ == sckTCPProtocol) {
            data = ValueOf(type, {});
            return {};
        }
        data = ValueOf(type, TakeBytes(n, peek, udpError));
    } else if (const int size = SizeOf(type); size > 0) {
        // Too few bytes for the type: nothing is consumed and `data` stays unchanged, yet the call
        // returns success. With 3 bytes buffered, a double must wait until 8 are there.
        if (available < size)
            return {};
        data = ValueOf(type, TakeBytes(size, peek, udpError));
    } else {
        return Raise(40018, kUnsupportedType, "Socket.RecvData");
    }
    if (udpError != 0)
        return {udpError, modSocket::WinsockErrorText(udpError), QStringLiteral("Socket.RecvData")};
    return {};
}

// Takes n bytes, or copies them when peeking. TCP reads from the front of recvBuffer_: of 10
// bytes, a read of 4 leaves 6 for the next call. UDP reads straight from the socket, one datagram
// per call.
QByteArray Socket::TakeBytes(qsizetype n, bool peek, int& udpError)
{
    if (protocol_ == sckTCPProtocol) {
        if (!peek && n >= recvBuffer_.size()) {
            // Everything is taken: hand the buffer over rather than copy it.
            QByteArray all;
            all.swap(recvBuffer_);
            return all;
        }
        const QByteArray bytes = recvBuffer_.left(n);
        if (!peek)
            recvBuffer_.remove(0, n);
        return bytes;
    }
    QByteArray bytes(std::max<qsizetype>(n, 1), '\0');
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // MSG_TRUNC makes the result the datagram's full length even when it did not fit. Asking for 4
    // bytes of a 10-byte datagram gives r = 10, so 4 bytes are returned and udpError is set.
    const ssize_t r =
        ::recvfrom(handle_, bytes.data(), static_cast<size_t>(n), (peek ? MSG_PEEK : 0) | MSG_TRUNC | MSG_DONTWAIT,
                   reinterpret_cast<sockaddr*>(&from), &length);
    // Set even if the read failed, so that ReadNotification does not go on to discard a datagram.
    if (!peek)
        datagramRead_ = true;
    if (r < 0) {
        udpError = winsock::LastError();
        return {};
    }
    if (r > n)
        udpError = winsock::WSAEMSGSIZE; // the rest of a longer datagram is lost, as on Winsock
    bytes.truncate(std::min<qsizetype>(r, n));
    // A UDP read or peek makes the sender the remote end. The old host name is cleared because it
    // may not belong to the new address.
    remotePort_ = ntohs(from.sin_port);
    in_addr a = from.sin_addr;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    remoteHostIP_ = QString::fromLatin1(text);
    remoteHost_.clear();
    return bytes;
}
