// The strong computer player: positions where the right move is plain, the rules it must keep on
// any throw, and whole games at the server with its pacing.
#include "fakepeer.h"
#include "server/strong.h"

#include <QTest>
#include <random>

namespace
{

// Faces and states as digit strings, die 1 first; five digits for a five-dice game.
DiceTable table(const QByteArray &faces, const QByteArray &states)
{
    DiceTable t{};
    t[6] = {0, SetAside};
    for (int k = 0; k < faces.size(); ++k)
        t[k + 1] = {faces[k] - '0', states[k] - '0'};
    return t;
}

const StrongBrain &brain(int n, int target)
{
    static const StrongBrain five(5, 10000), six(6, 10000), sixShort(6, 5000);
    if (target == 5000) return sixShort;
    return n == 5 ? five : six;
}

// Scores the move on a copy of the table: its points, or -1 when it selects a die that is not
// free or that the scoring leaves idle.
int pointsOf(int n, const DiceTable &dice, const ComputerMove &move)
{
    DiceTable t = dice;
    for (int d : move.selections) {
        if (t[d].state != Free) return -1;
        t[d].state = Selected;
    }
    const int points = scoreSelection(n, t);
    for (int d : move.selections)
        if (t[d].state != SetAside) return -1;
    return points;
}

// Whether any selection of free dice scores.
bool anythingScores(int n, const DiceTable &dice)
{
    for (unsigned mask = 1; mask < 64; ++mask) {
        DiceTable t = dice;
        for (int k = 1; k <= n; ++k)
            if ((mask >> (k - 1)) & 1 && t[k].state == Free) t[k].state = Selected;
        if (scoreSelection(n, t) > 0) return true;
    }
    return false;
}

} // namespace

class TestStrong : public QObject
{
    Q_OBJECT
private slots:
    void plainChoices_data()
    {
        QTest::addColumn<QByteArray>("faces");
        QTest::addColumn<QByteArray>("states");
        QTest::addColumn<int>("turnPoints");
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("leader");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<bool>("throwAgain");

        // The last turn, 3000 behind: never stop short of the leader, whatever the risk.
        QTest::newRow("closing, behind, six fresh dice")
            << QByteArray("523441") << QByteArray("000000") << 0 << 7100 << 10100 << true << true;
        QTest::newRow("closing, behind, one die left")
            << QByteArray("523441") << QByteArray("000000") << 2500 << 7100 << 10100 << true << true;
        QTest::newRow("closing, five dice, two left")
            << QByteArray("15152") << QByteArray("22200") << 2700 << 7000 << 10000 << true << true;
        QTest::newRow("closing, past the leader")
            << QByteArray("523441") << QByteArray("000000") << 2900 << 7100 << 10100 << true << false;
        // Far ahead: banking passes the target and leaves the rival one turn for 7000.
        QTest::newRow("far ahead, bank at the target")
            << QByteArray("152346") << QByteArray("000000") << 400 << 9500 << 3000 << false << false;
        QTest::newRow("far ahead, five dice")
            << QByteArray("15234") << QByteArray("00000") << 400 << 9500 << 3000 << false << false;
        // First score: below 350 a bank is refused; at 400 with one die left the risk is not worth it.
        QTest::newRow("first score, 150 of 350")
            << QByteArray("152346") << QByteArray("000000") << 0 << 0 << 2000 << false << true;
        QTest::newRow("first score, 150 of 350, one die left")
            << QByteArray("444452") << QByteArray("222200") << 100 << 0 << 2000 << false << true;
        QTest::newRow("first score made, one die left")
            << QByteArray("444416") << QByteArray("222200") << 300 << 0 << 2000 << false << false;
    }
    void plainChoices()
    {
        QFETCH(QByteArray, faces);
        QFETCH(QByteArray, states);
        QFETCH(int, turnPoints);
        QFETCH(int, own);
        QFETCH(int, leader);
        QFETCH(bool, closing);
        QFETCH(bool, throwAgain);
        StrongView v;
        v.n = int(faces.size()) == 5 ? 5 : 6;
        v.dice = table(faces.left(6), states.left(6));
        v.turnPoints = turnPoints;
        v.own = own;
        v.leader = leader;
        v.closing = closing;
        if (!closing) v.rivals = {leader};
        const ComputerMove move = strongplay(brain(v.n, 10000), v);
        QVERIFY(pointsOf(v.n, v.dice, move) > 0);
        QCOMPARE(move.action == ComputerMove::ThrowAgain, throwAgain);
    }

    // Over many random throws and positions: only free dice that score are selected, something is
    // kept whenever something scores, and no turn ends short of 350 before the first score or short
    // of the leader in the closing round.
    void rulesHoldOnAnyThrow()
    {
        std::mt19937 rng(12);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int round = 0; round < 4000; ++round) {
            StrongView v;
            v.n = pick(5, 6);
            v.target = v.n == 6 && pick(0, 1) ? 5000 : 10000;
            v.dice[6] = {0, SetAside};
            int freeDice = 0;
            for (int k = 1; k <= v.n; ++k) {
                v.dice[k] = {pick(1, 6), pick(0, 2) == 0 ? SetAside : Free};
                freeDice += v.dice[k].state == Free;
            }
            if (freeDice == 0) v.dice[1].state = Free;
            v.turnPoints = 50 * pick(0, 40);
            v.throws = pick(0, 3);
            v.own = pick(0, 2) == 0 ? 0 : 50 * pick(7, v.target / 50 - 1);
            v.leader = 50 * pick(0, v.target / 50 + 20);
            v.closing = v.leader >= v.target && pick(0, 1);
            v.pool = pick(0, 1) ? 50 * pick(0, 30) : 0;
            if (!v.closing) v.rivals = {v.leader};
            const QByteArray where = QByteArray::number(round);

            const ComputerMove move = strongplay(brain(v.n, v.target), v);
            const int points = pointsOf(v.n, v.dice, move);
            QVERIFY2(points >= 0, where);
            if (checkforvindle(v.n, v.dice)) continue; // any request wins
            QCOMPARE(points > 0, anythingScores(v.n, v.dice));
            if (points == 0 || move.action == ComputerMove::ThrowAgain) continue;
            const int banked = v.turnPoints + points;
            QVERIFY2(v.own >= 350 || v.own + banked >= 350, where);
            if (v.closing) QVERIFY2(v.own + banked + (v.throws > 0 ? v.pool : 0) >= v.leader, where);
        }
    }

    // The chance of winning after a bank grows with the own total and shrinks with the rival's, for
    // both dice counts and short and long games; past the target only the rival's last turn is left.
    // Just short of the target it need not grow: passing it hands the rival the last turn.
    void raceTableIsOrdered()
    {
        for (int n : {5, 6}) {
            for (int target : {5000, 10000, 17000}) {
                const StrongBrain b(n, target);
                for (int own = 500; own < target + 2000; own += 250) {
                    for (int rival = 0; rival < target; rival += 250) {
                        const QByteArray where = QByteArray::number(n) + " dice, " + QByteArray::number(target) +
                                                 ": " + QByteArray::number(own) + " vs " + QByteArray::number(rival);
                        const double p = b.afterBank(own, rival);
                        QVERIFY2(p >= 0 && p <= 1, where);
                        if (own + 1250 <= target || own >= target)
                            QVERIFY2(b.afterBank(own + 250, rival) >= p - 1e-9, where);
                        QVERIFY2(b.afterBank(own, rival + 250) <= p + 1e-9, where);
                        if (own >= target) QCOMPARE(p, b.holds(own, rival));
                    }
                }
            }
        }
    }

    // The strong player at the server: every kind of game ends with a winner.
    void wholeGames_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<int>("players");
        QTest::newRow("solo, 5 dice") << QByteArray("n+f+5000+5") << 1;
        QTest::newRow("solo, 6 dice, Mondle") << QByteArray("z+f+10000+6") << 1;
        QTest::newRow("six seats") << QByteArray("n+f+5000+6") << 6;
        QTest::newRow("teams, 20000") << QByteArray("z+t+20000+5") << 6;
    }
    void wholeGames()
    {
        QFETCH(QByteArray, options);
        QFETCH(int, players);
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            FakeTable t;
            t.random.state = seed;
            t.server.setComputerPlayer(ComputerPlayer::Strong);
            t.startComputerOnlyGame(options, players);
            for (int steps = 0; t.game().running(); ++steps) {
                QVERIFY2(steps < 200000, "game did not end");
                if (!t.stepComputerGame()) QFAIL("nothing drives the game on");
            }
            const QByteArray last = t.peers[0]->received.last();
            QVERIFY2(last.startsWith("CMD_winner+") || last.startsWith("CMD_teamwinner+") ||
                         last.startsWith("CMD_fwinner+"),
                     last.constData());
        }
    }

    // Each step comes on the third tick after arming, as with the classic player.
    void stepsOnTheThirdTick()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        t.server.setComputerPlayer(ComputerPlayer::Strong);
        t.random.script.append(0); // seat 1 drawn: seat 2, the computer, starts
        t.random.faces({1, 2, 3, 4, 6, 6});
        host.request("CMD_startgame+n+f+10000+6+Host");
        t.pump();
        QCOMPARE(t.game().currentSeat(), 2);
        QVERIFY(t.game().computerActive());
        host.received.clear();
        t.game().computerplayTimer();
        t.game().computerplayTimer();
        QVERIFY(host.received.isEmpty());
        t.game().computerplayTimer();
        QCOMPARE(host.received.value(0), QByteArray("CMD_dice+1+1+1"));
        QCOMPARE(host.received.size(), 1); // the 1 is kept; the throw follows three ticks later
        t.random.faces({5, 2, 3, 4, 6});
        for (int tick = 0; tick < 3; ++tick)
            t.game().computerplayTimer();
        QVERIFY(host.received.contains("CMD_rolldice+2"));
        QVERIFY(host.received.contains("CMD_turnscore+2+100"));
    }
};

QTEST_GUILESS_MAIN(TestStrong)
#include "tst_strong.moc"
