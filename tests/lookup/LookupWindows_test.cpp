// The lookup windows against a service on 127.0.0.1: the connection window's reply handling, the
// candidate list, the album-art download with its progress, and the time limits of both.
#include "common/LookupServer.h"

#include "lookup/LookupState.h"
#include "lookup/frmAlbumArtDL.h"
#include "lookup/frmConnecting.h"
#include "lookup/frmSelection.h"
#include "lookup/modITunesRetrieval.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace lookuptest;

namespace {

// The second of three tracks is the only one with a request id, so a preselection of it cannot be
// confused with simply taking the first row. The cover name makes the later album-art step
// possible.
const QByteArray kReply = "<METADATA><MDR-CD><albumTitle>Blue</albumTitle><genre>Jazz</genre>"
                          "<largeCoverParams>200/blue.jpg</largeCoverParams>"
                          "<track><trackTitle>One</trackTitle><trackPerformer>A; B</trackPerformer></track>"
                          "<track><trackRequestID>9</trackRequestID><trackTitle>Two</trackTitle></track>"
                          "<track><trackTitle>Three</trackTitle></track></MDR-CD></METADATA>";

// Returns the same values on each call, so a test can build the expected request again and compare
// it with what the server received.
modWMRetrieval::MetadataQuery Query()
{
    modWMRetrieval::MetadataQuery q;
    q.fileName = QStringLiteral("Song.mp3");
    q.title = QStringLiteral("Song");
    q.artist = QStringLiteral("Artist");
    q.length = 61;
    q.bitRate = 128000;
    return q;
}

// Runs one connection window until it closes or shows its Close button.
struct ConnectingRun {
    QString label;
    QString button;
    bool closed = false;
};
// Drives the window through the event loop instead of exec(). It ends in one of two ways: hidden
// after a reply was kept, or still open with the button turned to "&Close" after a failure or
// notice. LookupDone is cleared first, so a true value afterwards belongs to this run. The window
// is gone on return, and the result carries copies of its texts.
ConnectingRun RunConnecting(bool running = true)
{
    lookup::LookupRunning = running;
    lookup::LookupDone = false;
    lookup::frmConnecting window(nullptr, Query());
    window.show();
    app::WaitUntil([&] { return window.isHidden() || window.Command1->text() == QLatin1String("&Close"); }, kWait);
    return {window.Label1->text(), window.Command1->text(), window.isHidden()};
}

} // namespace

TEST(frmConnecting, SendsTheQueryAndKeepsTheInflatedReply)
{
    LookupServer server;
    server.UseForBothHosts();
    server.pieces = {Ok(Gzipped(kReply), "Content-Encoding: gzip\r\n")};
    server.closeAfter = false; // the length ends it
    // Building the query draws on this generator. Seeding it with the same number before the run
    // and again before the expected request is built makes both draw the same values, so the two
    // can be compared byte for byte.
    modITunesRetrieval::RandomGenerator().seed(3);
    const ConnectingRun run = RunConnecting();
    EXPECT_TRUE(run.closed) << run.label.toStdString();
    EXPECT_TRUE(lookup::LookupDone);
    EXPECT_EQ(lookup::LookupReply, kReply);
    modITunesRetrieval::RandomGenerator().seed(3);
    const modWMRetrieval::MetadataRequest expected = modWMRetrieval::BuildMetadataQuery(server.Setting(), Query());
    EXPECT_EQ(server.request, expected.header + expected.body);
}

TEST(frmConnecting, RepliesAndFailures)
{
    QTcpServer refused;
    refused.listen(QHostAddress::LocalHost);
    // The port is read while the socket still listens, because a closed server reports port 0.
    // After close() nobody listens there, so a connect is refused at once.
    const QString refusedHost = QStringLiteral("127.0.0.1:") + QString::number(refused.serverPort());
    refused.close();
    const QByteArray plain = "<METADATA>x</METADATA>";
    // "done" stands for a reply that was kept, and then the window closes itself. That includes a
    // connection closed before the headers ended, which counts as done with an empty reply. Plain
    // XML announced as gzip is kept as it came. The 22 bytes sent against a length of 5 are all
    // kept too. The length 99999999999 does not fit 32 bits, so it also shows that the number is
    // not cut down to something small. The 40 MiB of spaces compress to little, so that case
    // passes the size check on arrival and fails only while inflating.
    const struct {
        const char* name;
        QList<QByteArray> pieces;
        bool closeAfter;
        QString host; // empty: the test server
        bool done;
        QString label;
        QByteArray reply;
    } cases[] = {
        {"header across pieces, then the close", {"HTTP/1.0 200 OK\r\nCont", "ent-Type: text/xml\r", "\n\r\n", plain},
         true, {}, true, {}, plain},
        {"extra bytes after the length wait for the close",
         {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n" + plain}, true, {}, true, {}, plain},
        {"gzip named on a plain body keeps the body", {Ok(plain, "Content-Encoding: gzip\r\n")}, false, {}, true, {},
         plain},
        {"Content-Length in the body is not a header",
         {"HTTP/1.0 200 OK\r\n\r\nContent-Length: 2\r\n\r\nabcdef"}, true, {}, true, {},
         "Content-Length: 2\r\n\r\nabcdef"},
        {"404", {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}, false, {}, false,
         QStringLiteral("HTTP 404: Not Found"), {}},
        {"302 is not followed", {"HTTP/1.1 302 Found\r\nLocation: http://x/\r\n\r\n"}, true, {}, false,
         QStringLiteral("HTTP 302: Found"), {}},
        {"bad status line", {"SPAM\r\n\r\nbody"}, true, {}, false, QStringLiteral("HTTP 0: "), {}},
        {"truncated: closed before the header end", {"HTTP/1.0 200 OK\r\nContent-Le"}, true, {}, true, {}, {}},
        {"announced too large", {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\n"}, false, {}, false,
         QStringLiteral("ERROR: Reply too large."), {}},
        {"inflates past what a reply may hold", {Ok(Gzipped(QByteArray(40 * 1024 * 1024, ' ')), "Content-Encoding: gzip\r\n")},
         false, {}, false, QStringLiteral("ERROR: Reply too large."), {}},
        {"refused", {}, false, refusedHost, false, QStringLiteral("ERROR: Connection refused."), {}},
        {"unknown host", {}, false, QStringLiteral("x.invalid"), false, QStringLiteral("ERROR: Host not found."), {}},
    };
    for (const auto& c : cases) {
        LookupServer server;
        server.UseForBothHosts();
        // This has to follow UseForBothHosts(), which would otherwise put the test server's
        // address back over the case's own host.
        if (!c.host.isEmpty())
            app::Settings().setValue(QStringLiteral("Lookup/QueryHost"), c.host);
        server.pieces = c.pieces;
        server.closeAfter = c.closeAfter;
        // A leftover from an earlier lookup. Failed runs must clear it, and the truncated reply
        // must replace it with nothing, so "old" showing up in either would reveal a stale reply.
        lookup::LookupReply = "old";
        const ConnectingRun run = RunConnecting();
        EXPECT_EQ(lookup::LookupDone, c.done) << c.name;
        EXPECT_EQ(run.closed, c.done) << c.name;
        if (c.done) {
            EXPECT_EQ(lookup::LookupReply, c.reply) << c.name;
        } else {
            EXPECT_EQ(run.label, c.label) << c.name;
            EXPECT_EQ(run.button, QStringLiteral("&Close")) << c.name;
            EXPECT_TRUE(lookup::LookupReply.isEmpty()) << c.name;
        }
    }
}

TEST(frmConnecting, AnUnsetHostIsNamedInFull)
{
    app::Settings().remove(QStringLiteral("Lookup/QueryHost"));
    lookup::LookupRunning = true;
    lookup::frmConnecting window(nullptr, Query());
    window.show();
    ASSERT_TRUE(app::WaitUntil([&] { return window.Command1->text() == QLatin1String("&Close"); }, kWait));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("ERROR: No lookup host set (Lookup/QueryHost)."));
    // The message is long, so the label must be at least as tall as its wrapped text needs at this
    // width, and the next check keeps it inside the window. Without both, part of the setting's
    // name could be cut off.
    EXPECT_GE(window.Label1->height(), window.Label1->heightForWidth(window.Label1->width()));
    EXPECT_TRUE(window.rect().contains(window.Label1->geometry()));
}

TEST(frmConnecting, StreamedPastTheCapFails)
{
    LookupServer server;
    server.UseForBothHosts();
    // No length is announced, so the reply cannot be turned down at its header. The nine pieces of
    // 1 MiB, 9,437,184 bytes in all, have to be counted as they arrive.
    server.pieces = {"HTTP/1.0 200 OK\r\n\r\n"};
    for (int i = 0; i < 9; ++i)
        server.pieces << QByteArray(1024 * 1024, 'x');
    const ConnectingRun run = RunConnecting();
    EXPECT_FALSE(lookup::LookupDone);
    EXPECT_EQ(run.label, QStringLiteral("ERROR: Reply too large."));
}

TEST(frmConnecting, NoticeWithoutALookupAndCancelWhileWaiting)
{
    // With LookupRunning false the window makes no lookup and serves as a plain notice, with Close
    // as its button from then on.
    const ConnectingRun notice = RunConnecting(false);
    EXPECT_EQ(notice.label, QStringLiteral("Data not found."));
    EXPECT_EQ(notice.button, QStringLiteral("&Close"));

    // A server that answers one byte and then nothing: Cancel ends the wait, nothing is kept.
    LookupServer server;
    server.UseForBothHosts();
    server.pieces = {"H"};
    server.closeAfter = false;
    lookup::LookupRunning = true;
    lookup::LookupDone = false;
    lookup::frmConnecting window(nullptr, Query());
    window.show();
    // A single byte is enough to move the window to this text, so the click below falls in the
    // middle of a reply and not during the connect.
    ASSERT_TRUE(app::WaitUntil([&] { return window.Label1->text() == QLatin1String("Receiving data..."); }, kWait));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("&Cancel"));
    window.Command1->click();
    EXPECT_TRUE(window.isHidden());
    EXPECT_FALSE(lookup::LookupDone);
    // Hiding the window is not enough: the server's end of the connection must see it drop. That
    // takes a turn of the event loop, hence the wait.
    ASSERT_TRUE(app::WaitUntil([&] { return server.peer->state() != QAbstractSocket::ConnectedState; }, kWait));
}

TEST(frmSelection, ListsCandidatesAndHandsBackTheChoice)
{
    // The window reads this global in its constructor, so it must be set before the window is
    // made; the list is already filled before show().
    lookup::LookupReply = kReply;
    lookup::LookupDone = false;
    QList<lookup::Candidate> written;
    lookup::frmSelection window(nullptr, [&](const lookup::Candidate& c) { written << c; });
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 3);
    EXPECT_EQ(window.ListView1->headerItem()->text(5), QStringLiteral("Year"));
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(1), QStringLiteral("A/B"));
    EXPECT_TRUE(window.ListView1->topLevelItem(1)->isSelected()); // the first with a request id
    EXPECT_TRUE(window.Command1->isEnabled());
    EXPECT_EQ(lookup::LargeCoverParams, QStringLiteral("200/blue.jpg"));
    window.show();
    // Nothing was clicked in the list, so Select takes the preselected row, "Two". Its album,
    // "Blue", stands only at album level in the reply.
    window.Command1->click();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].Title, QStringLiteral("Two"));
    EXPECT_EQ(written[0].Album, QStringLiteral("Blue"));
    // True here because the reply names a cover; the next test makes the same choice without one
    // and gets false.
    EXPECT_TRUE(lookup::LookupChosen);
    EXPECT_FALSE(lookup::LookupDone);
}

TEST(frmSelection, NoPreselectionNoCoverAndNoCandidates)
{
    // The track stands directly under METADATA, with no MDR-CD around it, and is still listed. It
    // has no request id, so no row is selected and Select starts disabled.
    lookup::LookupReply = "<METADATA><track><trackTitle>Only</trackTitle></track></METADATA>";
    int writes = 0;
    {
        lookup::frmSelection window(nullptr, [&](const lookup::Candidate&) { ++writes; });
        EXPECT_TRUE(window.ListView1->selectedItems().isEmpty());
        EXPECT_FALSE(window.Command1->isEnabled());
        window.show();
        // The click position below is taken from the row's place on screen, so the window has to
        // be shown and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A double-click selects the row and enables Select; only Select takes it.
        QSignalSpy doubleClicks(window.ListView1, &QTreeWidget::itemDoubleClicked);
        // Item views take mouse events on their viewport, and visualItemRect() gives its answer in
        // the viewport's coordinates, so the events must be sent there and not to the tree itself.
        QWidget* rows = window.ListView1->viewport();
        const QPoint at = window.ListView1->visualItemRect(window.ListView1->topLevelItem(0)).center();
        // what a mouse sends for a double-click: press, release, press with the double-click, release
        QTest::mouseClick(rows, Qt::LeftButton, {}, at);
        QTest::mousePress(rows, Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows, Qt::LeftButton, {}, at);
        QTest::mouseRelease(rows, Qt::LeftButton, {}, at);
        ASSERT_EQ(doubleClicks.size(), 1);
        EXPECT_EQ(writes, 0);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.Command1->isEnabled());
        EXPECT_TRUE(window.ListView1->topLevelItem(0)->isSelected());
        window.Command1->click();
        EXPECT_EQ(writes, 1);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(lookup::LookupChosen); // no cover named
    }
    lookup::LookupReply = "<METADATA></METADATA>";
    lookup::LookupDone = false;
    // An empty callback will do, since with no candidates there is nothing to choose. exec()
    // returns Rejected by itself, so the test does not hang in a modal loop, and LookupDone goes
    // from the false set above to true.
    lookup::frmSelection empty(nullptr, {});
    EXPECT_EQ(empty.exec(), QDialog::Rejected); // returns without showing
    EXPECT_TRUE(lookup::LookupDone);
}

TEST(frmAlbumArtDL, ProgressInFourPiecesThenThePicture)
{
    LookupServer server;
    server.UseForBothHosts();
    const QByteArray picture(4000, 'p');
    // Pieces leave the server only when Step() is called, which lets the test hold each one back
    // until the bar has shown the one before.
    server.stepwise = true;
    server.closeAfter = false;
    server.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 4000\r\n\r\n"};
    for (int i = 0; i < 4; ++i)
        server.pieces << picture.mid(i * 1000, 1000);
    lookup::LookupRunning = true;
    lookup::LargeCoverParams = QStringLiteral("200/blue cover.jpg");
    QList<QByteArray> loaded;
    lookup::frmAlbumArtDL window(nullptr, [&](const QByteArray& p) { loaded << p; });
    QList<int> values;
    QObject::connect(window.PB, &QProgressBar::valueChanged, [&](int v) { values << v; });
    window.show();
    // Stepping has to wait for the whole request, so that the reply does not start before the
    // request has been read and can be checked.
    ASSERT_TRUE(app::WaitUntil([&] { return server.RequestComplete(); }, kWait));
    EXPECT_TRUE(server.request.startsWith("GET /cover/200/blue%20cover.jpg HTTP/1.0\r\n"));
    server.Step(); // the header
    for (int i = 1; i <= 4; ++i) {
        server.Step();
        // Waiting for each value keeps two pieces from arriving in one read, which would skip a
        // step of the bar.
        ASSERT_TRUE(app::WaitUntil([&] { return values.size() >= i; }, kWait)) << i;
    }
    // The bar shows the received share on a scale of 60000: 1000 of 4000 bytes give 15000, and the
    // full 4000 give 60000. The header alone moves nothing.
    EXPECT_EQ(values, (QList<int>{15000, 30000, 45000, 60000}));
    // The server keeps the connection open, so it is the announced length that ends the download
    // and closes the window.
    ASSERT_TRUE(app::WaitUntil([&] { return window.isHidden(); }, kWait));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0], picture);
}

TEST(frmAlbumArtDL, FailuresHandBackNothingAndCancelLeavesTheList)
{
    // Two ways to fail: an error status whose 3-byte body must not be taken for a picture, and a
    // length too large to accept. Both close the window and call back exactly once, with empty
    // bytes.
    for (const QByteArray& reply : {QByteArray("HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nno!"),
                                    QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 99999999\r\n\r\n")}) {
        LookupServer server;
        server.UseForBothHosts();
        server.pieces = {reply};
        QList<QByteArray> loaded;
        lookup::frmAlbumArtDL window(nullptr, [&](const QByteArray& p) { loaded << p; });
        window.show();
        ASSERT_TRUE(app::WaitUntil([&] { return window.isHidden(); }, kWait));
        ASSERT_EQ(loaded.size(), 1);
        EXPECT_TRUE(loaded[0].isEmpty());
    }
    LookupServer slow;
    slow.UseForBothHosts();
    slow.pieces = {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc"};
    slow.closeAfter = false;
    int calls = 0;
    lookup::frmAlbumArtDL window(nullptr, [&](const QByteArray&) { ++calls; });
    window.show();
    // Three of ten bytes have come and no more will, so a bar above zero means that the download
    // is under way when Cancel is clicked.
    ASSERT_TRUE(app::WaitUntil([&] { return window.PB->value() > 0; }, kWait));
    window.Command1->click();
    EXPECT_TRUE(window.isHidden());
    // Cancel differs from a failure here: the callback is not called at all, not even with empty
    // bytes.
    EXPECT_EQ(calls, 0);
}

namespace {

// A listener whose one-place queue is taken: the next connect to it is never answered.
struct FullListener {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    quint16 port = 0;
    // Port 0, from the zeroed address, lets the system pick a free port. getsockname() then writes
    // the real one back into "at", which both the port field and the filler's connect rely on, so
    // it has to come between the two. The filler connects last, once the queue exists.
    FullListener()
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        ::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener, 0);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
        // The port sits in the address in network byte order and must be turned round before it is
        // shown as a number.
        port = ntohs(at.sin_port);
        ::connect(filler, reinterpret_cast<sockaddr*>(&at), sizeof at);
    }
    ~FullListener()
    {
        ::close(filler);
        ::close(listener);
    }
    QString Setting() const { return QStringLiteral("127.0.0.1:") + QString::number(port); }
};

} // namespace

TEST(LookupLimits, ASilentDrippingOrUnreachableServerEndsWithAMessage)
{
    // Both limits are in seconds, as the expected messages show. The connect limit is the shorter
    // one, so the unreachable host is reported after 1 second with its own message and not after 2
    // with the general one.
    app::Settings().setValue(QStringLiteral("Network/ConnectTimeout"), 1);
    app::Settings().setValue(QStringLiteral("Network/Deadline"), 2);
    const QString late = QStringLiteral("The server did not send its reply within 2 seconds.");

    // Silent after the request, then one byte a while, then a connect nobody answers.
    LookupServer silent;
    // Step() is never called on this server, so it takes the request and sends nothing. It serves
    // the first case and the album art further down.
    silent.stepwise = true;
    LookupServer drip;
    // The blank line that ends the headers never comes, and a byte every 300 ms means some six
    // arrive within the 2 seconds. A limit that started again with each byte would not fire, so
    // this case shows that the deadline covers the whole exchange.
    drip.pieces = QList<QByteArray>(100, "x");
    drip.pieces.prepend("HTTP/1.0 200 OK\r\n");
    drip.stepwise = true;
    QTimer dripping;
    // The timer fires from the event loop that RunConnecting() runs while it waits, so the server
    // drips during the lookup without a thread of its own.
    QObject::connect(&dripping, &QTimer::timeout, [&] { drip.Step(); });
    dripping.start(300);
    FullListener full;
    const struct {
        QString host;
        QString label;
    } cases[] = {
        {silent.Setting(), QStringLiteral("ERROR: ") + late},
        {drip.Setting(), QStringLiteral("ERROR: ") + late},
        {full.Setting(), QStringLiteral("ERROR: No connection to the server within 1 seconds.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        app::Settings().setValue(QStringLiteral("Lookup/QueryHost"), c.host);
        const ConnectingRun run = RunConnecting();
        EXPECT_EQ(run.label, c.label);
        EXPECT_EQ(run.button, QStringLiteral("&Close"));
        EXPECT_FALSE(lookup::LookupDone);
    }

    // The album art: nothing handed back, and the window says why until Close.
    app::Settings().setValue(QStringLiteral("Lookup/CoverHost"), silent.Setting());
    QList<QByteArray> loaded;
    lookup::frmAlbumArtDL window(nullptr, [&](const QByteArray& p) { loaded << p; });
    window.show();
    ASSERT_TRUE(app::WaitUntil([&] { return window.Command1->text() == QLatin1String("&Close"); }, kWait));
    EXPECT_EQ(window.Label1->text(), late);
    // The one empty picture is handed back when the time runs out, before Close is clicked. The
    // size check after the click shows that closing does not call back a second time.
    EXPECT_EQ(loaded, QList<QByteArray>{QByteArray()});
    EXPECT_FALSE(window.isHidden());
    window.Command1->click();
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(loaded.size(), 1);
    // Drops both limits set at the top, since such short ones would otherwise stay in force for
    // tests that run later in the same process.
    app::Settings().remove(QStringLiteral("Network"));
}
