#pragma once
// What the socket class needs of Winsock, on POSIX sockets: error numbers, non-blocking descriptors whose
// readiness becomes the asynchronous event notifications, and background host lookups. GUI thread only.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace winsock {

// Notification events, as the low word of a socket notification carries them.
enum Event { FD_READ = 1, FD_WRITE = 2, FD_ACCEPT = 8, FD_CONNECT = 16, FD_CLOSE = 32 };

constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAHOST_NOT_FOUND = 11001;

// The Winsock number of a POSIX errno (one table for every call).
int ErrorFromErrno(int error);
// The Winsock number of the last failed call.
int LastError();

// A descriptor made non-blocking and close-on-exec; false when that fails.
bool MakeNonBlocking(int fd);

// Watches one descriptor and reports its readiness the way the asynchronous event selection does: connect
// once when a pending connect ends (its error from SO_ERROR), write only when armed after a send would
// block, read while bytes wait (re-armed by ReadTaken), accept on a listening socket, close once when the
// peer has closed and nothing is left to read. Reports are made through `post`, which must queue them.
class EventSelect {
public:
    using Post = std::function<void(int event, int error)>;
    EventSelect(int fd, Post post);
    ~EventSelect();
    EventSelect(const EventSelect&) = delete;
    EventSelect& operator=(const EventSelect&) = delete;

    void ConnectStarted(); // a connect is under way: the next writable state ends it
    void WantWrite();      // a send would block: report write once space frees
    void ReadTaken();      // the owner received: report read again while bytes wait

private:
    void Readable();
    void Writable();

    int fd_;
    Post post_;
    std::unique_ptr<QSocketNotifier> read_;
    std::unique_ptr<QSocketNotifier> write_;
    bool connecting_ = false;
    bool closed_ = false;
};

// Background lookups of host names: the first IPv4 address (network order) or error 11001.
// `done` runs on the GUI thread unless the lookup was cancelled first.
int StartHostLookup(const QString& host, std::function<void(int task, int error, quint32 address)> done);
void CancelHostLookup(int task);

// Blocking lookup of a dotted address or host name; 0 and false when none.
bool ResolveBlocking(const QString& host, quint32& address, int& error);

} // namespace winsock
