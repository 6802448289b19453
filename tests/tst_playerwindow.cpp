// Player window start-up and connection: the command line, hosting, joining, the lobby link,
// the receive queue, the dispatch table and the ways the window closes.
#include "net/sock.h"
#include "server/randomsource.h"
#include "server/tserver.h"
#include "windowfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <sys/socket.h>

class TestPlayerWindow : public QObject
{
    Q_OBJECT
private slots:
    void soloGame();
    void threeArguments_data();
    void threeArguments();
    void tooFewArguments_data();
    void tooFewArguments();
    void hostingWhilePortTaken();
    void joinedToServer();
    void loginReply_data();
    void loginReply();
    void dispatchRows_data();
    void dispatchRows();
    void droppedMessages_data();
    void droppedMessages();
    void oneMessagePerTick();
    void closesWhenFull();
    void closesWhenServerGoes_data();
    void closesWhenServerGoes();
    void staysOpenWhenNeverConnected();
    void closesWhenOwnSeatGone();
    void minimumSize();

private:
    RandomSource random{1};
};

void TestPlayerWindow::soloGame()
{
    Recorder rec;
    FakeGameServer lobby;
    TServer server(random);
    Tchat w(random, testOptions({}, 0, lobby.port(), rec));
    w.attachServer(&server);
    QSignalSpy download(&w, &Tchat::downloadWindowRequested);

    w.processparams();
    QCOMPARE(chatLines(w).value(0), QStringLiteral("Loading Solo Game..Please wait."));
    QCOMPARE(download.count(), 1);
    QVERIFY(w.client.isHost);
    QCOMPARE(w.client.ownName, QStringLiteral("You"));
    QCOMPARE(w.sock->HostName(), QStringLiteral("127.0.0.1"));
    QVERIFY(!w.button_start->isHidden());
    QVERIFY(w.StartGame1->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(w.client.connected, 10000);
    QCOMPARE(w.client.ownSeat, 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.label_playername[1]->text(), QStringLiteral("You"), 10000);
    QCOMPARE(chatLines(w), QStringList({"Loading Solo Game..Please wait.", "You are Connected.",
                                        "Press Control-i for Quick Instructions."}));
    QCOMPARE(server.seat(1).name, QByteArray("You"));
    // A solo game has no lobby.
    QVERIFY(!lobby.hasPeer());
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::threeArguments_data()
{
    QTest::addColumn<QString>("third");
    QTest::addColumn<bool>("hosts");
    QTest::addColumn<bool>("extra");
    QTest::newRow("true hosts") << "true" << true << false;
    QTest::newRow("TRUE joins") << "TRUE" << false << false;
    QTest::newRow("false joins") << "false" << false << false;
    QTest::newRow("a fourth parameter changes nothing") << "true" << true << true;
    QTest::newRow("a fourth parameter when joining") << "join" << false << true;
}

void TestPlayerWindow::threeArguments()
{
    QFETCH(QString, third);
    QFETCH(bool, hosts);
    QFETCH(bool, extra);
    Recorder rec;
    FakeGameServer lobby;
    FakeGameServer remote; // the host being joined
    TServer server(random);
    // A host connects to itself whatever address it was given; a guest goes to the address.
    const QString address = hosts ? QStringLiteral("10.0.0.5") : QStringLiteral("127.0.0.1");
    QStringList args = {"Anna", address, third};
    if (extra) args << "surplus";
    Tchat w(random, testOptions(args, hosts ? 0 : remote.port(), lobby.port(), rec));
    w.attachServer(&server);

    w.processparams();
    QCOMPARE(chatLines(w), QStringList("Loading Multi-player Game.. Please Wait."));
    QCOMPARE(w.client.ownName, QStringLiteral("Anna"));
    QCOMPARE(w.client.hostAddress, address);
    QCOMPARE(w.client.isHost, hosts);
    QCOMPARE(!w.button_start->isHidden(), hosts);
    QCOMPARE(w.sock->HostName(), hosts ? QStringLiteral("127.0.0.1") : address);
    if (hosts)
        QTRY_COMPARE_WITH_TIMEOUT(server.seat(1).name, QByteArray("Anna"), 10000);
    else
        QVERIFY(remote.waitForPeer());
    // The lobby link follows the third parameter.
    QVERIFY(lobby.waitForPeer());
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::tooFewArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("name only") << QStringList{"Anna"};
    QTest::newRow("name and address") << QStringList{"Anna", "127.0.0.1"};
}

void TestPlayerWindow::tooFewArguments()
{
    QFETCH(QStringList, args);
    Recorder rec;
    FakeGameServer lobby;
    FakeGameServer game;
    TServer server(random);
    Tchat w(random, testOptions(args, game.port(), lobby.port(), rec));
    w.attachServer(&server);

    w.processparams();
    QCOMPARE(chatLines(w), QStringList("Loading Multi-player Game.. Please Wait."));
    QVERIFY(!w.client.isHost);
    QVERIFY(w.button_start->isHidden());
    QVERIFY(!w.StartGame1->isEnabled());
    QTest::qWait(100);
    QVERIFY(!game.hasPeer());
    QVERIFY(!lobby.hasPeer());
    QCOMPARE(server.highestSeat(), 0);
}

void TestPlayerWindow::hostingWhilePortTaken()
{
    Recorder rec;
    FakeGameServer lobby;
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    TServer server(random);
    Tchat w(random, testOptions({"Anna", "127.0.0.1", "true"}, holder.serverPort(), lobby.port(), rec));
    w.attachServer(&server);

    w.processparams();
    QCOMPARE(rec.boxes, QStringList("Listen - Error Binding Socket"));
    QVERIFY(!w.client.isHost);
    QVERIFY(w.button_start->isHidden());
    QVERIFY(!w.StartGame1->isEnabled());
    QTest::qWait(100);
    QVERIFY(!holder.hasPendingConnections());
    QVERIFY(!lobby.hasPeer());
    QVERIFY(!w.isClosed());
}

void TestPlayerWindow::joinedToServer()
{
    // Two windows on one in-process server: the host's and a joined one.
    Recorder rec;
    FakeGameServer lobby;
    TServer server(random);
    Tchat host(random, testOptions({}, 0, lobby.port(), rec));
    host.attachServer(&server);
    host.processparams();
    QTRY_VERIFY_WITH_TIMEOUT(host.client.connected, 10000);

    TServer unused(random);
    Tchat guest(random, testOptions({"Bob", "127.0.0.1", "join"}, server.listeningPort(), lobby.port(), rec));
    guest.attachServer(&unused);
    guest.processparams();
    QTRY_COMPARE_WITH_TIMEOUT(guest.client.ownSeat, 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(guest.label_playername[1]->text(), QStringLiteral("You"), 10000);
    QCOMPARE(guest.label_playername[2]->text(), QStringLiteral("Bob"));
    QTRY_COMPARE_WITH_TIMEOUT(host.label_playername[2]->text(), QStringLiteral("Bob"), 10000);
    QCOMPARE(lastChatLine(host), QStringLiteral("Bob has Connected."));

    // The host ends: the joined window closes.
    server.closeAll();
    QTRY_VERIFY_WITH_TIMEOUT(guest.isClosed(), 10000);
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::loginReply_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("plain") << "Anna" << QByteArray("CMD_logininfo+3+3.0.7+Anna");
    QTest::newRow("plus in the name") << "A+B" << QByteArray("CMD_logininfo+3+3.0.7+A+B");
    QTest::newRow("code page text") << QStringLiteral("Zoë€")
                                    << QByteArray("CMD_logininfo+3+3.0.7+Zo\xEB\x80");
    QTest::newRow("outside the code page")
        << QStringLiteral("Пётр") << QByteArray("CMD_logininfo+3+3.0.7+????");
}

void TestPlayerWindow::loginReply()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, reply);
    Recorder rec;
    FakeGameServer game;
    FakeGameServer lobby;
    Tchat w(random, testOptions({name, "127.0.0.1", "join"}, game.port(), lobby.port(), rec));
    w.processparams();
    QVERIFY(game.waitForPeer());
    game.send("CMD_sendlogininfo+3");
    QCOMPARE(game.waitFor(1), QByteArrayList({reply}));
    QCOMPARE(w.client.ownSeat, 3);
    QVERIFY(w.client.connected);
}

namespace
{

// What a row of the dispatch table is seen to do: a widget's text, or one of a few other marks.
QString observe(Tchat &w, const QString &what, const Recorder &rec)
{
    if (what == "chat") return lastChatLine(w);
    if (what == "sound") return rec.sounds.join(',');
    if (what == "box") return rec.boxes.join(',') + (w.isClosed() ? " (closed)" : "");
    if (what == "ownSeat") return QString::number(w.client.ownSeat);
    if (what == "dice2") return QStringLiteral("%1,%2").arg(w.dice[2]->x()).arg(w.dice[2]->y());
    if (what == "mark3") return w.diceMark[3];
    if (what == "eyes2") return w.image_eyes[2]->isHidden() ? "hidden" : "shown";
    auto *label = w.findChild<QLabel *>(what);
    return label ? label->text() : QStringLiteral("no widget ") + what;
}

} // namespace

void TestPlayerWindow::dispatchRows_data()
{
    QTest::addColumn<QByteArray>("before"); // messages handled first, one per line
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("seen");
    const QByteArray seated = "CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob";
    QTest::newRow("sendlogininfo") << QByteArray() << QByteArray("CMD_sendlogininfo+4") << "ownSeat"
                                   << "4";
    QTest::newRow("chat") << QByteArray() << QByteArray("CMD_chat+Bob chats: hi|clRed") << "chat"
                          << "Bob chats: hi";
    QTest::newRow("me") << QByteArray() << QByteArray("CMD_me+Bob waves|clBlue") << "chat"
                        << "Bob waves";
    QTest::newRow("newplayerinfo") << QByteArray() << QByteArray("CMD_newplayerinfo+3+Cleo")
                                   << "label_playername3"
                                   << "Cleo";
    QTest::newRow("existingplayers") << QByteArray() << QByteArray("CMD_existingplayers+4+Dan")
                                     << "label_playername4"
                                     << "Dan";
    QTest::newRow("playerdisconnected")
        << QByteArray("CMD_newplayerinfo+3+Cleo") << QByteArray("CMD_playerdisconnected+3+Cleo") << "chat"
        << "Cleo disconnected.";
    QTest::newRow("startgame") << seated << QByteArray("CMD_startgame+Bob+n+f+10000+6+") << "label_stats"
                               << "6 Dice VINDLE Play to 10000 game.";
    QTest::newRow("nextplayer") << seated << QByteArray("CMD_nextplayer+2") << "status0"
                                << "Bob's turn.";
    QTest::newRow("endturn") << QByteArray("CMD_timeup+") << QByteArray("CMD_endturn+") << "chat"
                             << "Time is up!";
    QTest::newRow("winner") << seated << QByteArray("CMD_winner+2") << "status0"
                            << "Bob has Won the Game!";
    QTest::newRow("dice") << QByteArray() << QByteArray("CMD_dice+2+6+1") << "dice2"
                          << "3,32";
    QTest::newRow("turnscore") << seated << QByteArray("CMD_turnscore+2+450") << "status0"
                               << "Bob's Current Score: 450";
    QTest::newRow("udice") << QByteArray() << QByteArray("CMD_udice+3+5") << "mark3"
                           << "c";
    QTest::newRow("hisscore") << seated << QByteArray("CMD_hisscore+2+1250+400") << "label_score2"
                              << "1250";
    QTest::newRow("pondle") << seated << QByteArray("CMD_pondle+2") << "status1"
                            << "Bob PONDLED";
    QTest::newRow("fwinner") << seated << QByteArray("CMD_fwinner+2") << "status1"
                             << "Bob VINDLED!";
    QTest::newRow("notenough") << QByteArray() << QByteArray("CMD_notenough+1") << "status1"
                               << "First score must be 350 or more.";
    QTest::newRow("rolldice") << QByteArray() << QByteArray("CMD_rolldice+2") << "sound"
                              << "dice";
    QTest::newRow("timeup") << QByteArray() << QByteArray("CMD_timeup+") << "chat"
                            << "Time is up!";
    QTest::newRow("havewrongversion") << QByteArray() << QByteArray("CMD_havewrongversion+Bob") << "chat"
                                      << "Bob has a different version of the game then you.";
    QTest::newRow("wrongversion") << QByteArray() << QByteArray("CMD_wrongversion+") << "chat"
                                  << "You have a different version then the host.";
    QTest::newRow("full") << QByteArray() << QByteArray("CMD_full+") << "box"
                          << "The Game is full, Disconnecting.. (closed)";
    QTest::newRow("mondlepoints") << QByteArray() << QByteArray("CMD_mondlepoints+300") << "label_mondle"
                                  << "Mondle Points: 300";
    QTest::newRow("justwatching") << seated << QByteArray("CMD_justwatching+2+1") << "eyes2"
                                  << "shown";
    QTest::newRow("loadscores") << QByteArray() << QByteArray("CMD_loadscores+0+1250+0+0+0+0+0")
                                << "label_score2"
                                << "1250";
    QTest::newRow("teammatescore") << QByteArray() << QByteArray("CMD_teammatescore+2700+1+3+5+")
                                   << "label_score3"
                                   << "2700";
    QTest::newRow("teamwinner") << QByteArray() << QByteArray("CMD_teamwinner+The Black Team") << "status0"
                                << "The Black Team has Won the Game!";
    QTest::newRow("loadstats") << QByteArray() << QByteArray("CMD_loadstats+z+f+10000+5+4+") << "label_stats"
                               << "5 Dice Mondle Play to 10000 Game.";
}

void TestPlayerWindow::dispatchRows()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, message);
    QFETCH(QString, what);
    QFETCH(QString, seen);
    Recorder rec;
    Tchat w(random, testOptions({"Anna", "127.0.0.1"}, 1, 1, rec));
    w.client.ownName = QStringLiteral("Anna");
    w.client.ownSeat = 1;
    for (const QByteArray &m : before.split('\n')) {
        if (!m.isEmpty()) w.dispatch(m);
    }
    rec.sounds.clear();
    w.receiveBytes(message + wire::Terminator);
    w.Timer1Timer();
    QCOMPARE(observe(w, what, rec), seen);
}

void TestPlayerWindow::droppedMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown name") << QByteArray("CMD_bogus+1");
    QTest::newRow("no plus") << QByteArray("CMD_timeup");
    QTest::newRow("no plus, digits") << QByteArray("CMD_rolldice3");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("name in other case") << QByteArray("CMD_Timeup+");
    QTest::newRow("a request name") << QByteArray("CMD_throwdice+1");
    QTest::newRow("seat not a number") << QByteArray("CMD_newplayerinfo+x+Cleo");
    QTest::newRow("die out of range") << QByteArray("CMD_dice+9+6+1");
}

void TestPlayerWindow::droppedMessages()
{
    QFETCH(QByteArray, message);
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.receiveBytes(message + wire::Terminator + "CMD_timeup+" + wire::Terminator);
    w.Timer1Timer();
    QVERIFY(chatLines(w).isEmpty());
    for (int seat = 1; seat <= 6; ++seat)
        QCOMPARE(w.label_playername[seat]->text(), QStringLiteral("<Waiting>"));
    QCOMPARE(w.dice[2]->pos(), QPoint(3, 32));
    QVERIFY(rec.sounds.isEmpty());
    QVERIFY(rec.boxes.isEmpty());
    // The next message is handled as usual.
    w.Timer1Timer();
    QCOMPARE(chatLines(w), QStringList("Time is up!"));
}

void TestPlayerWindow::oneMessagePerTick()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    QVERIFY(!w.queueTimerActive());
    // Two messages and the start of a third in one read.
    w.receiveBytes("CMD_timeup+" + QByteArray(1, wire::Terminator) + "CMD_wrongversion+" + wire::Terminator +
                   "CMD_havewrong");
    QCOMPARE(w.receivedlist().size(), 2);
    QVERIFY(w.queueTimerActive());
    w.Timer1Timer();
    QCOMPARE(chatLines(w), QStringList("Time is up!"));
    QCOMPARE(w.receivedlist().size(), 1);
    w.Timer1Timer();
    QCOMPARE(lastChatLine(w), QStringLiteral("You have a different version then the host."));
    // An idle window's timer stands still.
    QVERIFY(!w.queueTimerActive());
    // The rest of the third message arrives with the next read.
    w.receiveBytes("version+Bob" + QByteArray(1, wire::Terminator));
    w.Timer1Timer();
    QCOMPARE(lastChatLine(w), QStringLiteral("Bob has a different version of the game then you."));
    QVERIFY(!w.queueTimerActive());
}

void TestPlayerWindow::closesWhenFull()
{
    Recorder rec;
    FakeGameServer game;
    FakeGameServer lobby;
    Tchat w(random, testOptions({"Anna", "127.0.0.1", "join"}, game.port(), lobby.port(), rec));
    w.show();
    w.processparams();
    QVERIFY(game.waitForPeer());
    // The refusal and the close arrive together; the box still comes first.
    game.send("CMD_full+");
    game.peer->close();
    QTRY_VERIFY_WITH_TIMEOUT(w.isClosed(), 10000);
    QCOMPARE(rec.boxes, QStringList("The Game is full, Disconnecting.."));
    QVERIFY(!w.isVisible());
}

void TestPlayerWindow::closesWhenServerGoes_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("closed") << false;
    QTest::newRow("reset by the peer") << true;
}

void TestPlayerWindow::closesWhenServerGoes()
{
    QFETCH(bool, reset);
    Recorder rec;
    FakeGameServer game;
    FakeGameServer lobby;
    Tchat w(random, testOptions({"Anna", "127.0.0.1", "join"}, game.port(), lobby.port(), rec));
    w.show();
    w.processparams();
    QVERIFY(game.waitForPeer());
    game.send("CMD_sendlogininfo+2");
    QCOMPARE(game.waitFor(1).size(), 1);
    QVERIFY(!w.isClosed());
    if (reset) {
        const linger hard{1, 0}; // close with a reset instead of an orderly end
        QVERIFY(::setsockopt(int(game.peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard) ==
                0);
    }
    game.peer->close();
    QTRY_VERIFY_WITH_TIMEOUT(w.isClosed(), 10000);
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::staysOpenWhenNeverConnected()
{
    Recorder rec;
    FakeGameServer lobby;
    quint16 freePort;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        freePort = probe.serverPort();
    }
    Tchat w(random, testOptions({"Anna", "127.0.0.1", "join"}, freePort, lobby.port(), rec));
    QSignalSpy infos(w.sock, &TSock::OnInfo);
    w.processparams();
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(infos.cbegin(), infos.cend(),
                                         [](const QList<QVariant> &i) { return i.at(1).toInt() == siError; }),
                             10000);
    QVERIFY(!w.isClosed());
    QVERIFY(!w.client.connected);
    QCOMPARE(chatLines(w), QStringList("Loading Multi-player Game.. Please Wait."));
}

void TestPlayerWindow::closesWhenOwnSeatGone()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.dispatch("CMD_sendlogininfo+3");
    w.dispatch("CMD_newplayerinfo+3+Anna");
    QVERIFY(w.client.connected);
    w.dispatch("CMD_playerdisconnected+4+Bob");
    QVERIFY(!w.isClosed());
    w.dispatch("CMD_playerdisconnected+3+Anna");
    QVERIFY(w.isClosed());
    QVERIFY(!w.client.connected);
    // The seat's own clean-up still ran.
    QCOMPARE(w.label_playername[3]->text(), QStringLiteral("<Waiting>"));
}

void TestPlayerWindow::minimumSize()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.show();
    w.resize(100, 100);
    QCoreApplication::processEvents();
    QVERIFY(w.centralWidget()->width() >= w.panel_board1->width() + 4);
    QVERIFY(w.centralWidget()->height() >= w.panel_board1->height() + 4);
}

QTEST_MAIN(TestPlayerWindow)
#include "tst_playerwindow.moc"
