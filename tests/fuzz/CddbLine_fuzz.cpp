// The CD database's line protocol over arbitrary server bytes: a server on 127.0.0.1 sends the input as
// its whole side of the conversation and hangs up; the lookup reads it line by line (greeting, hello,
// protocol level, query with exact, close or no matches, the entry up to "."), answering as it goes, and
// ends exactly once.
#include "FuzzTarget.h"

#include "recorder/CddbLookup.h"

#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>

namespace {

QByteArray g_serverSends;

QTcpServer& Server()
{
    static QTcpServer* server = [] {
        auto* listening = new QTcpServer;
        listening->listen(QHostAddress::LocalHost);
        QObject::connect(listening, &QTcpServer::newConnection, listening, [listening] {
            while (QTcpSocket* socket = listening->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                socket->write(g_serverSends);
                socket->disconnectFromHost();
            }
        });
        return listening;
    }();
    return *server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_serverSends = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const quint16 port = Server().serverPort();
    cd::Toc toc;
    toc.tracks = {{1, 0, 15000, true}, {2, 15000, 20000, true}};
    toc.leadOutLsn = 35000;
    QPointer<recorder::CddbLookup> lookup = new recorder::CddbLookup(QStringLiteral("127.0.0.1"), port, toc);
    int endings = 0;
    QEventLoop loop;
    QObject::connect(lookup, &recorder::CddbLookup::finished, lookup,
                     [&endings](bool, const recorder::CddbAnswer& answer) {
                         ++endings;
                         volatile qsizetype sink = answer.album.size() + answer.trackTitles.size();
                         (void)sink;
                     });
    QObject::connect(lookup, &QObject::destroyed, &loop, &QEventLoop::quit);
    lookup->start();
    if (lookup)
        loop.exec();
    if (endings != 1)
        std::abort();
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    const QByteArray entry = "210 rock 1102bf03 CD database entry follows\r\n# xmcd\r\nDISCID=1102bf03\r\n"
                             "DTITLE=The Band / First Album\r\nDYEAR=1999\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n";
    return {
        "201 server ready\r\n200 hello ok\r\n201 OK, protocol version now: 6\r\n"
        "200 rock 1102bf03 The Band / First Album\r\n" +
            entry,
        "200 ready\r\n402 already shook hands\r\n501 illegal protocol level\r\n211 close matches\r\n"
        "rock 1102bf03 The Band / First Album\r\njazz 11111111 Other\r\n.\r\n" +
            entry,
        "200 ready\n200 ok\n201 ok\n202 No match found\n",
        "200 ready\r\n200 ok\r\n201 ok\r\n200 ROCK ../../etc x\r\n",
        "200 ready\r\n200 ok\r\n201 ok\r\n210 exact\r\n.\r\n210 x\r\nDTITLE=\xe9t\xe9 / \xC3\xA9\r\n",
        "200-continued greeting\r\n999 what\r\n",
    };
}
