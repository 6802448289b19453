// Stress run against a vindle-server: four honest clients log in, chat and play whole games
// (turns decided by the computer player's own routine) while hostile clients flood, spam, send
// garbage or endless unterminated bytes, stop reading, reset, connect and vanish, and ask for
// other seats' moves. Prints games finished, honest chat copies expected and received, the
// honest chat latency (send to the last honest copy), the server's peak RSS and whether it
// survived. All clients are plain sockets in one poll loop on 127.0.0.1.
//   bench_stress [path to vindle-server] [seconds] [hostile clients, 0 to 11; default all]
#include "net/wire.h"
#include "server/computer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
// One 0xFF byte ends every frame this file builds. Garbage scatters the same byte to cut frames at
// random.
const QByteArray T(1, char(0xFF));

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Only Honest clients are measured; every other kind only loads the server.
enum class Kind {
    Honest,
    Flooder,     // far past the queue limit in one go
    Spammer,     // steady requests, more than its share of the server's ticks
    Garbage,     // random bytes, terminators among them
    Unending,    // bytes without any terminator
    NonReader,   // talks, never reads
    Resetter,    // logs in, talks, leaves with a reset
    Vanisher,    // connects and closes at once
    Idler,       // connects and says nothing
    Impersonator // asks for other seats' moves and speaks for the host
};

// One struct serves every kind; the fields from dice on are used only by honest players.
struct Client {
    Kind kind = Kind::Honest;
    int index = 0;
    int fd = -1;
    // True from a non-blocking connect until its first POLLOUT. Hostile steps wait for it.
    bool connecting = false;
    int seat = 0;
    bool loggedIn = false;
    QByteArray out; // honest clients: what waits to go out
    wire::Splitter splitter;
    // The time of the next hostile step or of the next reconnect.
    Clock::time_point nextAct = Clock::now();
    Clock::time_point bornAt = Clock::now();
    // Counts this client's chats, giving ids "index-seq".
    int seq = 0;
    // Honest game play.
    DiceTable dice{};
    int n = 5;
    int turnPoints = 0;
    bool myTurn = false;
    // -1 means nothing is awaited, and -2 means waiting for the throw's turnscore. A positive
    // count means dice messages are still due.
    int awaitDice = -1; // after a scoring throw: dice messages still to come
    // Seat whose turn it is. Impersonators read it from client 0.
    int current = 0;
    QByteArrayList clicks; // game requests, sent one at a time like a quick player's clicks
    Clock::time_point nextClick = Clock::now();
};

// Opens a non-blocking, close-on-exec socket. EINPROGRESS is accepted, and POLLOUT later reports
// the finished connect. Any other failure closes the socket and returns -1.
int openTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the peak resident set size in kB. A line "VmHWM:\t  12345 kB" becomes "12345 kB" after the
// prefix and trim, giving 12345. Returns -1 if no such line can be read.
qint64 peakRssKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN); // the server drops hostile clients mid-send
    const QString serverPath =
        argc > 1 ? argv[1] : QCoreApplication::applicationDirPath() + "/../vindle-server";
    // Runs at least 1 second, 30 by default.
    const int seconds = std::max(1, argc > 2 ? atoi(argv[2]) : 30);
    // The default of 11 uses every hostile kind in the list.
    const int hostiles = argc > 3 ? atoi(argv[3]) : 11;

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The fixed server seed makes the server's random draws repeat from run to run.
    server.start(serverPath, {"--listen", "127.0.0.1", "--port", "0", "--seed", "1", "--bot-speed", "20",
                              "--turn-pause", "50", "--turn-time", "2"});
    if (!server.waitForReadyRead(20000)) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(serverPath));
        return 1;
    }
    const quint16 port = quint16(server.readLine().trimmed().split(' ').last().toUInt());
    const qint64 pid = server.processId();

    // A fixed seed makes the clients' timings and bytes repeat.
    std::mt19937 rng(12345);
    std::vector<Client> clients;
    const std::vector<Kind> kinds = {Kind::Honest,   Kind::Honest,       Kind::Honest,      Kind::Honest,
                                     Kind::Flooder,  Kind::Spammer,      Kind::Spammer,     Kind::Garbage,
                                     Kind::Unending, Kind::NonReader,    Kind::Resetter,    Kind::Vanisher,
                                     Kind::Idler,    Kind::Impersonator, Kind::Impersonator};
    // The first four kinds are Honest. Hostiles are cut from the end, so 3 hostiles give a Flooder
    // and two Spammers.
    for (size_t i = 0; i < kinds.size() && int(i) < 4 + hostiles; ++i) {
        Client c;
        c.kind = kinds[i];
        c.index = int(i);
        clients.push_back(c);
    }
    constexpr int Honest = 4;
    QHash<QByteArray, std::pair<Clock::time_point, int>> pending; // chat id -> (sent, copies still due)
    std::vector<double> latencies;
    // expected grows by Honest per chat sent. forged counts honest-side chats that carry a wrong
    // speaker or a "fake" text.
    qint64 expected = 0, received = 0, forged = 0, honestLost = 0, games = 0, hostileConnects = 0;
    bool gameOn = false;
    // An hour ahead, so no game starts before every honest client has logged in.
    Clock::time_point startAt = Clock::now() + std::chrono::hours(1);

    // Appends to the backlog and sends what fits. The rest waits for POLLOUT, which calls again
    // with no new bytes, and the order is kept because new bytes go behind the backlog.
    auto sendNow = [](Client &c, const QByteArray &bytes) {
        if (c.fd < 0) return;
        c.out += bytes;
        const ssize_t n = ::send(c.fd, c.out.constData(), size_t(c.out.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) c.out.remove(0, n);
    };
    // Declared first because blurt calls it before it is defined.
    std::function<void(Client &, bool)> hang;
    // A partial send simply loses the tail, which only garbles hostile streams. EAGAIN is ignored;
    // any other error means the connection is gone.
    auto blurt = [&](Client &c, const QByteArray &bytes) { // hostile: whatever fits, no retry
        if (c.fd < 0) return;
        if (::send(c.fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
            errno != EAGAIN && errno != EWOULDBLOCK)
            hang(c, false); // the server has dropped it
    };
    // Closes the client. With reset, a zero linger makes close send a reset instead of an orderly
    // shutdown. All connection state is cleared so a reconnect starts fresh.
    hang = [&](Client &c, bool reset) {
        if (c.fd < 0) return;
        if (reset) {
            const linger hard{1, 0};
            ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        ::close(c.fd);
        c.fd = -1;
        c.seat = 0;
        c.loggedIn = false;
        c.out.clear();
        c.splitter = wire::Splitter();
        // Any honest close counts as a loss, including one the server caused. Honest clients are
        // never reconnected.
        if (c.kind == Kind::Honest) ++honestLost;
        // Reconnect 50 to 249 ms later; only hostile clients act on this.
        c.nextAct = Clock::now() + std::chrono::milliseconds(50 + rng() % 200);
    };
    // On failure fd is -1 and connecting is false, so the main loop retries at nextAct. The first
    // hostile step comes 20 to 119 ms after connecting.
    auto connectClient = [&](Client &c) {
        c.fd = openTo(port);
        c.connecting = c.fd >= 0;
        c.bornAt = Clock::now();
        c.nextAct = Clock::now() + std::chrono::milliseconds(20 + rng() % 100);
        if (c.kind != Kind::Honest) ++hostileConnects;
    };

    // One honest turn step: the computer player's routine on the honest client's view of the dice.
    auto play = [&](Client &c) {
        // The decision is queued as clicks rather than sent at once.
        const ComputerMove move = cplay(c.n, c.dice, c.turnPoints);
        const QByteArray seat = QByteArray::number(c.seat);
        for (int d : move.selections)
            c.clicks << "CMD_usedice+" + seat + "+" + QByteArray::number(d) + T;
        if (move.action == ComputerMove::ThrowAgain) {
            c.clicks << "CMD_throwdice+" + seat + T;
            // Becomes the dice count once this seat's turnscore arrives.
            c.awaitDice = -2; // until the throw's score arrives
        } else {
            c.clicks << "CMD_turndone+" + seat + T;
            c.myTurn = false;
        }
    };

    // Kinds left out here never answer the login prompt. Their seat is still stored, and the
    // Flooder uses it.
    auto handleMessage = [&](Client &c, const QByteArray &m) {
        const wire::Command cmd = wire::splitCommand(m);
        QByteArray args = cmd.args;
        if (cmd.name == "CMD_sendlogininfo") {
            c.seat = args.toInt();
            if (c.kind == Kind::Honest || c.kind == Kind::Resetter || c.kind == Kind::NonReader ||
                c.kind == Kind::Impersonator || c.kind == Kind::Spammer) {
                const QByteArray name = c.kind == Kind::Honest
                                            ? (c.index == 0 ? "Host" : "Honest" + QByteArray::number(c.index))
                                            : "Bad" + QByteArray::number(c.index);
                sendNow(c, "CMD_logininfo+" + QByteArray::number(c.seat) + "+3.0.7+" + name + T);
            }
            return;
        }
        // From here on, only honest clients interpret messages.
        if (c.kind != Kind::Honest) return;
        // Logged in once the server announces a player with this client's own seat.
        if (cmd.name == "CMD_newplayerinfo" && wire::cutField(args).toInt() == c.seat) {
            c.loggedIn = true;
        } else if (cmd.name == "CMD_chat") {
            const qsizetype at = args.indexOf('#');
            // A chat without '#' is no honest chat. One with "fake" is an impersonator's forgery
            // that reached an honest client.
            if (at < 0) {
                if (args.contains("fake")) ++forged;
                return;
            }
            // For example "Honest2 chats: #2-5|clTeal" gives id "2-5" and sender 2, so the
            // expected prefix is "Honest2 chats: ". The sender's own copy must start "You chat: ".
            const QByteArray id = args.mid(at + 1, args.indexOf('|') - at - 1);
            // Only the sender's own name may stand before its chat.
            const int from = id.split('-').first().toInt();
            const QByteArray who = from == 0 ? "Host" : "Honest" + QByteArray::number(from);
            if (!args.startsWith("You chat: ") && !args.startsWith(who + " chats: ")) ++forged;
            auto it = pending.find(id);
            // Only copies of pending honest ids are counted as received.
            if (it == pending.end()) return;
            ++received;
            if (--it->second == 0) {
                latencies.push_back(msSince(it->first));
                pending.erase(it);
            }
        } else if (cmd.name == "CMD_startgame") {
            // Skips four fields; the fifth is the dice count, and anything but "6" means 5.
            wire::cutField(args);
            wire::cutField(args);
            wire::cutField(args);
            wire::cutField(args);
            c.n = wire::cutField(args) == "6" ? 6 : 5;
            // In a five-dice game die 6 is marked set aside so the decision ignores it.
            if (c.n == 5) c.dice[6] = {0, SetAside};
            c.myTurn = false;
        } else if (cmd.name == "CMD_dice" || cmd.name == "CMD_udice") {
            const int d = wire::cutField(args).toInt();
            const int face = (cmd.name == "CMD_udice" ? args : wire::cutField(args)).toInt();
            // Ignores die numbers outside 1 to 6.
            if (d < 1 || d > 6) return;
            c.dice[d] = {face, cmd.name == "CMD_udice" ? int(SetAside)
                               : args == "1"           ? int(Selected)
                                                       : int(Free)};
            // After a scoring throw, plays only once the last of n dice messages has arrived, so
            // the decision sees the whole throw.
            if (c.myTurn && c.awaitDice > 0 && --c.awaitDice == 0) play(c);
        } else if (cmd.name == "CMD_turnscore") {
            if (wire::cutField(args).toInt() == c.seat && c.myTurn) {
                c.turnPoints = args.toInt();
                c.awaitDice = c.n;
            }
        } else if (cmd.name == "CMD_nextplayer") {
            c.current = args.toInt();
            c.turnPoints = 0;
            // A turn is played only while gameOn, so nothing is played before the host starts a
            // game.
            c.myTurn = c.current == c.seat && gameOn;
            c.awaitDice = -1;
            c.clicks.clear(); // whatever was left belongs to a turn that is over
            if (c.myTurn) play(c);
        } else if (cmd.name == "CMD_pondle" || cmd.name == "CMD_hisscore" || cmd.name == "CMD_notenough" ||
                   cmd.name == "CMD_timeup") {
            // These end this seat's turn; timeup ends it whatever seat it names.
            if (wire::cutField(args).toInt() == c.seat || cmd.name == "CMD_timeup") c.myTurn = false;
        } else if (cmd.name == "CMD_winner" || cmd.name == "CMD_fwinner" || cmd.name == "CMD_teamwinner") {
            c.myTurn = false;
            // Only the host counts a game end, so four honest clients do not count it four times.
            // The next game starts 200 ms later.
            if (c.index == 0 && gameOn) {
                gameOn = false;
                ++games;
                startAt = Clock::now() + std::chrono::milliseconds(200);
            }
        }
    };

    // Reads at most eight times per wakeup so one busy socket cannot hold the loop. Zero bytes or
    // a hard error closes the client.
    auto readFrom = [&](Client &c) {
        char buf[65536];
        for (int k = 0; k < 8 && c.fd >= 0; ++k) {
            const ssize_t got = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                hang(c, false);
                return;
            }
            if (got < 0) return;
            QByteArrayList msgs;
            c.splitter.feed(QByteArray(buf, got), msgs);
            for (const QByteArray &m : msgs)
                handleMessage(c, m);
        }
    };

    // Hostile behaviour, one step.
    auto misbehave = [&](Client &c) {
        const auto now = Clock::now();
        const QByteArray seat = QByteArray::number(c.seat);
        switch (c.kind) {
        case Kind::Flooder: {
            // 200 chat frames go out in a single send.
            QByteArray burst;
            for (int i = 0; i < 200; ++i)
                burst += "CMD_chat+" + seat + "+flood|clRed" + T;
            blurt(c, burst);
            c.nextAct = now + std::chrono::milliseconds(100);
            break;
        }
        case Kind::Spammer:
            blurt(c, "CMD_chat+" + seat + "+spam|clRed" + T + "CMD_action+" + seat + "+spams|clRed" + T);
            c.nextAct = now + std::chrono::milliseconds(40);
            break;
        case Kind::Garbage: {
            // Sends 1 to 2048 bytes. Each byte is the terminator with chance 1 in 64, otherwise a
            // value from 0 to 254.
            QByteArray junk(1 + rng() % 2048, Qt::Uninitialized);
            for (char &ch : junk)
                ch = char(rng() % 64 == 0 ? 0xFF : rng() % 255);
            blurt(c, junk);
            c.nextAct = now + std::chrono::milliseconds(30);
            break;
        }
        case Kind::Unending:
            // 4096 bytes every 5 ms, about 800 KB/s, with no terminator at all.
            blurt(c, QByteArray(4096, 'u'));
            c.nextAct = now + std::chrono::milliseconds(5);
            break;
        case Kind::NonReader:
            // Long chats come back to it, and to everyone: its unread backlog grows at the server.
            blurt(c, "CMD_chat+" + seat + "+" + QByteArray(30000, 'n') + "|clRed" + T);
            c.nextAct = now + std::chrono::milliseconds(100);
            break;
        case Kind::Resetter:
            // The age limit is drawn again at each step, between 300 and 699 ms. The last chat is
            // left unterminated before the reset.
            if (msSince(c.bornAt) > 300 + rng() % 400) {
                blurt(c, "CMD_chat+" + seat + "+half a mess");
                hang(c, true);
                return;
            }
            blurt(c, "CMD_chat+" + seat + "+bye soon|clRed" + T);
            c.nextAct = now + std::chrono::milliseconds(50);
            break;
        case Kind::Vanisher:
            // Randomly resets or closes normally; hang sets when it comes back.
            hang(c, rng() % 2);
            return;
        case Kind::Idler:
            // Idlers wake every 5 s only to drain their input below.
            c.nextAct = now + std::chrono::seconds(5);
            break;
        case Kind::Impersonator: {
            // Uses the current seat as the host sees it, or 1 before any turn.
            const QByteArray cur = QByteArray::number(clients[0].current ? clients[0].current : 1);
            const QByteArray lies[] = {
                "CMD_throwdice+" + cur,      "CMD_usedice+" + cur + "+" + QByteArray::number(1 + rng() % 6),
                "CMD_turndone+" + cur,       "CMD_chat+1+fake host|clRed",
                "CMD_action+2+fakes|clRed",  "CMD_kickhim+1+2+",
                "CMD_startgame+z+t+50+6+Me", "CMD_logininfo+1+3.0.7+Mallory",
                "CMD_justwatch+3+1",         "CMD_unsetdice+" + cur + "+1",
            };
            blurt(c, lies[rng() % std::size(lies)] + T);
            c.nextAct = now + std::chrono::milliseconds(30);
            break;
        }
        case Kind::Honest:
            break;
        }
        if (c.fd >= 0 && c.kind != Kind::NonReader) {
            // Hostile readers read and forget, so only the non-reader fills its backlog.
            char buf[65536];
            for (int k = 0; k < 8 && ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT) > 0; ++k) {
            }
        }
    };

    std::vector<pollfd> fds;
    // Rebuilds the poll list on each call, since clients close and reconnect; who maps each entry
    // back to its client. A NonReader is never polled for input.
    auto pollOnce = [&](int waitMs) {
        fds.clear();
        std::vector<size_t> who;
        for (size_t at = 0; at < clients.size(); ++at) {
            Client &c = clients[at];
            if (c.fd < 0) continue;
            short ev = 0;
            if (c.kind != Kind::NonReader) ev |= POLLIN;
            if (c.connecting || !c.out.isEmpty()) ev |= POLLOUT;
            fds.push_back({c.fd, ev, 0});
            who.push_back(at);
        }
        if (::poll(fds.data(), fds.size(), waitMs) <= 0) return;
        for (size_t i = 0; i < fds.size(); ++i) {
            Client &c = clients[who[i]];
            // Skips entries whose client was closed or given a new socket earlier in this pass.
            if (c.fd != fds[i].fd) continue;
            // The first POLLOUT marks the connect as done and flushes any honest backlog.
            if (fds[i].revents & POLLOUT) {
                c.connecting = false;
                if (!c.out.isEmpty()) sendNow(c, {});
            }
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                // Honest clients read even on hang-up, so recv reports the close and hang counts
                // the loss. Hostile ones are closed at once.
                if (c.kind == Kind::Honest)
                    readFrom(c);
                else if (fds[i].revents & (POLLHUP | POLLERR))
                    hang(c, false);
                else
                    readFrom(c);
            }
        }
    };

    // Honest clients first, in seat order, so the host holds seat 1.
    for (int i = 0; i < Honest; ++i) {
        connectClient(clients[size_t(i)]);
        for (int k = 0; k < 500 && !clients[size_t(i)].loggedIn; ++k)
            pollOnce(10);
        if (!clients[size_t(i)].loggedIn) {
            std::fprintf(stderr, "honest client %d could not log in\n", i);
            return 1;
        }
    }
    for (size_t i = Honest; i < clients.size(); ++i)
        connectClient(clients[i]);
    // The first game starts at once.
    startAt = Clock::now();

    const Clock::time_point endAt = Clock::now() + std::chrono::seconds(seconds);
    Clock::time_point nextChat = Clock::now();
    int chatter = 0;
    while (Clock::now() < endAt) {
        const auto now = Clock::now();
        if (!gameOn && now >= startAt) {
            gameOn = true;
            sendNow(clients[0], "CMD_startgame+n+f+1500+5+Host" + T);
        }
        // A chat is due every 250 ms, rotating through the four honest clients, so each chats once
        // a second.
        if (now >= nextChat) {
            // Each honest client chats once a second, in turn.
            Client &c = clients[size_t(chatter)];
            chatter = (chatter + 1) % Honest;
            if (c.fd >= 0 && c.loggedIn) {
                const QByteArray id = QByteArray::number(c.index) + "-" + QByteArray::number(++c.seq);
                // Honest copies are due, the sender's own included.
                pending.insert(id, {now, Honest});
                expected += Honest;
                sendNow(c, "CMD_chat+" + QByteArray::number(c.seat) + "+#" + id + "|clTeal" + T);
            }
            nextChat = now + std::chrono::milliseconds(1000 / Honest);
        }
        for (int i = 0; i < Honest; ++i) {
            Client &c = clients[size_t(i)];
            // One queued click per honest client every 30 ms.
            if (!c.clicks.isEmpty() && now >= c.nextClick && c.fd >= 0) {
                sendNow(c, c.clicks.takeFirst());
                c.nextClick = now + std::chrono::milliseconds(30);
            }
        }
        // Closed hostiles reconnect when due. Open ones act only after their connect completes.
        for (Client &c : clients) {
            if (c.kind == Kind::Honest) continue;
            if (c.fd < 0) {
                if (now >= c.nextAct) connectClient(c);
            } else if (!c.connecting && now >= c.nextAct) {
                misbehave(c);
            }
        }
        // The 2 ms poll bounds how late any timed step can run.
        pollOnce(2);
    }
    // Let the last chats arrive.
    for (int k = 0; k < 1500 && !pending.isEmpty(); ++k)
        pollOnce(2);

    // Read while the server still runs, since the /proc entry goes away with the process.
    const qint64 rssKb = peakRssKb(pid);
    bool survived = server.state() == QProcess::Running;
    // One more honest newcomer must still be served.
    if (survived) {
        // Hostiles are dropped first, so the probe logs in with only honest clients left.
        for (Client &c : clients)
            if (c.kind != Kind::Honest) hang(c, false);
        Client probe;
        probe.index = 99;
        connectClient(probe);
        clients.push_back(probe);
        // The probe is an Honest client with index 99, given up to 1000 polls of 5 ms.
        for (int k = 0; k < 1000 && !clients.back().loggedIn; ++k)
            pollOnce(5);
        survived = clients.back().loggedIn;
        --honestLost; // the probe's own close is not a loss
        hang(clients.back(), false);
    }
    server.terminate();
    // A server that ignores terminate for 10 s is killed and counts as not surviving.
    if (!server.waitForFinished(10000)) {
        server.kill();
        server.waitForFinished(5000);
        survived = false;
    }
    // Survival also needs a normal exit with code 0.
    survived = survived && server.exitStatus() == QProcess::NormalExit && server.exitCode() == 0;

    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[size_t(p * double(latencies.size() - 1))];
    };
    std::printf("%d s, %d honest and %zu hostile clients, %lld hostile connections\n", seconds, Honest,
                clients.size() - 1 - Honest, (long long)hostileConnects);
    std::printf("games finished %lld\n", (long long)games);
    std::printf("honest chat copies expected %lld, received %lld, forged %lld, honest clients dropped %lld\n",
                (long long)expected, (long long)received, (long long)forged, (long long)honestLost);
    std::printf("honest chat latency (send to last honest copy): p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                pct(0.5), pct(0.99), pct(1.0));
    std::printf("server peak RSS %.1f MB\n", double(rssKb) / 1024.0);
    std::printf("server survived: %s\n", survived ? "yes" : "no");
    // Exits with 1 unless the server survived, every expected copy arrived, nothing was forged and
    // no honest client was dropped.
    const bool ok = survived && expected == received && forged == 0 && honestLost == 0;
    return ok ? 0 : 1;
}
