// Chat relay benchmark: 16 clients log in to a vindle-server and chat at a steady rate; prints
// the median and 99th percentile from a send to the last of the 16 copies arriving, messages
// lost and messages out of order.
//   bench_chat [path to vindle-server] [seconds] [messages per second per client]
#include "net/wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr int Clients = 16;

struct Client {
    QTcpSocket sock;
    wire::Splitter splitter;
    int seat = 0;
    QHash<int, int> lastSeqFrom; // sender -> last sequence number seen
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString serverPath =
        argc > 1 ? argv[1] : QCoreApplication::applicationDirPath() + "/../vindle-server";
    const int seconds = argc > 2 ? atoi(argv[2]) : 10;
    const int rate = argc > 3 ? atoi(argv[3]) : 5;

    QProcess server;
    server.start(serverPath, {"--port", "0"});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(serverPath));
        return 1;
    }
    const QByteArray line = server.readLine();
    const quint16 port = quint16(line.trimmed().split(' ').last().toUInt());

    QElapsedTimer clock;
    clock.start();
    std::vector<Client> clients(Clients);
    QHash<QByteArray, std::pair<qint64, int>> pending; // id -> (sent at ns, copies still due)
    std::vector<double> latencies;
    int outOfOrder = 0, sent = 0;

    for (int i = 0; i < Clients; ++i) {
        Client &c = clients[i];
        QObject::connect(&c.sock, &QTcpSocket::readyRead, [&, i] {
            Client &me = clients[i];
            QByteArrayList msgs;
            me.splitter.feed(me.sock.readAll(), msgs);
            for (const QByteArray &m : msgs) {
                if (m.startsWith("CMD_sendlogininfo+")) {
                    me.seat = m.mid(18).toInt();
                    me.sock.write("CMD_logininfo+" + QByteArray::number(me.seat) + "+3.0.7+bench" +
                                  QByteArray::number(i) + wire::Terminator);
                } else if (m.startsWith("CMD_chat+")) {
                    const qsizetype at = m.indexOf("#");
                    const QByteArray id = m.mid(at + 1, m.indexOf('|') - at - 1);
                    const QByteArrayList parts = id.split('-');
                    const int from = parts[0].toInt(), seq = parts[1].toInt();
                    if (seq <= me.lastSeqFrom.value(from, -1)) ++outOfOrder;
                    me.lastSeqFrom[from] = seq;
                    auto it = pending.find(id);
                    if (it != pending.end() && --it->second == 0) {
                        latencies.push_back((clock.nsecsElapsed() - it->first) / 1e6);
                        pending.erase(it);
                    }
                }
            }
        });
        c.sock.connectToHost("127.0.0.1", port);
        c.sock.waitForConnected(5000);
    }
    // Let every login settle, then chat.
    QTimer::singleShot(1500, [&] {
        auto *tick = new QTimer(&app);
        int seq = 0;
        const int perTick = 1000 / rate;
        QObject::connect(tick, &QTimer::timeout, [&, seq]() mutable {
            ++seq;
            // Clients send in turn, spread over the interval, like people typing.
            for (int i = 0; i < Clients; ++i) {
                QTimer::singleShot(i * perTick / Clients, [&, i, seq] {
                    const QByteArray id = QByteArray::number(i) + "-" + QByteArray::number(seq);
                    pending.insert(id, {clock.nsecsElapsed(), Clients});
                    clients[i].sock.write("CMD_chat+" + QByteArray::number(clients[i].seat) + "+#" + id +
                                          "|clTeal" + wire::Terminator);
                    ++sent;
                });
            }
        });
        tick->start(perTick);
        QTimer::singleShot(seconds * 1000, [&, tick] {
            tick->stop();
            QTimer::singleShot(2000, &app, &QCoreApplication::quit);
        });
    });
    app.exec();
    server.terminate();
    server.waitForFinished(5000);

    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[size_t(p * (latencies.size() - 1))];
    };
    std::printf("clients %d, %d msg/s each, %d s: sent %d, delivered to all %zu\n", Clients, rate, seconds,
                sent, latencies.size());
    std::printf("send to last copy: median %.2f ms, p99 %.2f ms, max %.2f ms\n", pct(0.5), pct(0.99),
                pct(1.0));
    std::printf("lost %lld, out of order %d\n", (long long)pending.size(), outOfOrder);
    return 0;
}
