// Player window start-up and connection: the command line, hosting, joining, the lobby link,
// the receive queue, the dispatch table and the ways the window closes.
#include "net/sock.h"
#include "server/randomsource.h"
#include "server/tserver.h"
#include "loopback.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <sys/socket.h>

namespace
{

// The socket under a window's game link.
TSock *gameSock(const PlayerWindow &w)
{
    // Qt's findChild returns null when no child of that type carries the object name "sock", and
    // the tests dereference the result, so every window they build must have that socket under its
    // link's transport.
    return w.link.transport().findChild<TSock *>(QStringLiteral("sock"));
}

// isHidden reads the widget's own hidden flag rather than whether it is on screen, so the check
// also works on a window that was never shown; a name with no widget counts as not shown.
bool shown(const PlayerWindow &w, const QString &name)
{
    const QWidget *widget = w.find(name);
    return widget && !widget->isHidden();
}

// Everything the window shows, the board's own flags and the chat, one entry each: a message
// that leaves all of it alone changed nothing the player can see.
QStringList snapshot(const PlayerWindow &w)
{
    // Entries are compared as whole strings, so any change to one field of a widget gives a
    // different entry.
    QStringList parts;
    for (const QWidget *child : w.view.findChildren<QWidget *>()) {
        // Unnamed widgets are left out because an entry for them could not be told apart from
        // another unnamed one.
        if (child->objectName().isEmpty()) continue;
        // Each entry holds the widget's name, hidden flag, position and accessible texts, so a
        // move or a hide changes the entry.
        QString s = QStringLiteral("%1 %2 at %3,%4 %5 %6")
                        .arg(child->objectName(), child->isHidden() ? "hidden" : "shown")
                        .arg(child->x())
                        .arg(child->y())
                        .arg(child->accessibleName(), child->accessibleDescription());
        // Labels add their text, text colour and the cache key of their picture, so a new image
        // with the same text still counts as a change.
        if (const auto *l = qobject_cast<const QLabel *>(child))
            s += QStringLiteral(" \"%1\" %2 %3")
                     .arg(l->text(), l->palette().color(QPalette::WindowText).name())
                     .arg(l->pixmap().cacheKey());
        // Buttons add their caption and enabled flag, for example "button_start ... \"Start\"
        // true" after the window lets the player begin.
        if (const auto *b = qobject_cast<const QAbstractButton *>(child))
            s += QStringLiteral(" \"%1\" %2").arg(b->text()).arg(b->isEnabled());
        parts << s;
    }
    // Menu and shortcut actions have no geometry, so only their enabled and checked states are
    // recorded.
    for (const QAction *a : w.view.findChildren<QAction *>())
        parts << QStringLiteral("%1 enabled %2 checked %3")
                     .arg(a->objectName())
                     .arg(a->isEnabled())
                     .arg(a->isChecked());
    // The board's state is one entry, so a message that changes only the model and not the widgets
    // is still caught.
    const BoardModel &b = w.board;
    parts << QStringLiteral("own seat %1, moving %2, may act %3, connected %4, throws %5")
                 .arg(b.ownSeat())
                 .arg(b.currentSeat())
                 .arg(b.mayAct())
                 .arg(b.connected())
                 .arg(b.throws());
    // Chat lines are added one per entry, so a new line shows up as one extra entry.
    parts << chatLines(w);
    // The closed state goes last, so a message that closes the window differs from the earlier
    // snapshot.
    parts << (w.view.isClosed() ? QStringLiteral("closed") : QStringLiteral("open"));
    return parts;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QtTest feeds, one
// at a time, to the slot of the same name without the suffix.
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
    void joinedOverIPv6_data();
    void joinedOverIPv6();
    void loginReply_data();
    void loginReply();
    void transportFailures_data();
    void transportFailures();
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
    // A single source built with 1 is handed to every server and window the tests create.
    RandomSource random{1};
};

// With no arguments and port 0 the window hosts a solo game on the attached in-process server and
// plays in it as "You".
void TestPlayerWindow::soloGame()
{
    Recorder rec;
    FakeGameServer lobby;
    TServer server(random);
    PlayerWindow w(random, testOptions({}, 0, lobby.port(), rec));
    w.view.attachServer(&server);
    // The spy must exist before processparams, or the request made during start-up would not be
    // counted.
    QSignalSpy download(&w.view, &Tchat::downloadWindowRequested);

    w.view.processparams();
    QCOMPARE(chatLines(w).value(0), QStringLiteral("Loading Solo Game..Please wait."));
    QCOMPARE(download.count(), 1);
    QVERIFY(w.board.isHost());
    QCOMPARE(w.board.ownName(), QStringLiteral("You"));
    // A host always connects its own game socket to the loopback address.
    QCOMPARE(gameSock(w)->HostName(), QStringLiteral("127.0.0.1"));
    QVERIFY(shown(w, "button_start"));
    QVERIFY(w.action("StartGame1")->isEnabled());

    // Connecting and logging in go through real sockets and the event loop, so the test waits up
    // to ten seconds instead of checking at once.
    QTRY_VERIFY_WITH_TIMEOUT(w.board.connected(), 10000);
    QCOMPARE(w.board.ownSeat(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.label("label_playername1")->text(), QStringLiteral("You"), 10000);
    QCOMPARE(chatLines(w), QStringList({"Loading Solo Game..Please wait.", "You are Connected.",
                                        "Press Control-i for Quick Instructions."}));
    QCOMPARE(server.seat(1).name, QByteArray("You"));
    // A solo game has no lobby.
    QVERIFY(!lobby.hasPeer());
    // Recorder keeps every message box the window would have shown; an empty list means start-up
    // raised no error.
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::threeArguments_data()
{
    QTest::addColumn<QString>("third");
    QTest::addColumn<bool>("hosts");
    QTest::addColumn<bool>("extra");
    // Only the exact lowercase "true" makes the window host; "TRUE" joins, so the comparison is
    // case-sensitive.
    QTest::newRow("true hosts") << "true" << true << false;
    QTest::newRow("TRUE joins") << "TRUE" << false << false;
    QTest::newRow("false joins") << "false" << false << false;
    // A fourth argument is appended in the test body and must not change which path is taken.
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
    // A host is given port 0, as in the solo game; a guest is given the port of the fake remote
    // host so that its connection can be awaited.
    PlayerWindow w(random, testOptions(args, hosts ? 0 : remote.port(), lobby.port(), rec));
    w.view.attachServer(&server);

    w.view.processparams();
    QCOMPARE(chatLines(w), QStringList("Loading Multi-player Game.. Please Wait."));
    QCOMPARE(w.board.ownName(), QStringLiteral("Anna"));
    QCOMPARE(w.board.hostAddress(), address);
    QCOMPARE(w.board.isHost(), hosts);
    QCOMPARE(shown(w, "button_start"), hosts);
    // The address is still stored as given, but only a guest connects to it.
    QCOMPARE(gameSock(w)->HostName(), hosts ? QStringLiteral("127.0.0.1") : address);
    // A host is checked through its server seat, a guest through the remote end seeing a
    // connection; both take real network round trips.
    if (hosts)
        QTRY_COMPARE_WITH_TIMEOUT(server.seat(1).name, QByteArray("Anna"), 10000);
    else
        QVERIFY(remote.waitForPeer());
    // The lobby link follows the third parameter.
    QVERIFY(lobby.waitForPeer());
    QVERIFY(rec.boxes.isEmpty());
}

// Both rows give fewer than the three arguments needed, so neither hosting nor joining can be
// chosen.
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
    TServer server(random);
    // LoopWindow records whether its transport was opened, so the test can see that no connection
    // was even tried.
    LoopWindow w(random, testOptions(args, 1, lobby.port(), rec));
    w.view.attachServer(&server);

    w.view.processparams();
    QCOMPARE(chatLines(w), QStringList("Loading Multi-player Game.. Please Wait."));
    QVERIFY(!w.board.isHost());
    QVERIFY(!shown(w, "button_start"));
    QVERIFY(!w.action("StartGame1")->isEnabled());
    QVERIFY(!w.loop->opened);
    // The absence of a lobby connection cannot be awaited, so the test waits a fixed 100 ms and
    // then checks that none came.
    QTest::qWait(100);
    QVERIFY(!lobby.hasPeer());
    // A highest seat of 0 means no one, not even the window itself, was seated on the server.
    QCOMPARE(server.highestSeat(), 0);
}

// The holder takes a loopback port first, so a host told to listen on that port fails to bind.
void TestPlayerWindow::hostingWhilePortTaken()
{
    Recorder rec;
    FakeGameServer lobby;
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    TServer server(random);
    PlayerWindow w(random,
                   testOptions({"Anna", "127.0.0.1", "true"}, holder.serverPort(), lobby.port(), rec));
    w.view.attachServer(&server);

    w.view.processparams();
    // The text is the socket layer's message, shown exactly once.
    QCOMPARE(rec.boxes, QStringList("Listen - Error Binding Socket"));
    QVERIFY(!w.board.isHost());
    QVERIFY(!shown(w, "button_start"));
    QVERIFY(!w.action("StartGame1")->isEnabled());
    QTest::qWait(100);
    // No pending connection on the holder means the window did not connect to the taken port as if
    // it were its own server.
    QVERIFY(!holder.hasPendingConnections());
    QVERIFY(!lobby.hasPeer());
    // A failed bind leaves the window open and neither hosting nor joined.
    QVERIFY(!w.view.isClosed());
}

void TestPlayerWindow::joinedToServer()
{
    // Two windows on one in-process server: the host's and a joined one.
    Recorder rec;
    FakeGameServer lobby;
    TServer server(random);
    PlayerWindow host(random, testOptions({}, 0, lobby.port(), rec));
    host.view.attachServer(&server);
    host.view.processparams();
    QTRY_VERIFY_WITH_TIMEOUT(host.board.connected(), 10000);

    // The guest gets its own unused server so that it never hosts; it reaches the host's server
    // only through listeningPort.
    TServer unused(random);
    PlayerWindow guest(random,
                       testOptions({"Bob", "127.0.0.1", "join"}, server.listeningPort(), lobby.port(), rec));
    guest.view.attachServer(&unused);
    guest.view.processparams();
    // The host already holds seat 1, so the guest is given seat 2.
    QTRY_COMPARE_WITH_TIMEOUT(guest.board.ownSeat(), 2, 10000);
    // The host is the solo player, named "You", and the guest sees that name in seat 1.
    QTRY_COMPARE_WITH_TIMEOUT(guest.label("label_playername1")->text(), QStringLiteral("You"), 10000);
    QCOMPARE(guest.label("label_playername2")->text(), QStringLiteral("Bob"));
    QTRY_COMPARE_WITH_TIMEOUT(host.label("label_playername2")->text(), QStringLiteral("Bob"), 10000);
    QCOMPARE(lastChatLine(host), QStringLiteral("Bob has Connected."));

    // The host ends: the joined window closes.
    server.closeAll();
    QTRY_VERIFY_WITH_TIMEOUT(guest.view.isClosed(), 10000);
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::joinedOverIPv6_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "::1";
    QTest::newRow("in brackets") << "[::1]";
}

void TestPlayerWindow::joinedOverIPv6()
{
    QFETCH(QString, address);
    // Skipping instead of failing keeps the test run passing on machines without an IPv6 loopback.
    if (!hasIPv6Loopback()) QSKIP("this machine has no IPv6 loopback (::1 cannot be listened on)");
    // The host's own window plays through 127.0.0.1, the guest comes over ::1: the server listens
    // on both loopback addresses, one port, as a real host does on every address.
    Recorder rec;
    FakeGameServer lobby;
    TServer server(random);
    ClientOptions hostOptions = testOptions({"Anna", address, "true"}, 0, lobby.port(), rec);
    // The listen address is a comma-separated list, here two loopback addresses that share one
    // port.
    hostOptions.listenAddress = QStringLiteral("127.0.0.1,::1");
    PlayerWindow host(random, hostOptions);
    host.view.attachServer(&server);
    host.view.processparams();
    QTRY_COMPARE_WITH_TIMEOUT(host.board.ownSeat(), 1, 10000);

    TServer unused(random);
    PlayerWindow guest(random,
                       testOptions({"Bob", address, "join"}, server.listeningPort(), lobby.port(), rec));
    guest.view.attachServer(&unused);
    guest.view.processparams();
    QTRY_COMPARE_WITH_TIMEOUT(guest.board.ownSeat(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(guest.label("label_playername1")->text(), QStringLiteral("Anna"), 10000);
    QCOMPARE(guest.label("label_playername2")->text(), QStringLiteral("Bob"));
    QTRY_COMPARE_WITH_TIMEOUT(host.label("label_playername2")->text(), QStringLiteral("Bob"), 10000);
    // The guest's socket keeps the address as it was typed, so in the bracket row the brackets
    // stay in the host name.
    QCOMPARE(gameSock(guest)->HostName(), address);
    QVERIFY(rec.boxes.isEmpty());
}

// Each reply has the form CMD_logininfo+seat+version+name, with the seat taken from the request
// and the name sent as typed.
void TestPlayerWindow::loginReply_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("plain") << "Anna" << QByteArray("CMD_logininfo+3+3.0.7+Anna");
    // A plus inside the name is not escaped, so the reply simply holds one more plus.
    QTest::newRow("plus in the name") << "A+B" << QByteArray("CMD_logininfo+3+3.0.7+A+B");
    // Every character of the name becomes one byte in the reply: four characters give "Zo" plus
    // two bytes.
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
    LoopWindow w(random, testOptions({name}, 1, 1, rec));
    w.board.setIdentity(name, QStringLiteral("127.0.0.1"));
    // The game link is opened directly, skipping processparams, so the only traffic is what the
    // test delivers.
    w.link.openGame(QStringLiteral("127.0.0.1"), 1);
    // Opening sends nothing; the login reply waits for the server's request.
    QVERIFY(w.sent().isEmpty());
    // A message is complete only once the terminator byte follows it.
    w.loop->deliver("CMD_sendlogininfo+3" + QByteArray(1, wire::Terminator));
    // Each tick of the queue timer handles one queued message, so this single tick handles the
    // request.
    w.link.Timer1Timer();
    QCOMPARE(w.sent(), QByteArrayList({reply}));
    QCOMPARE(w.board.ownSeat(), 3);
    QVERIFY(w.board.connected());
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::transportFailures_data()
{
    // What fails: opening the connection (joining) or sending (the login reply).
    QTest::addColumn<bool>("whenOpening");
    QTest::addColumn<QString>("failure");
    QTest::newRow("unknown host") << true << "Host Lookup - Could Not Find Host Entry";
    QTest::newRow("send while not connected") << false << "Send - Socket Not Connected";
}

void TestPlayerWindow::transportFailures()
{
    QFETCH(bool, whenOpening);
    QFETCH(QString, failure);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    // "nowhere" is the address a join would go to, so the opening row fails at the host lookup.
    w.board.setIdentity(QStringLiteral("Anna"), QStringLiteral("nowhere"));
    // Setting failure makes the loop transport report that text instead of opening or sending.
    w.loop->failure = failure;
    if (whenOpening) {
        // joinpress is the path a guest takes to open its game link.
        w.view.joinpress();
        QVERIFY(!w.loop->opened);
        QVERIFY(!w.board.connected());
    } else {
        // The seat is taken even though the reply could not go out.
        w.handle("CMD_sendlogininfo+3");
        QCOMPARE(w.board.ownSeat(), 3);
    }
    // The socket layer's text is shown; the window stays open.
    QCOMPARE(rec.boxes, QStringList(failure));
    // In both rows nothing reaches the wire.
    QVERIFY(w.sent().isEmpty());
    QVERIFY(!w.view.isClosed());
}

namespace
{

// What a row of the dispatch table is seen to do: a widget's text, or one of a few other marks.
// "nothing" lists whatever differs from the window as it was `before`.
QString observe(const PlayerWindow &w, const QString &what, const Recorder &rec, const QStringList &before)
{
    // A chat key gives the last chat line only, so earlier lines from `before` do not matter.
    if (what == "chat") return lastChatLine(w);
    if (what == "sound") return rec.sounds.join(',');
    // The closed mark is added so that a row can show that a box was followed by the window
    // closing.
    if (what == "box") return rec.boxes.join(',') + (w.view.isClosed() ? " (closed)" : "");
    if (what == "ownSeat") return QString::number(w.board.ownSeat());
    // Die 2 is checked by position because that is what a dice message changes on screen.
    if (what == "dice2") {
        const QWidget *die = w.find(QStringLiteral("dice2"));
        return QStringLiteral("%1,%2").arg(die->x()).arg(die->y());
    }
    if (what == "mark3") return w.board.die(3).mark;
    if (what == "eyes2") return shown(w, QStringLiteral("image_eyes2")) ? "shown" : "hidden";
    // Sounds and boxes are not part of the snapshot, so every recorded one counts as a change
    // here.
    if (what == "nothing") {
        QStringList changes;
        // Only entries present now and absent before are listed, each joined with " | " so a
        // failure shows what changed.
        for (const QString &now : snapshot(w))
            if (!before.contains(now)) changes << now;
        for (const QString &s : rec.sounds)
            changes << QStringLiteral("sound ") + s;
        for (const QString &b : rec.boxes)
            changes << QStringLiteral("box ") + b;
        return changes.isEmpty() ? QStringLiteral("nothing") : changes.join(QStringLiteral(" | "));
    }
    // Any other key names a label; a label that does not exist gives readable text that fails the
    // comparison instead of a null dereference.
    auto *label = w.view.findChild<QLabel *>(what);
    return label ? label->text() : QStringLiteral("no widget ") + what;
}

} // namespace

void TestPlayerWindow::dispatchRows_data()
{
    QTest::addColumn<QByteArray>("before"); // messages handled first, one per line
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QByteArrayList>("sent"); // the requests the message causes
    // The sent column defaults to empty, so most rows assert that the message sends nothing.
    auto row = [](const char *name, const QByteArray &before, const QByteArray &message, const QString &what,
                  const QString &seen, const QByteArrayList &sent = {}) {
        QTest::newRow(name) << before << message << what << seen << sent;
    };
    // Anna in seat 1 and Bob in seat 2, so seat 2 can be named "Bob" in status texts.
    const QByteArray seated = "CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob";
    // Anna in seat 1 on her turn, after the clock's notice.
    const QByteArray ownTurn =
        "CMD_sendlogininfo+1\n" + seated + "\nCMD_timeup+\nCMD_dice+1+5+0\nCMD_dice+2+2+0\nCMD_nextplayer+1";
    // The login reply goes out at once, and no box appears.
    row("sendlogininfo", {}, "CMD_sendlogininfo+4", "ownSeat", "4", {"CMD_logininfo+4+3.0.7+Anna"});
    row("chat", {}, "CMD_chat+Bob chats: hi|clRed", "chat", "Bob chats: hi");
    row("me", {}, "CMD_me+Bob waves|clBlue", "chat", "Bob waves");
    row("newplayerinfo", {}, "CMD_newplayerinfo+3+Cleo", "label_playername3", "Cleo");
    row("existingplayers", {}, "CMD_existingplayers+4+Dan", "label_playername4", "Dan");
    // Cleo is seated first so that her disconnect has a player to remove.
    row("playerdisconnected", "CMD_newplayerinfo+3+Cleo", "CMD_playerdisconnected+3+Cleo", "chat",
        "Cleo disconnected.");
    row("startgame", seated, "CMD_startgame+Bob+n+f+10000+6+", "label_stats",
        "6 Dice VINDLE Play to 10000 game.");
    row("nextplayer", seated, "CMD_nextplayer+2", "status0", "Bob's turn.");
    // The end-of-turn notice needs nothing: the turn stays as it was until the next player is named.
    row("endturn", ownTurn, "CMD_endturn+", "nothing", "nothing");
    row("winner", seated, "CMD_winner+2", "status0", "Bob has Won the Game!");
    // "3,32" is also the position droppedMessages expects of an untouched die 2.
    row("dice", {}, "CMD_dice+2+6+1", "dice2", "3,32");
    row("turnscore", seated, "CMD_turnscore+2+450", "status0", "Bob's Current Score: 450");
    row("udice", {}, "CMD_udice+3+5", "mark3", "c");
    row("hisscore", seated, "CMD_hisscore+2+1250+400", "label_score2", "1250");
    row("pondle", seated, "CMD_pondle+2", "status1", "Bob PONDLED");
    row("fwinner", seated, "CMD_fwinner+2", "status1", "Bob VINDLED!");
    row("notenough", {}, "CMD_notenough+1", "status1", "First score must be 350 or more.");
    row("rolldice", {}, "CMD_rolldice+2", "sound", "dice");
    row("timeup", {}, "CMD_timeup+", "chat", "Time is up!");
    row("havewrongversion", {}, "CMD_havewrongversion+Bob", "chat",
        "Bob has a different version of the game then you.");
    row("wrongversion", {}, "CMD_wrongversion+", "chat", "You have a different version then the host.");
    // A full game shows the box and then closes the window, which observe marks with "(closed)".
    row("full", {}, "CMD_full+", "box", "The Game is full, Disconnecting.. (closed)");
    row("mondlepoints", {}, "CMD_mondlepoints+300", "label_mondle", "Mondle Points: 300");
    row("justwatching", seated, "CMD_justwatching+2+1", "eyes2", "shown");
    row("loadscores", {}, "CMD_loadscores+0+1250+0+0+0+0+0", "label_score2", "1250");
    // The score shows up on label_score3, and seat 3 is one of the seats listed after it.
    row("teammatescore", {}, "CMD_teammatescore+2700+1+3+5+", "label_score3", "2700");
    row("teamwinner", {}, "CMD_teamwinner+The Black Team", "status0", "The Black Team has Won the Game!");
    row("loadstats", {}, "CMD_loadstats+z+f+10000+5+4+", "label_stats", "5 Dice Mondle Play to 10000 Game.");
}

void TestPlayerWindow::dispatchRows()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, message);
    QFETCH(QString, what);
    QFETCH(QString, seen);
    QFETCH(QByteArrayList, sent);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.board.setIdentity(QStringLiteral("Anna"), QStringLiteral("127.0.0.1"));
    // The messages in `before` are handled at once, one per line, to set up the state.
    w.handle(before);
    w.sent(); // a login reply caused by `before`
    // Sounds made while setting up are cleared, so only the message under test counts; boxes are
    // not cleared, so setup messages must raise none.
    rec.sounds.clear();
    // The snapshot is taken after setup, so "nothing" rows report only what the tested message
    // changed.
    const QStringList shownBefore = snapshot(w);

    // The message goes through the queue and one tick, the same path as traffic from the network.
    w.loop->deliver(message + wire::Terminator);
    w.link.Timer1Timer();
    QCOMPARE(observe(w, what, rec, shownBefore), seen);
    QCOMPARE(w.sent(), sent);
    // Rows that do not check a box still require that none appeared.
    if (what != "box") QCOMPARE(rec.boxes, QStringList());
}

void TestPlayerWindow::droppedMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown name") << QByteArray("CMD_bogus+1");
    QTest::newRow("no plus") << QByteArray("CMD_timeup");
    // The name and the arguments run together, so the name is not one of the known ones.
    QTest::newRow("no plus, digits") << QByteArray("CMD_rolldice3");
    QTest::newRow("empty") << QByteArray();
    // Message names are matched case-sensitively, so "Timeup" is not "timeup".
    QTest::newRow("name in other case") << QByteArray("CMD_Timeup+");
    // A name the window sends to the server is not handled when it comes back.
    QTest::newRow("a request name") << QByteArray("CMD_throwdice+1");
    QTest::newRow("seat not a number") << QByteArray("CMD_newplayerinfo+x+Cleo");
    // Die 9 is beyond the range the board has, so the message is dropped.
    QTest::newRow("die out of range") << QByteArray("CMD_dice+9+6+1");
}

void TestPlayerWindow::droppedMessages()
{
    QFETCH(QByteArray, message);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    // The bad message and a valid one arrive in one read; the first tick handles only the bad one.
    w.loop->deliver(message + wire::Terminator + "CMD_timeup+" + wire::Terminator);
    w.link.Timer1Timer();
    QVERIFY(chatLines(w).isEmpty());
    // All six seats still show "<Waiting>", so no seat's name was touched.
    for (int seat = 1; seat <= 6; ++seat)
        QCOMPARE(w.label(QStringLiteral("label_playername%1").arg(seat))->text(),
                 QStringLiteral("<Waiting>"));
    // 3,32 is die 2's starting position, so the die did not move.
    QCOMPARE(w.find(QStringLiteral("dice2"))->pos(), QPoint(3, 32));
    QVERIFY(rec.sounds.isEmpty());
    QVERIFY(rec.boxes.isEmpty());
    QVERIFY(w.sent().isEmpty());
    // The next message is handled as usual.
    w.link.Timer1Timer();
    QCOMPARE(chatLines(w), QStringList("Time is up!"));
}

void TestPlayerWindow::oneMessagePerTick()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    // The timer runs only while messages wait, so it is idle before any arrive.
    QVERIFY(!w.link.queueTimerActive());
    // Two messages and the start of a third in one read.
    w.loop->deliver("CMD_timeup+" + QByteArray(1, wire::Terminator) + "CMD_wrongversion+" + wire::Terminator +
                    "CMD_havewrong");
    // Only the two terminated messages are queued; the unfinished third is held back until its
    // terminator arrives.
    QCOMPARE(w.link.receivedlist().size(), 2);
    QVERIFY(w.link.queueTimerActive());
    // Receiving a read only queues messages; handling them needs a tick.
    QVERIFY(chatLines(w).isEmpty()); // nothing is handled before the first tick
    w.link.Timer1Timer();
    QCOMPARE(chatLines(w), QStringList("Time is up!"));
    // One tick removed one message, leaving the second waiting.
    QCOMPARE(w.link.receivedlist().size(), 1);
    w.link.Timer1Timer();
    QCOMPARE(lastChatLine(w), QStringLiteral("You have a different version then the host."));
    // An idle window's timer stands still.
    QVERIFY(!w.link.queueTimerActive());
    // The rest of the third message arrives with the next read.
    w.loop->deliver("version+Bob" + QByteArray(1, wire::Terminator));
    w.link.Timer1Timer();
    QCOMPARE(lastChatLine(w), QStringLiteral("Bob has a different version of the game then you."));
    // With the queue empty again, the timer stops once more.
    QVERIFY(!w.link.queueTimerActive());
}

void TestPlayerWindow::closesWhenFull()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    // The window is shown so that it can later be seen to be hidden when it closes.
    w.view.show();
    // The refusal and the end arrive together; the box still comes first.
    w.loop->deliver("CMD_full+" + QByteArray(1, wire::Terminator));
    // The connection ends right after the refusal, in the same turn of the event loop.
    w.loop->end();
    // Closing is not immediate; the queued refusal is handled first, so its box appears before the
    // window closes.
    QVERIFY(!w.view.isClosed());
    QTRY_VERIFY_WITH_TIMEOUT(w.view.isClosed(), 10000);
    QCOMPARE(rec.boxes, QStringList("The Game is full, Disconnecting.."));
    // A closed window is also hidden.
    QVERIFY(!w.view.isVisible());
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
    PlayerWindow w(random, testOptions({"Anna", "127.0.0.1", "join"}, game.port(), lobby.port(), rec));
    w.view.show();
    w.view.processparams();
    QVERIFY(game.waitForPeer());
    game.send("CMD_sendlogininfo+2");
    // Waiting for the one login reply proves the window is joined before the server goes away.
    QCOMPARE(game.waitFor(1).size(), 1);
    QVERIFY(!w.view.isClosed());
    if (reset) {
        // SO_LINGER on with a zero timeout makes close send a reset instead of an orderly end.
        const linger hard{1, 0}; // close with a reset instead of an orderly end
        QVERIFY(::setsockopt(int(game.peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard) ==
                0);
    }
    // Closing the server's end of the connection, in either way, must close the window.
    game.peer->close();
    QTRY_VERIFY_WITH_TIMEOUT(w.view.isClosed(), 10000);
    QVERIFY(!w.view.isVisible());
    // Neither an orderly end nor a reset shows a box.
    QVERIFY(rec.boxes.isEmpty());
}

void TestPlayerWindow::staysOpenWhenNeverConnected()
{
    Recorder rec;
    FakeGameServer lobby;
    quint16 freePort;
    {
        // The probe frees its port when it leaves scope, so the window is given a port that
        // nothing listens on.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        freePort = probe.serverPort();
    }
    PlayerWindow w(random, testOptions({"Anna", "127.0.0.1", "join"}, freePort, lobby.port(), rec));
    // The spy is made before processparams, so the error report from the connection attempt is not
    // missed.
    QSignalSpy infos(gameSock(w), &TSock::OnInfo);
    w.view.processparams();
    // The second argument of each OnInfo report is the kind of report, so the wait ends at the
    // first error.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(infos.cbegin(), infos.cend(),
                                         [](const QList<QVariant> &i) { return i.at(1).toInt() == siError; }),
                             10000);
    // A connection that never opened does not close the window, unlike a server that goes away
    // after joining.
    QVERIFY(!w.view.isClosed());
    QVERIFY(!w.board.connected());
    QCOMPARE(chatLines(w), QStringList("Loading Multi-player Game.. Please Wait."));
}

void TestPlayerWindow::closesWhenOwnSeatGone()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.handle("CMD_sendlogininfo+3\nCMD_newplayerinfo+3+Anna");
    QVERIFY(w.board.connected());
    // Another seat's disconnect leaves the window open.
    w.handle("CMD_playerdisconnected+4+Bob");
    QVERIFY(!w.view.isClosed());
    // Losing its own seat closes the window at once, with no wait, while the message is handled.
    w.handle("CMD_playerdisconnected+3+Anna");
    QVERIFY(w.view.isClosed());
    QVERIFY(!w.board.connected());
    // The seat's own clean-up still ran.
    QCOMPARE(w.label("label_playername3")->text(), QStringLiteral("<Waiting>"));
}

void TestPlayerWindow::minimumSize()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.view.show();
    // 100 by 100 is asked for, smaller than the board, to see whether the window still keeps room
    // for it.
    w.view.resize(100, 100);
    // Events are processed so the resize and layout take effect before sizes are measured.
    QCoreApplication::processEvents();
    const QWidget *board = w.find(QStringLiteral("panel_board1"));
    // The central area stays at least 4 pixels wider and taller than the board, so the board is
    // not cut off.
    QVERIFY(w.view.centralWidget()->width() >= board->width() + 4);
    QVERIFY(w.view.centralWidget()->height() >= board->height() + 4);
}

// Builds the application object and runs every private slot of the test class, each with its data
// rows.
QTEST_MAIN(TestPlayerWindow)
#include "tst_playerwindow.moc"
