// 64 MB over loopback through a pair of Socket objects (1 MB SendData pieces, one GetData per DataArrival)
// beside the same transfer through a QTcpSocket pair, in the same process and event loop, ten times each;
// prints both speeds and their ratio. Target: our speed / QTcpSocket's at least 0.5. (Socket hands at most
// its SO_SNDBUF as read at creation, 16 KB on Linux, to one send; QTcpSocket hands over whole pieces.)
#include "app/Wait.h"
#include "common/RatioReporter.h"
#include "common/Target.h"
#include "lookup/Socket.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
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

void BM_Socket(benchmark::State& state)
{
    for (auto _ : state) {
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
            state.SkipWithError("Socket transfer did not finish");
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_Socket)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_QTcpSocket(benchmark::State& state)
{
    for (auto _ : state) {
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
            state.SkipWithError("QTcpSocket transfer did not finish");
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}
BENCHMARK(BM_QTcpSocket)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double own = reporter.seconds["BM_Socket"];
    const double qt = reporter.seconds["BM_QTcpSocket"];
    if (own > 0 && qt > 0) {
        const double mb = static_cast<double>(kTotal) / (1 << 20);
        std::printf("\nSocket: %.0f MB/s; QTcpSocket: %.0f MB/s; ratio %.2f (target at least 0.50)\n", mb / own,
                    mb / qt, qt / own);
        benchtarget::Report("lookup-socket-speed", qt / own, benchtarget::Goal::AtLeast, 0.5);
    }
    return 0;
}
