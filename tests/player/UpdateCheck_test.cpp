/*
 * Checks how the player reads a published version number from a web page and when it shows the
 * update notice. The rules are tested first on plain strings, then through a real window that
 * fetches pages from a local python3 web server shared by the whole suite, and last against a
 * socket server that never finishes its page. The window tests share one pattern: set
 * VersionsPage, let the check run on the event loop, then look at the windows shown or the
 * requests logged. VersionsPage must be set before the check starts. LatestVersion,
 * app::CommandLine, the settings and the files in the app folder outlive a single window.
 */
#include "ModalDriver.h"

#include "app/AppFolder.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "common/Fixtures.h"
#include "player/state/PlayerState.h"
#include "player/web/UpdateCheck.h"
#include "player/window/frmPlayerMain.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace player;

namespace {

// The page text: 27 characters, then the published version at characters 28 to 32.
QByteArray versionsPage(const char* version)
{
    // The title and the script are bait: if their text were kept, the version would no longer sit
    // at characters 28 to 32, and the script even carries a 99999.
    return QByteArray("<html><head><title>Versions</title><script>document.write('99999')</script></head>"
                      "<body>Korvane latest version is: ") +
           version + "<p>Download it from the site.</p></body></html>";
}

// python3 -m http.server on 127.0.0.1 over a folder of pages; its log tells which pages were asked for.
class PageServer {
public:
    // Port 0 lets the system pick a free port, which the server then prints in its first output.
    // The -u switch turns off Python's buffering; without it that line could stay inside the
    // process and the wait would run out.
    explicit PageServer(const QString& folder)
    {
        m_server.setProgram(QStringLiteral("python3"));
        m_server.setArguments({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                               QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("--directory"), folder});
        m_server.start();
        static const QRegularExpression portLine(QStringLiteral("port (\\d+)"));
        app::WaitUntil(
            [&] {
                m_output += m_server.readAllStandardOutput();
                const QRegularExpressionMatch match = portLine.match(QString::fromUtf8(m_output));
                if (match.hasMatch())
                    port = match.captured(1).toInt();
                // An exited process also ends the wait, so a missing python3 fails quickly. The
                // port then stays 0, which SetUpTestSuite checks.
                return port != 0 || m_server.state() == QProcess::NotRunning;
            },
            10000);
    }
    ~PageServer()
    {
        m_server.kill();
        // QProcess should not be destroyed while its program still runs, so the kill is waited
        // for.
        m_server.waitForFinished(3000);
    }
    QUrl address(const char* page) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(QLatin1String(page)));
    }
    // The request lines logged so far ("GET /Versions.htm").
    QStringList requests()
    {
        // Each read empties the pipe, so the text is gathered in m_log and every call matches the
        // whole log again. The result therefore grows over the suite, and callers compare counts
        // before and after.
        m_log += QString::fromUtf8(m_server.readAllStandardError());
        // The match stops at the second space, so a logged "GET /Versions.htm HTTP/1.1" gives GET
        // /Versions.htm.
        static const QRegularExpression request(QStringLiteral("\"(GET [^ ]+)"));
        QStringList lines;
        for (auto it = request.globalMatch(m_log); it.hasNext();)
            lines << it.next().captured(1);
        return lines;
    }
    int port = 0;

private:
    QProcess m_server;
    QByteArray m_output;
    QString m_log;
};

class UpdateCheckPages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString folder = fixtures::TempPath(QStringLiteral("site"));
        QDir().mkpath(folder);
        const struct {
            const char* name;
            QByteArray body;
        } pages[] = {
            {"Equal.htm", versionsPage("51652")},
            {"Newer.htm", versionsPage("51653")},
            {"Short.htm", "<html><body>Korvane version 5</body></html>"},
            {"Dotted.htm", versionsPage("5.1.7")},
            {"Big.htm", versionsPage("99999") + QByteArray(70 * 1024, ' ')},
            {"Plain.txt", "Korvane latest version is: 61000\n"},
        };
        // The pages are written before the server starts, so no request can come in ahead of its
        // file.
        for (const auto& page : pages)
            ASSERT_TRUE(fixtures::WriteFile(folder + QLatin1Char('/') + QLatin1String(page.name), page.body));
        server = new PageServer(folder);
        ASSERT_NE(server->port, 0) << "python3 -m http.server did not start";
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // Runs one check on the window against `address`; returns the windows it showed.
    QStringList check(frmPlayerMain& window, const QUrl& address)
    {
        // The driver has to exist before the check starts, since it records the windows that
        // appear and deals with them while the event loop runs.
        ModalDriver driver;
        window.VersionsPage = address;
        // The timer is started only so that the next call can be seen to stop it.
        window.tmrPlay[1]->start();
        window.StartUpdateCheck();
        EXPECT_FALSE(window.tmrPlay[1]->isActive()) << "one check per start";
        EXPECT_TRUE(app::WaitUntil([&] { return window.UpdateCheckPending == 0; }, 20000));
        // A little more time on the event loop, so that a window opened just after the pending
        // flag drops is still recorded.
        QTest::qWait(20);
        return driver.seen;
    }

    static PageServer* server;
};

PageServer* UpdateCheckPages::server = nullptr;

} // namespace

// Five characters are taken after the 27 of the prefix. 51652 equals the program's own version and
// is not newer, while 51653 is. The dotted form puts a dot between all the characters, whatever
// they are, so 5.1.7 becomes 5...1...7. Four digits, letters or a page that is too short never
// count as newer.
TEST(UpdateCheckRules, VersionsAreReadFromPageCharacters28To32)
{
    const QString prefix = QStringLiteral("Korvane latest version is: ");
    ASSERT_EQ(prefix.size(), 27);
    const struct {
        QString page;
        bool newer;
        const char* dotted;
    } cases[] = {
        {prefix + QStringLiteral("51652"), false, "5.1.6.5.2"},
        {prefix + QStringLiteral("51653"), true, "5.1.6.5.3"},
        {prefix + QStringLiteral("5.1.7"), false, "5...1...7"},
        {prefix + QStringLiteral("6 1 6"), false, "6. .1. .6"},
        {prefix + QStringLiteral("99999 and more"), true, "9.9.9.9.9"},
        {prefix + QStringLiteral("5165"), false, "5.1.6.5"},
        {prefix + QStringLiteral("abcde"), false, "a.b.c.d.e"},
        {QStringLiteral("short"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(UpdateCheck::IsNewer(c.page, QLatin1String(OwnVersionCaption)), c.newer);
        EXPECT_EQ(UpdateCheck::DottedVersion(c.page), QLatin1String(c.dotted));
    }
    EXPECT_EQ(UpdateCheck::PageText(versionsPage("51653"), QStringLiteral("text/html")).left(32),
              prefix + QStringLiteral("51653"))
        << "markup, title and script are not text";
    // Plain text is passed on as it is, tags included.
    EXPECT_EQ(UpdateCheck::PageText("<b>kept</b>", QStringLiteral("text/plain")), QStringLiteral("<b>kept</b>"));
}

TEST_F(UpdateCheckPages, ANewerPublishedVersionShowsTheNoticeAndNothingElseDoes)
{
    frmPlayerMain window;
    EXPECT_EQ(check(window, server->address("Newer.htm")), QStringList{QStringLiteral("frmUpdate")});
    EXPECT_EQ(LatestVersion, QStringLiteral("5.1.6.5.3"));
    // Plain.txt carries 61000 and is served as text, so the notice must not depend on the page
    // being HTML.
    EXPECT_EQ(check(window, server->address("Plain.txt")), QStringList{QStringLiteral("frmUpdate")});

    // Listening and closing again yields a port that was free a moment ago, so a connection to it
    // is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    const struct {
        const char* name;
        QUrl address;
    } quiet[] = {
        {"equal", server->address("Equal.htm")},
        {"short page", server->address("Short.htm")},
        {"dotted version", server->address("Dotted.htm")},
        {"over 64 KiB", server->address("Big.htm")},
        {"not found", server->address("Missing.htm")},
        {"refused", QUrl(QStringLiteral("http://127.0.0.1:%1/Versions.htm").arg(refusedPort))},
        {"not http", QUrl::fromLocalFile(fixtures::TempPath(QStringLiteral("site/Newer.htm")))},
    };
    // Several of these would show the notice if their guard were lost: Big.htm says 99999 but has
    // 71680 spaces after it, past the limit of 65536 bytes, and the local file holds 51653.
    for (const auto& c : quiet) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(window, c.address), QStringList{});
    }

    // A later page load of the same reader, after the check has finished, changes nothing.
    ModalDriver driver;
    // The text is newer by the rules, so only the finished check keeps the notice away.
    window.WebBrowser1_NavigateComplete(QStringLiteral("Korvane latest version is: 99999"));
    QTest::qWait(20);
    EXPECT_TRUE(driver.seen.isEmpty());
}

TEST_F(UpdateCheckPages, TheStartUpAsksForThePageOnlyWithTheCheckOnAndNoFileOnTheCommandLine)
{
    const QString song = fixtures::TempPath(QStringLiteral("tune.wav"));
    ASSERT_TRUE(fixtures::WriteSilenceWav(song, 0.1));
    const struct {
        const char* name;
        const char* updateAnswer; // to "Check for updates when program starts?"
        QString commandLine;
        bool asks;
    } cases[] = {
        {"check on", "imgOK", QString(), true},
        {"check off", "btnCancel", QString(), false},
        {"file on the command line", "imgOK", song, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir folder(app::AppFolder());
        // Each case starts from an empty app folder, so nothing saved by the case before can
        // decide the outcome.
        for (const QString& file : folder.entryList(QDir::Files))
            folder.remove(file);
        app::CommandLine = c.commandLine;
        // The log still holds the requests of earlier cases and tests, so only the difference
        // counts.
        const int before = server->requests().size();
        {
            frmPlayerMain window;
            // No such page is in the folder. That does not matter, because the server logs the
            // request even when it answers 404.
            window.VersionsPage = server->address("Versions.htm");
            // Short intervals replace the normal delays. The 200 ms wait in the cases that must
            // not ask is then long enough for a wrong request to show.
            window.tmrInitDelay->setInterval(10);
            window.tmrPlay[1]->setInterval(10);
            const QString answer = QLatin1String(c.updateAnswer);
            ModalDriver driver({[answer](QWidget* box) { ClickButton(box, answer.toLatin1().constData()); }});
            window.Form_Load();
            ASSERT_TRUE(app::WaitUntil([&] { return window.StartingUp == 0 && window.InitDelayDone == 1; }, 20000));
            if (c.asks)
                EXPECT_TRUE(app::WaitUntil([&] { return server->requests().size() > before; }, 10000));
            else
                QTest::qWait(200);
            EXPECT_EQ(server->requests().size() - before, c.asks ? 1 : 0);
            window.close();
        }
    }
    // The command line is global, and a song left in it would change the start-up of later
    // windows.
    app::CommandLine.clear();
}

TEST(UpdateCheckLimits, ADrippingPageEndsByTheDeadlineAndAGoneCheckSaysNothing)
{
    // Set before the check is made, so that the short limit is in force. At one byte every 300 ms
    // the promised 100000 bytes would take over eight hours, so only the deadline can end the
    // fetch.
    app::Settings().setValue(QStringLiteral("Network/Deadline"), 2);
    // A server that sends its headers and then one byte of page every 300 ms, for ever.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> peers;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        peer->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n");
        peers << peer;
    });
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] {
        for (QTcpSocket* peer : std::as_const(peers))
            peer->write("x");
    });
    drip.start(300);
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/Versions.htm").arg(server.serverPort()));

    UpdateCheck check;
    QSignalSpy done(&check, &UpdateCheck::NavigateComplete);
    check.Navigate(address);
    ASSERT_TRUE(app::WaitUntil([&] { return !done.isEmpty(); }, 20000));
    // The bytes that did arrive are dropped: the answer is an empty text, not part of a page.
    EXPECT_EQ(done.first().first().toString(), QString());

    // A check whose owner goes while it fetches calls nobody back.
    auto* gone = new UpdateCheck;
    int calls = 0;
    QObject::connect(gone, &UpdateCheck::NavigateComplete, [&calls] { ++calls; });
    gone->Navigate(address);
    // The second connection belongs to this check, so the delete falls in the middle of its fetch.
    ASSERT_TRUE(app::WaitUntil([&] { return peers.size() == 2; }, 10000));
    delete gone;
    QTest::qWait(50);
    EXPECT_EQ(calls, 0);
    // Removes the short deadline again, so that later tests fetch with the usual one.
    app::Settings().remove(QStringLiteral("Network"));
}
