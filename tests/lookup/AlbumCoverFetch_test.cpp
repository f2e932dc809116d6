// The album cover fetched by album and artist against a service on 127.0.0.1: the query names the cover,
// the GET brings it; every failure, a silent server included, ends in "no cover".
#include "common/LookupServer.h"

#include "lookup/AlbumCoverFetch.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <optional>

using namespace lookuptest;

namespace {

// The signature bytes hold a CR LF and a byte above 127, so an equal picture at the end shows that
// the body came through byte for byte. With the 200 bytes of filler it is 208 bytes long.
const QByteArray kPicture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'p');

// Puts the cover value into the XML as it stands, without escaping, so pass only text that is
// valid inside an element.
QByteArray Named(const QByteArray& cover)
{
    return Ok("<METADATA><MDR-CD><albumTitle>Night</albumTitle><largeCoverParams>" + cover +
              "</largeCoverParams><track><trackTitle>One</trackTitle></track></MDR-CD></METADATA>");
}

struct Fetched {
    std::optional<QByteArray> picture; // unset: done never came
    bool calledDuringStart = false;
};

// Runs one fetch to its end. The flag "starting" is true just while Start() runs, so a callback
// made from inside Start() is recorded as such. If nothing comes within kWait, the picture stays
// unset, which differs from an empty picture, the sign of "no cover".
Fetched Fetch(const QString& album, int deadlineMs = 0)
{
    Fetched run;
    bool starting = true;
    auto* fetch = new lookup::AlbumCoverFetch(
        album, QStringLiteral("The Band"),
        [&](const QByteArray& picture) {
            run.picture = picture;
            run.calledDuringStart = starting;
        },
        nullptr, deadlineMs);
    fetch->Start();
    starting = false;
    app::WaitUntil([&] { return run.picture.has_value(); }, kWait);
    return run;
}

} // namespace

TEST(AlbumCoverFetch, TheQueryNamesTheCoverAndTheGetBringsIt)
{
    LookupServer server;
    server.UseForBothHosts();
    // One inner list for each request, in order: the first answers the query, the second the GET.
    server.replies = {{Named("200/night cover.jpg")}, {Ok(kPicture)}};
    const Fetched run = Fetch(QStringLiteral("Night & Day"));
    ASSERT_TRUE(run.picture.has_value());
    EXPECT_FALSE(run.calledDuringStart);
    EXPECT_EQ(*run.picture, kPicture);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[0].startsWith("POST /cdinfo/getmdrcd.aspx?"));
    // The ampersand must be escaped inside the XML query, while in the GET path below the space
    // becomes %20 and the slash stays a separator.
    EXPECT_TRUE(server.requests[0].contains("<text>Night &amp; Day</text>"));
    EXPECT_TRUE(server.requests[0].contains("<text>The Band</text>"));
    EXPECT_TRUE(server.requests[1].startsWith("GET /cover/200/night%20cover.jpg HTTP/1.0\r\n"));
}

TEST(AlbumCoverFetch, EveryFailureIsNoCover)
{
    // The request count tells where the fetch stopped: 1 means that no GET followed the query. The
    // last case announces 999 bytes and sends 3, and those 3 must not be handed on as a picture.
    const struct {
        const char* name;
        QList<QList<QByteArray>> replies;
        int requests;
    } cases[] = {
        {"query refused", {{"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"}}, 1},
        {"no cover named", {{Ok("<METADATA><MDR-CD><albumTitle>N</albumTitle></MDR-CD></METADATA>")}}, 1},
        {"cover missing", {{Named("1")}, {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}}, 2},
        {"cover cut short", {{Named("1")}, {"HTTP/1.1 200 OK\r\nContent-Length: 999\r\n\r\nabc"}}, 2},
    };
    for (const auto& c : cases) {
        LookupServer server;
        server.UseForBothHosts();
        server.replies = c.replies;
        const Fetched run = Fetch(QStringLiteral("Night"));
        ASSERT_TRUE(run.picture.has_value()) << c.name;
        EXPECT_TRUE(run.picture->isEmpty()) << c.name;
        EXPECT_EQ(server.requests.size(), c.requests) << c.name;
    }
}

TEST(AlbumCoverFetch, NoHostNoAlbumOrASilentServerEndQuietlyAndDeletingCancels)
{
    app::Settings().remove(QStringLiteral("Lookup/QueryHost"));
    Fetched run = Fetch(QStringLiteral("Night"));
    ASSERT_TRUE(run.picture.has_value());
    EXPECT_FALSE(run.calledDuringStart);
    EXPECT_TRUE(run.picture->isEmpty());

    LookupServer silent;
    silent.UseForBothHosts();
    // With no replies set and the connection kept open, nothing from the server can end the fetch,
    // so the third run depends on its 300 ms deadline.
    silent.closeAfter = false;
    run = Fetch(QString());
    ASSERT_TRUE(run.picture.has_value());
    EXPECT_TRUE(silent.requests.isEmpty()) << "an empty album asks nothing";

    run = Fetch(QStringLiteral("Night"), 300);
    ASSERT_TRUE(run.picture.has_value()) << "the deadline ends a server that never answers";
    EXPECT_TRUE(run.picture->isEmpty());

    bool called = false;
    QPointer<lookup::AlbumCoverFetch> fetch = new lookup::AlbumCoverFetch(
        QStringLiteral("Night"), {}, [&](const QByteArray&) { called = true; }, nullptr);
    fetch->Start();
    delete fetch;
    // The condition is never met, so this just runs the event loop for 200 ms, time enough for a
    // callback that outlived the delete to show itself.
    app::WaitUntil([] { return false; }, 200);
    EXPECT_FALSE(called);
}
