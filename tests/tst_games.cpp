// Whole games played by the computer for six watching players, over many seeds and every
// kind of game: each must end with a winner, totals only grow, and every message is well formed.
#include "fakepeer.h"
#include "net/protocol.h"

#include <QHash>
#include <QTest>

namespace
{

// Server-to-window messages and how many "+"-separated fields each carries (-1: free text rest).
bool wellFormed(const QByteArray &m)
{
    // A message passes only if its name is listed here, it has exactly that many "+"-separated
    // fields, and wire::toInt accepts each field.
    static const QHash<QByteArray, int> numericFields = {
        {"CMD_sendlogininfo", 1}, {"CMD_dice", 3},       {"CMD_udice", 2},     {"CMD_rolldice", 1},
        {"CMD_turnscore", 2},     {"CMD_hisscore", 3},   {"CMD_notenough", 1}, {"CMD_pondle", 1},
        {"CMD_mondlepoints", 1},  {"CMD_fwinner", 1},    {"CMD_winner", 1},    {"CMD_nextplayer", 1},
        {"CMD_justwatching", 2},  {"CMD_loadscores", 7},
    };
    const wire::Command c = wire::splitCommand(m);
    // A team mate's score must have four plus signs and end with one.
    if (c.name == "CMD_teammatescore") return c.args.count('+') == 4 && c.args.endsWith('+');
    // The team winner must be one of the two team names.
    if (c.name == "CMD_teamwinner") return c.args == "The Black Team" || c.args == "The Orange Team";
    // These carry free text and are accepted without further checks.
    if (c.name == "CMD_startgame" || c.name == "CMD_newplayerinfo" || c.name == "CMD_existingplayers" ||
        c.name == "CMD_timeup")
        return true;
    const auto it = numericFields.find(c.name);
    // Any name not listed above fails.
    if (it == numericFields.end()) return false;
    const QByteArrayList fields = c.args.split('+');
    if (fields.size() != *it) return false;
    for (const QByteArray &f : fields)
        if (!wire::toInt(f)) return false;
    return true;
}

} // namespace

class TestGames : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds the game options passed when the all-computer game is started with six seats.
    void computerPlaysWholeGames_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::newRow("5 dice") << QByteArray("n+f+5000+5");
        QTest::newRow("6 dice") << QByteArray("n+f+10000+6");
        QTest::newRow("6 dice mondle") << QByteArray("z+f+10000+6");
        QTest::newRow("5 dice team") << QByteArray("n+t+5000+5");
        QTest::newRow("6 dice team mondle") << QByteArray("z+t+20000+6");
    }
    void computerPlaysWholeGames()
    {
        QFETCH(QByteArray, options);
        // endings[0] counts games ending in CMD_fwinner and endings[1] those ending in CMD_winner
        // or CMD_teamwinner.
        int endings[3] = {0, 0, 0};
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            FakeTable t;
            t.random.state = seed;
            t.startComputerOnlyGame(options, 6);

            std::array<qint32, 7> totals{};
            int steps = 0;
            while (t.game().running()) {
                // More than 200000 steps counts as a game that never ends.
                QVERIFY2(++steps < 200000, "game did not end");
                if (!t.stepComputerGame()) QFAIL("nothing drives the game on");
                for (int s = 1; s <= 6; ++s) {
                    // No seat's total may ever drop from one step to the next.
                    QVERIFY(t.game().player(s).total >= totals[s]);
                    totals[s] = t.game().player(s).total;
                }
            }
            // Every message seat 2 received must be well formed.
            const QByteArrayList &seen = t.peers[2]->received;
            for (const QByteArray &m : seen)
                QVERIFY2(wellFormed(m), m.constData());
            // Everyone saw the same game (each seat but its own throws' "CMD_rolldice").
            auto game = [](const QByteArrayList &all) {
                QByteArrayList out;
                bool started = false;
                for (const QByteArray &m : all) {
                    started = started || m.startsWith("CMD_startgame+");
                    if (started && !m.startsWith("CMD_rolldice+")) out << m;
                }
                return out;
            };
            QCOMPARE(game(seen), game(t.peers[5]->received));
            const QByteArray last = seen.last();
            if (last.startsWith("CMD_fwinner+"))
                ++endings[0];
            else if (last.startsWith("CMD_winner+") || last.startsWith("CMD_teamwinner+"))
                ++endings[1];
            else
                QFAIL(last.constData());
            // Once the game is over, neither the computer nor the clock may still be running.
            QVERIFY(!t.game().computerActive());
            QVERIFY(!t.game().clockActive());
        }
        // At least one of the 40 games must end with a plain winner.
        QVERIFY(endings[1] > 0);
    }

    // Plays a whole game twice with seed 99 and once with seed 100; the same seed must give the
    // host the same bytes and a different seed different ones.
    void seededGamesRepeatByteForByte()
    {
        auto play = [](uint32_t seed) {
            FakeTable t;
            t.random.state = seed;
            FakePeer &host = t.join("Host");
            host.request("CMD_startgame+z+f+10000+6+Host");
            host.request("CMD_justwatch+1+1");
            t.pump();
            while (t.game().running()) {
                // The timers are called directly: the computer's timer while it is active, the
                // delay timer otherwise.
                if (t.game().computerActive())
                    t.game().computerplayTimer();
                else
                    t.game().delayTimer();
            }
            return host.received;
        };
        const QByteArrayList a = play(99);
        QCOMPARE(a, play(99));
        QVERIFY(a != play(100));
    }
};

QTEST_GUILESS_MAIN(TestGames)
#include "tst_games.moc"
