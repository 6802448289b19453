// vindle-server: the game server without a player window, for games that no player hosts.
#include "net/protocol.h"
#include "net/sock.h"
#include "server/randomsource.h"
#include "server/tserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The read end [0] is watched by the event loop and the write end [1] is used by onSignal; both
// stay -1 until pipe2 succeeds.
int signalPipe[2] = {-1, -1};

// The handler only writes one byte, because write is async-signal-safe, while Qt calls and the
// server shutdown are not safe in a signal handler.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto r = ::write(signalPipe[1], &c, 1);
}

// Parses a whole number within [lo, hi]; prints what is wrong otherwise.
bool parseNumber(const QCommandLineParser &p, const QString &name, qint64 lo, qint64 hi, qint64 &out)
{
    // An option that was not given leaves `out` at the default main put there.
    if (!p.isSet(name)) return true;
    bool ok = false;
    const QString text = p.value(name);
    out = text.toLongLong(&ok);
    // For example, --port 70000 parses but fails 0..65535, so this prints the message and main
    // exits with 2.
    if (!ok || out < lo || out > hi) {
        std::fprintf(stderr, "vindle-server: --%s must be a whole number from %lld to %lld, not \"%s\"\n",
                     qPrintable(name), lo, hi, qPrintable(text));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("vindle-server");
    QCoreApplication::setApplicationVersion(proto::Version);

    QCommandLineParser parser;
    parser.setApplicationDescription("Vindle game server without a player window.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {"port", "TCP port to listen on (0 picks a free one).", "N", QString::number(proto::GamePort)},
        {"listen",
         "Local addresses to listen on, comma separated, each for its own family (default: every "
         "address, IPv4 and IPv6).",
         "ADDRESSES"},
        {"seed", "Start state of the random generator (default: the time of day).", "N"},
        {"bot-speed", "Interval of the computer player's timer.", "MS", "750"},
        {"computer", "How the computer plays: classic or strong.", "NAME", "classic"},
        {"turn-pause", "Pause between the end of a turn and the next turn.", "MS", "2000"},
        {"turn-time", "Seconds a player has for one turn.", "S", "300"},
    });
    parser.process(app);
    // Exit code 2 marks a usage error. Code 1 is kept for a listen failure.
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vindle-server: unexpected argument \"%s\" (see --help)\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }

    // These defaults repeat the option defaults, so an unset option keeps the same value either
    // way.
    qint64 port = proto::GamePort, seed = RandomSource::timeOfDaySeed(), botSpeed = 750, pause = 2000,
           turnTime = 300;
    if (!parseNumber(parser, "port", 0, 65535, port) || !parseNumber(parser, "seed", 0, 0xFFFFFFFFll, seed) ||
        !parseNumber(parser, "bot-speed", 1, 600000, botSpeed) ||
        !parseNumber(parser, "turn-pause", 0, 600000, pause) ||
        !parseNumber(parser, "turn-time", 1, 86400, turnTime))
        return 2;
    const QString computer = parser.value("computer");
    if (computer != "classic" && computer != "strong") {
        std::fprintf(stderr, "vindle-server: --computer must be classic or strong, not \"%s\"\n",
                     qPrintable(computer));
        return 2;
    }

    // The seed was checked to 0..0xFFFFFFFF, so the uint32_t cast keeps its value.
    RandomSource random{uint32_t(seed)};
    TServer server(random);
    server.setBotSpeed(int(botSpeed));
    server.setTurnPause(int(pause));
    server.setTurnTime(int(turnTime));
    server.setComputerPlayer(computer == "strong" ? ComputerPlayer::Strong : ComputerPlayer::Classic);
    QObject::connect(&server, &TServer::scoringWrong,
                     [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });

    server.setPortName(QString::number(port));
    server.setListenAddress(parser.value("listen"));
    // startListening reports failure by throwing ESockException, which ends the process with 1
    // before any event loop runs.
    try {
        server.startListening();
    } catch (const ESockException &e) {
        std::fprintf(stderr, "vindle-server: %s\n", qPrintable(e.text));
        return 1;
    }
    // listeningPort is printed rather than `port`, so --port 0 shows the free port actually
    // chosen.
    std::printf("vindle-server %s listening on port %u\n", proto::Version, unsigned(server.listeningPort()));
    // The flush makes the line visible at once when stdout is a pipe or file and not a terminal.
    std::fflush(stdout);

    // SIGINT/SIGTERM reach the event loop through a pipe, so shutdown runs on the main thread.
    if (::pipe2(signalPipe, O_CLOEXEC) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        // The lambda captures server and app by reference, which holds because both live until
        // exec returns.
        QObject::connect(notifier, &QSocketNotifier::activated, [&] {
            char c;
            // Reading the byte drains the pipe, so the notifier does not fire again for the same
            // signal.
            [[maybe_unused]] auto r = ::read(signalPipe[0], &c, 1);
            server.closeAll();
            app.quit();
        });
        // The handlers are installed only when the pipe exists. If pipe2 fails, SIGINT and SIGTERM
        // keep their default action and end the process without closeAll.
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
    }
    return app.exec();
}
