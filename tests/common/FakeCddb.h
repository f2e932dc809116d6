#pragma once
// A scripted CDDB server on 127.0.0.1 for the CD database tests (link Qt6::Network).

#include <QTcpServer>
#include <QTcpSocket>

namespace fixtures {

// A reply that ends so closes the connection after it.
inline const QByteArray Close = "<close>";

// Answers each command by the first reply whose key starts the command; records what it was sent.
class FakeCddb : public QObject {
public:
    QList<QPair<QByteArray, QByteArray>> replies;
    QByteArray greeting = "201 test CDDBP server v1 ready\r\n";
    QList<QByteArray> received;

    FakeCddb()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            socket->write(greeting);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine().trimmed();
                    received << line;
                    for (const auto& [key, reply] : std::as_const(replies)) {
                        if (line.startsWith(key)) {
                            socket->write(reply.endsWith(Close) ? reply.chopped(Close.size()) : reply);
                            if (reply.endsWith(Close))
                                socket->disconnectFromHost();
                            break;
                        }
                    }
                }
            });
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

private:
    QTcpServer server;
};

inline void StandardReplies(FakeCddb& server, const QByteArray& query, const QByteArray& read)
{
    server.replies = {{"cddb hello", "200 Hello and welcome\r\n"},
                      {"proto", "201 OK, CDDB protocol level now: 6\r\n"},
                      {"cddb query", query},
                      {"cddb read", read},
                      {"quit", "230 bye\r\n"}};
}

} // namespace fixtures
