// Reading a lookup reply as it arrives, and the candidates in a metadata reply.
#include "lookup/CandidateList.h"
#include "lookup/HttpReply.h"

#include <gtest/gtest.h>

using lookup::HttpReply;

TEST(HttpReply, EndsByLengthOnlyAndReadsTheHeaderBlockOnly)
{
    // Only the progress returned for the last piece is compared. The second case splits the blank
    // line that ends the headers over three pieces, so the end must be found across piece borders.
    // Complete needs the body to match the length exactly: 5 bytes against an announced 2 stay
    // Waiting. In the X-Content-Length case the body is 3 bytes long on purpose, so taking that
    // header for the length would give Complete. A length counts only once the header block has
    // ended, as "no header end" shows.
    const struct {
        const char* name;
        QList<QByteArray> pieces;
        HttpReply::Progress last;
        qint64 length; // -1: none found
        QString encoding;
        QByteArray body;
    } cases[] = {
        {"whole", {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, HttpReply::Complete, 5, {}, "hello"},
        {"header end in a later piece",
         {"HTTP/1.0 200 OK\r\nContent-Length: 5\r", "\n\r", "\nhel", "lo"},
         HttpReply::Complete, 5, {}, "hello"},
        {"more bytes than announced wait for the close",
         {"HTTP/1.0 200 OK\r\ncontent-length: 2\r\n\r\nhello"}, HttpReply::Waiting, 2, {}, "hello"},
        {"no length waits for the close", {"HTTP/1.0 200 OK\r\n\r\nhello"}, HttpReply::Waiting, -1, {}, "hello"},
        {"headers in the body change nothing",
         {"HTTP/1.0 200 OK\r\n\r\nContent-Length: 3\r\nContent-Encoding: gzip\r\n\r\nabc"}, HttpReply::Waiting, -1,
         {}, "Content-Length: 3\r\nContent-Encoding: gzip\r\n\r\nabc"},
        {"a header name inside another is not it",
         {"HTTP/1.0 200 OK\r\nX-Content-Length: 3\r\nContent-Encoding: gzip\r\n\r\nabc"}, HttpReply::Waiting, -1,
         QStringLiteral("gzip"), "abc"},
        {"a length that is no whole number is none",
         {"HTTP/1.0 200 OK\r\nContent-Length: -3\r\nContent-Length: 3x\r\n\r\nabc"}, HttpReply::Waiting, -1, {},
         "abc"},
        {"announced past the cap", {"HTTP/1.0 200 OK\r\nContent-Length: 9000\r\n\r\n"}, HttpReply::TooLarge, 9000,
         {}, {}},
        {"streamed past the cap", {"HTTP/1.0 200 OK\r\n\r\n", QByteArray(900, 'x'), QByteArray(200, 'x')},
         HttpReply::TooLarge, -1, {}, QByteArray(900, 'x')},
        {"no header end", {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n"}, HttpReply::Waiting, -1, {}, {}},
        {"empty body by length", {"HTTP/1.0 204 No Content\r\nContent-Length: 0\r\n\r\n"}, HttpReply::Complete, 0,
         {}, {}},
    };
    for (const auto& c : cases) {
        // The cap of 1024 is what the two "past the cap" cases are built on. An announced 9000
        // fails at the header, before any body. Streamed, 900 bytes fit, but 900 + 200 = 1100 do
        // not, and the body keeps the first 900 because the piece that would cross the cap is not
        // added.
        HttpReply reply(1024);
        HttpReply::Progress last = HttpReply::Waiting;
        for (const QByteArray& piece : c.pieces)
            last = reply.Append(piece);
        EXPECT_EQ(last, c.last) << c.name;
        // Zero is a valid length, as in the 204 case, so "none" needs a value of its own, and -1
        // takes that place.
        EXPECT_EQ(reply.HaveLength() ? reply.ContentLength() : -1, c.length) << c.name;
        EXPECT_EQ(reply.ContentEncoding(), c.encoding) << c.name;
        EXPECT_EQ(reply.Body(), c.body) << c.name;
    }
}

TEST(HttpReply, StatusLine)
{
    // Status and reason are judged apart. A line that does not begin as HTTP gives 0 and no
    // reason, while a status that is no number gives 0 but still yields the reason, here "Bad".
    const struct {
        QByteArray reply;
        int status;
        QString reason;
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\n\r\n", 404, QStringLiteral("Not Found")},
        {"HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n", 302, QStringLiteral("Found")},
        {"ICY 200 OK\r\n\r\n", 0, QString()},
        {"HTTP/1.0 abc Bad\r\n\r\n", 0, QStringLiteral("Bad")},
    };
    for (const auto& c : cases) {
        HttpReply reply(HttpReply::kReplyCap);
        reply.Append(c.reply);
        // Filled by Status() through its reference parameter; it starts empty, so the "ICY" case
        // compares against an untouched or cleared string.
        QString reason;
        EXPECT_EQ(reply.Status(reason), c.status) << c.reply.constData();
        EXPECT_EQ(reason, c.reason) << c.reply.constData();
    }
}

namespace {

// The album values stand beside the tracks, not inside them, which is why the reader has to copy
// them to each candidate.
QByteArray Metadata(const QByteArray& album, const QByteArray& tracks)
{
    return "<?xml version=\"1.0\"?><METADATA><MDR-CD>" + album + tracks + "</MDR-CD></METADATA>";
}

} // namespace

TEST(CandidateList, ReadsAlbumValuesOnceAndEveryTrack)
{
    // The two bytes c3 a9 are the UTF-8 form of one letter, and &amp; is an XML entity. The title
    // must therefore be decoded both ways to become "Café & Bar".
    const QByteArray album = "<albumTitle>Caf\xc3\xa9 &amp; Bar</albumTitle><albumArtist>The Band</albumArtist>"
                             "<releaseDate>2006-10-31T07:00:00Z</releaseDate><label>Lbl</label><genre>Jazz</genre>"
                             "<largeCoverParams>200/x.jpg</largeCoverParams>";
    // Only the second track has a trackRequestID, so the preselected index, counted from 0, is 1.
    // Lists joined by "; " come back joined by "/", for example "A; B; C" as "A/B/C".
    const QByteArray tracks = "<track><trackTitle>One</trackTitle><trackNumber>1</trackNumber>"
                              "<trackPerformer>A; B; C</trackPerformer><trackComposer>X; Y</trackComposer></track>"
                              "<track><trackRequestID>77</trackRequestID><trackTitle>Two</trackTitle>"
                              "<trackConductor>K</trackConductor></track>";
    const lookup::CandidateReply r = lookup::ReadCandidates(Metadata(album, tracks));
    ASSERT_EQ(r.Candidates.size(), 2);
    EXPECT_EQ(r.Preselected, 1);
    EXPECT_EQ(r.LargeCoverParams, QStringLiteral("200/x.jpg"));
    const lookup::Candidate& one = r.Candidates[0];
    EXPECT_EQ(one.Title, QStringLiteral("One"));
    EXPECT_EQ(one.Artist, QStringLiteral("A/B/C"));
    EXPECT_EQ(one.Composer, QStringLiteral("X/Y"));
    EXPECT_EQ(one.Album, QStringLiteral("Café & Bar"));
    EXPECT_EQ(one.AlbumArtist, QStringLiteral("The Band"));
    // Just the year is kept of the full timestamp 2006-10-31T07:00:00Z.
    EXPECT_EQ(one.Year, QStringLiteral("2006"));
    EXPECT_EQ(one.Publisher, QStringLiteral("Lbl"));
    EXPECT_EQ(one.Genre, QStringLiteral("Jazz"));
    EXPECT_EQ(one.TrackNumber, QStringLiteral("1"));
    EXPECT_EQ(r.Candidates[1].Conductor, QStringLiteral("K"));
    // The second track has no date of its own, so this value can only come from the album.
    EXPECT_EQ(r.Candidates[1].Year, QStringLiteral("2006"));
}

TEST(CandidateList, EmptyAndOddReplies)
{
    // A preselected index of -1 means none. A track becomes a candidate when it or its album has
    // some value: a genre alone is enough, but a cover or an unknown child such as x is not. The
    // cover is still reported when the list is empty. A track without its end tag is dropped, and
    // the ones before it stay.
    const struct {
        const char* name;
        QByteArray reply;
        int count;
        int preselected;
        QString cover;
        QString year;
    } cases[] = {
        {"no METADATA", "<track><trackTitle>x</trackTitle></track>", 0, -1, {}, {}},
        {"empty METADATA", "<METADATA></METADATA>", 0, -1, {}, {}},
        {"all values empty though a cover is named",
         Metadata("<largeCoverParams>c</largeCoverParams>", "<track></track><track><x>1</x></track>"), 0, -1,
         QStringLiteral("c"), {}},
        {"no request id: nothing preselected",
         Metadata("<releaseDate>1999</releaseDate>", "<track><trackTitle>a</trackTitle></track>"), 1, -1, {},
         QStringLiteral("1999")},
        {"album values alone make a candidate of an empty track", Metadata("<genre>Pop</genre>", "<track></track>"),
         1, -1, {}, {}},
        {"an unclosed track ends the list",
         Metadata({}, "<track><trackTitle>a</trackTitle></track><track><trackTitle>b</trackTitle>"), 1, -1, {}, {}},
    };
    for (const auto& c : cases) {
        const lookup::CandidateReply r = lookup::ReadCandidates(c.reply);
        EXPECT_EQ(r.Candidates.size(), c.count) << c.name;
        EXPECT_EQ(r.Preselected, c.preselected) << c.name;
        EXPECT_EQ(r.LargeCoverParams, c.cover) << c.name;
        // The count check above does not stop the test, so the first candidate is read only if
        // there is one.
        if (!r.Candidates.isEmpty()) {
            EXPECT_EQ(r.Candidates[0].Year, c.year) << c.name;
        }
    }
}

TEST(CandidateList, ManyTracksWithoutChildrenAreReadInOnePass)
{
    // Each missing child is sought within its own track, so 30,000 bare tracks stay linear.
    QByteArray tracks;
    for (int i = 0; i < 30000; ++i)
        tracks += "<track><trackNumber>" + QByteArray::number(i) + "</trackNumber></track>";
    const lookup::CandidateReply r = lookup::ReadCandidates(Metadata({}, tracks));
    ASSERT_EQ(r.Candidates.size(), 30000);
    // Numbers run from 0, so the last of 30,000 is 29999; together with the count it shows that no
    // track was lost or merged.
    EXPECT_EQ(r.Candidates.last().TrackNumber, QStringLiteral("29999"));
}
