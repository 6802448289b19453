// Whole games played through the player windows' widgets against the in-process server: two
// people in two windows, and one person against the computer.
#include "fakepeer.h"
#include "server/randomsource.h"
#include "server/tserver.h"
#include "windowfixture.h"
#include "windows/gamestart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace
{

constexpr int Patience = 10000; // ms; only a stuck game comes near it

bool shown(const QWidget *w)
{
    return !w->isHidden();
}

void click(QWidget *widget)
{
    QVERIFY2(widget->isVisible(), qPrintable(widget->objectName() + " is not there to click"));
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Waits for the own turn, with its dice on the table.
void waitForTurn(PlayerWindow &w)
{
    QTRY_VERIFY_WITH_TIMEOUT(w.board.ownMoveOpen() && w.find("button_endturn")->isVisible(), Patience);
}

// Clicks dice on the table and waits until each has gone to the side column.
void keep(PlayerWindow &w, std::initializer_list<int> dice)
{
    for (int n : dice) {
        click(w.label(QStringLiteral("dice%1").arg(n)));
        QTRY_COMPARE_WITH_TIMEOUT(w.label(QStringLiteral("dice%1").arg(n))->x(), 3, Patience);
    }
}

void endTurn(PlayerWindow &w)
{
    click(w.find("button_endturn"));
    QVERIFY(!w.find("button_endturn")->isVisible());
}

// A turn that keeps the straight it was thrown and banks it.
void bankStraight(PlayerWindow &w)
{
    waitForTurn(w);
    keep(w, {1, 2, 3, 4, 5});
    endTurn(w);
}

// Starts a five-dice game to 5000 from the host's board, through the game-start window, with
// the mouse or from the keyboard.
void startFromTheBoard(PlayerWindow &host, Tgamestartform &form, bool keyboard = false)
{
    click(host.find("button_start"));
    QTRY_VERIFY(form.isVisible());
    auto *score = form.findChild<QLineEdit *>(QStringLiteral("playtoscore"));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(score, Qt::Key_Down);
    QCOMPARE(score->text(), QStringLiteral("5000"));
    if (keyboard)
        QTest::keyClick(score, Qt::Key_Return);
    else
        click(form.findChild<QPushButton *>(QStringLiteral("button_start")));
    QVERIFY(!form.isVisible());
}

} // namespace

class TestGameplay : public QObject
{
    Q_OBJECT
private slots:
    void twoPeople();
    void soloAgainstTheComputer();
};

void TestGameplay::twoPeople()
{
    // The server's faces are scripted; the windows place their dice with a source of their own.
    ScriptedRandom faces(1);
    RandomSource places(2);
    faces.script = {5};           // the game starts at seat 6, so seat 1 moves first
    faces.faces({1, 2, 3, 4, 5}); // Anna: a straight
    faces.faces({6, 5, 4, 3, 2}); // Bob: a straight
    faces.faces({1, 3, 4, 6, 6}); // Anna keeps the 1 and throws again...
    faces.faces({5, 5, 5, 2});    // ...for three 5s
    faces.faces({1, 2, 3, 4, 5}); // Bob
    faces.faces({1, 2, 3, 4, 5}); // Anna
    faces.faces({2, 3, 4, 6, 6}); // Bob: nothing scores
    faces.faces({1, 2, 3, 4, 5}); // Anna passes 5000
    faces.faces({1, 2, 3, 4, 5}); // Bob's last turn
    TServer server(faces);
    server.setTurnPause(1);

    Recorder hostRec, guestRec;
    FakeGameServer lobby;
    PlayerWindow host(places, testOptions({"Anna", "127.0.0.1", "true"}, 0, lobby.port(), hostRec));
    host.view.attachServer(&server);
    Tgamestartform form(&host.view);
    host.view.setGameStartWindow(&form);
    host.view.show();
    QTRY_VERIFY_WITH_TIMEOUT(host.board.connected(), Patience);

    TServer unused(places);
    PlayerWindow guest(places,
                testOptions({"Bob", "127.0.0.1", "join"}, server.listeningPort(), lobby.port(), guestRec));
    guest.view.attachServer(&unused);
    guest.view.show();
    QTRY_COMPARE_WITH_TIMEOUT(guest.board.ownSeat(), 2, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(host.label("label_playername2")->text(), QStringLiteral("Bob"), Patience);
    QVERIFY(!shown(guest.find("button_start")));

    startFromTheBoard(host, form);
    QTRY_COMPARE_WITH_TIMEOUT(guest.label("label_stats")->text(), QStringLiteral("5 Dice VINDLE Play to 5000 game."),
                              Patience);
    QVERIFY(chatLines(guest).contains(QStringLiteral("Anna has started a game.")));

    bankStraight(host);
    QTRY_COMPARE_WITH_TIMEOUT(guest.label("label_score1")->text(), QStringLiteral("1500"), Patience);
    QCOMPARE(guest.label("status1")->text(), QStringLiteral("Anna Scored: 1500"));
    bankStraight(guest);
    if (QTest::currentTestFailed()) return;

    // Anna keeps a 1, changes her mind, keeps it again, and throws the other four.
    waitForTurn(host);
    keep(host, {1});
    click(host.label("dice1"));
    QTRY_VERIFY_WITH_TIMEOUT(host.label("dice1")->x() != 3, Patience);
    keep(host, {1});
    click(host.find("button_throwdice"));
    QTRY_COMPARE_WITH_TIMEOUT(host.label("status0")->text(), QStringLiteral("Your Current Score: 100"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(host.board.die(5).face, 2, Patience);
    QCOMPARE(host.board.die(1).mark, QStringLiteral("c"));
    QCOMPARE(guest.label("status0")->text(), QStringLiteral("Anna's Current Score: 100"));
    keep(host, {2, 3, 4});
    endTurn(host);
    if (QTest::currentTestFailed()) return;

    bankStraight(guest);
    bankStraight(host);
    // Bob has nothing to keep: his turn is lost.
    waitForTurn(guest);
    endTurn(guest);
    QTRY_COMPARE_WITH_TIMEOUT(host.label("status1")->text(), QStringLiteral("Bob PONDLED"), Patience);
    bankStraight(host);
    bankStraight(guest);
    if (QTest::currentTestFailed()) return;

    QTRY_VERIFY_WITH_TIMEOUT(shown(guest.find("panel_winner")), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(shown(host.find("panel_winner")), Patience);
    QCOMPARE(host.label("label_winner1")->text(), QStringLiteral("You are the Winner!! Way to Go!"));
    QCOMPARE(host.label("status0")->text(), QStringLiteral("Congratulations! You Won!"));
    QCOMPARE(guest.label("label_winner1")->text(), QStringLiteral("Anna has Won the Game!"));
    for (PlayerWindow *w : {&host, &guest}) {
        QCOMPARE(w->label("label_score1")->text(), QStringLiteral("5100"));
        QCOMPARE(w->label("label_score2")->text(), QStringLiteral("4500"));
        QCOMPARE(w->board.currentSeat(), 5);
        QVERIFY(!shown(w->find("button_endturn")));
    }
    QVERIFY(hostRec.sounds.contains(QStringLiteral("winner")));
    QVERIFY(guestRec.sounds.contains(QStringLiteral("gameover")));
    QVERIFY(guestRec.sounds.contains(QStringLiteral("pondle")));
    // The host may start the next game.
    QVERIFY(shown(host.find("button_start")));
    QVERIFY(!shown(guest.find("button_start")));
    QVERIFY(hostRec.boxes.size() > 0 && guestRec.boxes.size() > 0); // the questions, answered Yes
    QVERIFY(!server.game().running());
}

void TestGameplay::soloAgainstTheComputer()
{
    ScriptedRandom faces(1);
    RandomSource places(2);
    faces.script = {5};
    for (int turn = 0; turn < 4; ++turn) {
        faces.faces({1, 2, 3, 4, 5}); // the player's straight
        faces.faces({2, 2, 3, 4, 6}); // nothing for Vave
    }
    TServer server(faces);
    server.setTurnPause(1);

    Recorder rec;
    FakeGameServer lobby;
    // No parameters: the solo game, hosted here.
    PlayerWindow w(places, testOptions({}, 0, lobby.port(), rec));
    w.view.attachServer(&server);
    server.setBotSpeed(1);
    Tgamestartform form(&w.view);
    w.view.setGameStartWindow(&form);
    w.view.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.board.connected(), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(w.label("label_playername1")->text(), QStringLiteral("You"), Patience);

    startFromTheBoard(w, form, true);
    QTRY_COMPARE_WITH_TIMEOUT(w.label("label_playername2")->text(), QStringLiteral("Vave"), Patience);
    for (int turn = 1; turn <= 4; ++turn) {
        bankStraight(w);
        if (QTest::currentTestFailed()) return;
        QTRY_COMPARE_WITH_TIMEOUT(w.label("label_score1")->text(), QString::number(1500 * turn), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(w.label("status1")->text(), QStringLiteral("Vave PONDLED"), Patience);
    }

    QTRY_VERIFY_WITH_TIMEOUT(shown(w.find("panel_winner")), Patience);
    QCOMPARE(w.label("label_winner2")->text(), QStringLiteral("You are the Winner!! Way to Go!"));
    QCOMPARE(w.label("label_score2")->text(), QStringLiteral("0"));
    QVERIFY(shown(w.find("button_start")));
    QCOMPARE(rec.sounds.filter(QStringLiteral("turnovergood")).size(), 4);
    QCOMPARE(rec.sounds.last(), QStringLiteral("winner"));
    QVERIFY(!lobby.hasPeer());
}

QTEST_MAIN(TestGameplay)
#include "tst_gameplay.moc"
