#pragma once
// A web server on 127.0.0.1 for the web view tests: it records the target of every GET ("/a?q=1") and
// answers each with a small HTML page, or with what the test's Answer gives for that target. Each
// connection gets one answer and is closed, however many connections the browser opens.

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace webtest {

constexpr int kWait = 30000; // a bound for waits on a loaded machine, never a speed check

inline QByteArray Page(const QByteArray& title, const QByteArray& body = {})
{
    const QByteArray html = "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
}

inline QByteArray Redirect(const QByteArray& location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

struct WebServer {
    QTcpServer server;
    QList<QByteArray> targets; // every request's target, in order, the site icon's too
    // The whole reply for a target; by default a page titled with the target's path.
    std::function<QByteArray(const QByteArray& target)> Answer = [](const QByteArray& target) {
        return Page(QUrl(QString::fromLatin1(target)).path().toLatin1());
    };

    WebServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* peer = server.nextPendingConnection()) {
                QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
                QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                    QByteArray& request = m_buffers[peer];
                    request += peer->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    const QByteArray target = request.split(' ').value(1);
                    m_buffers.remove(peer);
                    targets << target;
                    peer->write(Answer(target));
                    peer->disconnectFromHost();
                });
            }
        });
    }
    // "http://127.0.0.1:port" followed by `path`.
    QString Address(const QString& path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    // The targets asked for so far, without the site icon.
    QList<QByteArray> Pages() const
    {
        QList<QByteArray> pages;
        for (const QByteArray& target : targets)
            if (!target.startsWith("/favicon"))
                pages << target;
        return pages;
    }

private:
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace webtest
