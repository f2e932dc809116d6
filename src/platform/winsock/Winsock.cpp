/*
 * Maps POSIX errors, descriptor readiness and host lookups to their Winsock forms. EventSelect
 * keeps a read and a write notifier, both off at first; each turns itself off when it fires, and
 * the event goes out through post_, so further reports depend on re-arming. Background lookups
 * wait in one table keyed by id, where an answer finds its callback or, once cancelled, nothing.
 */
#include "platform/winsock/Winsock.h"

#include <QHash>
#include <QHostInfo>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace winsock {

int ErrorFromErrno(int error)
{
    switch (error) {
    case EINTR:
        return 10004;
    case EACCES:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
    case ENFILE:
        return 10024;
#if EAGAIN != EWOULDBLOCK
    // Where both names have the same value, a second label would be a duplicate case and not
    // compile.
    case EAGAIN:
#endif
    case EWOULDBLOCK:
        return 10035;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
    case EBADF:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
    // Sending on a connection that is already gone counts as a reset too.
    case EPIPE:
        return 10054;
    case ENOBUFS:
    case ENOMEM:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case ESHUTDOWN:
        return 10058;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case EHOSTUNREACH:
        return 10065;
    default:
        // Unlisted errors keep their number above 10000, so errno 2 gives 10002.
        return 10000 + error;
    }
}

// Call it right after the failure, before another call can change errno.
int LastError()
{
    return ErrorFromErrno(errno);
}

// A false result can leave the descriptor already non-blocking, when only the last step failed.
bool MakeNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

EventSelect::EventSelect(int fd, Post post)
    : fd_(fd), post_(std::move(post)), read_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)),
      write_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write))
{
    // Nothing is reported until the socket connects, listens or opens: an idle socket polls as hung up.
    read_->setEnabled(false);
    write_->setEnabled(false);
    // The notifiers belong to this object and end with it, so the captured pointer stays valid for
    // them.
    QObject::connect(read_.get(), &QSocketNotifier::activated, [this] { Readable(); });
    QObject::connect(write_.get(), &QSocketNotifier::activated, [this] { Writable(); });
}

// Defaulted here because the header only declares QSocketNotifier, and deleting it needs the full
// type.
EventSelect::~EventSelect() = default;

void EventSelect::ConnectStarted()
{
    connecting_ = true;
    write_->setEnabled(true);
}

// During a connect the write side is already armed, and its next firing belongs to the connect.
void EventSelect::WantWrite()
{
    if (!connecting_)
        write_->setEnabled(true);
}

// Also the way to start reports on a socket that never connects, such as a listening one. After a
// close it does nothing, because an ended stream stays readable and would report again and again.
void EventSelect::ReadTaken()
{
    if (!closed_)
        read_->setEnabled(true);
}

void EventSelect::Readable()
{
    // One report per readiness until the owner takes data, as Winsock re-posts only after a receive.
    read_->setEnabled(false);
    // Asked first, since readiness of a listening socket means a waiting connection, not bytes.
    int listening = 0;
    socklen_t length = sizeof listening;
    if (getsockopt(fd_, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening) {
        post_(FD_ACCEPT, 0);
        return;
    }
    int waiting = 0;
    // Waiting bytes go before a close, so the owner can drain what the peer sent before it ended.
    if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
        post_(FD_READ, 0);
        return;
    }
    // Ready with no bytes counted can mean an end, an error, an empty datagram or a false alarm.
    // Peeking one byte tells them apart and leaves the data in place.
    int type = 0;
    length = sizeof type;
    getsockopt(fd_, SOL_SOCKET, SO_TYPE, &type, &length);
    char probe = 0;
    const ssize_t got = recv(fd_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    // For datagrams a length of 0 is a message, not an end, and an error does not close the
    // socket.
    if (type == SOCK_DGRAM) {
        if (got >= 0)
            post_(FD_READ, 0); // an empty datagram
        else
            read_->setEnabled(true);
        return;
    }
    if (got > 0) {
        post_(FD_READ, 0);
        return;
    }
    // A false alarm: without re-arming, later data would go unreported.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        read_->setEnabled(true);
        return;
    }
    if (connecting_)
        return; // a failed connect: the write side reports it
    closed_ = true;
    // A peek of 0 is an orderly end and posts error 0; a reset connection posts 10054.
    post_(FD_CLOSE, got == 0 ? 0 : LastError());
}

void EventSelect::Writable()
{
    write_->setEnabled(false);
    if (connecting_) {
        connecting_ = false;
        int error = 0;
        socklen_t length = sizeof error;
        // Writable only says that the connect ended; SO_ERROR says how. Reading is armed here only
        // on success, and FD_WRITE does not follow until WantWrite asks for it.
        getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
        post_(FD_CONNECT, error == 0 ? 0 : ErrorFromErrno(error));
        if (error == 0)
            read_->setEnabled(true);
        return;
    }
    post_(FD_WRITE, 0);
}

namespace {

// The lookups under way: QHostInfo's id → what to call when it ends.
QHash<int, std::function<void(int, int, quint32)>>& Lookups()
{
    static QHash<int, std::function<void(int, int, quint32)>> lookups;
    return lookups;
}

} // namespace

int StartHostLookup(const QString& host, std::function<void(int task, int error, quint32 address)> done)
{
    // Answers are delivered in the thread where this object was made, so the first call must come
    // from the GUI thread.
    static QObject receiver;
    // The id is known only after lookupHost returns; a lookup that ends at once is queued anyway.
    const int id = QHostInfo::lookupHost(host, &receiver, [](const QHostInfo& info) {
        const auto it = Lookups().find(info.lookupId());
        if (it == Lookups().end())
            return; // cancelled
        // Taken out of the table before it is called, so the callback may start or cancel lookups
        // without upsetting the iterator.
        const auto done = std::move(it.value());
        Lookups().erase(it);
        for (const QHostAddress& a : info.addresses()) {
            bool ipv4 = false;
            const quint32 address = a.toIPv4Address(&ipv4);
            if (ipv4) {
                done(info.lookupId(), 0, htonl(address));
                return;
            }
        }
        done(info.lookupId(), WSAHOST_NOT_FOUND, 0);
    });
    Lookups().insert(id, std::move(done));
    return id;
}

void CancelHostLookup(int task)
{
    // The lookup itself runs on to its end and its answer is dropped: aborting it in Qt would leak the
    // object that carries the answer back, once per cancel.
    Lookups().remove(task);
}

// Waits for the resolver on the calling thread. `error` is written only on failure, so read it
// only after false.
bool ResolveBlocking(const QString& host, quint32& address, int& error)
{
    in_addr dotted{};
    // A dotted address needs no resolver, and inet_pton already gives network order.
    if (inet_pton(AF_INET, host.toLatin1().constData(), &dotted) == 1) {
        address = dotted.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    const int code = getaddrinfo(host.toLatin1().constData(), nullptr, &hints, &result);
    if (code != 0 || !result) {
        error = code == EAI_FAMILY ? WSAEAFNOSUPPORT : WSAHOST_NOT_FOUND;
        return false;
    }
    // Asking for AF_INET makes this cast valid. The first result is copied out before the list is
    // freed.
    address = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(result);
    return true;
}

} // namespace winsock
