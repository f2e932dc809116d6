/*
 * Builds the lookup's HTTP requests as byte strings, picks values out of XML replies by plain text
 * search, and reads and checks the host settings. Nothing here opens a connection.
 * BuildMetadataQuery puts the XML body together first, since the header states its size. Text
 * values are escaped and then turned into UTF-8 by Encoded, and ValueOf undoes the two steps in
 * reverse order. The search matches bare tags such as "<title>", so an element written with
 * attributes is not found.
 */
#include "lookup/modWMRetrieval.h"

#include "app/Settings.h"
#include "lookup/modHTML.h"
#include "lookup/modITunesRetrieval.h"
#include "lookup/modUTF8.h"

#include <cmath>

namespace modWMRetrieval {

namespace {

// Digits, ASCII letters and the accented letters of Latin-1 stay; 0xD7 and 0xF7 are the
// multiplication and division signs within that range. "-" and "/" are kept so that WordElements
// can still split there.
bool KeptInWord(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == u'/' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7);
}

QString ValueOf(const QByteArray& raw, bool decode)
{
    if (!decode)
        return QString::fromLatin1(raw);
    // UTF-8 comes first, so that characters produced from references are not taken for UTF-8
    // bytes.
    return modHTML::DecodeEntities(modUTF8::UTF8Decode(raw));
}

QByteArray Open(const QString& name)
{
    return "<" + name.toLatin1() + ">";
}
QByteArray Close(const QString& name)
{
    return "</" + name.toLatin1() + ">";
}

QByteArray Encoded(const QString& text)
{
    return modUTF8::UTF8Encode(modHTML::EncodeEntities(text));
}

QByteArray Blanks(int n)
{
    return QByteArray(n, ' ');
}

// "<name>" + value + "</name>" indented, with CR LF.
QByteArray Line(int indent, const char* name, const QByteArray& value)
{
    return Blanks(indent) + '<' + name + '>' + value + "</" + name + ">\r\n";
}

// The title/artist block: its text line and its word lines.
QByteArray TextBlock(const char* name, const QString& text)
{
    return Blanks(12) + '<' + name + ">\r\n" + Line(16, "text", Encoded(text)) +
           WordElements(Blanks(16), SplitWords(text)) + Blanks(12) + "</" + name + ">\r\n";
}

const char kUserAgent[] = "User-Agent: Windows-Media-Player/10.00.00.4036\r\n";
const char kCommonHeaders[] = "Accept: */*\r\n";
const char kContentType[] = "Content-Type: application/x-www-form-urlencoded\r\n";

// The number text of a track field that reads as a whole number ("03" -> "3"), else empty.
QByteArray TrackNumber(const QString& track)
{
    bool ok = false;
    // Read as a floating-point number and cut, so "3.7" gives "3", while "3/12" is no number and
    // gives nothing. The limit below keeps the cast in range.
    const double value = track.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2e9)
        return {};
    return QByteArray::number(static_cast<qint64>(std::trunc(value)));
}

} // namespace

// Splits at blanks only, so "AC/DC - Live!" gives "AC/DC", "-" and "Live". Double blanks leave
// empty entries, which WordElements skips.
QStringList SplitWords(const QString& text)
{
    QStringList words = text.split(u' ');
    for (QString& word : words)
        word.removeIf([](QChar c) { return !KeptInWord(c); });
    return words;
}

// Splits further at "-" and "/" and drops empty pieces: "AC/DC" gives two word elements and "-"
// none. Pieces are written without entity escaping, so the words must come from SplitWords, which
// has removed "&", "<" and ">".
QByteArray WordElements(const QByteArray& indent, const QStringList& words)
{
    QByteArray out;
    for (const QString& word : words)
        for (const QString& dashPiece : word.split(u'-'))
            for (const QString& piece : dashPiece.split(u'/'))
                if (!piece.isEmpty())
                    out += indent + "<word>" + modUTF8::UTF8Encode(piece) + "</word>\r\n";
    return out;
}

// Takes the first element of that name, up to the nearest closing tag. A missing element and an
// empty one both give an empty string.
QString GetXMLValue(const QByteArray& text, const QString& tag, bool decode)
{
    const QByteArray open = Open(tag);
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(Close(tag), start + open.size());
    if (end < 0)
        return {};
    return ValueOf(text.mid(start + open.size(), end - start - open.size()), decode);
}

// `n` counts from 1. A caller can raise it until `noMore` is true; an element that lacks the child
// gives an empty string with `noMore` false, so the two cases stay apart.
QString GetXMLChildValue(const QByteArray& text, const QString& element, const QString& child, int n, bool& noMore,
                         bool decode)
{
    const QByteArray open = Open(element);
    const QByteArray close = Close(element);
    qsizetype from = 0;
    qsizetype contentStart = 0;
    qsizetype contentEnd = 0;
    // Set before the search, so that the early returns below report the end.
    noMore = true;
    if (n < 1)
        return {};
    for (int k = 1; k <= n; ++k) {
        const qsizetype start = text.indexOf(open, from);
        if (start < 0)
            return {};
        contentStart = start + open.size();
        contentEnd = text.indexOf(close, contentStart);
        if (contentEnd < 0)
            return {};
        // The next search starts behind the closing tag, so the content just passed is not
        // searched for further elements.
        from = contentEnd + close.size();
    }
    noMore = false;
    return GetXMLValue(text.mid(contentStart, contentEnd - contentStart), child, decode);
}

MetadataRequest BuildMetadataQuery(const QString& host, const MetadataQuery& query)
{
    QString title = query.title;
    bool titleIsFileName = false;
    if (title.isEmpty()) {
        title = query.fileName;
        // At least one character must remain: "a.mp3" becomes "a", but a file named ".mp3" keeps
        // its name.
        if (title.size() >= 5 && title.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive))
            title.chop(4);
        titleIsFileName = true;
    }
    QString artist = query.artist;
    // "A/B" is sent as "A; B". This must precede the next step, where the album artist falls back
    // to the converted text; a band of its own is cut at the first "/".
    artist.replace(u'/', QStringLiteral("; "));
    const QString albumArtist = query.band.isEmpty() ? artist : query.band.section(u'/', 0, 0);

    // Digit groups of 8-4-4-4-12. The same id goes into the body and the request line.
    const QString id = modITunesRetrieval::RandomHex(8) + u'-' + modITunesRetrieval::RandomHex(4) + u'-' +
                       modITunesRetrieval::RandomHex(4) + u'-' + modITunesRetrieval::RandomHex(4) + u'-' +
                       modITunesRetrieval::RandomHex(12);
    const QByteArray requestId = id.toLatin1();

    QByteArray body = "<METADATA>\r\n" + Blanks(4) + "<MDQ-CD>\r\n" + Line(8, "mdqRequestID", requestId);
    // Without an album the whole block is left out and trackRequestID below becomes 1 instead of
    // 0.
    const bool hasAlbum = !Encoded(query.album).isEmpty();
    if (hasAlbum) {
        body += Blanks(8) + "<album>\r\n" + TextBlock("title", query.album);
        if (!Encoded(albumArtist).isEmpty())
            body += TextBlock("artist", albumArtist);
        body += Blanks(8) + "</album>\r\n";
    }
    body += Blanks(8) + "<track>\r\n" + Blanks(12) + "<title>\r\n" + Line(16, "text", Encoded(title)) +
            WordElements(Blanks(16), SplitWords(title));
    if (titleIsFileName)
        body += "<TitleIsFileName>1</TitleIsFileName>\r\n";
    body += Blanks(12) + "</title>\r\n";
    if (!Encoded(artist).isEmpty())
        body += TextBlock("artist", artist);
    const QByteArray track = TrackNumber(query.track);
    if (!track.isEmpty())
        body += Line(12, "trackNumber", track);
    body += Line(12, "filename", Encoded(query.fileName));
    // Scaled by 1000 and cut: 215.4567 gives 215456. The 9e15 limit stays below 2^53, up to which
    // a double holds whole numbers exactly, and a NaN fails the comparisons and is left out.
    const double ms = std::trunc(query.length * 1000);
    if (query.length > 0 && ms < 9e15)
        body += Line(12, "trackDuration", QByteArray::number(static_cast<qint64>(ms)));
    const double bitRate = std::trunc(query.bitRate);
    if (bitRate > 0 && bitRate < 9e15)
        body += Line(12, "bitrate", QByteArray::number(static_cast<qint64>(bitRate)));
    body += Line(12, "drmProtected", "0") + Line(12, "trackRequestID", hasAlbum ? "0" : "1") + Blanks(8) +
            "</track>\r\n" + Blanks(4) + "</MDQ-CD>\r\n" + "</METADATA>";

    MetadataRequest request;
    // The body is finished and already in bytes here, so its size is the Content-Length.
    request.header = "POST /cdinfo/getmdrcd.aspx?Partner=&locale=409&geoid=f4&version=10.0.0.4036&userlocale=409"
                     "&requestID=" +
                     requestId + " HTTP/1.0\r\n" + kCommonHeaders + kUserAgent + kContentType +
                     "Host: " + host.toLatin1() + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: Keep-Alive\r\n\r\n";
    request.body = body;
    return request;
}

QByteArray BuildGetRequest(const QString& host, const QString& path, const QString& query)
{
    // Unreserved characters and the sub-delimiters a path or query may hold as they are.
    QByteArray encoded = query.toLatin1().toPercentEncoding("!$&'()*+,;=:@/?");
    if (encoded.size() > 1024) {
        // Each "%" in the encoded text starts an escape, as a literal one became "%25". If the
        // last kept byte is "%", the cut moves to 1023; if it is the one before, to 1022.
        qsizetype cut = 1024;
        // Never split a %XX escape.
        if (encoded[cut - 1] == '%')
            cut -= 1;
        else if (encoded[cut - 2] == '%')
            cut -= 2;
        encoded.truncate(cut);
    }
    return "GET " + path.toLatin1() + encoded + " HTTP/1.0\r\n" + kCommonHeaders + kUserAgent + kContentType +
           "Host: " + host.toLatin1() + "\r\nConnection: Keep-Alive\r\n\r\n";
}

bool ParseHostSetting(const QString& setting, QString& host, quint16& port)
{
    // The builders above write the host unescaped into a header line, which a line break or blank
    // would spoil.
    if (setting.isEmpty() || setting.contains(u'\r') || setting.contains(u'\n') || setting.contains(u' ') ||
        setting.contains(u'/'))
        return false;
    // "name:8080" gives "name" and 8080, "name" alone gives port 80, and "name:" fails because
    // nothing follows the colon. `host` and `port` may have been written even when the result is
    // false, so use them only after true.
    const qsizetype colon = setting.lastIndexOf(u':');
    host = colon < 0 ? setting : setting.left(colon);
    port = 80;
    if (colon >= 0) {
        bool ok = false;
        const uint value = setting.mid(colon + 1).toUInt(&ok);
        if (!ok || value < 1 || value > 65535)
            return false;
        port = static_cast<quint16>(value);
    }
    return !host.isEmpty();
}

// An empty setting is returned as it is; ParseHostSetting refuses it.
QString QueryHostSetting()
{
    return app::Settings().value(QStringLiteral("Lookup/QueryHost")).toString();
}

QString CoverHostSetting()
{
    return app::Settings().value(QStringLiteral("Lookup/CoverHost")).toString();
}

} // namespace modWMRetrieval
