// Chat relay benchmark: 16 clients log in to a vindle-server and chat at a steady rate; prints
// the median and 99th percentile from a send to the last of the 16 copies arriving, messages
// lost and messages out of order. The clients are plain sockets in one poll loop, so the
// figures are the server's, not a client framework's.
//   bench_chat [path to vindle-server] [seconds] [messages per second per client]
#include "net/wire.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
// Each chat is counted once per client, including its sender, so a message counts as delivered
// only once this many copies have come back.
constexpr int Clients = 16;
using Clock = std::chrono::steady_clock;

// Returns the milliseconds since t as a fraction. pump calls it on a future instant and negates
// the result to get the time left.
double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Holds one benchmark connection. The socket stays blocking; handle asks for MSG_DONTWAIT on each
// recv. splitter carries partial frames from one recv to the next. seat comes from the server's
// login prompt and is written into every chat this client sends.
struct Client {
    int fd = -1;
    wire::Splitter splitter;
    int seat = 0;
    QHash<int, int> lastSeqFrom; // sender -> last sequence number seen
};

// Connects to loopback and returns -1 if the connect fails. TCP_NODELAY stops small chat frames
// from being held back, which would otherwise show up as latency.
int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Ignores the result and never retries a partial send. Chat frames here are small.
void sendAll(int fd, const QByteArray &bytes)
{
    // A client the server dropped must not end the whole benchmark with SIGPIPE.
    [[maybe_unused]] auto n = ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // SIGPIPE is ignored for the whole process as well as per send.
    std::signal(SIGPIPE, SIG_IGN);
    const QString serverPath =
        argc > 1 ? argv[1] : QCoreApplication::applicationDirPath() + "/../vindle-server";
    // Defaults are 10 seconds at 5 messages per second per client.
    const int seconds = argc > 2 ? atoi(argv[2]) : 10;
    const int rate = argc > 3 ? atoi(argv[3]) : 5;

    QProcess server;
    // With port 0 the server picks its own port.
    server.start(serverPath, {"--port", "0"});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(serverPath));
        return 1;
    }
    // Takes the last space-separated word of the server's first output line as the port. A line
    // ending in "41234" gives 41234.
    const quint16 port = quint16(server.readLine().trimmed().split(' ').last().toUInt());

    std::vector<Client> clients(Clients);
    // Keys are "sender-sequence" ids such as "3-17".
    QHash<QByteArray, std::pair<Clock::time_point, int>> pending; // id -> (sent, copies still due)
    std::vector<double> latencies;
    int outOfOrder = 0, sent = 0;

    // Does one non-blocking read of up to 64 KiB per wakeup. A closed socket or a read error
    // returns quietly, and that client stays in the poll set.
    auto handle = [&](int i) {
        Client &me = clients[i];
        char buf[65536];
        const ssize_t got = ::recv(me.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (got <= 0) return;
        QByteArrayList msgs;
        me.splitter.feed(QByteArray(buf, got), msgs);
        for (const QByteArray &m : msgs) {
            // Handles the login handshake. The seat follows the 18-character prefix, and the reply
            // gives that seat back with the name bench<i>.
            if (m.startsWith("CMD_sendlogininfo+")) {
                me.seat = m.mid(18).toInt();
                sendAll(me.fd, "CMD_logininfo+" + QByteArray::number(me.seat) + "+3.0.7+bench" +
                                   QByteArray::number(i) + wire::Terminator);
            } else if (m.startsWith("CMD_chat+")) {
                // The id sits between '#' and '|'. For example "#3-17|clTeal" gives sender 3 and
                // sequence 17.
                const qsizetype at = m.indexOf('#');
                const QByteArray id = m.mid(at + 1, m.indexOf('|') - at - 1);
                const QByteArrayList parts = id.split('-');
                const int from = parts[0].toInt(), seq = parts[1].toInt();
                // A sequence number that is not above the last one seen from that sender counts as
                // out of order, and so does a repeat. A sender's first message is compared with
                // -1, so sequence 1 is in order.
                if (seq <= me.lastSeqFrom.value(from, -1)) ++outOfOrder;
                me.lastSeqFrom[from] = seq;
                auto it = pending.find(id);
                // Copies of ids no longer pending are ignored. A latency is recorded only when the
                // last copy arrives, so it measures the slowest receiver.
                if (it != pending.end() && --it->second == 0) {
                    latencies.push_back(msSince(it->first));
                    pending.erase(it);
                }
            }
        }
    };

    // Entry i of fds belongs to clients[i], which pump relies on.
    std::vector<pollfd> fds;
    for (int i = 0; i < Clients; ++i) {
        clients[i].fd = connectTo(port);
        if (clients[i].fd < 0) {
            std::fprintf(stderr, "could not connect\n");
            return 1;
        }
        fds.push_back({clients[i].fd, POLLIN, 0});
    }
    // Polls and handles input until the deadline. Adding 1 to the timeout rounds up, so a wait of
    // under a millisecond does not spin with a zero timeout. The deadline is checked only between
    // polls, so pump can overrun it by about a millisecond.
    auto pump = [&](double forMs) {
        const Clock::time_point until = Clock::now() + std::chrono::microseconds(qint64(forMs * 1000));
        for (;;) {
            const double left = -msSince(until);
            if (left <= 0) break;
            if (::poll(fds.data(), fds.size(), int(left) + 1) > 0)
                for (int i = 0; i < Clients; ++i)
                    if (fds[i].revents & POLLIN) handle(i);
        }
    };
    // Gives every login time to finish before any chat. Without it, chats would carry seat 0.
    pump(1500); // logins settle

    // Clients send in turn, evenly spread, like people typing.
    const double gapMs = 1000.0 / rate / Clients;
    // For example 5 msg/s and 16 clients give 1000/5/16 = 12.5 ms between sends, so each client
    // sends every 200 ms. The defaults give 50 rounds, which is 800 messages.
    const int rounds = seconds * rate;
    for (int seq = 1; seq <= rounds; ++seq) {
        for (int i = 0; i < Clients; ++i) {
            const QByteArray id = QByteArray::number(i) + "-" + QByteArray::number(seq);
            // The clock starts before the send, so latency includes the send call.
            pending.insert(id, {Clock::now(), Clients});
            sendAll(clients[i].fd, "CMD_chat+" + QByteArray::number(clients[i].seat) + "+#" + id + "|clTeal" +
                                       wire::Terminator);
            ++sent;
            // Pumping between sends both paces the clients and reads the copies as they arrive.
            pump(gapMs);
        }
    }
    // Waits 2 seconds for stragglers. Ids still pending after this are reported as lost, even if
    // some of their copies arrived.
    pump(2000);
    server.terminate();
    server.waitForFinished(5000);

    std::sort(latencies.begin(), latencies.end());
    // Picks the floor of p·(n−1) in the sorted list. With 800 latencies, p99 is index 791; p = 1
    // gives the maximum.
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
