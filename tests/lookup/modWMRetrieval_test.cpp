/*
 * Checks the text handling around a metadata lookup: reading status lines and reply elements,
 * splitting titles into words, validating a host setting and building the GET and POST requests.
 * Requests are compared byte for byte, and the XML bodies also go through Python's parser. The
 * random generator is shared state, so tests that depend on an identifier seed it immediately
 * before use.
 */
#include "common/Fixtures.h"
#include "lookup/modITunesRetrieval.h"
#include "lookup/modWMRetrieval.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace modWMRetrieval;

TEST(ParseStatusLine, ReadsCodeAndReason)
{
    // The code is the text between the first and second space. In the third case that is "200", a
    // line break and "Server:", which is no number, so the status is 0 while the reason is still
    // read from the second space to the line end.
    const struct {
        QByteArray reply;
        int status;
        QString reason;
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\nServer: x\r\n\r\n", 404, QStringLiteral("Not Found")},
        {"HTTP/1.0 200 OK\r\n", 200, QStringLiteral("OK")},
        {"HTTP/1.0 200\r\nServer: a b\r\n", 0, QStringLiteral("a b")}, // the code text reaches into the header
        {"HTTP/1.0 200 OK", 200, QString()},                           // no line end: no reason
        {"HTTP/1.0 abc OK\r\n", 0, QStringLiteral("OK")},
        {"HTTP/1.0", 0, QString()},
        {"FTP/1.0 200 OK\r\n", 0, QString()},
        {QByteArray(), 0, QString()},
    };
    for (const auto& c : cases) {
        // A stale value shows that the reason is overwritten even when the reply is refused or
        // empty.
        QString reason = QStringLiteral("stale");
        EXPECT_EQ(modITunesRetrieval::ParseStatusLine(c.reply, reason), c.status) << c.reply.constData();
        EXPECT_EQ(reason, c.reason) << c.reply.constData();
    }
}

TEST(RandomHex, UpperCaseDigitsRepeatableFromASeed)
{
    modITunesRetrieval::RandomGenerator().seed(7);
    const QString first = modITunesRetrieval::RandomHex(64);
    modITunesRetrieval::RandomGenerator().seed(7);
    EXPECT_EQ(modITunesRetrieval::RandomHex(64), first);
    EXPECT_EQ(first.size(), 64);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(first).hasMatch());
    // Both ends of the digit range must turn up. This holds for the sequence from seed 7; another
    // seed or generator could miss a digit by chance.
    EXPECT_TRUE(first.contains(u'F') && first.contains(u'0'));
    EXPECT_EQ(modITunesRetrieval::RandomHex(0), QString());
}

TEST(SplitWords, KeepsLettersDigitsDashAndSlash)
{
    // Two spaces in a row leave an empty entry in the list, and the exclamation mark is dropped
    // without splitting the word.
    EXPECT_EQ(SplitWords(QStringLiteral("AC/DC  Live!")),
              (QStringList{QStringLiteral("AC/DC"), QString(), QStringLiteral("Live")}));
    // Accented Latin-1 letters stay, but the multiplication and division signs that lie among them
    // are dropped, as are characters beyond U+00FF such as the euro sign.
    EXPECT_EQ(SplitWords(QStringLiteral("\u00c0\u00d7\u00f7\u00ff\u00bf\u20ac\u0153x-1")),
              QStringList{QStringLiteral("\u00c0\u00ffx-1")});
    // Dash and slash survive SplitWords and are split here, so AC/DC gives two elements, while the
    // empty entry gives none.
    EXPECT_EQ(WordElements("  ", SplitWords(QStringLiteral("AC/DC  Live!"))),
              QByteArray("  <word>AC</word>\r\n  <word>DC</word>\r\n  <word>Live</word>\r\n"));
    // Leading, trailing and repeated separators produce no empty elements, and the text is written
    // as UTF-8.
    EXPECT_EQ(WordElements("", {QStringLiteral("-/\u00e9--a/")}),
              QByteArray("<word>\xC3\xA9</word>\r\n<word>a</word>\r\n"));
    EXPECT_EQ(WordElements("", {QString(), QStringLiteral("-")}), QByteArray());
}

TEST(GetXMLValue, FirstElementOptionallyDecoded)
{
    const QByteArray reply = "<a><name>Caf\xC3\xA9 &amp; Co</name><name>second</name><empty></empty></a>";
    EXPECT_EQ(GetXMLValue(reply, QStringLiteral("name"), true), QStringLiteral("Caf\u00e9 & Co"));
    // Without decoding, each byte becomes one Latin-1 character, so the two bytes of the accented
    // letter appear separately and the entity stays.
    EXPECT_EQ(GetXMLValue(reply, QStringLiteral("name"), false), QStringLiteral("Caf\u00c3\u00a9 &amp; Co"));
    // An empty element and a missing one give the same result, so a caller cannot tell them apart
    // by the value.
    EXPECT_EQ(GetXMLValue(reply, QStringLiteral("empty"), true), QString());
    EXPECT_EQ(GetXMLValue(reply, QStringLiteral("missing"), true), QString());
    EXPECT_EQ(GetXMLValue("<x>open only", QStringLiteral("x"), true), QString());
    EXPECT_EQ(GetXMLValue("<x a=\"1\">v</x>", QStringLiteral("x"), true), QString()); // no attributes
}

// The index counts from 1. An element past the last closed one sets noMore, whereas an existing
// element without the child gives an empty value and clears it, so a loop over tracks must test
// the flag and not the value.
TEST(GetXMLChildValue, WalksElementsInOrder)
{
    const QByteArray reply = "<track><n>1</n><t>One</t></track> <track><t>Two</t></track> <track><n>3";
    const struct {
        int index;
        const char* child;
        bool noMore;
        QString value;
    } cases[] = {
        {1, "t", false, QStringLiteral("One")},
        {2, "t", false, QStringLiteral("Two")},
        {2, "n", false, QString()},
        {3, "n", true, QString()}, // the third never closes
        {4, "t", true, QString()},
        {0, "t", true, QString()},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so a call that left it untouched would
        // fail.
        bool noMore = !c.noMore;
        EXPECT_EQ(GetXMLChildValue(reply, QStringLiteral("track"), QLatin1String(c.child), c.index, noMore, true),
                  c.value)
            << c.index;
        EXPECT_EQ(noMore, c.noMore) << c.index;
    }
    bool noMore = false;
    GetXMLChildValue("<track>a</track><track>b</track>", QStringLiteral("track"), QStringLiteral("x"), 3, noMore,
                     false);
    EXPECT_TRUE(noMore);
}

TEST(ParseHostSetting, HostAndPortOrRefused)
{
    // The port defaults to 80 and must lie in 1 to 65535. A plain narrowing of 70000 to quint16
    // would give 4464, so the range has to be checked before the conversion.
    const struct {
        const char* setting;
        bool ok;
        const char* host;
        quint16 port;
    } cases[] = {
        {"example.test", true, "example.test", 80},
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"", false, "", 0},
        {"a b", false, "", 0},
        {"a\r\nX: y", false, "", 0},
        {"a/b", false, "", 0},
        {"a:0", false, "", 0},
        {"a:70000", false, "", 0},
        {"a:x", false, "", 0},
        {":80", false, "", 0},
    };
    for (const auto& c : cases) {
        QString host;
        quint16 port = 0;
        EXPECT_EQ(ParseHostSetting(QString::fromLatin1(c.setting), host, port), c.ok) << c.setting;
        // After a refusal the host and port are not compared, so callers should not rely on their
        // contents then.
        if (c.ok) {
            EXPECT_EQ(host, QLatin1String(c.host));
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST(BuildGetRequest, QueryCannotBreakTheRequestLine)
{
    EXPECT_EQ(BuildGetRequest(QStringLiteral("covers.test"), QStringLiteral("/cover/"), QStringLiteral("ab12")),
              QByteArray("GET /cover/ab12 HTTP/1.0\r\nAccept: */*\r\nUser-Agent: Windows-Media-Player/10.00.00.4036\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\nHost: covers.test\r\n"
                         "Connection: Keep-Alive\r\n\r\n"));
    // Spaces, line breaks and percent signs in the query are escaped, while the colon stays as it
    // is.
    const QByteArray hostile =
        BuildGetRequest(QStringLiteral("h"), QStringLiteral("/cover/"), QStringLiteral("x y\r\nHost: evil\r\n\r\n%"));
    EXPECT_TRUE(hostile.startsWith("GET /cover/x%20y%0D%0AHost:%20evil%0D%0A%0D%0A%25 HTTP/1.0\r\n"));
    // One line end for the request line, five for the headers and one for the closing blank line;
    // an unescaped break in the query would raise the count.
    EXPECT_EQ(hostile.count("\r\n"), 7);
    // A long query is cut at 1,024 bytes without splitting an escape.
    for (int pad = 0; pad < 3; ++pad) {
        // Each space grows to three bytes, so the padding moves the cut through all three
        // positions within an escape: the query ends at 1023, 1024 and 1022 bytes for 0, 1 and 2
        // letters.
        const QByteArray line =
            BuildGetRequest(QStringLiteral("h"), QStringLiteral("/"), QString(pad, u'a') + QString(2000, u' '))
                .split('\r')
                .first();
        // Drops the 5 bytes of "GET /" in front and the 9 of " HTTP/1.0" behind.
        const QByteArray query = line.mid(5, line.size() - 5 - 9);
        EXPECT_LE(query.size(), 1024);
        EXPECT_GE(query.size(), 1022);
        EXPECT_TRUE(query.endsWith("%20") || query.endsWith('a')) << query.right(4).constData();
    }
}

namespace {

// The request for `query` with a fixed identifier; the body also goes through python's XML parser, which
// prints each element's tag and text, and its byte count must equal the Content-Length.
MetadataRequest Seeded(const MetadataQuery& query)
{
    // Without this the identifier would depend on how many numbers earlier tests had drawn.
    modITunesRetrieval::RandomGenerator().seed(1);
    return BuildMetadataQuery(QStringLiteral("query.test"), query);
}

// Malformed XML makes the script exit with an error, which fails the expectation here and leaves
// the output empty. EXPECT is used because ASSERT cannot be used in a function that returns a
// value.
QByteArray ParsedByPython(const QByteArray& body)
{
    const QString path = fixtures::TempDir() + QStringLiteral("/body.xml");
    fixtures::WriteFile(path, body);
    QByteArray out;
    EXPECT_EQ(fixtures::RunPython(QStringLiteral("import sys,xml.etree.ElementTree as E\n"
                                                 "for e in E.parse(sys.argv[1]).iter():\n"
                                                 "    t=(e.text or '').strip()\n"
                                                 "    sys.stdout.buffer.write((e.tag+'='+t+'\\n').encode())\n"),
                                  {path}, &out),
              0);
    return out;
}

} // namespace

TEST(BuildMetadataQuery, GoldenRequest)
{
    // The title is left empty, so the file name without its extension takes its place and is
    // marked as such. The other values show the conversions: "A/B" becomes "A; B", only the first
    // part of the band is used as album artist, "03" becomes 3, 2.5 seconds become 2500 and the
    // bit rate loses its fraction.
    MetadataQuery q;
    q.fileName = QStringLiteral("Song.MP3");
    q.artist = QStringLiteral("A/B");
    q.band = QStringLiteral("X/Y");
    q.album = QStringLiteral("Best & <Worst>");
    q.track = QStringLiteral("03");
    q.length = 2.5;
    q.bitRate = 128000.9;
    const MetadataRequest r = Seeded(q);
    // Seeding again with the same value lets the test draw the five groups, 8-4-4-4-12 digits,
    // that the builder drew.
    modITunesRetrieval::RandomGenerator().seed(1);
    const QByteArray id =
        modITunesRetrieval::RandomHex(8).toLatin1() + '-' + modITunesRetrieval::RandomHex(4).toLatin1() + '-' +
        modITunesRetrieval::RandomHex(4).toLatin1() + '-' + modITunesRetrieval::RandomHex(4).toLatin1() + '-' +
        modITunesRetrieval::RandomHex(12).toLatin1();
    // The album's text keeps its markup characters as entities, while its word list loses them:
    // the lone ampersand leaves an empty word, which is skipped.
    const QByteArray body =
        "<METADATA>\r\n    <MDQ-CD>\r\n        <mdqRequestID>" + id +
        "</mdqRequestID>\r\n"
        "        <album>\r\n            <title>\r\n                <text>Best &amp; &lt;Worst&gt;</text>\r\n"
        "                <word>Best</word>\r\n                <word>Worst</word>\r\n            </title>\r\n"
        "            <artist>\r\n                <text>X</text>\r\n                <word>X</word>\r\n"
        "            </artist>\r\n        </album>\r\n        <track>\r\n            <title>\r\n"
        "                <text>Song</text>\r\n                <word>Song</word>\r\n"
        "<TitleIsFileName>1</TitleIsFileName>\r\n            </title>\r\n            <artist>\r\n"
        "                <text>A; B</text>\r\n                <word>A</word>\r\n                <word>B</word>\r\n"
        "            </artist>\r\n            <trackNumber>3</trackNumber>\r\n"
        "            <filename>Song.MP3</filename>\r\n            <trackDuration>2500</trackDuration>\r\n"
        "            <bitrate>128000</bitrate>\r\n            <drmProtected>0</drmProtected>\r\n"
        "            <trackRequestID>0</trackRequestID>\r\n        </track>\r\n    </MDQ-CD>\r\n</METADATA>";
    EXPECT_EQ(r.body, body);
    // The same identifier must appear in the request line and in the body, and the length counts
    // the bytes of the body.
    EXPECT_EQ(
        r.header,
        "POST /cdinfo/getmdrcd.aspx?Partner=&locale=409&geoid=f4&version=10.0.0.4036&userlocale=409&requestID=" + id +
            " HTTP/1.0\r\nAccept: */*\r\nUser-Agent: Windows-Media-Player/10.00.00.4036\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nHost: query.test\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\nConnection: Keep-Alive\r\n\r\n");
    EXPECT_TRUE(ParsedByPython(r.body).contains("text=Best & <Worst>\n"));
}

TEST(BuildMetadataQuery, OptionalElements)
{
    // Zero and negative numbers leave their element out, but any positive length keeps it: 0.0009
    // seconds is 0.9 milliseconds and is written as 0. A track such as "3/12" or "x" is not a
    // plain number, so trackNumber is omitted.
    const struct {
        const char* title;
        const char* album;
        const char* track;
        double length;
        double bitRate;
        QList<QByteArray> present, absent;
    } cases[] = {
        {"Tom & Jerry",
         "",
         "3/12",
         0,
         0,
         {"<text>Tom &amp; Jerry</text>", "<word>Tom</word>", "<word>Jerry</word>",
          "<trackRequestID>1</trackRequestID>"},
         {"<album>", "<trackNumber>", "<trackDuration>", "<bitrate>", "TitleIsFileName", "<word></word>"}},
        {"T\xC3\xA9",
         "Al",
         "x",
         0.0009,
         -5,
         {"<text>T\xC3\xA9</text>", "<word>T\xC3\xA9</word>", "<album>", "<trackDuration>0</trackDuration>"},
         {"<trackNumber>", "<bitrate>", "<artist>"}},
    };
    for (const auto& c : cases) {
        // Artist and band stay empty in each case, which is why the second one expects no artist
        // element even inside its album.
        MetadataQuery q;
        q.fileName = QStringLiteral("f.ogg");
        q.title = QString::fromUtf8(c.title);
        q.album = QString::fromUtf8(c.album);
        q.track = QString::fromLatin1(c.track);
        q.length = c.length;
        q.bitRate = c.bitRate;
        const MetadataRequest r = Seeded(q);
        for (const QByteArray& p : c.present)
            EXPECT_TRUE(r.body.contains(p)) << c.title << " lacks " << p.constData();
        for (const QByteArray& a : c.absent)
            EXPECT_FALSE(r.body.contains(a)) << c.title << " has " << a.constData();
        EXPECT_FALSE(ParsedByPython(r.body).isEmpty());
        // The second title's accented letter takes two bytes, so a length counted in characters
        // would be too small.
        EXPECT_TRUE(r.header.contains("Content-Length: " + QByteArray::number(r.body.size()) + "\r\n"));
    }
}
