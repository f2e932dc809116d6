#pragma once
// The metadata service's side of the online lookup: the word lists and the XML body of its query, the
// request headers, the cover GET, and reading values out of its XML reply. Requests and replies are byte
// strings (one byte per character). The builders are pure (any thread); the routines that take a Socket
// run on the GUI thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

class Socket;
struct SocketError;

namespace modWMRetrieval {

// Splits at every blank (empty words stay) and keeps in each word only "-", "/", digits, A-Z, a-z and the
// Latin-1 letters (codes 192-255 but the multiplication and division signs).
QStringList SplitWords(const QString& text);

// One line indent + "<word>" + piece + "</word>" CR LF per non-empty piece of each word split at "-" and "/".
QByteArray WordElements(const QByteArray& indent, const QStringList& words);

// The content of the first "<tag>" ... "</tag>"; "" when either is missing. With `decode` the bytes are
// read as UTF-8 and their character references decoded; without, one character per byte.
QString GetXMLValue(const QByteArray& text, const QString& tag, bool decode);

// The first `child` inside the n-th (1-based) `element`; `noMore` tells that there is no n-th element.
QString GetXMLChildValue(const QByteArray& text, const QString& element, const QString& child, int n, bool& noMore,
                         bool decode);

// What one query describes: the selected file's tag values, its length (seconds) and bit rate (bits/s).
struct MetadataQuery {
    QString fileName, title, artist, album, band, track;
    double length = 0;
    double bitRate = 0;
};

// The POST's header block and XML body for `query`, with a new request identifier; `host` goes into the
// Host line as the setting gives it.
struct MetadataRequest {
    QByteArray header;
    QByteArray body;
};
MetadataRequest BuildMetadataQuery(const QString& host, const MetadataQuery& query);

// The cover GET. The query is outside text: bytes outside the URL-safe set are percent-encoded and the
// encoded query is cut at 1,024 bytes, so it can never break the request line.
QByteArray BuildGetRequest(const QString& host, const QString& path, const QString& query);

// A host setting "host[:port]" (port 80 when absent). False for an empty value, one holding a CR, LF,
// blank or "/", or a port that is not 1 to 65535.
bool ParseHostSetting(const QString& setting, QString& host, quint16& port);

// The query and cover hosts of the metadata service: settings "Lookup/QueryHost" and "Lookup/CoverHost".
QString QueryHostSetting();
QString CoverHostSetting();

// Points `socket` at the query host (or the cover host) of the settings and starts its connect. A host
// setting that is empty or refused by ParseHostSetting gives error 11001 naming the setting, and the socket
// is not touched; any other failure is the socket's own.
SocketError ConnectToMetadataService(Socket& socket);
SocketError ConnectToCoverService(Socket& socket);

// Sends the metadata POST for `query` (header block, then body, two SendData calls), the Host line being
// the query host setting as it stands.
SocketError SendMetadataQuery(Socket& socket, const MetadataQuery& query);

// Sends BuildGetRequest(host, path, query) in one SendData call.
SocketError SendGetRequest(Socket& socket, const QString& host, const QString& path, const QString& query);

} // namespace modWMRetrieval
