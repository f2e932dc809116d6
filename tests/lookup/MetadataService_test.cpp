// The lookup's requests as a server on 127.0.0.1 receives them through Socket.
#include "app/Settings.h"
#include "app/Wait.h"
#include "lookup/Socket.h"
#include "lookup/modITunesRetrieval.h"
#include "lookup/modWMRetrieval.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace modWMRetrieval;

namespace {

// Given in milliseconds to app::WaitUntil, which returns as soon as its condition holds, so a
// passing run does not spend this time.
constexpr int kWait = 10000; // a bound for loops on a loaded machine, never a speed check

// Records every byte its one client sends.
struct RecordingServer {
    QTcpServer server;
    QByteArray received;
    RecordingServer()
    {
        // No port is given, so the system picks a free one; Setting() reads it back, which works
        // only once listen has succeeded.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = server.nextPendingConnection();
            // One request may come in several pieces, so the bytes are appended, and a test has to
            // wait for a length or an ending, not for a first signal.
            QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { received += peer->readAll(); });
        });
    }
    QString Setting(const char* host = "127.0.0.1") const
    {
        return QString::fromLatin1(host) + u':' + QString::number(server.serverPort());
    }
};

// A SocketError tests true on failure, so a refused connect returns false at once without waiting.
// The handler is hooked up before the connect starts, so the event cannot be missed.
bool ConnectAndWait(Socket& s, SocketError (*connect)(Socket&))
{
    bool connected = false;
    QObject::connect(&s, &Socket::ConnectEvent, [&] { connected = true; });
    if (connect(s))
        return false;
    return app::WaitUntil([&] { return connected; }, kWait);
}

} // namespace

TEST(MetadataService, QueryAndCoverRequestsArriveAsBuilt)
{
    RecordingServer server;
    app::Settings().setValue(QStringLiteral("Lookup/QueryHost"), server.Setting("localhost"));
    app::Settings().setValue(QStringLiteral("Lookup/CoverHost"), server.Setting());

    MetadataQuery q;
    q.fileName = QStringLiteral("Song.MP3");
    q.artist = QStringLiteral("A/B & Café");
    q.album = QStringLiteral("Été");
    q.track = QStringLiteral("03");
    q.length = 201.5;
    q.bitRate = 128000.9;
    // The generator is shared state: seeding it with 5 here and again just before the send makes
    // both builds draw the same values. Without the second seed, the sent request could differ
    // from the expected one.
    modITunesRetrieval::RandomGenerator().seed(5);
    // The host text must be the same string as the Lookup/QueryHost setting, or the two requests
    // could differ.
    const MetadataRequest expected = BuildMetadataQuery(server.Setting("localhost"), q);

    Socket s;
    ASSERT_TRUE(ConnectAndWait(s, ConnectToMetadataService));
    modITunesRetrieval::RandomGenerator().seed(5);
    EXPECT_FALSE(SendMetadataQuery(s, q));
    const QByteArray whole = expected.header + expected.body;
    // Waiting for "at least" lets surplus bytes through to the equality check, which then fails on
    // them.
    ASSERT_TRUE(app::WaitUntil([&] { return server.received.size() >= whole.size(); }, kWait));
    EXPECT_EQ(server.received, whole);
    EXPECT_TRUE(expected.header.contains("Content-Length: " + QByteArray::number(expected.body.size()) + "\r\n"));
    s.CloseSck();

    // The cover GET on the cover host; a line break in the cover identifier stays inside the request line.
    RecordingServer cover;
    // Points the cover host at the second recorder, so the query bytes already held by the first
    // cannot mix with the GET.
    app::Settings().setValue(QStringLiteral("Lookup/CoverHost"), cover.Setting());
    Socket c;
    ASSERT_TRUE(ConnectAndWait(c, ConnectToCoverService));
    EXPECT_FALSE(SendGetRequest(c, cover.Setting(), QStringLiteral("/cover/"), QStringLiteral("id\r\nX-Evil: 1")));
    // A GET has no body, so the blank line marks the end of the request.
    ASSERT_TRUE(app::WaitUntil([&] { return cover.received.endsWith("\r\n\r\n"); }, kWait));
    EXPECT_EQ(cover.received, BuildGetRequest(cover.Setting(), QStringLiteral("/cover/"),
                                              QStringLiteral("id\r\nX-Evil: 1")));
    // The check above compares with the builder's own output; this one pins the literal text. CR
    // LF becomes %0D%0A and the space %20, while the colon stays as it is.
    EXPECT_TRUE(cover.received.startsWith("GET /cover/id%0D%0AX-Evil:%201 HTTP/1.0\r\n"));
}

TEST(MetadataService, HostSettingsRefusedBeforeAnyConnect)
{
    // The rows are an empty value, a line break, a path and port 0. They all give number 11001, so
    // only the description tells a missing host from a malformed one.
    const struct {
        QString value;
        const char* says;
    } cases[] = {
        {QString(), "No lookup host set (Lookup/QueryHost)."},
        {QStringLiteral("evil.example\r\nX: 1"), "The lookup host setting Lookup/QueryHost is not a host name."},
        {QStringLiteral("a.example/path"), "The lookup host setting Lookup/QueryHost is not a host name."},
        {QStringLiteral("a.example:0"), "The lookup host setting Lookup/QueryHost is not a host name."},
    };
    for (const auto& c : cases) {
        app::Settings().setValue(QStringLiteral("Lookup/QueryHost"), c.value);
        Socket s;
        const SocketError e = ConnectToMetadataService(s);
        EXPECT_EQ(e.number, 11001);
        EXPECT_EQ(e.description, QString::fromUtf8(c.says));
        EXPECT_EQ(e.source, QStringLiteral("modWMRetrieval.ConnectToMetadataService"));
        // The event loop has not run since the call, so the refusal comes from the return value
        // alone and the socket never left its closed state.
        EXPECT_EQ(s.State(), Socket::sckClosed);
    }
}
