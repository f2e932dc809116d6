/*
 * Keeps the process-wide tables that tie socket handles and lookup tasks to the Socket objects
 * owning them, and passes their events on as WndProc messages. An event of a watched socket takes
 * a queued call on the hub, so it arrives later from the event loop, and Deliver first checks that
 * the registration it came from still stands. A lookup result goes to the owner directly from the
 * lookup's callback. Owners are held by QPointer, so a destroyed Socket gets no further messages.
 */
#include "lookup/modSocket.h"

#include "lookup/Socket.h"
#include "platform/winsock/Winsock.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <map>
#include <memory>

namespace modSocket {

namespace {

// `serial` tells apart two registrations of the same handle number, which can be given out again
// after a close. `select` is null for a socket registered without watching.
struct Registration {
    QPointer<Socket> owner;
    std::unique_ptr<winsock::EventSelect> select;
    quint64 serial = 0;
};

struct Lookup {
    QPointer<Socket> owner;
    quint32 address = 0;
};

// The hidden window of the design: a plain object whose queued calls carry the notifications.
struct Module {
    int instances = 0;
    // Not reset when the tables are cleared, so a call still queued from before cannot match a
    // newer registration.
    quint64 nextSerial = 1;
    std::map<int, Registration> sockets;
    std::map<int, Lookup> lookups;
    // Owns the Socket of an accepted connection until RemovePendingAccept destroys it.
    std::map<int, std::unique_ptr<Socket>> pending;
    QObject hub;
};

// Built on the first call. The hub belongs to the thread making that call, and the queued
// deliveries run there.
Module& State()
{
    static Module module;
    return module;
}

// A notification is delivered only while its registration stands: a closed (or reused) handle drops it.
void Deliver(int handle, quint64 serial, int event, int error)
{
    const auto it = State().sockets.find(handle);
    if (it == State().sockets.end() || it->second.serial != serial || !it->second.owner)
        return;
    // The event goes in the low word and the error in the high word: event 1 with error 10061
    // gives 0x274D0001.
    const quint32 lParam = static_cast<quint32>(event) | (static_cast<quint32>(error & 0xFFFF) << 16);
    it->second.owner->WndProc(kSocketMessage, static_cast<quintptr>(handle), lParam);
}

} // namespace

void InitiateProcesses()
{
    ++State().instances;
}

void FinalizeProcesses()
{
    // The count stops at zero, so a surplus call does not turn it negative.
    if (State().instances > 0 && --State().instances == 0) {
        State().sockets.clear();
        State().lookups.clear();
    }
}

int InstanceCount()
{
    return State().instances;
}

bool RegisterSocket(int handle, Socket* owner, bool selectEvents)
{
    Registration& r = State().sockets[handle];
    r.owner = owner;
    // A fresh serial makes Deliver drop what an earlier registration of this handle still has
    // queued.
    r.serial = State().nextSerial++;
    // The old watcher goes before the new one is made, so that two never watch one handle at once.
    r.select.reset();
    if (selectEvents) {
        // The callback takes copies of handle and serial, not `r`, because the queued call can run
        // after the entry is erased.
        const quint64 serial = r.serial;
        r.select = std::make_unique<winsock::EventSelect>(handle, [handle, serial](int event, int error) {
            QMetaObject::invokeMethod(
                &State().hub, [=] { Deliver(handle, serial, event, error); }, Qt::QueuedConnection);
        });
    }
    return true;
}

void UnregisterSocket(int handle)
{
    State().sockets.erase(handle);
}

bool IsSocketRegistered(int handle)
{
    return State().sockets.count(handle) > 0;
}

void RebindSocket(int handle, Socket* newOwner)
{
    const auto it = State().sockets.find(handle);
    if (it == State().sockets.end())
        return;
    // With a watcher in place the serial stays, so notifications already queued reach the new
    // owner.
    it->second.owner = newOwner;
    // An accepted connection gets its own watcher when its new owner takes it.
    if (!it->second.select)
        RegisterSocket(handle, newOwner, true);
}

namespace {
// Null for an unknown handle as well as an unwatched one; the three calls below then do nothing.
winsock::EventSelect* Select(int handle)
{
    const auto it = State().sockets.find(handle);
    return it == State().sockets.end() ? nullptr : it->second.select.get();
}
} // namespace

void ReadTaken(int handle)
{
    if (auto* s = Select(handle))
        s->ReadTaken();
}

void WantWrite(int handle)
{
    if (auto* s = Select(handle))
        s->WantWrite();
}

void ConnectStarted(int handle)
{
    if (auto* s = Select(handle))
        s->ConnectStarted();
}

int StartHostLookup(const QString& hostName, Socket* owner)
{
    // The entry is stored only after this call returns, so the callback has to come later: a
    // result reported during the call would find no entry and be dropped.
    const int task = winsock::StartHostLookup(hostName, [](int id, int error, quint32 address) {
        const auto it = State().lookups.find(id);
        if (it == State().lookups.end() || !it->second.owner)
            return;
        // Stored before WndProc runs, because the message carries only the error and the owner
        // gets the address through LookupAddress.
        it->second.address = address;
        // Copied out of the entry, which goes away if the owner unregisters the task inside
        // WndProc.
        const QPointer<Socket> target = it->second.owner;
        target->WndProc(kLookupMessage, static_cast<quintptr>(id), static_cast<quint32>(error & 0xFFFF) << 16);
    });
    State().lookups[task] = Lookup{owner, 0};
    return task;
}

void UnregisterLookup(int task)
{
    winsock::CancelHostLookup(task);
    State().lookups.erase(task);
}

quint32 LookupAddress(int task)
{
    const auto it = State().lookups.find(task);
    // Zero stands for an unknown task and also for one that has not finished.
    return it == State().lookups.end() ? 0 : it->second.address;
}

void AddPendingAccept(int handle)
{
    auto object = std::make_unique<Socket>();
    // Runs before the object enters the table, so IsPendingAccept does not yet report this new
    // object during Accept. Storing it destroys an earlier one kept under the same handle.
    object->Accept(handle);
    State().pending[handle] = std::move(object);
}

bool IsPendingAccept(int handle)
{
    return State().pending.count(handle) > 0;
}

// The table keeps ownership; the pointer holds until the handle is removed or added again.
Socket* GetPendingAccept(int handle)
{
    const auto it = State().pending.find(handle);
    return it == State().pending.end() ? nullptr : it->second.get();
}

void RemovePendingAccept(int handle)
{
    State().pending.erase(handle);
}

QString WinsockErrorText(int number)
{
    static const QHash<int, const char*> texts = {
        {10004, "Interrupted function call."},
        {10013, "Permission denied."},
        {10014, "Bad address."},
        {10022, "Invalid argument."},
        {10024, "Too many open files."},
        {10035, "Resource temporarily unavailable."},
        {10036, "Operation now in progress."},
        {10037, "Operation already in progress."},
        {10038, "Socket operation on nonsocket."},
        {10039, "Destination address required."},
        {10040, "Message too long."},
        {10041, "Protocol wrong type for socket."},
        {10042, "Bad protocol option."},
        {10043, "Protocol not supported."},
        {10044, "Socket type not supported."},
        {10045, "Operation not supported."},
        {10046, "Protocol family not supported."},
        {10047, "Address family not supported by protocol family."},
        {10048, "Address already in use."},
        {10049, "Cannot assign requested address."},
        {10050, "Network is down."},
        {10051, "Network is unreachable."},
        {10052, "Network dropped connection on reset."},
        {10053, "Software caused connection abort."},
        {10054, "Connection reset by peer."},
        {10055, "No buffer space available."},
        {10056, "Socket is already connected."},
        {10057, "Socket is not connected."},
        {10058, "Cannot send after socket shutdown."},
        {10060, "Connection timed out."},
        {10061, "Connection refused."},
        {10065, "No route to host."},
        {10067, "Too many processes."},
        {10091, "Network subsystem is unavailable."},
        {10092, "Winsock.dll version out of range."},
        {10093, "Successful WSAStartup not yet performed."},
        {11001, "Host not found."},
        {11002, "Nonauthoritative host not found."},
        {11003, "This is a nonrecoverable error."},
        {11004, "Valid name, no data record of requested type."},
    };
    const auto it = texts.find(number);
    return QString::fromLatin1(it == texts.end() ? "Unknown error." : it.value());
}

} // namespace modSocket
