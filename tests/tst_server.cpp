// Server session: seating, logins, relay, watching, removal, leaving, and the guards against
// requests that name someone else's seat or flood the server.
#include "fakepeer.h"
#include "net/sock.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <sys/socket.h>

namespace
{
// One 0xFF byte, appended after each message the tests write; the rows that leave it off show that
// the server only acts on text followed by it.
const QByteArray T(1, char(0xFF));
}

class TestServer : public QObject
{
    Q_OBJECT
private slots:
    void seating()
    {
        FakeTable t;
        FakePeer &a = t.join("A");
        // The first connection gets seat 1 and is asked to log in with that seat number.
        QCOMPARE(a.seat, 1);
        QCOMPARE(t.server.highestSeat(), 1);
        QCOMPARE(a.received.first(), QByteArray("CMD_sendlogininfo+1"));
        FakePeer &b = t.join("B");
        t.join("C");
        t.join("D");
        QCOMPARE(b.seat, 2);
        b.close();
        QCOMPARE(t.join("E").seat, 2); // the freed seat is reused
        // Once E has taken the freed seat 2, seats 1 to 4 are full, so F gets seat 5 and the
        // highest seat rises to 5.
        QCOMPARE(t.join("F").seat, 5);
        QCOMPARE(t.server.highestSeat(), 5);
    }

    void seventeenthIsRefused()
    {
        FakeTable t;
        for (int i = 1; i <= 16; ++i)
            QCOMPARE(t.join("P" + QByteArray::number(i)).seat, i);
        // The seventeenth connection gets no seat, is told the table is full and is closed, while
        // seat 16 keeps its player.
        FakePeer &late = t.join();
        QCOMPARE(late.seat, 0);
        QCOMPARE(late.received, QByteArrayList{"CMD_full+"});
        QVERIFY(late.closed);
        QVERIFY(t.server.seat(16).connected);
        QCOMPARE(t.server.seat(16).name, QByteArray("P16"));

        // Once H is 16, a free seat 16 is not handed out while seats 1 to 15 are full.
        t.peers[15]->close();
        QCOMPARE(t.join().seat, 0);
        // Closing seat 4 frees a seat below 16, so the next connection gets seat 4.
        t.peers[3]->close();
        QCOMPARE(t.join().seat, 4);
    }

    void loginAnnouncesPlayers()
    {
        FakeTable t;
        FakePeer &a = t.join("Anna");
        FakePeer &b = t.join("Bob");
        FakePeer &c = t.join("Cy");
        b.close();
        t.clearAll();
        // A name holding '+' is passed on unchanged, so the newcomer's message reads "+2+A+B".
        FakePeer &d = t.join("A+B");
        QCOMPARE(d.seat, 2);
        // The newcomer gets its seat, its own announcement and then one line for each other seated
        // player in seat order, while the others get only the announcement.
        QCOMPARE(d.received, (QByteArrayList{"CMD_sendlogininfo+2", "CMD_newplayerinfo+2+A+B",
                                             "CMD_existingplayers+1+Anna", "CMD_existingplayers+3+Cy"}));
        QCOMPARE(a.received, QByteArrayList{"CMD_newplayerinfo+2+A+B"});
        QCOMPARE(c.received, QByteArrayList{"CMD_newplayerinfo+2+A+B"});
    }

    void versionWarnings()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &old = t.join();
        t.clearAll();
        // The version 3.0.6 differs from the 3.0.7 the other logins send.
        old.request("CMD_logininfo+2+3.0.6+Old");
        t.pump();
        // The host is told of the newcomer and then warned about its version, the newcomer gets a
        // wrong-version notice, and it stays connected.
        QCOMPARE(host.received, (QByteArrayList{"CMD_newplayerinfo+2+Old", "CMD_havewrongversion+Old"}));
        QCOMPARE(old.received.last(), QByteArray("CMD_wrongversion+"));
        QVERIFY(t.server.seat(2).connected);
    }

    void chatAndActionRelay()
    {
        FakeTable t;
        FakePeer &a = t.join("Anna");
        FakePeer &b = t.join("Bob");
        t.clearAll();
        // The text contains '+' and '=' and must come through whole after the sender's name.
        b.request("CMD_chat+2+1+1=2, a+b|clTeal");
        b.request("CMD_action+2+waves + smiles|$00FF0000");
        t.pump();
        // Chat is worded "Bob chats:" for others and "You chat:" for the sender, while an action
        // reaches everyone, sender included, in the same form.
        QCOMPARE(a.received, (QByteArrayList{"CMD_chat+Bob chats: 1+1=2, a+b|clTeal",
                                             "CMD_me+Bob waves + smiles|$00FF0000"}));
        QCOMPARE(b.received, (QByteArrayList{"CMD_chat+You chat: 1+1=2, a+b|clTeal",
                                             "CMD_me+Bob waves + smiles|$00FF0000"}));
    }

    void kickAndLeave()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &b = t.join("Bob");
        t.join("Cy");
        FakePeer &d = t.join("Dee");
        t.clearAll();
        b.request("CMD_kickhim+2+4+"); // only the host removes players
        t.pump();
        // Bob's request names seat 2, not the host's seat 1, so seat 4 stays connected.
        QVERIFY(!d.closed);
        host.request("CMD_kickhim+1+4+");
        t.pump();
        QVERIFY(d.closed);
        QVERIFY(!t.server.seat(4).connected);
        QVERIFY(t.server.seat(4).name.isEmpty());
        // The players left at the table are told about the departure; the removed player itself
        // gets no such notice.
        QCOMPARE(host.received, QByteArrayList{"CMD_playerdisconnected+4+Dee"});
        QCOMPARE(b.received, QByteArrayList{"CMD_playerdisconnected+4+Dee"});
        QVERIFY(d.withPrefix("CMD_playerdisconnected").isEmpty());
    }

    void watchingSwitch()
    {
        FakeTable t;
        FakePeer &host = t.join("Host");
        FakePeer &b = t.join("Bob");
        t.clearAll();
        // Mode 1 makes the seat watch and mode 2 brings it back into play, as the rows below show.
        b.request("CMD_justwatch+2+1");
        t.pump();
        QVERIFY(t.game().player(2).watching);
        QCOMPARE(host.received, QByteArrayList{"CMD_justwatching+2+1"});
        host.request("CMD_justwatch+2+2"); // the host may switch any playing seat
        host.request("CMD_justwatch+4+1"); // nobody in seat 4: ignored
        host.request("CMD_justwatch+2+x"); // unknown mode: ignored
        t.pump();
        QVERIFY(!t.game().player(2).watching);
        QVERIFY(!t.game().player(4).watching);
        // The last thing Bob received is the switch back, so the two ignored requests sent
        // nothing.
        QCOMPARE(b.received.last(), QByteArray("CMD_justwatching+2+2"));
    }

    // Requests naming a seat other than the sender's own, or no valid seat, change nothing.
    void impersonationIsDropped_data()
    {
        // from is the sender's seat; its peer is found at index from - 1.
        QTest::addColumn<int>("from");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("chat as another") << 3 << QByteArray("CMD_chat+2+I am Bob|clRed");
        QTest::newRow("action as another") << 3 << QByteArray("CMD_action+1+bows|clRed");
        QTest::newRow("login as another") << 3 << QByteArray("CMD_logininfo+2+3.0.7+Mallory");
        QTest::newRow("kick posing as host") << 3 << QByteArray("CMD_kickhim+1+2+");
        QTest::newRow("start by a guest") << 2 << QByteArray("CMD_startgame+n+f+10000+6+Bob");
        QTest::newRow("watch for another") << 3 << QByteArray("CMD_justwatch+2+1");
        QTest::newRow("seat zero") << 3 << QByteArray("CMD_chat+0+hi|clRed");
        QTest::newRow("seat seventeen") << 3 << QByteArray("CMD_chat+17+hi|clRed");
        QTest::newRow("seat not a number") << 3 << QByteArray("CMD_chat+x+hi|clRed");
        QTest::newRow("host watch on a spy seat") << 1 << QByteArray("CMD_justwatch+9+1");
    }
    void impersonationIsDropped()
    {
        QFETCH(int, from);
        QFETCH(QByteArray, request);
        FakeTable t;
        t.join("Host");
        t.join("Bob");
        t.join("Cy");
        t.clearAll();
        t.peers[from - 1]->request(request);
        t.pump();
        // No peer may receive anything, and the checks after it confirm that no name, watching
        // flag, game or connection changed.
        for (auto &p : t.peers)
            QCOMPARE(p->received, QByteArrayList{});
        QCOMPARE(t.server.seat(2).name, QByteArray("Bob"));
        QVERIFY(!t.game().player(2).watching);
        QVERIFY(!t.game().running());
        QVERIFY(t.server.seat(2).connected);
    }

    void failedSendDoesNotCutBroadcast()
    {
        FakeTable t;
        FakePeer &a = t.join("A");
        FakePeer &b = t.join("B");
        FakePeer &c = t.join("C");
        t.clearAll();
        // B sits between A and C, so C receiving the chat shows that a failed send to one peer
        // does not stop delivery to the peers after it.
        b.failSends = true;
        a.request("CMD_chat+1+hello|clTeal");
        t.pump();
        QCOMPARE(c.received, QByteArrayList{"CMD_chat+A chats: hello|clTeal"});
    }

    void floodingPeerIsDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // One byte more than MaxPending with no terminator.
        QTest::newRow("no terminator") << QByteArray(TServer::MaxPending + 1, 'x');
        QByteArray many;
        // The loop runs MaxQueued + 1 times, one complete message more than the queue allows.
        for (int i = 0; i <= TServer::MaxQueued; ++i)
            many += "CMD_chat+2+spam|clRed" + T;
        QTest::newRow("too many queued") << many;
    }
    void floodingPeerIsDropped()
    {
        QFETCH(QByteArray, bytes);
        FakeTable t;
        FakePeer &a = t.join("A");
        FakePeer &b = t.join("B");
        t.clearAll();
        // The peer is closed during the write itself, before any tick handles its messages.
        b.write(bytes);
        QVERIFY(b.closed);
        QVERIFY(!t.server.seat(2).connected);
        t.pump(); // what it had queued is not handled for the freed seat
        // A gets only the disconnect notice, none of B's queued chat.
        QCOMPARE(a.received, QByteArrayList{"CMD_playerdisconnected+2+B"});
        // Within the limits nothing happens to an honest peer.
        FakePeer &c = t.join("C");
        QByteArray fine;
        // Exactly MaxQueued messages, the most that is allowed, from C, which took over the freed
        // seat 2.
        for (int i = 0; i < TServer::MaxQueued; ++i)
            fine += "CMD_chat+2+ok|clRed" + T;
        c.write(fine);
        QVERIFY(!c.closed);
    }

    void queueIsOnePerTickInArrivalOrder()
    {
        FakeTable t;
        FakePeer &a = t.join("A");
        FakePeer &b = t.join("B");
        t.clearAll();
        // Two terminators in a row make an empty message, which is not queued.
        a.write("CMD_chat+1+one|clRed" + T + T + "CMD_chat+1+two|clRed" + T);
        b.request("CMD_chat+2+three|clRed");
        QCOMPARE(t.server.queuedMessages(), 3); // the empty message costs no tick
        // One timer tick handles a single message, so B has received only A's first chat so far.
        t.server.socktimerTimer();
        QCOMPARE(b.received.size(), 1);
        t.pump();
        // The messages are handled in the order they arrived: A's two, then B's own.
        QCOMPARE(b.received, (QByteArrayList{"CMD_chat+A chats: one|clRed", "CMD_chat+A chats: two|clRed",
                                             "CMD_chat+You chat: three|clRed"}));
    }

    // Whatever way a peer goes, what it had queued leaves the queue at once; the others keep their order.
    void departedPeersMessagesLeaveQueue_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("leaves") << QByteArray("leaves");
        QTest::newRow("floods") << QByteArray("floods");
        QTest::newRow("removed by the host") << QByteArray("removed");
    }
    void departedPeersMessagesLeaveQueue()
    {
        QFETCH(QByteArray, how);
        FakeTable t;
        FakePeer &a = t.join("A");
        FakePeer &b = t.join("B");
        FakePeer &c = t.join("C");
        t.clearAll();
        // The removal request is queued ahead of B's spam and is handled by the tick in the last
        // branch below.
        if (how == "removed") a.request("CMD_kickhim+1+2+");
        for (int i = 0; i < 10; ++i)
            b.request("CMD_chat+2+spam|clRed");
        c.request("CMD_chat+3+honest|clRed");
        if (how == "leaves")
            b.close();
        else if (how == "floods")
            b.write(QByteArray(TServer::MaxPending + 1, 'x'));
        else
            t.server.socktimerTimer(); // the removal
        QVERIFY(b.closed);
        // All ten of B's messages are gone; only C's honest chat is left.
        QCOMPARE(t.server.queuedMessages(), 1);
        t.server.socktimerTimer();
        QCOMPARE(t.server.queuedMessages(), 0);
        // A hears about B's departure first and then the honest chat.
        QCOMPARE(a.received,
                 (QByteArrayList{"CMD_playerdisconnected+2+B", "CMD_chat+C chats: honest|clRed"}));
    }

    // A peer that keeps many requests waiting (within the limit) is served about once a round,
    // so it cannot make everyone else wait for its whole backlog.
    void busyPeerWaitsItsTurn()
    {
        FakeTable t;
        FakePeer &a = t.join("A");
        FakePeer &b = t.join("B");
        t.clearAll();
        QByteArray spam;
        for (int i = 0; i < TServer::MaxQueued; ++i)
            spam += "CMD_chat+2+spam|clRed" + T;
        // B fills the queue to its limit before A's single message arrives.
        b.write(spam);
        a.request("CMD_chat+1+honest|clRed");
        int ticks = 0;
        // The cap of 100 ticks ends the loop should A's message never be delivered.
        while (!b.received.contains("CMD_chat+A chats: honest|clRed") && ticks < 100) {
            t.server.socktimerTimer();
            ++ticks;
        }
        // A's message is handled on tick BurstQueued + 1, so B had only BurstQueued of its
        // messages served first.
        QCOMPARE(ticks, TServer::BurstQueued + 1);
        QVERIFY(!b.closed);
    }

    // A connection that has not logged in when its time is up is closed and its seat freed.
    void loginDeadline_data()
    {
        QTest::addColumn<QByteArray>("sends");
        QTest::addColumn<bool>("kept");
        QTest::newRow("logged in") << "CMD_logininfo+2+3.0.7+Bob" + T << true;
        QTest::newRow("silent") << QByteArray() << false;
        QTest::newRow("chat only") << "CMD_chat+2+hi|clRed" + T << false;
        // A login naming seat 1 sent from seat 2 does not count as logging in.
        QTest::newRow("login for another seat") << "CMD_logininfo+1+3.0.7+Bob" + T << false;
        QTest::newRow("login without terminator") << QByteArray("CMD_logininfo+2+3.0.7+Bob") << false;
    }
    void loginDeadline()
    {
        QFETCH(QByteArray, sends);
        QFETCH(bool, kept);
        FakeTable t;
        // A deadline of 50 milliseconds keeps the test short.
        t.server.setLoginDeadline(50);
        FakePeer &host = t.join("Host");
        FakePeer &b = t.join();
        b.write(sends);
        t.pump();
        // Waiting twice the deadline, with up to 5 seconds of retries below, lets the deadline
        // pass before the result is checked.
        QTest::qWait(100);
        QTRY_COMPARE_WITH_TIMEOUT(b.closed, !kept, 5000);
        QCOMPARE(t.server.seat(2).connected, kept);
        QVERIFY(!host.closed);
        // The freed seat's notice ends in an empty name, since this peer never logged in.
        QCOMPARE(host.received.contains("CMD_playerdisconnected+2+"), !kept);
    }

    // The same rules over real sockets: a raw client, a reset and a normal close.
    void loopback()
    {
        RandomSource random(1);
        TServer server(random);
        server.setListenAddress("127.0.0.1");
        // Port "0" lets the system choose a free port, which listeningPort then reports.
        server.setPortName("0");
        server.startListening();
        const quint16 port = server.listeningPort();
        QVERIFY(port != 0);

        // Each socket keeps its own Splitter, so a message split across reads is joined before it
        // is added to the list.
        auto readMessages = [](QTcpSocket &s, QByteArrayList &got, wire::Splitter &sp) {
            if (s.bytesAvailable()) sp.feed(s.readAll(), got);
        };
        QTcpSocket a, b;
        QByteArrayList gotA, gotB;
        wire::Splitter spA, spB;
        a.connectToHost("127.0.0.1", port);
        // The comma expression reads the socket before each retry of the condition.
        QTRY_VERIFY_WITH_TIMEOUT((readMessages(a, gotA, spA), !gotA.isEmpty()), 10000);
        QCOMPARE(gotA.first(), QByteArray("CMD_sendlogininfo+1"));
        a.write("CMD_logininfo+1+3.0.7+Anna" + T);
        b.connectToHost("127.0.0.1", port);
        QTRY_VERIFY_WITH_TIMEOUT((readMessages(b, gotB, spB), !gotB.isEmpty()), 10000);
        QCOMPARE(gotB.first(), QByteArray("CMD_sendlogininfo+2"));
        b.write("CMD_logininfo+2+3.0.7+Bob" + T);
        QTRY_VERIFY_WITH_TIMEOUT((readMessages(b, gotB, spB), gotB.contains("CMD_existingplayers+1+Anna")),
                                 10000);

        // A reset frees the seat like a close and the others are told.
        const linger hard{1, 0}; // closing with a zero linger sends a reset
        ::setsockopt(int(b.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        // With the zero linger set just before, aborting sends a reset instead of a normal close.
        b.abort();
        QTRY_VERIFY_WITH_TIMEOUT((readMessages(a, gotA, spA), gotA.contains("CMD_playerdisconnected+2+Bob")),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!server.seat(2).connected, 10000);

        QTcpSocket c;
        QByteArrayList gotC;
        wire::Splitter spC;
        c.connectToHost("127.0.0.1", port);
        QTRY_VERIFY_WITH_TIMEOUT((readMessages(c, gotC, spC), !gotC.isEmpty()), 10000);
        // C gets seat 2, freed by the reset.
        QCOMPARE(gotC.first(), QByteArray("CMD_sendlogininfo+2"));
        c.disconnectFromHost();
        // A normal close frees the seat in the same way.
        QTRY_VERIFY_WITH_TIMEOUT(!server.seat(2).connected, 10000);
        server.closeAll();
        // closeAll ends A's connection as well.
        QTRY_VERIFY_WITH_TIMEOUT(a.state() == QAbstractSocket::UnconnectedState, 10000);
    }

    void bindingAPortInUseFails()
    {
        RandomSource random(1);
        TServer first(random), second(random);
        first.setListenAddress("127.0.0.1");
        first.setPortName("0");
        first.startListening();
        second.setListenAddress("127.0.0.1");
        // The second server asks for the port the first one already holds.
        second.setPortName(QString::number(first.listeningPort()));
        try {
            second.startListening();
            QFAIL("listening on a taken port succeeded");
        } catch (const ESockException &e) {
            // The bind failure arrives as an ESockException carrying this text.
            QCOMPARE(e.text, QString("Listen - Error Binding Socket"));
        }
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
