// libFuzzer target: loopback clients drive a listening server through the real socket path
// (accept, read, close, reset, clients that never read) into its splitter, queue, dispatcher
// and game. Every run builds the server afresh and leaves nothing behind: no socket, timer or
// deferred deletion outlives it.
#include "net/sock.h"
#include "server/randomsource.h"
#include "server/tserver.h"
#include "../tests/loopback.h"

#include <QCoreApplication>
#include <QEvent>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int MaxClients = 20; // more than there are seats, so refusals happen too
constexpr int QueueBound = 16 * TServer::MaxQueued;


void resetAndClose(int fd)
{
    const linger hard{1, 0}; // a zero linger turns the close into a reset
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

void drain(int fd)
{
    char buf[65536];
    for (int i = 0; i < 64 && ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0; ++i) {
    }
}

// Lets the server see what the clients did: readiness, zero-delay timers and deferred deletions.
void settle(const TServer &server)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (server.queuedMessages() > QueueBound) {
        std::fprintf(stderr, "queue holds %d messages\n", server.queuedMessages());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        RandomSource random(7); // per run, so no run's dice depend on the one before
        TServer server(random);
        server.setListenAddress(QStringLiteral("127.0.0.1"));
        server.setPortName(QStringLiteral("0"));
        try {
            server.startListening();
        } catch (const ESockException &) {
            return 0;
        }
        const quint16 port = server.listeningPort();
        std::vector<int> clients; // -1 once closed
        auto join = [&] {
            if (clients.size() < MaxClients) clients.push_back(rawConnect(port));
        };
        for (int i = 0; i < 4; ++i)
            join();
        settle(server);

        size_t i = 0;
        while (i + 2 <= size) {
            const uint8_t op = data[i];
            const size_t len = std::min<size_t>(data[i + 1], size - i - 2);
            const char *chunk = reinterpret_cast<const char *>(data + i + 2);
            i += 2 + len;
            const int who = clients.empty() ? -1 : int(op / 16 % clients.size());
            const int fd = who < 0 ? -1 : clients[who];
            switch (op % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4: // plain bytes, the same again and again (a flood), or a whole login
                if (fd < 0) break;
                if (op % 16 == 3) {
                    for (int k = 0; k < 40; ++k)
                        ::send(fd, chunk, len, MSG_NOSIGNAL | MSG_DONTWAIT);
                } else if (op % 16 == 4) {
                    const QByteArray login = "CMD_logininfo+" + QByteArray::number(who + 1) + "+3.0.7+" +
                                             QByteArray(chunk, qsizetype(len)) + char(0xFF);
                    ::send(fd, login.constData(), size_t(login.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
                } else {
                    ::send(fd, chunk, len, MSG_NOSIGNAL | MSG_DONTWAIT);
                }
                break;
            case 5:
                for (int k = 0; k < 2000 && server.queuedMessages() > 0; ++k)
                    server.socktimerTimer();
                break;
            case 6:
                server.game().delayTimer();
                break;
            case 7:
                server.game().computerplayTimer();
                break;
            case 8:
                server.game().timer2Timer();
                break;
            case 9:
                if (fd >= 0) ::close(fd);
                if (who >= 0) clients[who] = -1;
                break;
            case 10:
                if (fd >= 0) resetAndClose(fd);
                if (who >= 0) clients[who] = -1;
                break;
            case 11:
                join();
                break;
            case 12:
                for (int c : clients)
                    if (c >= 0) drain(c);
                break;
            case 13:
                server.setLoginDeadline(len % 2 ? 0 : TServer::LoginDeadlineMs);
                server.logintimerTimer();
                break;
            case 14:
                if (fd >= 0) ::shutdown(fd, SHUT_WR);
                break;
            case 15:
                server.disconnectsock(int(len % 18));
                break;
            }
            settle(server);
        }
        for (int k = 0; k < 2000 && server.queuedMessages() > 0; ++k)
            server.socktimerTimer();
        for (int c : clients)
            if (c >= 0) ::close(c);
        settle(server);
        server.closeAll();
        settle(server);
    }
    // Whatever the server's sockets left for later goes now, not in some later run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
