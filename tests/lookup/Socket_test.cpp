/*
 * Drives Socket against real peers, mostly on the loopback address, and checks its states, events,
 * error numbers and typed reads. A Recorder hooked to the socket's signals collects what happens,
 * while a Server or a plain Qt socket plays the other end. Network events are delivered only while
 * the event loop runs, so a test starts an operation, waits in app::WaitUntil for a recorded
 * result and then asserts. Errors a call can detect itself come back as a SocketError that tests
 * true; failures found later, such as a refused port, come through the Error signal.
 */
#include "app/Wait.h"
#include "lookup/Socket.h"
#include "lookup/modSocket.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWait = 10000; // a bound for loops on a loaded machine, never a speed check

// Records a socket's states and events in order.
struct Recorder {
    // Filled only in the Connect handler, so it holds the state a handler sees during that event;
    // StatesUntil follows the states between events.
    QList<int> states;
    QStringList events;
    // The count given with a DataArrival is of all unread bytes, not just the new ones: 100 bytes
    // followed by 50 more are recorded as 100, then 150.
    QList<int> arrivals;
    // Pairs of bytes just sent and bytes still waiting. The first numbers add up to the total
    // sent, and the second reaches 0 at the end.
    QList<QPair<int, int>> progress;
    SocketError error;

    // Call this before starting the operation, or early events are lost. The lambdas keep the
    // addresses of the recorder and the socket, so the recorder has to stay in place for as long
    // as signals can come.
    void Watch(Socket& s)
    {
        QObject::connect(&s, &Socket::ConnectEvent, [this, &s] {
            events << QStringLiteral("Connect");
            states << s.State();
        });
        QObject::connect(&s, &Socket::CloseSckEvent, [this] { events << QStringLiteral("CloseSck"); });
        QObject::connect(&s, &Socket::DataArrival, [this](int n) { arrivals << n; });
        QObject::connect(&s, &Socket::SendProgress, [this](int sent, int left) { progress << qMakePair(sent, left); });
        QObject::connect(&s, &Socket::SendComplete, [this] { events << QStringLiteral("SendComplete"); });
        QObject::connect(
            &s, &Socket::Error,
            [this](int number, QString& description, int, const QString& source, const QString&, int, bool&) {
                events << QStringLiteral("Error");
                // Only three of the signal's arguments are kept; the braces follow the field order
                // of SocketError: number, description, source.
                error = {number, description, source};
            });
    }
};

// Polls State() as the connect runs, so the passage through the states is seen.
QList<int> StatesUntil(Socket& s, const std::function<bool()>& done)
{
    // Read before the event loop runs again, so the first entry is the state that Connect itself
    // left behind.
    QList<int> seen{s.State()};
    app::WaitUntil(
        [&] {
            // Only changes are added, so a state that lasts over many polls appears once. A state
            // that comes and goes between two polls is not seen.
            if (seen.last() != s.State())
                seen << s.State();
            return done();
        },
        kWait);
    // The list is returned on a timeout too, so the caller has to check for itself that the
    // awaited event came.
    return seen;
}

struct Server {
    QTcpServer server;
    QList<QTcpSocket*> peers;
    Server()
    {
        server.listen(QHostAddress::LocalHost);
        // The accepted sockets are children of the QTcpServer, so they are deleted along with it
        // and the list must not delete them.
        QObject::connect(&server, &QTcpServer::newConnection, [this] { peers << server.nextPendingConnection(); });
    }
    int Port() const { return server.serverPort(); }
    // Runs the event loop until a client has been accepted and returns the first one. It gives
    // nullptr after a timeout, which is why callers assert the pointer before using it.
    QTcpSocket* Peer()
    {
        app::WaitUntil([this] { return !peers.isEmpty(); }, kWait);
        return peers.isEmpty() ? nullptr : peers.first();
    }
};

} // namespace

TEST(Socket, ConnectsByAddressAndByName)
{
    // An address needs no lookup and starts in sckConnecting; a name starts in sckResolvingHost.
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        Server server;
        Socket s;
        Recorder r;
        r.Watch(s);
        EXPECT_FALSE(s.Connect(host, server.Port()));
        // Waits for any event, not just Connect, so a failed connect ends the wait at once and
        // shows up in the comparison that follows.
        const QList<int> states = StatesUntil(s, [&] { return !r.events.isEmpty(); });
        ASSERT_EQ(r.events, QStringList{QStringLiteral("Connect")}) << host.toStdString();
        if (host == QLatin1String("localhost"))
            EXPECT_EQ(states.first(), Socket::sckResolvingHost);
        else
            EXPECT_EQ(states.first(), Socket::sckConnecting);
        EXPECT_EQ(s.State(), Socket::sckConnected);
        // The host passed to Connect does not appear in RemoteHost; the address reached is found
        // in RemoteHostIP, until CloseSck empties it.
        EXPECT_EQ(s.RemoteHost(), QString());
        EXPECT_EQ(s.RemoteHostIP(), QStringLiteral("127.0.0.1"));
        EXPECT_GT(s.LocalPort(), 0);
        // A connected socket refuses a new host, port or connect.
        EXPECT_EQ(s.Connect().number, 40020);
        EXPECT_EQ(s.setRemotePort(1).source, QStringLiteral("Socket.RemotePort"));
        EXPECT_FALSE(s.CloseSck());
        EXPECT_EQ(s.State(), Socket::sckClosed);
        EXPECT_EQ(s.RemoteHostIP(), QString());
    }
}

TEST(Socket, ReportsFailuresThroughError)
{
    // A refused port: the error arrives as an event, the object in its error state until closed.
    QTcpServer closed;
    // Listening and closing again yields a port number that was just free and on which nothing
    // listens now, so a connect to it is refused.
    closed.listen(QHostAddress::LocalHost);
    const int refusedPort = closed.serverPort();
    closed.close();
    // Names under .invalid are reserved and never resolve, so the second row fails in the lookup.
    // Its source is still Socket.ConnectToIP, the same as for the refused port.
    const struct {
        QString host;
        int port;
        int number;
        QString description;
        QString source;
    } cases[] = {
        {QStringLiteral("127.0.0.1"), refusedPort, 10061, QStringLiteral("Connection refused."),
         QStringLiteral("Socket.ConnectToIP")},
        {QStringLiteral("x.invalid"), 80, 11001, QStringLiteral("Host not found."),
         QStringLiteral("Socket.ConnectToIP")},
    };
    for (const auto& c : cases) {
        Socket s;
        Recorder r;
        r.Watch(s);
        // Connect reports no error for either row, as both failures become known only later, while
        // the event loop runs.
        EXPECT_FALSE(s.Connect(c.host, c.port));
        ASSERT_TRUE(app::WaitUntil([&] { return !r.events.isEmpty(); }, kWait)) << c.host.toStdString();
        EXPECT_EQ(r.events, QStringList{QStringLiteral("Error")});
        EXPECT_EQ(r.error.number, c.number);
        EXPECT_EQ(r.error.description, c.description);
        EXPECT_EQ(r.error.source, c.source);
        EXPECT_EQ(s.State(), Socket::sckError);
        s.CloseSck();
        EXPECT_EQ(s.State(), Socket::sckClosed);
    }
}

TEST(Socket, CloseDuringLookupRaisesNothingAndReconnects)
{
    Server server;
    Socket s;
    Recorder r;
    r.Watch(s);
    s.Connect(QStringLiteral("localhost"), server.Port());
    // The event loop has not run since Connect, so the lookup cannot have delivered its answer yet
    // and the close surely falls in the middle of it.
    EXPECT_EQ(s.State(), Socket::sckResolvingHost);
    s.CloseSck();
    EXPECT_EQ(s.State(), Socket::sckClosed);
    // The condition is never true, so this simply runs the event loop for 300 ms, giving a late
    // lookup answer time to show up as an unwanted event.
    app::WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(r.events.isEmpty());
    // The object connects again afterwards.
    s.Connect(QStringLiteral("127.0.0.1"), server.Port());
    EXPECT_TRUE(app::WaitUntil([&] { return !r.events.isEmpty(); }, kWait));
    EXPECT_EQ(r.events, QStringList{QStringLiteral("Connect")});
}

TEST(Socket, PeerCloseAndReset)
{
    for (bool reset : {false, true}) {
        Server server;
        Socket s;
        Recorder r;
        r.Watch(s);
        s.Connect(QStringLiteral("127.0.0.1"), server.Port());
        QTcpSocket* peer = server.Peer();
        ASSERT_TRUE(peer);
        // The server can accept before the socket has handled its own connect event, so having a
        // peer is not enough; the socket's state is awaited too.
        ASSERT_TRUE(app::WaitUntil([&] { return s.State() == Socket::sckConnected; }, kWait));
        // Drops the Connect event, so that the next wait ends on the peer's close and the list
        // holds that event alone.
        r.events.clear();
        if (reset) {
            // Unread data in our own buffer makes our close a reset; the peer's reset is what we test, so
            // the peer lingers with a zero timeout.
            peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            const int fd = static_cast<int>(peer->socketDescriptor());
            // Linger switched on with zero seconds makes closing the descriptor send a reset
            // instead of an orderly end. It has to be set before abort(), which closes the
            // descriptor.
            struct linger l = {1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            peer->abort();
        } else {
            peer->close();
        }
        ASSERT_TRUE(app::WaitUntil([&] { return !r.events.isEmpty(); }, kWait));
        if (reset) {
            EXPECT_EQ(r.events, QStringList{QStringLiteral("Error")});
            EXPECT_EQ(r.error.number, 10054);
        } else {
            EXPECT_EQ(r.events, QStringList{QStringLiteral("CloseSck")});
            // After an orderly close by the peer the socket stays in sckClosing until its owner
            // calls CloseSck. The 100 ms of event loop below check that it does not move on by
            // itself.
            EXPECT_EQ(s.State(), Socket::sckClosing);
            app::WaitUntil([] { return false; }, 100);
            EXPECT_EQ(s.State(), Socket::sckClosing);
        }
        s.CloseSck();
        EXPECT_EQ(s.State(), Socket::sckClosed);
    }
}

TEST(Socket, RaisedErrorsOfDirectCalls)
{
    Socket s;
    // The calls run in row order on the same unconnected socket while the table is being built;
    // the loop afterwards only reads their results. Port numbers out of range, such as 70000 or
    // -1, give 40014, while a port passed as text gives 40018, even when the text is "80".
    const struct {
        SocketError error;
        int number;
        const char* source;
    } cases[] = {
        {s.setRemotePort(70000), 40014, "Socket.RemotePort"},
        {s.setLocalPort(-1), 40014, "Socket.LocalPort"},
        {s.Connect(QStringLiteral("127.0.0.1"), 0), 40014, "Socket.Connect"},
        {s.Connect(QStringLiteral("127.0.0.1"), QStringLiteral("80")), 40018, "Socket.Connect"},
        {s.SendData(QStringLiteral("x")), 40006, "Socket.SendData"},
        {s.Bind(QStringLiteral("x")), 40018, "Socket.BindInternal"},
        {s.Bind(70000), 40014, "Socket.BindInternal"},
        {s.Bind(0, QStringLiteral("no.such.host.invalid")), 40014, "Socket.BindInternal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.number, c.number) << c.source;
        EXPECT_EQ(c.error.source, QLatin1String(c.source));
    }
    // The indexes here and below refer to rows of the table, so adding or moving a row means
    // adjusting them.
    EXPECT_EQ(
        cases[0].error.description,
        QStringLiteral("The argument passed to a function was not in the correct format or in the specified range."));
    EXPECT_EQ(cases[3].error.description, QStringLiteral("Unsupported variant type."));
    EXPECT_EQ(cases[4].error.description,
              QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
    EXPECT_FALSE(s.setRemotePort(0)); // 0 is a value the property takes
    QVariant data;
    EXPECT_EQ(s.GetData(data).number, 40006);
    EXPECT_EQ(s.PeekData(data).source, QStringLiteral("Socket.PeekData"));
    // The connection state counts before the content: with no connection, even a send of nothing
    // gives 40006.
    EXPECT_EQ(s.SendData(QStringLiteral("")).number, 40006);
    // CloseSck on an object that never got a socket leaves it closed and able to connect.
    EXPECT_EQ(s.CloseSck().number, 0);
    EXPECT_EQ(s.State(), Socket::sckClosed);
    EXPECT_EQ(modSocket::WinsockErrorText(11001), QStringLiteral("Host not found."));
    // A number without a text of its own gets the general one.
    EXPECT_EQ(modSocket::WinsockErrorText(4), QStringLiteral("Unknown error."));
}

TEST(Socket, EightMegabytesToASlowReader)
{
    Server server;
    Socket s;
    Recorder r;
    r.Watch(s);
    s.Connect(QStringLiteral("127.0.0.1"), server.Port());
    QTcpSocket* peer = server.Peer();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(app::WaitUntil([&] { return s.State() == Socket::sckConnected; }, kWait));
    // With at most 64 KiB buffered in the peer, the system's buffers fill up and the sending
    // socket has to hold the rest and send it piece by piece.
    peer->setReadBufferSize(64 * 1024);
    QByteArray data(8 * 1024 * 1024, '\0');
    // i * 7 alone repeats every 256 bytes; adding i >> 12 shifts the pattern by one every 4096
    // bytes. Byte 0 is 0, while byte 4096 is 28672 + 1, which is 1 in its low byte, so a lost or
    // swapped 4096-byte block shows up in the comparison.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + (i >> 12));
    EXPECT_FALSE(s.SendData(data.left(6 * 1024 * 1024)));
    EXPECT_FALSE(s.SendData(data.mid(6 * 1024 * 1024))); // appended while the first waits
    QByteArray got;
    // Each poll takes at most 64 KiB, so emptying 8 MiB needs at least 128 rounds, with the event
    // loop running in between to let the sender refill. That is why the bound is longer than
    // kWait.
    const bool done = app::WaitUntil(
        [&] {
            got += peer->read(64 * 1024);
            return got.size() >= data.size();
        },
        60000);
    ASSERT_TRUE(done) << got.size();
    // The peer may have the last byte before the sender has raised its event, so the event is
    // awaited separately.
    app::WaitUntil([&] { return r.events.contains(QStringLiteral("SendComplete")); }, kWait);
    EXPECT_EQ(got, data);
    // The second SendData joined the queue before the first had drained, so the two calls share
    // one SendComplete.
    EXPECT_EQ(r.events.count(QStringLiteral("SendComplete")), 1);
    ASSERT_GE(r.progress.size(), 2);
    EXPECT_GT(r.progress.first().second, 0); // bytes left while it waited
    EXPECT_EQ(r.progress.last().second, 0);
    // The sum must be 8388608, so no byte is reported twice or left out, however the sending was
    // split up.
    qint64 total = 0;
    for (const auto& p : r.progress)
        total += p.first;
    EXPECT_EQ(total, data.size());
}

TEST(Socket, ArrivalsAndTypedReads)
{
    Server server;
    Socket s;
    Recorder r;
    r.Watch(s);
    s.Connect(QStringLiteral("127.0.0.1"), server.Port());
    QTcpSocket* peer = server.Peer();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(app::WaitUntil([&] { return s.State() == Socket::sckConnected; }, kWait));
    peer->write(QByteArray(100, 'a'));
    // Waiting here keeps the two writes apart; sent back to back, they could be reported as a
    // single arrival of 150.
    ASSERT_TRUE(app::WaitUntil([&] { return !r.arrivals.isEmpty(); }, kWait));
    peer->write(QByteArray(50, 'b'));
    ASSERT_TRUE(app::WaitUntil([&] { return s.BytesReceived() == 150; }, kWait));
    EXPECT_EQ(r.arrivals.first(), 100);
    EXPECT_EQ(r.arrivals.last(), 150);
    QVariant text;
    // Type 8 asks for text, so the bytes come back as a QString; without a type, as in the reads
    // further down, they come back as a QByteArray.
    int type = 8;
    EXPECT_FALSE(s.GetData(text, &type));
    EXPECT_EQ(text.toString(), QString(100, u'a') + QString(50, u'b'));
    EXPECT_EQ(s.BytesReceived(), 0);

    peer->write("0123456789AB");
    ASSERT_TRUE(app::WaitUntil([&] { return s.BytesReceived() == 12; }, kWait));
    QVariant bytes;
    // Peeking copies the first 5 of the 12 bytes and leaves the count at 12.
    EXPECT_FALSE(s.PeekData(bytes, nullptr, 5));
    EXPECT_EQ(bytes.toByteArray(), QByteArray("01234"));
    EXPECT_EQ(s.BytesReceived(), 12);
    // A variant that already holds text decides the type: although 3 is asked for, the result is
    // text and the caller's variable is rewritten to 8. Unlike the peek, this read uses up its
    // bytes, leaving 12 - 5 = 7.
    QVariant held = QStringLiteral("text stays text");
    int asked = 3;
    EXPECT_FALSE(s.GetData(held, &asked, 5));
    EXPECT_EQ(held.typeId(), QMetaType::QString);
    EXPECT_EQ(held.toString(), QStringLiteral("01234"));
    EXPECT_EQ(asked, 8);
    EXPECT_EQ(s.BytesReceived(), 7);
    QVariant all;
    s.GetData(all);
    EXPECT_EQ(all.toByteArray(), QByteArray("56789AB"));
    // A negative length is refused as an argument out of range.
    EXPECT_EQ(s.GetData(all, nullptr, -1).number, 40014);

    // A Long on 3 bytes leaves everything; on 4 it takes exactly 4.
    peer->write("\x01\x02\x03", 3);
    ASSERT_TRUE(app::WaitUntil([&] { return s.BytesReceived() == 3; }, kWait));
    QVariant number;
    int longType = 3;
    s.GetData(number, &longType);
    EXPECT_FALSE(number.isValid());
    EXPECT_EQ(s.BytesReceived(), 3);
    // The length is passed explicitly because the first byte is zero, which would end a C string.
    // The unread bytes are now 01 02 03 00 09.
    peer->write("\x00\x09", 2);
    ASSERT_TRUE(app::WaitUntil([&] { return s.BytesReceived() == 5; }, kWait));
    s.GetData(number, &longType);
    // The lowest byte comes first: 01 02 03 00 reads as 0x00030201. Four of the five bytes are
    // used and the 09 remains.
    EXPECT_EQ(number.toInt(), 0x00030201);
    EXPECT_EQ(s.BytesReceived(), 1);
}

TEST(Socket, ListenAcceptTakenAndRefused)
{
    Socket listener;
    // Port 0 lets the system choose, so the real number has to be read from LocalPort()
    // afterwards.
    EXPECT_FALSE(listener.Bind(0, QStringLiteral("127.0.0.1")));
    EXPECT_EQ(listener.State(), Socket::sckOpen);
    EXPECT_FALSE(listener.Listen());
    EXPECT_EQ(listener.State(), Socket::sckListening);
    const int port = listener.LocalPort();
    ASSERT_GT(port, 0);
    std::unique_ptr<Socket> taken;
    int requests = 0;
    QString callerDuringEvent;
    QObject::connect(&listener, &Socket::ConnectionRequest, [&](int id) {
        // The listener shows the caller's address only while the event is being raised, so it has
        // to be copied inside the handler.
        callerDuringEvent = listener.RemoteHostIP();
        // Only the first caller is accepted, and within the handler, as the id has to be taken up
        // before the event returns. The second is counted and left alone.
        if (++requests == 1) {
            taken = std::make_unique<Socket>();
            EXPECT_FALSE(taken->Accept(id));
        }
    });
    QTcpSocket first;
    first.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(app::WaitUntil([&] { return taken != nullptr; }, kWait));
    EXPECT_EQ(callerDuringEvent, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(listener.RemoteHostIP(), QString()); // put back after the event
    EXPECT_EQ(taken->State(), Socket::sckConnected);
    Recorder r;
    r.Watch(*taken);
    first.write("hello");
    ASSERT_TRUE(app::WaitUntil([&] { return taken->BytesReceived() == 5; }, kWait));
    taken->SendData(QStringLiteral("back"));
    ASSERT_TRUE(app::WaitUntil([&] { return first.bytesAvailable() >= 4; }, kWait));
    EXPECT_EQ(first.readAll(), QByteArray("back"));

    // A second caller nobody accepts is closed right after the event.
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    // The closed state alone could also mean that the connect never reached the listener; the
    // request count of 2 shows that it did and was then dropped.
    ASSERT_TRUE(
        app::WaitUntil([&] { return second.state() == QAbstractSocket::UnconnectedState && requests == 2; }, kWait));
}

TEST(Socket, UdpDatagrams)
{
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    Socket s;
    // The protocol is chosen first, so that Bind opens a UDP socket; the remote host and port then
    // name the target for SendData.
    s.setProtocol(Socket::sckUDPProtocol);
    s.setRemoteHost(QStringLiteral("127.0.0.1"));
    s.setRemotePort(peer.localPort());
    EXPECT_FALSE(s.Bind(0, QStringLiteral("127.0.0.1")));
    Recorder r;
    r.Watch(s);
    EXPECT_FALSE(s.SendData(QByteArray("ping")));
    ASSERT_TRUE(app::WaitUntil([&] { return peer.hasPendingDatagrams(); }, kWait));
    EXPECT_EQ(peer.receiveDatagram().data(), QByteArray("ping"));
    // A datagram that was sent raises neither SendProgress nor SendComplete, so code that waits
    // for these would wait forever over UDP.
    EXPECT_TRUE(r.progress.isEmpty());
    EXPECT_TRUE(r.events.isEmpty());

    // Two datagrams: the handler reads the first, and the second still arrives.
    QList<QByteArray> read;
    // The handler reads once per event, and each read yields one datagram, so "one" and "two" must
    // come as separate entries and in order.
    auto reader = QObject::connect(&s, &Socket::DataArrival, [&](int) {
        QVariant v;
        s.GetData(v);
        read << v.toByteArray();
    });
    peer.writeDatagram("one", QHostAddress::LocalHost, static_cast<quint16>(s.LocalPort()));
    peer.writeDatagram("two", QHostAddress::LocalHost, static_cast<quint16>(s.LocalPort()));
    ASSERT_TRUE(app::WaitUntil([&] { return read.size() == 2; }, kWait));
    EXPECT_EQ(read, (QList<QByteArray>{"one", "two"}));
    EXPECT_EQ(s.RemoteHostIP(), QStringLiteral("127.0.0.1"));
    // Handlers run in the order they were connected, so this one would otherwise take the next
    // datagram before the zero-length read gets to it.
    QObject::disconnect(reader);

    // maxLen 0 drops the datagram with 10040.
    SocketError zero;
    QObject::connect(&s, &Socket::DataArrival, [&](int) {
        QVariant v;
        zero = s.GetData(v, nullptr, 0);
    });
    peer.writeDatagram("three", QHostAddress::LocalHost, static_cast<quint16>(s.LocalPort()));
    // A successful read has number 0, so any other value shows that the handler ran and failed.
    ASSERT_TRUE(app::WaitUntil([&] { return zero.number != 0; }, kWait));
    EXPECT_EQ(zero.number, 10040);
    EXPECT_EQ(zero.description, QStringLiteral("Message too long."));
    // The source names the inner receive step, although the call was GetData.
    EXPECT_EQ(zero.source, QStringLiteral("Socket.RecvData"));
}

TEST(Socket, DeletedInItsOwnHandlers)
{
    Server server;
    // In the Error handler.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const int refusedPort = closed.serverPort();
    closed.close();
    auto* failing = new Socket;
    bool erred = false;
    // The handler destroys the object whose signal is still being raised, so the code in Socket
    // that raises Error must not touch its members once the handlers have returned.
    QObject::connect(failing, &Socket::Error, [&](int, QString&, int, const QString&, const QString&, int, bool&) {
        erred = true;
        failing->CloseSck();
        delete failing;
    });
    failing->Connect(QStringLiteral("127.0.0.1"), refusedPort);
    EXPECT_TRUE(app::WaitUntil([&] { return erred; }, kWait));
    // In the CloseSck handler.
    auto* closing = new Socket;
    bool closedEvent = false;
    QObject::connect(closing, &Socket::CloseSckEvent, [&] {
        closedEvent = true;
        closing->CloseSck();
        delete closing;
    });
    closing->Connect(QStringLiteral("127.0.0.1"), server.Port());
    QTcpSocket* peer = server.Peer();
    ASSERT_TRUE(peer);
    app::WaitUntil([&] { return peer->state() == QAbstractSocket::ConnectedState; }, kWait);
    // Data is sent just before the close and nobody reads it; the close still has to reach the
    // handler.
    peer->write("bye");
    peer->disconnectFromHost();
    EXPECT_TRUE(app::WaitUntil([&] { return closedEvent; }, kWait));
    // Gives anything still queued for the two deleted sockets 100 ms to run, so a late use of them
    // would happen inside this test. After that the instance count must be 0.
    app::WaitUntil([] { return false; }, 100);
    EXPECT_EQ(modSocket::InstanceCount(), 0);
}
