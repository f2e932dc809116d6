// The CD database lookup against a scripted CDDB server on 127.0.0.1, and the album cover that follows it.
#include "recorder/ActiveSoundRecorder.h"
#include "recorder/AlbumCoverHook.h"

#include "app/Wait.h"
#include "common/FakeCddb.h"
#include "common/Fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

using recorder::ActiveSoundRecorder;

namespace {

using fixtures::Close;
using fixtures::FakeCddb;
using fixtures::StandardReplies;

// One reply that covers the parsing rules: DTITLE splits at " / " into artist and album, the two
// TTITLE1 lines join into one title, and the backslash and t in TTITLE2 become a tab. The line
// holding a single dot ends the reply.
const QByteArray Entry = "# xmcd\r\nDISCID=1102bf03\r\nDTITLE=The Band / First Album (Live)\r\nDYEAR=1999\r\n"
                         "DGENRE=Rock\r\nTTITLE0=Opening\r\nTTITLE1=Second one part\r\nTTITLE1= continued\r\n"
                         "TTITLE2=Tab\\there\r\nEXTD=\r\nPLAYORDER=\r\n.\r\n";

// Runs one request and returns the status, or -1 when none came.
int Request(ActiveSoundRecorder& recorder)
{
    QSignalSpy spy(&recorder, &ActiveSoundRecorder::CddbInfoReady);
    recorder.CddbRequestInfo(0, 0);
    // Even an immediate failure has to arrive through the event loop, since the tests without a
    // server or disc pass through here too.
    EXPECT_EQ(spy.count(), 0) << "the answer comes later";
    if (!app::WaitUntil([&] { return spy.count() > 0; }, 15000))
        return -1;
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    // The signal's second argument is the status. A failed lookup reports 0, so the -1 above keeps
    // one that hangs from passing for one that failed.
    return spy.at(0).at(1).toInt();
}

// The disc comes from an image named by an environment variable, set before each test and removed
// afterwards so that it does not leak into later tests of the same process.
class CddbLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KORVANE_CD_IMAGE", fixtures::WriteCdImage(QStringLiteral("cddb"), {150, 150, 150}).toLocal8Bit());
    }
    void TearDown() override { qunsetenv("KORVANE_CD_IMAGE"); }
};

} // namespace

TEST_F(CddbLookupTest, ExactAndCloseMatchesAreReadIntoTheFields)
{
    const QByteArray read = "210 rock 1102bf03 CD database entry follows\r\n" + Entry;
    // An exact match is one 200 line; close matches are a 211 list ended by a dot, from which the
    // first row, rock, has to be picked over jazz.
    for (const QByteArray& query : {QByteArray("200 rock 1102bf03 The Band / First Album\r\n"),
                                    QByteArray("211 close matches\r\nrock 1102bf03 The Band / First Album\r\n"
                                               "jazz 11111111 Other\r\n.\r\n")}) {
        FakeCddb server;
        StandardReplies(server, query, read);
        ActiveSoundRecorder recorder;
        recorder.setCddbServer(server.address());
        ASSERT_EQ(Request(recorder), 1) << query.constData();
        EXPECT_EQ(recorder.CddbDiscField(0, 0), QStringLiteral("First Album (Live)"));
        EXPECT_EQ(recorder.CddbDiscField(0, 1), QStringLiteral("The Band"));
        EXPECT_EQ(recorder.CddbDiscField(0, 2), QStringLiteral("1999"));
        EXPECT_EQ(recorder.CddbDiscField(0, 3), QStringLiteral("Rock"));
        EXPECT_EQ(recorder.CddbTrackTitle(0, 1), QStringLiteral("Opening"));
        EXPECT_EQ(recorder.CddbTrackTitle(0, 2), QStringLiteral("Second one part continued"));
        EXPECT_EQ(recorder.CddbTrackTitle(0, 3), QStringLiteral("Tab\there"));
        EXPECT_EQ(recorder.CddbTrackTitle(0, 4), QString());

        const QString id = recorder.CdDiscId(0, 1);
        ASSERT_GE(server.received.size(), 4);
        EXPECT_EQ(server.received.at(0), QByteArray("cddb hello anonymous localhost Korvane 1.0"))
            << "the hello names no user or host of this machine";
        // The image's three tracks of 150 frames start at 150, 300 and 450 after a 150-frame
        // lead-in and end at 600; at 75 frames a second that is the 8 seconds sent last.
        EXPECT_EQ(server.received.at(2), ("cddb query " + id + " 3 150 300 450 8").toLatin1());
        // The read repeats the category and id from the server's match line.
        EXPECT_EQ(server.received.at(3), QByteArray("cddb read rock 1102bf03"));
    }
}

TEST_F(CddbLookupTest, FailedAndHostileAnswersReportStatusZeroAndClearTheFields)
{
    const QByteArray read = "210 rock 1102bf03 CD database entry follows\r\n" + Entry;
    const QByteArray exact = "200 rock 1102bf03 The Band / First Album\r\n";
    struct Case {
        const char* name;
        QByteArray query;
        QByteArray read;
        QByteArray hello = "200 Hello\r\n";
    };
    QByteArray oversized = "210 rock 1102bf03 follows\r\n";
    while (oversized.size() < 300 * 1024)
        oversized += "TTITLE0=" + QByteArray(1000, 'x') + "\r\n";
    // Rows with the ordinary read reply have to fail at the greeting or the query, before that
    // entry is used; the others get a good match and fail in the read.
    const Case cases[] = {
        {"no match", "202 No match found\r\n", read},
        {"corrupt", "403 Database entry is corrupt\r\n", read},
        {"server error", exact, "500 Internal error\r\n"},
        {"hello refused", exact, read, "500 Command syntax error\r\n"},
        {"oversized", exact, oversized},
        {"one endless line", exact, "210 rock 1102bf03 follows\r\nTTITLE0=" + QByteArray(64 * 1024, 'y')},
        {"path in the category", "200 ../../etc 1102bf03 x\r\n", read},
        {"command in the category", "200 rock\rquit 1102bf03 x\r\n", read},
        {"short id", "200 rock 1102bf0 x\r\n", read},
        {"closes mid-answer", exact, "210 rock 1102bf03 follows\r\nDTITLE=a\r\n" + Close},
        {"a code of one digit", exact, read, "2\r\n"},
        {"a code of two digits", "20\r\n", read},
    };
    for (const Case& c : cases) {
        FakeCddb server;
        StandardReplies(server, c.query, c.read);
        // The greeting is the first scripted reply, so it can be replaced once StandardReplies has
        // filled the list.
        server.replies[0].second = c.hello;
        ActiveSoundRecorder recorder;
        recorder.setCddbServer(server.address());
        const int status = Request(recorder);
        EXPECT_EQ(status, 0) << c.name;
        // The row that closes mid-answer has already sent DTITLE=a, so a half-read entry must not
        // show through.
        EXPECT_EQ(recorder.CddbDiscField(0, 0), QString()) << c.name;
        EXPECT_EQ(recorder.CddbTrackTitle(0, 1), QString()) << c.name;
    }
}

TEST_F(CddbLookupTest, NoServerOrNoDiscFailsAtOnce)
{
    ActiveSoundRecorder recorder;
    EXPECT_EQ(Request(recorder), 0) << "the lookup is off while the setting is empty";
    FakeCddb server;
    StandardReplies(server, "202 No match\r\n", QByteArray());
    recorder.setCddbServer(server.address());
    // Replaces the fixture's image with a path this test does not write: there is a server now,
    // but no disc. The empty list below shows that the lookup failed before sending a command.
    qputenv("KORVANE_CD_IMAGE", fixtures::TempPath(QStringLiteral("none.cue")).toLocal8Bit());
    EXPECT_EQ(Request(recorder), 0);
    EXPECT_TRUE(server.received.isEmpty());
}

TEST_F(CddbLookupTest, ASuccessfulAnswerIsFollowedByTheAlbumsCoverOrByNone)
{
    QImage cover(64, 48, QImage::Format_RGB32);
    cover.fill(QColor(20, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "PNG");

    FakeCddb server;
    StandardReplies(server, "200 rock 1102bf03 x\r\n", "210 rock 1102bf03 follows\r\n" + Entry);
    QStringList asked;
    // The expected cover status is 2 for a picture and 0 in the other rows, including the one with
    // no hook, where the signal is still awaited.
    struct {
        const char* name;
        QByteArray bytes;
        bool hook;
        int status;
    } const cases[] = {
        {"picture", png, true, 2},
        {"not a picture", "<html>no</html>", true, 0},
        {"no cover", {}, true, 0},
        {"nothing installed", {}, false, 0},
    };
    for (const auto& c : cases) {
        if (c.hook)
            recorder::FetchAlbumCover = [&, bytes = c.bytes](QObject* owner, const QString& album,
                                                             const QString& artist,
                                                             std::function<void(const QByteArray&)> done) {
                asked << album + QStringLiteral(" / ") + artist;
                // The owner is the timer's context object, so destroying it drops the pending
                // answer; the 10 ms delay lets the titles be reported first.
                QTimer::singleShot(10, owner, [done, bytes] { done(bytes); });
            };
        else
            recorder::FetchAlbumCover = nullptr;
        ActiveSoundRecorder recorder;
        recorder.setCddbServer(server.address());
        QSignalSpy covers(&recorder, &ActiveSoundRecorder::CddbCoverReady);
        ASSERT_EQ(Request(recorder), 1) << c.name;
        EXPECT_TRUE(covers.isEmpty()) << c.name << ": the cover comes after the titles";
        ASSERT_TRUE(app::WaitUntil([&] { return !covers.isEmpty(); }, 15000)) << c.name;
        EXPECT_EQ(covers.at(0).at(0).toInt(), 0) << c.name;
        EXPECT_EQ(covers.at(0).at(1).toInt(), c.status) << c.name;
        const QString file = recorder.CddbCoverPicture(0, 2);
        EXPECT_EQ(!file.isEmpty(), c.status == 2) << c.name;
        if (c.status == 2) {
            // PNG is lossless, so the pixels must match exactly; the conversion evens out whatever
            // format the loader picked.
            EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), cover);
            EXPECT_TRUE(recorder.CddbCoverPicture(0, 0).isEmpty());
        }
    }
    EXPECT_EQ(asked.value(0), QStringLiteral("First Album (Live) / The Band"));

    // A new lookup drops the fetch under way: its late answer reports nothing.
    QPointer<QObject> pending;
    std::function<void(const QByteArray&)> late;
    recorder::FetchAlbumCover = [&](QObject* owner, const QString&, const QString&,
                                    std::function<void(const QByteArray&)> done) {
        // The second fetch is left unanswered, so a cover signal would have to come from the first
        // one's late callback.
        if (!late) {
            pending = owner;
            late = done;
        }
    };
    ActiveSoundRecorder recorder;
    recorder.setCddbServer(server.address());
    QSignalSpy covers(&recorder, &ActiveSoundRecorder::CddbCoverReady);
    ASSERT_EQ(Request(recorder), 1);
    ASSERT_TRUE(pending);
    ASSERT_EQ(Request(recorder), 1);
    EXPECT_FALSE(pending) << "the first request was cancelled";
    late(png);
    app::WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(covers.isEmpty());
    // The hook is global and its lambda refers to this test's locals, so it must not outlive them.
    recorder::FetchAlbumCover = nullptr;
}
