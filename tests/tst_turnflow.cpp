// The game behind the server: start, rotation, throws, banking, the first score, Pondles, the
// Mondle pool, hot dice, Vindles, teams, the closing round, the turn clock and the computer taking over.
// Dice are scripted; timers are driven by calling their handlers.
#include "fakepeer.h"

#include <QTest>

namespace
{

// Starts a game from the host's window; the drawn seat's successor gets the first turn.
void start(FakeTable &t, const QByteArray &options, int drawnSeat, std::initializer_list<int> faces)
{
    // The draw takes the seat number less one, so drawnSeat 4 is scripted as 3; the faces below
    // are then used by the first turn's throw, which happens inside this call.
    t.random.script.append(uint32_t(drawnSeat - 1));
    t.random.faces(faces);
    // The third option field is the target score and the fourth the dice count (see
    // badStartFieldsFallBack). The Mondle-pool tests start with "z" in the first field, and the
    // team tests with "t" in the second.
    t.peers[0]->request("CMD_startgame+" + options + "+Host");
    // All queued requests are delivered and answered before the test's next assertion.
    t.pump();
}

// Ends the pause between turns with the next turn's dice scripted.
void nextTurn(FakeTable &t, std::initializer_list<int> faces)
{
    t.random.faces(faces);
    // QVERIFY returns from this void helper when it fails, so a missing pause stops the test
    // before delayTimer would start a turn that was never ended.
    QVERIFY(t.game().pauseActive());
    t.game().delayTimer();
}

void send(FakeTable &t, FakePeer &p, const QByteArray &request)
{
    // One raw request, used where a test needs a malformed or out-of-turn message that play()
    // cannot build.
    p.request(request);
    t.pump();
}

// Selects the given dice and sends the closing request ("throwdice" or "turndone").
void play(FakeTable &t, FakePeer &p, std::initializer_list<int> dice, const char *then)
{
    // Every usedice is queued before the closing request and only one pump runs, so the server
    // sees the selections first and in the listed order.
    const QByteArray seat = QByteArray::number(p.seat);
    for (int d : dice)
        p.request("CMD_usedice+" + seat + "+" + QByteArray::number(d));
    p.request("CMD_" + QByteArray(then) + "+" + seat);
    t.pump();
}

const std::initializer_list<int> Bank500 = {5, 5, 5, 2, 3, 4}; // dice 1-3 are worth 500
const std::initializer_list<int> Nothing = {2, 2, 3, 3, 4, 6}; // die 1 alone scores nothing

} // namespace

class TestTurnFlow : public QObject
{
    Q_OBJECT
private slots:
    // A lone player rotates with seat 2, played by the computer, and never with the other empty
    // seats.
    void soloGameAlternatesWithSeatTwo()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        // Seat 4 is drawn, but its successors 5 and 6 are empty, so the rotation wraps round to
        // seat 1.
        start(t, "n+f+10000+6", 4, Nothing);
        QCOMPARE(host.received.mid(2, 1), QByteArrayList{"CMD_startgame+Host+n+f+10000+6+"});
        QCOMPARE(t.game().currentSeat(), 1); // 4 drawn: seats 5 and 6 are empty
        QCOMPARE(host.received.last(), QByteArray("CMD_nextplayer+1"));
        // Die 1 is a 2 here and scores nothing, so seat 1 banks nothing and the turn still passes
        // on.
        play(t, host, {1}, "turndone");
        nextTurn(t, Nothing);
        QCOMPARE(t.game().currentSeat(), 2);
        QVERIFY(t.game().computerActive()); // the empty seat 2 is the computer's
        // findplayer is called directly to advance the rotation; from seat 2 it skips empty seats
        // 3 to 6 and wraps to 1.
        t.game().findplayer();
        QCOMPARE(t.game().currentSeat(), 1);
    }

    void rotationSkipsEmptySeatsButTwo()
    {
        FakeTable t;
        t.join("A");
        t.join("B");
        t.join("C");
        t.join("D");
        // Seat 3 leaves before the start, leaving a gap in the middle of the rotation.
        t.peers[2]->close(); // seats 1, 2 and 4 remain
        // Seat 6 is drawn and empty, so the first turn wraps to seat 1; five faces match the
        // five-dice game.
        start(t, "n+f+10000+5", 6, {2, 2, 3, 3, 4});
        QList<int> order{t.game().currentSeat()};
        for (int i = 0; i < 3; ++i) {
            t.game().findplayer();
            order << t.game().currentSeat();
        }
        // Seat 3, the one that left, and the empty seats 5 and 6 are skipped; seat 2 is occupied
        // here.
        QCOMPARE(order, (QList<int>{1, 2, 4, 1}));
    }

    void badStartFieldsFallBack()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        // "abc" is not a number, so the target falls back to 10000, while the dice count of 6 is
        // kept.
        start(t, "n+f+abc+6", 6, Nothing);
        QCOMPARE(t.game().targetScore(), 10000);
        QCOMPARE(t.game().diceCount(), 6);
        // An unreadable dice count gives 5 dice, not the previous game's 6, which is why only five
        // faces are scripted.
        start(t, "n+f+5000+x", 6, {2, 2, 3, 3, 4});
        QCOMPARE(t.game().targetScore(), 5000);
        QCOMPARE(t.game().diceCount(), 5);
        // With five dice in play, die 6 starts out set aside.
        QCOMPARE(t.game().diceTable()[6].state, int(SetAside));
        // 99 is outside the allowed counts and also falls back to 5.
        start(t, "n+f+5000+99", 6, {2, 2, 3, 3, 4}); // no such dice count
        QCOMPARE(t.game().diceCount(), 5);
        // The startgame broadcast carries the corrected values: the second and third starts both
        // announce 5000 and 5 dice.
        QVERIFY(host.withPrefix("CMD_startgame+Host+n+f+5000+5+").size() == 2);
    }

    void firstScoreIsRefusedThenBanked()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        // Dice 1 and 2 show 1s, worth 100 each.
        start(t, "n+f+10000+6", 6, {1, 1, 2, 3, 4, 6});
        // Faces for the re-throw of the four dice left free, dice 3 to 6 in order.
        t.random.faces({2, 3, 1, 6});
        play(t, host, {1, 2}, "throwdice"); // 200 so far
        // The CMD_dice fields are die, face and state: die 6 got face 6 and is free (0).
        QCOMPARE(bob.received.last(), QByteArray("CMD_dice+6+6+0"));
        QVERIFY(bob.received.contains("CMD_turnscore+1+200"));
        QVERIFY(bob.received.contains("CMD_udice+1+1"));
        QVERIFY(bob.received.contains("CMD_rolldice+1"));
        // The seat that threw is not told about its own throw; only the others get rolldice.
        QVERIFY(!host.received.contains("CMD_rolldice+1"));
        t.clearAll();
        // Die 5 came up 1 in the re-throw; 200 + 100 = 300 is short of the 350 needed for a first
        // score, so notenough is sent and the total stays 0.
        play(t, host, {5}, "turndone"); // 200 + 100 is below 350
        QCOMPARE(bob.received, (QByteArrayList{"CMD_dice+5+1+1", "CMD_notenough+1"}));
        QCOMPARE(t.game().player(1).total, 0);

        nextTurn(t, {1, 1, 2, 3, 4, 6});
        // Bob's re-throw gives die 3 a 1 (100) and die 4 a 5 (50).
        t.random.faces({1, 5, 2, 3});
        play(t, bob, {1, 2}, "throwdice");
        t.clearAll();
        // 200 + 100 + 50 = 350 exactly reaches the first-score threshold.
        play(t, bob, {3, 4}, "turndone"); // 200 + 150 makes the first score
        // The hisscore fields are seat, new total and the amount banked this turn.
        QCOMPARE(host.received.last(), QByteArray("CMD_hisscore+2+350+350"));
        QCOMPARE(t.game().player(2).total, 350);

        // Once a seat has scored, any amount banks.
        nextTurn(t, Nothing);
        play(t, host, {1}, "turndone");
        // Die 1 is a 5: Bob's 50 banks even though it is below 350, raising 350 to 400.
        nextTurn(t, {5, 2, 2, 3, 3, 4});
        play(t, bob, {1}, "turndone");
        QCOMPARE(host.received.last(), QByteArray("CMD_hisscore+2+400+50"));
    }

    void pondleLostTurnAndMondlePool()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        // Die 1 is a 2, and nothing else is selected.
        start(t, "z+f+10000+6", 6, Nothing);
        t.clearAll();
        // Throwing with no scoring dice selected is a Pondle: the turn ends with nothing.
        play(t, host, {1}, "throwdice"); // nothing at all: a Pondle
        // The first two messages are skipped; the pool is reported (still 0) before the Pondle
        // itself.
        QCOMPARE(bob.received.mid(2), (QByteArrayList{"CMD_mondlepoints+0", "CMD_pondle+1"}));

        nextTurn(t, {3, 3, 3, 2, 4, 6});
        t.random.faces({2, 4, 6});
        // Three 3s make 300; the re-throw gives dice 4 to 6 the faces 2, 4 and 6.
        play(t, bob, {1, 2, 3}, "throwdice"); // 300
        t.clearAll();
        // Die 4 is a 2 and scores nothing, so the throw forfeits Bob's 300. They go to the pool,
        // and Bob's total is reported as 0 with 0 banked.
        play(t, bob, {4}, "throwdice"); // the 300 are lost to the pool
        QCOMPARE(host.received.mid(1),
                 (QByteArrayList{"CMD_rolldice+2", "CMD_mondlepoints+300", "CMD_hisscore+2+0+0"}));
        QCOMPARE(t.game().mondlePool(), 300);

        // Die 1 is a 1 (100); the re-throw of dice 2 to 6 gives three 5s on dice 2 to 4.
        nextTurn(t, {1, 2, 3, 4, 6, 6});
        t.random.faces({5, 5, 5, 2, 3});
        play(t, host, {1}, "throwdice"); // a throw first: the pool is won
        t.clearAll();
        // 100 + 500 from the three 5s + 300 from the pool = 900 banked, and the pool is emptied.
        play(t, host, {2, 3, 4}, "turndone");
        QCOMPARE(bob.received.mid(3), (QByteArrayList{"CMD_mondlepoints+0", "CMD_hisscore+1+900+900"}));
        QCOMPARE(t.game().mondlePool(), 0);
    }

    void poolIsNotPaidWithoutAThrow()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        start(t, "z+f+10000+6", 6, {3, 3, 3, 2, 4, 6});
        t.random.faces({2, 4, 6});
        play(t, host, {1, 2, 3}, "throwdice");
        play(t, host, {4}, "throwdice");
        QCOMPARE(t.game().mondlePool(), 300);
        // Bob banks on the starting dice without throwing.
        nextTurn(t, Bank500);
        play(t, bob, {1, 2, 3}, "turndone");
        // Only the 500 from dice 1 to 3 is banked; the pool's 300 is not added, yet the pool still
        // ends at 0.
        QCOMPARE(t.game().player(2).total, 500);
        QCOMPARE(t.game().mondlePool(), 0);
    }

    void hotDiceThrowsTheWholeSet()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        // Three pairs; selecting all six dice leaves none free.
        start(t, "n+f+10000+6", 6, {2, 2, 3, 3, 6, 6});
        t.random.faces({1, 2, 3, 4, 6, 6});
        t.clearAll();
        // With every die used, the throw re-rolls all six dice, and each comes back free (state
        // 0).
        play(t, host, {1, 2, 3, 4, 5, 6}, "throwdice");
        // The three pairs are reported as a turn score of 750 before the new faces arrive.
        QCOMPARE(bob.received.mid(6),
                 (QByteArrayList{"CMD_rolldice+1", "CMD_turnscore+1+750", "CMD_dice+1+1+0", "CMD_dice+2+2+0",
                                 "CMD_dice+3+3+0", "CMD_dice+4+4+0", "CMD_dice+5+6+0", "CMD_dice+6+6+0"}));
    }

    void vindleAtTurnStartEndsTheGame()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        // Six 4s on the very first throw end the game before any nextplayer is sent.
        start(t, "n+f+10000+6", 6, {4, 4, 4, 4, 4, 4});
        QCOMPARE(host.received.last(), QByteArray("CMD_fwinner+1"));
        QVERIFY(host.withPrefix("CMD_nextplayer").isEmpty());
        QVERIFY(!t.game().running());
        QVERIFY(!t.game().clockActive());
        t.clearAll();
        // With the game over, turn requests from the former current seat get no answer at all.
        send(t, host, "CMD_usedice+1+1");
        send(t, host, "CMD_throwdice+1");
        QCOMPARE(host.received, QByteArrayList{});
    }

    void vindleDuringATurnEndsTheGame()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        t.join("Bob");
        start(t, "n+f+10000+6", 6, {2, 2, 3, 3, 6, 6});
        // Re-throwing all six dice gives six 5s.
        t.random.faces({5, 5, 5, 5, 5, 5});
        play(t, host, {1, 2, 3, 4, 5, 6}, "throwdice");
        t.clearAll();
        // The next throw request is answered only with the Vindle win, and the game stops.
        send(t, host, "CMD_throwdice+1");
        QCOMPARE(host.received, QByteArrayList{"CMD_fwinner+1"});
        QVERIFY(!t.game().running());
        t.clearAll();
        // Neither a turndone for the winner's seat nor one for seat 0 starts a pause after the
        // game has ended.
        send(t, host, "CMD_turndone+1");
        send(t, host, "CMD_turndone+0");
        QCOMPARE(host.received, QByteArrayList{});
        QVERIFY(!t.game().pauseActive());
    }

    void requestsOutOfTurnOrRangeAreIgnored_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("other seat") << 2 << QByteArray("CMD_usedice+2+4");
        QTest::newRow("other seat throws") << 2 << QByteArray("CMD_throwdice+2");
        // Bob's connection claims seat 1's turn; the request is refused because its sender is not
        // seat 1.
        QTest::newRow("names the current seat") << 2 << QByteArray("CMD_usedice+1+4");
        QTest::newRow("die 0") << 1 << QByteArray("CMD_usedice+1+0");
        QTest::newRow("die 7") << 1 << QByteArray("CMD_unsetdice+1+7");
        QTest::newRow("die not a number") << 1 << QByteArray("CMD_usedice+1+x");
        // There is no seat field after the "+", so the request is dropped.
        QTest::newRow("seat missing") << 1 << QByteArray("CMD_turndone+");
    }
    void requestsOutOfTurnOrRangeAreIgnored()
    {
        QFETCH(int, who);
        QFETCH(QByteArray, request);
        FakeTable t;
        t.join("Host");
        t.join("Bob");
        start(t, "n+f+10000+6", 6, Nothing);
        t.clearAll();
        send(t, *t.peers[who - 1], request);
        // A refused request produces no message to anyone, not even an error back to the sender.
        for (auto &p : t.peers)
            QCOMPARE(p->received, QByteArrayList{});
    }

    void noTurnRequestsWithoutAGame()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        t.clearAll();
        send(t, host, "CMD_usedice+1+1");
        send(t, host, "CMD_turndone+1");
        // Even the seat that a finished game leaves as current gets no answer while no game runs.
        send(t, host, "CMD_throwdice+5"); // seat 5 is where the last game leaves the turn
        QCOMPARE(host.received, QByteArrayList{});
    }

    void noSecondEndDuringThePause()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        t.join("Bob");
        start(t, "n+f+10000+6", 6, Bank500);
        play(t, host, {1, 2, 3}, "turndone");
        t.clearAll();
        // The turn is already banked and the pause is running, so a second turndone and a late
        // selection are both ignored.
        send(t, host, "CMD_turndone+1");
        send(t, host, "CMD_usedice+1+4");
        QCOMPARE(host.received, QByteArrayList{});
        // The 500 is banked only once.
        QCOMPARE(t.game().player(1).total, 500);
    }

    void teamTotalsAndTeammateScore()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        t.join("Bob");
        FakePeer &cy = t.join("Cy");
        // Seat 2 is drawn, so seat 3 plays first.
        start(t, "n+t+10000+6", 2, Bank500); // seat 3 first
        QCOMPARE(t.game().currentSeat(), 3);
        t.clearAll();
        play(t, cy, {1, 2, 3}, "turndone");
        // Seats 1, 3 and 5 form one team; a seat's bank is credited to every seat of its team, and
        // teammatescore lists the amount followed by the team's seats.
        QCOMPARE(host.received.mid(3),
                 (QByteArrayList{"CMD_hisscore+3+500+500", "CMD_teammatescore+500+1+3+5+"}));
        for (int s : {1, 3, 5})
            QCOMPARE(t.game().player(s).total, 500);
        for (int s : {2, 4, 6})
            QCOMPARE(t.game().player(s).total, 0);
        // A team game skips no seat: empty seat 4 is next, played by the computer.
        nextTurn(t, Nothing);
        QCOMPARE(t.game().currentSeat(), 4);
        QVERIFY(t.game().computerActive());
    }

    void teamClosingRound()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        // Seat 1 is drawn, so seat 2 starts; its 500 at once reaches the target of 500.
        start(t, "n+t+500+6", 1, Bank500); // seat 2 first
        play(t, bob, {1, 2, 3}, "turndone");
        QCOMPARE(t.game().closingSeat(), 4); // seat 2 + 2: one seat of the other team plays
        nextTurn(t, Nothing);                // seat 3, the computer's
        // The test ends the computer's turn for seat 3 itself, with sender 0 and seat "3".
        t.game().turndone(0, "3");
        QCOMPARE(t.game().currentSeat(), 3);
        // No faces are scripted because the closing round is over and no further turn is thrown.
        nextTurn(t, {});
        QCOMPARE(host.received.last(), QByteArray("CMD_teamwinner+The Orange Team"));
        QVERIFY(!t.game().running());
        // After the team win the turn is left on seat 5.
        QCOMPARE(t.game().currentSeat(), 5);
    }

    // Seat 1 reaches the target, seat 2 ties it, so the game goes on until seat 2 leads.
    void closingRoundWithATie()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        // With a target of 350, one banked 500 reaches it; closingSeat records seat 1 as the one
        // whose turn closes the round.
        start(t, "n+f+350+6", 6, Bank500);
        play(t, host, {1, 2, 3}, "turndone");
        QCOMPARE(t.game().closingSeat(), 1);
        nextTurn(t, Bank500);
        play(t, bob, {1, 2, 3}, "turndone");
        // Seat 1's turn comes round with both seats at 500, so the closing round is cancelled and
        // play goes on.
        nextTurn(t, Nothing); // seat 1 comes up tied: the game goes on
        QCOMPARE(t.game().closingSeat(), 0);
        QCOMPARE(t.game().currentSeat(), 1);
        QVERIFY(t.game().running());
        // Die 1 is a 2, so seat 1 adds nothing and stays tied at 500.
        play(t, host, {1}, "turndone");
        QCOMPARE(t.game().closingSeat(), 2);
        // Die 1 is a 1 here, so Bob's next bank of 100 makes 600 and breaks the tie.
        nextTurn(t, {1, 2, 2, 3, 3, 4}); // seat 2 comes up, still tied: it plays
        QCOMPARE(t.game().closingSeat(), 0);
        QCOMPARE(t.game().currentSeat(), 2);
        play(t, bob, {1}, "turndone");
        nextTurn(t, Nothing);
        play(t, host, {1}, "turndone");
        t.clearAll();
        // Seat 2 leads 600 to 500 when the closing round ends, so it wins; no dice are scripted
        // for a turn that never starts.
        nextTurn(t, {});
        QCOMPARE(host.received, QByteArrayList{"CMD_winner+2"});
        QCOMPARE(t.game().player(2).total, 600);
    }

    // Without the closing seat's player the game would never be decided.
    void closingSeatThatLeftStillDecides()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        t.join("Bob");
        FakePeer &cy = t.join("Cy");
        // Seat 2 is drawn, so seat 3 (Cy) starts and reaches the 350 target first.
        start(t, "n+f+350+6", 2, Bank500); // seat 3 first
        play(t, cy, {1, 2, 3}, "turndone");
        QCOMPARE(t.game().closingSeat(), 3);
        t.random.faces(Nothing);
        // Faces were scripted before the close because the departure of the current seat starts
        // seat 1's turn immediately, without a pause.
        cy.close(); // in the pause, still the current seat: seat 1 plays at once
        QCOMPARE(t.game().currentSeat(), 1);
        play(t, host, {1}, "turndone");
        nextTurn(t, Nothing);
        // Seat 2's turn also scores nothing, so seat 3's 500 stays ahead.
        play(t, *t.peers[1], {1}, "turndone");
        t.clearAll();
        // The game is still decided for the closing seat whose player has gone.
        nextTurn(t, {});
        QCOMPARE(host.received, QByteArrayList{"CMD_winner+3"});
    }

    void currentSeatLeavingPassesTheTurn()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        t.join("Cy");
        start(t, "n+f+10000+6", 6, Nothing); // seat 1 first
        t.clearAll();
        // Scripted before the close, because the next turn is thrown as part of handling the
        // departure.
        t.random.faces(Nothing);
        host.close(); // seat 1 too: on a headless server the host is an ordinary player
        QCOMPARE(bob.received.first(), QByteArray("CMD_playerdisconnected+1+Host"));
        QCOMPARE(bob.received.last(), QByteArray("CMD_nextplayer+2"));
        QVERIFY(!t.game().pauseActive());
    }

    void newcomerIsBroughtUpToDate()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        // Seat 1 is drawn, so Bob in seat 2 starts; there are five dice, and three 5s on dice 1 to
        // 3 make 500.
        start(t, "z+f+10000+5", 1, {5, 5, 5, 2, 3}); // seat 2 first
        play(t, bob, {1, 2, 3}, "turndone");
        t.random.faces({2, 2, 3, 3, 4});
        // Bob leaves during the pause; seat 1's turn starts at once with the scripted faces.
        bob.close();
        FakePeer &dee = t.join("Dee");
        QCOMPARE(dee.seat, 2);
        // The newcomer takes the freed seat 2 and is sent, last, the current turn, the banked
        // scores (seat 2 keeps Bob's 500) and the game's options.
        QCOMPARE(dee.received.mid(dee.received.size() - 3),
                 (QByteArrayList{"CMD_nextplayer+1", "CMD_loadscores+0+500+0+0+0+0+0",
                                 "CMD_loadstats+z+f+10000+5+1+"}));
        Q_UNUSED(host);
    }

    void turnClockTakesTheTurnAway()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &bob = t.join("Bob");
        // The turn clock allows three ticks; the fourth takes the turn away.
        t.server.setTurnTime(3);
        start(t, "n+f+10000+6", 6, Nothing);
        QVERIFY(t.game().clockActive());
        // Three ticks leave seat 1 still on turn.
        for (int i = 0; i < 3; ++i)
            t.game().timer2Timer();
        QCOMPARE(t.game().currentSeat(), 1);
        t.clearAll();
        t.random.faces(Nothing);
        // On the fourth tick timeup is sent and the turn passes to seat 2 without banking, so seat
        // 1's total stays 0.
        t.game().timer2Timer();
        QCOMPARE(bob.received.first(), QByteArray("CMD_timeup+"));
        QCOMPARE(bob.received.last(), QByteArray("CMD_nextplayer+2"));
        QCOMPARE(t.game().player(1).total, 0);
        Q_UNUSED(host);
    }

    void computerTakesOverAndLetsGo()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        t.join("Bob");
        // Die 1 is a 1 and die 2 a 5; the player keeps only the 1.
        start(t, "n+f+10000+6", 6, {1, 5, 2, 3, 3, 4});
        send(t, host, "CMD_usedice+1+1");
        // justwatch hands seat 1's turn to the computer.
        send(t, host, "CMD_justwatch+1+1");
        QVERIFY(t.game().computerActive());
        t.clearAll();
        // The first two ticks change nothing and send nothing.
        t.game().computerplayTimer();
        t.game().computerplayTimer();
        QCOMPARE(host.received, QByteArrayList{});
        t.game().computerplayTimer(); // third tick: keeps the player's 1, adds the 5
        QCOMPARE(t.game().diceTable()[1].state, int(Selected));
        QCOMPARE(t.game().diceTable()[2].state, int(Selected));
        QVERIFY(t.game().computerActive()); // four dice free: it will throw again

        // A justwatch with 2 as its last field takes the turn back; the computer stops at once.
        send(t, host, "CMD_justwatch+1+2"); // the player plays again: the computer lets go
        QVERIFY(!t.game().computerActive());
        t.clearAll();
        // The player's own throw scores the 1 and the 5 the computer had kept: 100 + 50 = 150.
        send(t, host, "CMD_throwdice+1");
        QVERIFY(host.received.contains("CMD_turnscore+1+150"));
        QVERIFY(!t.game().computerActive());
    }

    void pendingThrowDoesNotLeakIntoTheNextTurn()
    {
        FakeTable t;
        t.join("Host");
        t.join("Bob");
        // A turn time of 0 lets a single clock tick end the turn.
        t.server.setTurnTime(0);
        start(t, "n+f+10000+6", 6, {1, 2, 2, 3, 3, 4});
        // Seat 1's turn is handed to the computer, which decides over three ticks.
        send(t, *t.peers[0], "CMD_justwatch+1+1");
        for (int i = 0; i < 3; ++i)
            t.game().computerplayTimer(); // keeps the 1 and means to throw
        t.random.faces({1, 2, 2, 3, 3, 4});
        // The tick ends seat 1's turn before the computer's throw runs; the scripted faces are
        // used by seat 2's first throw.
        t.game().timer2Timer(); // time is up before the throw
        // Seat 2 also hands its turn to the computer, whose steps must start afresh.
        send(t, *t.peers[1], "CMD_justwatch+2+1");
        QCOMPARE(t.game().currentSeat(), 2);
        for (int i = 0; i < 3; ++i)
            t.game().computerplayTimer();
        // The first step of the new turn is a decision (the 1 kept), not a throw of nothing.
        QCOMPARE(t.game().diceTable()[1].state, int(Selected));
        // Seat 2 has made no throw; the throw seat 1's computer meant to make did not carry over.
        QCOMPARE(t.game().player(2).throws, 0);
    }
};

QTEST_GUILESS_MAIN(TestTurnFlow)
#include "tst_turnflow.moc"
