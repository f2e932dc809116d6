#pragma once
// A metadata and cover service on 127.0.0.1 for the lookup tests: it records each request and answers
// with scripted pieces, all at once or one piece per step that the test takes.

#include "app/Settings.h"
#include "app/Wait.h"
#include "common/Fixtures.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace lookuptest {

constexpr int kWait = 10000; // a bound for loops on a loaded machine, never a speed check

struct LookupServer {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray request;             // the current connection's
    QList<QByteArray> requests;     // every complete request, in order
    QList<QByteArray> pieces;       // sent once the request is complete
    QList<QList<QByteArray>> replies; // when set, each connection takes the next one as its pieces
    bool stepwise = false;    // pieces go out one per Step()
    bool closeAfter = true;   // close once every piece went

    LookupServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            request.clear();
            if (!replies.isEmpty())
                pieces = replies.takeFirst();
            QObject::connect(peer, &QTcpSocket::readyRead, [this, socket = peer] {
                if (socket != peer)
                    return;
                request += peer->readAll();
                if (!RequestComplete())
                    return;
                requests << request;
                if (!stepwise)
                    while (Step()) {
                    }
            });
        });
    }
    QString Setting() const { return QStringLiteral("127.0.0.1:") + QString::number(server.serverPort()); }
    // Points both lookup hosts here.
    void UseForBothHosts() const
    {
        app::Settings().setValue(QStringLiteral("Lookup/QueryHost"), Setting());
        app::Settings().setValue(QStringLiteral("Lookup/CoverHost"), Setting());
    }
    bool RequestComplete() const
    {
        return request.endsWith("</METADATA>") || (request.startsWith("GET ") && request.endsWith("\r\n\r\n"));
    }
    // Sends the next piece (closing after the last when asked); false when none is left.
    bool Step()
    {
        if (!peer)
            return false;
        if (pieces.isEmpty()) {
            if (closeAfter && peer->state() == QAbstractSocket::ConnectedState)
                peer->disconnectFromHost();
            return false;
        }
        peer->write(pieces.takeFirst());
        peer->flush();
        return true;
    }
};

// gzip made by python, an outside encoder.
inline QByteArray Gzipped(const QByteArray& plain)
{
    const QString in = fixtures::TempDir() + QStringLiteral("/plain.bin");
    const QString out = fixtures::TempDir() + QStringLiteral("/packed.bin");
    fixtures::WriteFile(in, plain);
    fixtures::RunPython(QStringLiteral("import sys,gzip\nopen(sys.argv[2],'wb').write(gzip.compress("
                                       "open(sys.argv[1],'rb').read()))\n"),
                        {in, out});
    return fixtures::ReadFile(out);
}

inline QByteArray Ok(const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return "HTTP/1.1 200 OK\r\n" + extraHeaders + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

} // namespace lookuptest
