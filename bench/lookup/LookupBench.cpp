// 64 MB over loopback through a pair of Socket objects (1 MB SendData pieces, one GetData per DataArrival)
// beside the same transfer through a QTcpSocket pair, in the same process and event loop, in turns, ten
// each; prints both sides and the ratio of the medians. (Socket hands at most its SO_SNDBUF as read at
// creation, 16 KB on Linux, to one send; QTcpSocket hands over whole pieces.)
#include "app/Wait.h"
#include "common/Target.h"
#include "common/Turns.h"
#include "lookup/Socket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kPiece = 1 << 20;
constexpr qint64 kTotal = 64 * kPiece;
constexpr int kWait = 120000;

const QByteArray& Piece()
{
    static const QByteArray piece(kPiece, 'k');
    return piece;
}

// The seconds of one transfer, or -1 when it did not finish.
double SocketTransfer()
{
    QElapsedTimer clock;
    clock.start();
    {
        Socket listener;
        listener.Bind(0, QStringLiteral("127.0.0.1"));
        listener.Listen();
        std::unique_ptr<Socket> receiver;
        qint64 received = 0;
        QObject::connect(&listener, &Socket::ConnectionRequest, [&](int id) {
            receiver = std::make_unique<Socket>();
            receiver->Accept(id);
            QObject::connect(receiver.get(), &Socket::DataArrival, [&](int) {
                QVariant data;
                int type = 8209; // a byte array
                receiver->GetData(data, &type);
                received += data.toByteArray().size();
            });
        });
        Socket sender;
        qint64 queued = 0;
        const auto feed = [&] {
            sender.SendData(Piece());
            queued += kPiece;
        };
        // Keep one piece waiting behind the one being sent, so the pipe never runs dry.
        QObject::connect(&sender, &Socket::SendProgress, [&](int, int left) {
            if (left < kPiece && queued < kTotal)
                feed();
        });
        QObject::connect(&sender, &Socket::ConnectEvent, [&] {
            feed();
            feed();
        });
        sender.Connect(QStringLiteral("127.0.0.1"), listener.LocalPort());
        if (!app::WaitUntil([&] { return received >= kTotal; }, kWait))
            return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double QtTransfer()
{
    QElapsedTimer clock;
    clock.start();
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        QTcpSocket* receiver = nullptr;
        qint64 received = 0;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            receiver = server.nextPendingConnection();
            QObject::connect(receiver, &QTcpSocket::readyRead, [&] { received += receiver->readAll().size(); });
        });
        QTcpSocket sender;
        qint64 queued = 0;
        const auto feed = [&] {
            sender.write(Piece());
            queued += kPiece;
        };
        QObject::connect(&sender, &QTcpSocket::bytesWritten, [&](qint64) {
            if (sender.bytesToWrite() < kPiece && queued < kTotal)
                feed();
        });
        QObject::connect(&sender, &QTcpSocket::connected, [&] {
            feed();
            feed();
        });
        sender.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!app::WaitUntil([&] { return received >= kTotal; }, kWait))
            return -1;
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const benchturns::Pair pair = benchturns::InTurns(10, &SocketTransfer, &QtTransfer);
    if (!pair.failed) {
        const double mb = static_cast<double>(kTotal) / (1 << 20);
        std::printf("Socket: %.0f MB/s; QTcpSocket: %.0f MB/s (medians)\n", mb / pair.ours.Median(),
                    mb / pair.theirs.Median());
    }
    // Times ours / theirs: at most 2.0 is at least half QTcpSocket's speed.
    benchturns::Print("lookup-socket-time", pair, benchtarget::Goal::AtMost, 2.0);
    return 0;
}
