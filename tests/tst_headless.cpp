// vindle-server as a program: option checks, and a raw client that plays a whole seeded game
// against the computer twice and gets the same bytes both times.
#include "net/wire.h"
#include "server/computer.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTest>

namespace
{

// Starts the server on port 0 so the system picks a free port, listening only on loopback, with
// any extra options appended after these. The caller owns the returned process and must read its
// port with portOf before connecting.
QProcess *startServer(QStringList args)
{
    auto *p = new QProcess;
    p->start(VINDLE_SERVER_PATH, QStringList{"--port", "0", "--listen", "127.0.0.1"} + args);
    return p;
}

// Waits up to 10 s for the server's first output line and takes its last space-separated word as
// the port. For example, a line ending in " 40123" gives 40123. A timeout, or a last word that is
// not a number, gives 0, which the callers' QVERIFY(port) rejects.
quint16 portOf(QProcess &p)
{
    if (!p.waitForReadyRead(10000)) return 0;
    return quint16(p.readLine().trimmed().split(' ').last().toUInt());
}

// Plays seat 1 with the computer player's own rules until the game is decided; returns every
// byte the server sent.
QByteArray playOneGame(quint16 port)
{
    // Connects with a bare socket and the wire splitter, with no client library, so every byte the
    // server sends is seen unaltered.
    QTcpSocket sock;
    sock.connectToHost("127.0.0.1", port);
    if (!sock.waitForConnected(10000)) return {};
    QByteArray stream;
    wire::Splitter splitter;
    DiceTable dice{};
    // n is the number of dice, six here. turnPoints is seat 1's points so far this turn.
    // awaitingDice counts the die reports still due after a turnscore before the table is complete
    // enough to decide.
    int n = 6, turnPoints = 0, awaitingDice = 0;
    bool over = false;
    // Asks the computer player's own rule for the dice table as it stands. It sends one usedice
    // per chosen die, then throwdice or turndone. Everything goes in one write, so the server
    // reads the selections before the action.
    auto decide = [&] {
        const ComputerMove move = cplay(n, dice, turnPoints);
        QByteArray out;
        for (int d : move.selections)
            out += "CMD_usedice+1+" + QByteArray::number(d) + wire::Terminator;
        out += QByteArray(move.action == ComputerMove::ThrowAgain ? "CMD_throwdice+1" : "CMD_turndone+1") +
               wire::Terminator;
        sock.write(out);
        sock.flush();
    };
    QElapsedTimer clock;
    clock.start();
    // Ends when a winner is announced, after 2 minutes in total, or after 30 s with nothing
    // received.
    while (!over && clock.elapsed() < 120000 && sock.waitForReadyRead(30000)) {
        const QByteArray bytes = sock.readAll();
        // Records the raw bytes before splitting, so the comparison covers the whole transcript
        // exactly as sent.
        stream += bytes;
        QByteArrayList msgs;
        // The splitter keeps a message cut across two reads and appends only complete messages to
        // msgs.
        splitter.feed(bytes, msgs);
        for (const QByteArray &m : msgs) {
            wire::Command c = wire::splitCommand(m);
            const QByteArrayList f = c.args.split('+');
            if (c.name == "CMD_sendlogininfo") {
                // Answers the login prompt with a login and a start-game request in the same
                // write.
                sock.write("CMD_logininfo+1+3.0.7+Raw" + QByteArray(1, wire::Terminator) +
                           "CMD_startgame+n+f+5000+6+Raw" + wire::Terminator);
                sock.flush();
            } else if (c.name == "CMD_dice") {
                // f[0] is the die index and f[1] its face. A third field of "0" frees the die. Any
                // other value turns a Free die into Selected and leaves a set-aside die as it is.
                Die &die = dice[f[0].toInt()];
                die.face = f[1].toInt();
                if (f[2] == "0")
                    die.state = Free;
                else if (die.state == Free)
                    die.state = Selected;
                // The decrement runs only while a turnscore is waiting. The sixth report after it
                // completes the table and triggers the decision.
                if (awaitingDice && --awaitingDice == 0) decide();
            } else if (c.name == "CMD_udice") {
                dice[f[0].toInt()] = {f[1].toInt(), SetAside};
                if (awaitingDice && --awaitingDice == 0) decide();
            } else if (c.name == "CMD_turnscore" && f[0] == "1") {
                turnPoints = f[1].toInt();
                awaitingDice = n;
            } else if (c.name == "CMD_nextplayer") {
                turnPoints = 0;
                // At the start of seat 1's turn, it decides at once on the table as it stands.
                if (f[0] == "1") decide();
            } else if (c.name == "CMD_winner" || c.name == "CMD_fwinner" || c.name == "CMD_teamwinner") {
                over = true;
            }
        }
    }
    // A timeout or a dropped connection gives an empty result, which the callers' checks then
    // reject.
    return over ? stream : QByteArray();
}

} // namespace

class TestHeadless : public QObject
{
    Q_OBJECT
private slots:
    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("port") << QStringList{"--port", "70000"} << "--port";
        QTest::newRow("seed") << QStringList{"--seed", "-1"} << "--seed";
        QTest::newRow("bot speed") << QStringList{"--bot-speed", "fast"} << "--bot-speed";
        QTest::newRow("turn time") << QStringList{"--turn-time", "0"} << "--turn-time";
        QTest::newRow("computer") << QStringList{"--computer", "clever"} << "--computer";
        QTest::newRow("stray argument") << QStringList{"extra"} << "extra";
    }
    // The server gets only the bad arguments. It must stop within 10 s with a nonzero code, and
    // its error output must name the offending option or word.
    void badOptionsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        QProcess p;
        p.start(VINDLE_SERVER_PATH, args);
        QVERIFY(p.waitForFinished(10000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(QString(p.readAllStandardError()).contains(complaint));
    }

    // A second server on the port the first already holds must exit with code 1 and the bind
    // message. The first must still shut down cleanly afterwards.
    void portInUseIsReported()
    {
        std::unique_ptr<QProcess> first(startServer({}));
        const quint16 port = portOf(*first);
        QVERIFY(port);
        QProcess second;
        second.start(VINDLE_SERVER_PATH, {"--port", QString::number(port), "--listen", "127.0.0.1"});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(QString(second.readAllStandardError()).contains("Listen - Error Binding Socket"));
        first->terminate(); // SIGTERM: closes its connections and exits 0
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
    }

    // Each pass starts a fresh server with the same seed and speeds and plays a whole game.
    // Byte-equal transcripts show the seed alone fixes every throw and every computer move.
    void seededGameRepeatsByteForByte()
    {
        QByteArray streams[2];
        for (QByteArray &stream : streams) {
            std::unique_ptr<QProcess> server(
                startServer({"--seed", "7", "--bot-speed", "5", "--turn-pause", "10"}));
            const quint16 port = portOf(*server);
            QVERIFY(port);
            stream = playOneGame(port);
            server->terminate();
            server->waitForFinished(10000);
        }
        QVERIFY(!streams[0].isEmpty());
        QCOMPARE(streams[0], streams[1]);
        // Checks that the transcript ends in a decided game, not merely that both runs failed the
        // same way.
        QVERIFY(streams[0].contains("CMD_winner+") || streams[0].contains("CMD_fwinner+"));
    }

    void strongComputerPlaysToTheEnd()
    {
        std::unique_ptr<QProcess> server(
            startServer({"--seed", "11", "--bot-speed", "5", "--turn-pause", "10", "--computer", "strong"}));
        const quint16 port = portOf(*server);
        QVERIFY(port);
        const QByteArray stream = playOneGame(port);
        server->terminate();
        server->waitForFinished(10000);
        QVERIFY(stream.contains("CMD_winner+") || stream.contains("CMD_fwinner+"));
        QVERIFY(stream.contains("CMD_turnscore+2+")); // seat 2, the computer, scored on its own
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
