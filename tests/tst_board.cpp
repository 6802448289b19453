// The player window's board and the player's moves: the handlers driven with server messages,
// the moves with their gate and questions, the keyboard, and the sounds of each event.
#include "client/chatinput.h"
#include "client/colortext.h"
#include "client/gamekeys.h"
#include "client/sounds.h"
#include "fakepeer.h"
#include "net/sock.h"
#include "server/randomsource.h"
#include "windowfixture.h"
#include "windows/gamestart.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace
{

// Anna in seat 1, Bob in seat 2, Cleo in seat 3.
const QByteArray ThreeSeated = "CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob\nCMD_newplayerinfo+3+Cleo";

QColor foreground(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

bool shown(const QWidget *w)
{
    return !w->isHidden();
}

// The start of a turn as the server sends it: five dice thrown, then the seat.
QByteArray turnOf(int seat)
{
    return "CMD_dice+1+1+0\nCMD_dice+2+2+0\nCMD_dice+3+3+0\nCMD_dice+4+4+0\nCMD_dice+5+5+0\nCMD_nextplayer+" +
           QByteArray::number(seat);
}

// An unconnected window that takes itself for Anna in seat 1, after the given server lines.
struct AnnaWindow {
    explicit AnnaWindow(RandomSource &random, const QByteArray &lines = {})
        : w(random, testOptions({QStringLiteral("Anna")}, 1, 1, rec))
    {
        w.client.ownSeat = 1;
        w.client.ownName = QStringLiteral("Anna");
        for (const QByteArray &m : lines.split('\n'))
            w.dispatch(m);
    }
    Recorder rec;
    Tchat w;
};

// A window joined to a stand-in server and given `seat`; what it sends is read at the server.
struct SeatedWindow {
    // `realBoxes` shows the real message boxes instead of recording them.
    SeatedWindow(RandomSource &random, int seat, const QString &name = QStringLiteral("Anna"),
                 bool realBoxes = false)
    {
        ClientOptions o = testOptions({name, QStringLiteral("127.0.0.1"), QStringLiteral("join")},
                                      game.port(), lobby.port(), rec);
        if (realBoxes) o.messageBox = nullptr;
        w = std::make_unique<Tchat>(random, std::move(o));
        w->processparams();
        if (!game.waitForPeer()) return;
        game.send("CMD_sendlogininfo+" + QByteArray::number(seat));
        game.waitFor(1); // the login reply
        game.messages.clear();
    }

    // Handles server messages at once, one per line, in order.
    void handle(const QByteArray &lines)
    {
        for (const QByteArray &m : lines.split('\n'))
            if (!m.isEmpty()) w->dispatch(m);
    }

    // What `action` made the window send: everything before a chat line sent after it.
    QByteArrayList sentBy(const std::function<void()> &action)
    {
        const qsizetype before = game.received().size();
        action();
        w->mychat->setText(QStringLiteral("end of action"));
        w->sendit();
        for (qsizetype n = before + 1;; ++n) {
            const QByteArrayList got = game.waitFor(int(n));
            if (got.size() < n) return {"(the end marker never arrived)"};
            if (got[n - 1].startsWith("CMD_chat+")) return got.mid(before, n - 1 - before);
        }
    }

    Recorder rec;
    FakeGameServer game;
    FakeGameServer lobby;
    std::unique_ptr<Tchat> w;
};

} // namespace

class TestBoard : public QObject
{
    Q_OBJECT
private slots:
    // Handlers.
    void initialBoard();
    void playerInfo_data();
    void playerInfo();
    void playerLeft_data();
    void playerLeft();
    void gameStarted_data();
    void gameStarted();
    void gameDescription();
    void nextTurn_data();
    void nextTurn();
    void dice_data();
    void dice();
    void gameEnd_data();
    void gameEnd();
    void watcherChange_data();
    void watcherChange();
    void scores();

    // Moves.
    void dieClicks_data();
    void dieClicks();
    void oneThrowForTwoClicks();
    void questions_data();
    void questions();
    void endTurnBeforeTheDiceArrive();
    void justWatch_data();
    void justWatch();
    void seatPopup_data();
    void seatPopup();
    void hostControlsFollowSeatOne_data();
    void hostControlsFollowSeatOne();
    void startingAGame();
    void sendFailureShowsABox();
    void keyboard();
    void keyboardQuestions();

    // Sounds.
    void sounds_data();
    void sounds();

private:
    RandomSource random{1};
};

// ---- Handlers ---------------------------------------------------------------------------------

void TestBoard::initialBoard()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    for (int seat = 1; seat <= 6; ++seat) {
        QCOMPARE(w.label_playername[seat]->text(), QStringLiteral("<Waiting>"));
        QCOMPARE(w.label_score[seat]->text(), QStringLiteral("0"));
        QCOMPARE(w.dice[seat]->pos(), QPoint(3, 32 * (seat - 1)));
        QCOMPARE(w.dice[seat]->accessibleName(), QStringLiteral("Die %1").arg(seat));
    }
    QCOMPARE(w.label_playername[3]->accessibleName(), QStringLiteral("Seat 3: <Waiting>"));
    QVERIFY(w.status0->text().isEmpty());
    QVERIFY(w.status1->text().isEmpty());
    QCOMPARE(w.label_throws->text(), QStringLiteral("Throws:"));
    QCOMPARE(w.image_turn->y(), w.label_playername[1]->y());
    for (QWidget *hidden : std::initializer_list<QWidget *>{w.button_throwdice, w.button_endturn,
                                                            w.button_start, w.panel_winner, w.light_turn})
        QVERIFY2(!shown(hidden), qPrintable(hidden->objectName()));
    QCOMPARE(w.panel_dicepanel->size(), QSize(469, 199));
    QCOMPARE(w.centralWidget()->minimumSize(), QSize(646, 478));
}

void TestBoard::playerInfo_data()
{
    QTest::addColumn<int>("ownSeat");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("chat");
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QStringList>("spies");
    QTest::addColumn<bool>("settingsLoaded");
    QTest::newRow("own seat") << 3 << QByteArray("CMD_newplayerinfo+3+Anna")
                              << QStringList{"You are Connected.", "Press Control-i for Quick Instructions."}
                              << QStringList{} << QStringList{} << true;
    QTest::newRow("another seat") << 3 << QByteArray("CMD_existingplayers+2+Bob")
                                  << QStringList{"Bob has Connected."} << QStringList{"entered"}
                                  << QStringList{} << false;
    QTest::newRow("own watcher seat")
        << 8 << QByteArray("CMD_newplayerinfo+8+Anna") << QStringList{"You are spying."} << QStringList{}
        << QStringList{"8: Anna"} << false;
    QTest::newRow("another watcher") << 3 << QByteArray("CMD_newplayerinfo+9+Zed")
                                     << QStringList{"Zed is spying."} << QStringList{"entered"}
                                     << QStringList{"9: Zed"} << false;
}

void TestBoard::playerInfo()
{
    QFETCH(int, ownSeat);
    QFETCH(QByteArray, message);
    QFETCH(QStringList, chat);
    QFETCH(QStringList, sounds);
    QFETCH(QStringList, spies);
    QFETCH(bool, settingsLoaded);
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.client.ownSeat = ownSeat;
    QSignalSpy load(&w, &Tchat::loadSettingsRequested);
    QSignalSpy tally(&w, &Tchat::currentGameChanged);
    w.dispatch(message);
    QCOMPARE(chatLines(w), chat);
    QCOMPARE(rec.sounds, sounds);
    QCOMPARE(w.spyEntries(), spies);
    QCOMPARE(load.count(), settingsLoaded ? 1 : 0);
    QCOMPARE(tally.count(), settingsLoaded ? 1 : 0);
    const QByteArrayList fields = message.split('+');
    const int seat = fields[1].toInt();
    if (seat <= 6) {
        QCOMPARE(w.label_playername[seat]->text(), QString::fromLatin1(fields[2]));
        QCOMPARE(w.label_playername[seat]->accessibleName(),
                 QStringLiteral("Seat %1: %2").arg(seat).arg(QString::fromLatin1(fields[2])));
    }
    // No watcher takes a seat's label.
    for (int s = 1; s <= 6; ++s)
        if (s != seat) QCOMPARE(w.label_playername[s]->text(), QStringLiteral("<Waiting>"));
}

void TestBoard::playerLeft_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("name");   // the seat's caption afterwards
    QTest::addColumn<QString>("chat");   // the last chat line
    QTest::addColumn<quint32>("colour"); // its colour
    QTest::newRow("a player") << ThreeSeated << QByteArray("CMD_playerdisconnected+3+Cleo") << 3
                              << "<Waiting>"
                              << "Cleo disconnected." << colortext::Gray;
    QTest::newRow("seat 2 returns to Vave")
        << ThreeSeated << QByteArray("CMD_playerdisconnected+2+Bob") << 2 << "Vave"
        << "Bob disconnected." << colortext::Gray;
    QTest::newRow("a team seat returns to its bot")
        << ThreeSeated + "\nCMD_startgame+Anna+n+t+10000+6+\nCMD_newplayerinfo+4+Dan"
        << QByteArray("CMD_playerdisconnected+4+Dan") << 4 << "Kling"
        << "Dan disconnected." << colortext::Gray;
    QTest::newRow("an empty seat says nothing")
        << QByteArray("CMD_timeup+") << QByteArray("CMD_playerdisconnected+5+") << 5 << "<Waiting>"
        << "Time is up!" << colortext::Gray;
    QTest::newRow("a watcher") << ThreeSeated + "\nCMD_newplayerinfo+9+Zed"
                               << QByteArray("CMD_playerdisconnected+9+Zed") << 3 << "Cleo"
                               << "Zed has left." << colortext::Navy;
}

void TestBoard::playerLeft()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, message);
    QFETCH(int, seat);
    QFETCH(QString, name);
    QFETCH(QString, chat);
    QFETCH(quint32, colour);
    AnnaWindow anna(random, before);
    Tchat &w = anna.w;
    w.image_eyes[seat]->show();
    QSignalSpy tally(&w, &Tchat::currentGameChanged);
    w.dispatch(message);
    QCOMPARE(w.label_playername[seat]->text(), name);
    QCOMPARE(lastChatLine(w), chat);
    QCOMPARE(w.mainchat->document()->lastBlock().begin().fragment().charFormat().foreground().color(),
             colortext::toQColor(colour));
    QCOMPARE(tally.count(), 1);
    QVERIFY(w.spyEntries().isEmpty());
    if (message.split('+')[1].toInt() <= 6) QVERIFY(!shown(w.image_eyes[seat]));
}

void TestBoard::gameStarted_data()
{
    QTest::addColumn<QByteArray>("seated");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("chat");
    QTest::addColumn<QStringList>("names"); // seats 1 to 6 afterwards
    QTest::addColumn<bool>("team");
    QTest::addColumn<bool>("sixDice");
    const QString greeting = QStringLiteral("Vave is a bot, he says \"Hello and Good Luck!\"");
    QTest::newRow("five dice, started by another, seat 2 empty")
        << QByteArray("CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+3+Cleo")
        << QByteArray("CMD_startgame+Cleo+n+f+10000+5+") << "5 Dice VINDLE Play to 10000 game."
        << QStringList{"Cleo has started a game.", greeting, "5 Dice VINDLE Play to 10000 game."}
        << QStringList{"Anna", "Vave", "Cleo", "<Waiting>", "<Waiting>", "<Waiting>"} << false << false;
    QTest::newRow("six dice Mondle team, own start")
        << QByteArray("CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob")
        << QByteArray("CMD_startgame+Anna+z+t+15000+6+") << "6 Dice MONDLE TEAM GAME Play to 15000 game."
        << QStringList{"You have started a game.", "6 Dice MONDLE TEAM GAME Play to 15000 game."}
        << QStringList{"Anna", "Bob", "Klick", "Kling", "Klog", "Krazy"} << true << true;
    QTest::newRow("six dice team, the plain kind")
        << ThreeSeated << QByteArray("CMD_startgame+Bob+n+t+10000+6+")
        << "6 Dice VINDLE TEAM GAME Play to 10000 game."
        << QStringList{"Bob has started a game.", "6 Dice VINDLE TEAM GAME Play to 10000 game."}
        << QStringList{"Anna", "Bob", "Cleo", "Kling", "Klog", "Krazy"} << true << true;
}

void TestBoard::gameStarted()
{
    QFETCH(QByteArray, seated);
    QFETCH(QByteArray, message);
    QFETCH(QString, description);
    QFETCH(QStringList, chat);
    QFETCH(QStringList, names);
    QFETCH(bool, team);
    QFETCH(bool, sixDice);
    AnnaWindow anna(random, seated);
    Tchat &w = anna.w;
    // What the last game left behind.
    w.dispatch("CMD_loadscores+1200+300+0+0+0+0+0");
    w.dispatch("CMD_winner+1");
    w.dispatch("CMD_mondlepoints+250");
    w.dispatch("CMD_justwatching+1+1");
    w.button_start->show();
    w.mainchat->clear();

    w.dispatch(message);
    QCOMPARE(w.label_stats->text(), description);
    QCOMPARE(chatLines(w), chat);
    for (int seat = 1; seat <= 6; ++seat) {
        QCOMPARE(w.label_playername[seat]->text(), names[seat - 1]);
        QCOMPARE(w.label_score[seat]->text(), QStringLiteral("0"));
        const QColor expected =
            colortext::toQColor(team && seat % 2 == 0 ? colortext::Orange : colortext::Black);
        QCOMPARE(foreground(w.label_playername[seat]), expected);
        QCOMPARE(foreground(w.label_score[seat]), expected);
        QVERIFY(!shown(w.image_eyes[seat]));
    }
    QCOMPARE(shown(w.dice[6]), sixDice);
    QCOMPARE(shown(w.panel_6), sixDice);
    QCOMPARE(shown(w.panel_5), !sixDice);
    QCOMPARE(w.label_throws->text(), QStringLiteral("Throws: 0"));
    QVERIFY(w.label_mondle->text().isEmpty());
    QVERIFY(w.status0->text().isEmpty());
    QVERIFY(!shown(w.panel_winner));
    QVERIFY(!shown(w.button_start));
    QVERIFY(!w.JustWatch1->isChecked());
    // A team seat's bot is also the name it returns to.
    if (team)
        QCOMPARE(w.resetName[5], QStringLiteral("Klog"));
    else
        QCOMPARE(w.resetName[5], QStringLiteral("<Waiting>"));
}

void TestBoard::gameDescription()
{
    Recorder rec;
    Tchat w(random, testOptions({"Bob"}, 1, 1, rec));
    w.client.ownSeat = 1;
    w.client.ownName = QStringLiteral("Bob");
    w.dispatch("CMD_sendlogininfo+1");
    QVERIFY(shown(w.button_start)); // seat 1 between games
    w.dispatch("CMD_newplayerinfo+1+Bob");
    w.mainchat->clear();
    w.dispatch("CMD_loadstats+n+t+10000+6+4+");
    QCOMPARE(w.label_stats->text(), QStringLiteral("6 Dice Vindle Team Play to 10000 Game."));
    QCOMPARE(w.label_throws->text(), QStringLiteral("Throws: 4"));
    QCOMPARE(w.label_playername[3]->text(), QStringLiteral("Klick"));
    QCOMPARE(foreground(w.label_playername[4]), colortext::toQColor(colortext::Orange));
    QVERIFY(shown(w.panel_6));
    QVERIFY(chatLines(w).isEmpty());
    // A game runs: no start button until it ends.
    QVERIFY(!shown(w.button_start));
    w.dispatch("CMD_nextplayer+1");
    QCOMPARE(w.label_throws->text(), QStringLiteral("Throws: 5"));
}

void TestBoard::nextTurn_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("ownTurn");
    QTest::addColumn<QString>("throws");
    QTest::addColumn<int>("markerSeat");
    QTest::newRow("another seat") << ThreeSeated << QByteArray("CMD_nextplayer+2") << "Bob's turn." << false
                                  << "Throws:" << 2;
    QTest::newRow("the own seat") << ThreeSeated << QByteArray("CMD_nextplayer+1") << "Your Turn." << true
                                  << "Throws: 1" << 1;
    // Whose turn it is goes by name; the throw counter by seat number.
    QTest::newRow("another seat under the own name")
        << ThreeSeated + "\nCMD_newplayerinfo+4+Anna" << QByteArray("CMD_nextplayer+4") << "Your Turn."
        << true << "Throws:" << 4;
}

void TestBoard::nextTurn()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, message);
    QFETCH(QString, status);
    QFETCH(bool, ownTurn);
    QFETCH(QString, throws);
    QFETCH(int, markerSeat);
    AnnaWindow anna(random, before);
    Tchat &w = anna.w;
    // A throw button left from a turn the clock took away.
    w.button_throwdice->show();
    w.dispatch(message);
    QCOMPARE(w.status0->text(), status);
    QCOMPARE(w.client.mayAct, ownTurn);
    QCOMPARE(w.client.currentSeat, message.split('+')[1].toInt());
    QCOMPARE(shown(w.button_endturn), ownTurn);
    QCOMPARE(shown(w.light_turn), ownTurn);
    // At the start of the own turn the dice are already thrown: the throw button waits for a die.
    QCOMPARE(shown(w.button_throwdice), ownTurn);
    QCOMPARE(w.label_throws->text(), throws);
    QCOMPARE(w.image_turn->y(), w.label_playername[markerSeat]->y());
}

void TestBoard::dice_data()
{
    QTest::addColumn<QList<uint32_t>>("draws"); // what the random source gives, in order
    QTest::addColumn<bool>("straight");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("sounds");
    using Draws = QList<uint32_t>;
    const QByteArray none;
    QTest::newRow("selected: to the side column")
        << Draws{} << false << QByteArray("CMD_dice+2+4+0") << QByteArray("CMD_dice+2+6+1") << QPoint(3, 32)
        << "o" << 0 << QStringList{"placedice"};
    // Column 4 of a table 469 wide: 9 + 58 * 4 - 64; row 3 + 1 of a table 199 high: 7 + 33 * 4 - 32.
    QTest::newRow("thrown, even die") << Draws{9, 1, 7} << false << none << QByteArray("CMD_dice+2+5+0")
                                      << QPoint(177, 107) << "o" << 0 << QStringList{};
    QTest::newRow("thrown, odd die") << Draws{0, 2, 0} << false << none << QByteArray("CMD_dice+3+1+0")
                                     << QPoint(226, 67) << "o" << 0 << QStringList{};
    QTest::newRow("taken back: on the table again")
        << Draws{0, 0, 0, 5, 1, 3} << false << QByteArray("CMD_dice+6+2+0\nCMD_dice+6+2+1")
        << QByteArray("CMD_dice+6+2+0") << QPoint(5 + 58 * 8 - 64, 3 + 33 * 4 - 32) << "o" << 0
        << QStringList{};
    QTest::newRow("straight") << Draws{3} << true << none << QByteArray("CMD_dice+2+5+0") << QPoint(189, 112)
                              << "o" << 0 << QStringList{};
    // The die lay at 189 already: the same place is drawn again.
    QTest::newRow("straight, never the same place twice")
        << Draws{3, 3, 1} << true << QByteArray("CMD_dice+2+5+0") << QByteArray("CMD_dice+2+5+0")
        << QPoint(185, 112) << "o" << 0 << QStringList{};
    QTest::newRow("set aside") << Draws{} << false << QByteArray("CMD_dice+4+4+0")
                               << QByteArray("CMD_udice+4+3") << QPoint(3, 96) << "c" << 0 << QStringList{};
}

void TestBoard::dice()
{
    QFETCH(QList<uint32_t>, draws);
    QFETCH(bool, straight);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, message);
    QFETCH(QPoint, position);
    QFETCH(QString, mark);
    QFETCH(int, tag);
    QFETCH(QStringList, sounds);
    Recorder rec;
    ScriptedRandom scripted(1);
    Tchat w(scripted, testOptions({"Anna"}, 1, 1, rec));
    w.throwStraight->setChecked(straight);
    scripted.script = draws;
    for (const QByteArray &m : before.split('\n'))
        if (!m.isEmpty()) w.dispatch(m);
    rec.sounds.clear();
    w.dispatch(message);
    const int n = message.split('+')[1].toInt();
    const int face = message.split('+')[2].toInt();
    QCOMPARE(w.dice[n]->pos(), position);
    QCOMPARE(w.diceMark[n], mark);
    QCOMPARE(w.diceTag[n], tag);
    QCOMPARE(rec.sounds, sounds);
    QVERIFY(scripted.script.isEmpty());
    QVERIFY(w.dice[n]->pixmap().toImage() == w.imagelist_dice[face].toImage());
    QVERIFY(w.dice[n]->accessibleDescription().startsWith(
        QStringList{"blank", "one", "two", "three", "four", "five", "six"}[face]));
}

void TestBoard::gameEnd_data()
{
    QTest::addColumn<int>("ownSeat");
    QTest::addColumn<bool>("host");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("status0");
    QTest::addColumn<QString>("status1");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QStringList>("tally");       // games added, then "column n" for each own count
    QTest::addColumn<QString>("scoreCardWinner"); // empty: no score card row
    QTest::newRow("another player wins, in the hosting copy")
        << 1 << true << QByteArray("CMD_winner+2") << "Bob has Won the Game!"
        << "Cleo Scored: 50"
        << "Bob has Won the Game!"
        << "gameover" << QStringList{"Bob"} << "Bob";
    QTest::newRow("the own player wins")
        << 2 << false << QByteArray("CMD_winner+2") << "Congratulations! You Won!"
        << "Cleo Scored: 50"
        << "You are the Winner!! Way to Go!"
        << "winner" << QStringList{"addtomine"} << "Bob";
    QTest::newRow("the own Vindle") << 2 << false << QByteArray("CMD_fwinner+2") << "You Have Won!"
                                    << "YOU VINDLED!"
                                    << "You Vindled!!!"
                                    << "vindle" << QStringList{"addtomine", "column 3"} << "Bob";
    QTest::newRow("another's Vindle") << 1 << true << QByteArray("CMD_fwinner+3") << "Cleo Has Won!"
                                      << "Cleo VINDLED!"
                                      << "Cleo Vindled!"
                                      << "vindle" << QStringList{"Cleo"} << "Cleo";
    QTest::newRow("another's Vindle, seen by a watcher")
        << 8 << false << QByteArray("CMD_fwinner+3") << "Cleo Has Won!"
        << "Cleo VINDLED!"
        << "Cleo Vindled!"
        << "vindle" << QStringList{} << "Cleo";
    QTest::newRow("a team") << 2 << false << QByteArray("CMD_teamwinner+The Orange Team")
                            << "The Orange Team has Won the Game!"
                            << "Cleo Scored: 50"
                            << "The Orange Team has Won the Game!"
                            << "gameover" << QStringList{} << "";
}

void TestBoard::gameEnd()
{
    QFETCH(int, ownSeat);
    QFETCH(bool, host);
    QFETCH(QByteArray, message);
    QFETCH(QString, status0);
    QFETCH(QString, status1);
    QFETCH(QString, banner);
    QFETCH(QString, sound);
    QFETCH(QStringList, tally);
    QFETCH(QString, scoreCardWinner);
    Recorder rec;
    Tchat w(random, testOptions({"Bob"}, 1, 1, rec));
    w.client.ownSeat = ownSeat;
    w.client.ownName = ownSeat == 2 ? QStringLiteral("Bob") : QStringLiteral("Anna");
    w.client.isHost = host;
    w.dispatch(ThreeSeated.split('\n')[0]);
    w.dispatch(ThreeSeated.split('\n')[1]);
    w.dispatch(ThreeSeated.split('\n')[2]);
    w.dispatch("CMD_startgame+Anna+z+f+5000+5+");
    w.dispatch(turnOf(2));
    w.dispatch("CMD_loadscores+4000+5100+350+0+0+0+0");
    w.dispatch("CMD_hisscore+3+350+50");
    w.dispatch("CMD_mondlepoints+300");
    w.button_throwdice->show();
    rec.sounds.clear();
    QStringList tallied;
    connect(&w, &Tchat::tallyGame, &w, [&](const QString &s) { tallied << s; });
    connect(&w, &Tchat::tallyAddToMine, &w,
            [&](int column) { tallied << QStringLiteral("column %1").arg(column); });
    QSignalSpy card(&w, &Tchat::scoreCardRow);

    w.dispatch(message);
    QCOMPARE(w.status0->text(), status0);
    QCOMPARE(w.status1->text(), status1);
    QCOMPARE(w.label_winner1->text(), banner);
    QCOMPARE(w.label_winner2->text(), banner);
    QVERIFY(shown(w.panel_winner));
    QCOMPARE(rec.sounds, QStringList{sound});
    QCOMPARE(tallied, tally);
    QCOMPARE(w.client.currentSeat, 5);
    QVERIFY(!shown(w.button_throwdice));
    QVERIFY(!shown(w.button_endturn));
    QVERIFY(!shown(w.light_turn));
    // The hosting copy, or seat 1, may start the next game.
    QCOMPARE(shown(w.button_start), host);
    QCOMPARE(w.label_mondle->text().isEmpty(), host);
    if (scoreCardWinner.isEmpty()) {
        QCOMPARE(card.count(), 0);
    } else {
        QCOMPARE(card.count(), 1);
        QCOMPARE(card[0][0].toStringList(),
                 QStringList({"Anna", "Bob", "Cleo", "<Waiting>", "<Waiting>", "<Waiting>"}));
        QCOMPARE(card[0][1].toStringList(), QStringList({"4000", "5100", "350", "0", "0", "0"}));
        QCOMPARE(card[0][2].toString(), scoreCardWinner);
    }
    // The next game clears the banner.
    w.dispatch("CMD_startgame+Anna+n+f+5000+5+");
    QVERIFY(!shown(w.panel_winner));
}

void TestBoard::watcherChange_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("seat");
    QTest::addColumn<bool>("eyes");
    QTest::addColumn<bool>("justWatch");
    QTest::addColumn<QString>("chat");
    QTest::newRow("a player watches")
        << QByteArray("CMD_justwatching+3+1") << 3 << true << false << "Cleo is just watching";
    QTest::newRow("the own player watches")
        << QByteArray("CMD_justwatching+1+1") << 1 << true << true << "Anna is just watching";
    QTest::newRow("the own player plays again")
        << QByteArray("CMD_justwatching+1+2") << 1 << false << false << "Anna now playing again";
    QTest::newRow("the computer's seat says nothing")
        << QByteArray("CMD_justwatching+2+1") << 2 << true << false << "";
    QTest::newRow("a watcher's seat changes nothing")
        << QByteArray("CMD_justwatching+8+1") << 0 << false << false << "";
}

void TestBoard::watcherChange()
{
    QFETCH(QByteArray, message);
    QFETCH(int, seat);
    QFETCH(bool, eyes);
    QFETCH(bool, justWatch);
    QFETCH(QString, chat);
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.client.ownSeat = 1;
    w.client.ownName = QStringLiteral("Anna");
    w.dispatch("CMD_newplayerinfo+1+Anna");
    w.dispatch("CMD_newplayerinfo+3+Cleo");
    w.dispatch("CMD_startgame+Anna+n+f+5000+5+"); // seat 2 is Vave
    w.JustWatch1->setChecked(!justWatch);
    if (!eyes && seat) w.image_eyes[seat]->show();
    w.mainchat->clear();
    w.dispatch(message);
    QCOMPARE(chatLines(w).join(u'|'), chat);
    if (!chat.isEmpty())
        QCOMPARE(w.mainchat->document()->lastBlock().begin().fragment().charFormat().foreground().color(),
                 QColor(156, 152, 120));
    for (int s = 1; s <= 6; ++s)
        QCOMPARE(shown(w.image_eyes[s]), s == seat && eyes);
    if (seat == 1) QCOMPARE(w.JustWatch1->isChecked(), justWatch);
}

void TestBoard::scores()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.dispatch("CMD_newplayerinfo+2+Bob");
    // Seven fields; the seventh belongs to no seat.
    w.dispatch("CMD_loadscores+100+200+300+400+500+600+700");
    for (int seat = 1; seat <= 6; ++seat)
        QCOMPARE(w.label_score[seat]->text(), QString::number(100 * seat));
    w.dispatch("CMD_teammatescore+2500+1+3+5+");
    QStringList shownScores;
    for (int seat = 1; seat <= 6; ++seat)
        shownScores << w.label_score[seat]->text();
    QCOMPARE(shownScores, QStringList({"2500", "200", "2500", "400", "2500", "600"}));
    w.dispatch("CMD_turnscore+2+450");
    QCOMPARE(w.status0->text(), QStringLiteral("Bob's Current Score: 450"));
    w.dispatch("CMD_hisscore+2+2950+450");
    QCOMPARE(w.label_score[2]->text(), QStringLiteral("2950"));
    QVERIFY(w.status0->text().isEmpty());
    QCOMPARE(w.status1->text(), QStringLiteral("Bob Scored: 450"));
    w.dispatch("CMD_pondle+2");
    QCOMPARE(w.status1->text(), QStringLiteral("Bob PONDLED"));
}

// ---- Moves ------------------------------------------------------------------------------------

void TestBoard::dieClicks_data()
{
    QTest::addColumn<QByteArray>("state"); // messages after the own turn began
    QTest::addColumn<int>("turnOf");
    QTest::addColumn<int>("die");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QStringList>("sounds");
    QTest::newRow("another seat moves") << QByteArray() << 2 << 3 << QByteArrayList{} << QStringList{};
    QTest::newRow("a die on the table")
        << QByteArray() << 1 << 3 << QByteArrayList{"CMD_usedice+1+3"} << QStringList{};
    QTest::newRow("a die kept in this throw") << QByteArray("CMD_dice+3+3+1") << 1 << 3
                                              << QByteArrayList{"CMD_unsetdice+1+3"} << QStringList{"unset"};
    QTest::newRow("a die set aside earlier")
        << QByteArray("CMD_udice+3+3") << 1 << 3 << QByteArrayList{} << QStringList{};
}

void TestBoard::dieClicks()
{
    QFETCH(QByteArray, state);
    QFETCH(int, turnOf);
    QFETCH(int, die);
    QFETCH(QByteArrayList, sent);
    QFETCH(QStringList, sounds);
    SeatedWindow s(random, 1);
    s.handle(ThreeSeated + '\n' + ::turnOf(turnOf) + '\n' + state);
    s.rec.sounds.clear();
    QCOMPARE(s.sentBy([&] { QTest::mouseClick(s.w->dice[die], Qt::LeftButton); }), sent);
    QCOMPARE(s.rec.sounds, sounds);
    QCOMPARE(shown(s.w->button_throwdice), !sent.isEmpty());
}

void TestBoard::oneThrowForTwoClicks()
{
    SeatedWindow s(random, 1);
    s.w->EndTurnAlert1->setChecked(false);
    s.handle(ThreeSeated + '\n' + turnOf(1) + "\nCMD_dice+1+1+1");
    s.w->button_throwdice->show();
    s.rec.sounds.clear();
    const QByteArrayList sent = s.sentBy([&] {
        QTest::mouseClick(s.w->button_throwdice, Qt::LeftButton);
        s.w->button_throwdiceClick(); // the second click, faster than the hiding
    });
    QCOMPARE(sent, QByteArrayList{"CMD_throwdice+1"});
    QCOMPARE(s.rec.sounds, QStringList{"dice2"});
    QVERIFY(!shown(s.w->button_throwdice));
    QVERIFY(!s.w->client.mayAct);
    QVERIFY(s.rec.boxes.isEmpty());
    // A die of the new throw opens the move again.
    s.handle("CMD_dice+2+6+0");
    QVERIFY(s.w->client.mayAct);
}

void TestBoard::questions_data()
{
    QTest::addColumn<bool>("endTurn");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArrayList>("sent");
    const QString throwText = QStringLiteral(
        "Are you sure you want to throw the dice? Any dice that are not selected will be thrown. ");
    QTest::newRow("throw, yes") << false << true << int(QMessageBox::Yes)
                                << QByteArrayList{"CMD_throwdice+1"};
    QTest::newRow("throw, no") << false << true << int(QMessageBox::No) << QByteArrayList{};
    QTest::newRow("throw, no alert") << false << false << 0 << QByteArrayList{"CMD_throwdice+1"};
    QTest::newRow("end turn, yes") << true << true << int(QMessageBox::Yes)
                                   << QByteArrayList{"CMD_turndone+1"};
    QTest::newRow("end turn, no") << true << true << int(QMessageBox::No) << QByteArrayList{};
    QTest::newRow("end turn, no alert") << true << false << 0 << QByteArrayList{"CMD_turndone+1"};
}

void TestBoard::questions()
{
    QFETCH(bool, endTurn);
    QFETCH(bool, alert);
    QFETCH(int, answer);
    QFETCH(QByteArrayList, sent);
    SeatedWindow s(random, 1);
    s.w->EndTurnAlert1->setChecked(alert);
    s.rec.answer = QMessageBox::StandardButton(answer);
    s.handle(ThreeSeated + '\n' + turnOf(1) + "\nCMD_dice+1+1+1");
    s.w->button_throwdice->show();
    QPushButton *button = endTurn ? s.w->button_endturn : s.w->button_throwdice;
    QCOMPARE(s.sentBy([&] { QTest::mouseClick(button, Qt::LeftButton); }), sent);

    const QStringList texts = {
        QStringLiteral(
            "Are you sure you want to throw the dice? Any dice that are not selected will be thrown. "),
        QStringLiteral(
            "Are you sure you want to end your turn? Any dice that are not selected will not be counted "
            "in your score. \nYou can turn off this alert under Options.")};
    QCOMPARE(s.rec.boxes, alert ? QStringList{texts[endTurn]} : QStringList{});
    const bool done = !sent.isEmpty();
    // Answering No leaves every button as it was.
    QCOMPARE(shown(s.w->button_throwdice), !done);
    QCOMPARE(shown(s.w->button_endturn), !(done && endTurn));
    QCOMPARE(shown(s.w->light_turn), !(done && endTurn));
    QCOMPARE(s.w->client.currentSeat, done && endTurn ? 0 : 1);
    QCOMPARE(s.w->client.mayAct, !done);
}

void TestBoard::endTurnBeforeTheDiceArrive()
{
    SeatedWindow s(random, 1);
    s.w->EndTurnAlert1->setChecked(false);
    s.handle(ThreeSeated + '\n' + turnOf(1) + "\nCMD_dice+1+1+1");
    QCOMPARE(s.sentBy([&] { s.w->button_throwdiceClick(); }), QByteArrayList{"CMD_throwdice+1"});
    // The throw is on its way: ending now sends nothing and keeps the turn open for its dice.
    QCOMPARE(s.sentBy([&] { s.w->button_endturnClick(); }), QByteArrayList{});
    QCOMPARE(s.w->client.currentSeat, 1);
    QVERIFY(shown(s.w->button_endturn));
    QVERIFY(shown(s.w->light_turn));
    s.handle("CMD_turnscore+1+100\nCMD_udice+1+1\nCMD_dice+2+5+0\nCMD_dice+3+3+0");
    QVERIFY(s.w->ownMoveOpen());
    QCOMPARE(s.sentBy([&] { QTest::mouseClick(s.w->button_endturn, Qt::LeftButton); }),
             QByteArrayList{"CMD_turndone+1"});
    QCOMPARE(s.w->client.currentSeat, 0);
    QVERIFY(!shown(s.w->button_endturn));
    QVERIFY(!shown(s.w->light_turn));
    QVERIFY(!s.w->ownMoveOpen());
}

void TestBoard::justWatch_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<bool>("watching");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::newRow("playing") << 3 << false << QByteArrayList{"CMD_justwatch+3+1"};
    QTest::newRow("watching") << 3 << true << QByteArrayList{"CMD_justwatch+3+2"};
    QTest::newRow("a watcher's seat") << 8 << false << QByteArrayList{};
}

void TestBoard::justWatch()
{
    QFETCH(int, seat);
    QFETCH(bool, watching);
    QFETCH(QByteArrayList, sent);
    SeatedWindow s(random, seat);
    if (watching) s.handle("CMD_justwatching+" + QByteArray::number(seat) + "+1");
    QCOMPARE(s.w->JustWatch1->isChecked(), watching);
    QCOMPARE(s.sentBy([&] { s.w->JustWatch1->trigger(); }), sent);
    // The mark waits for the server's answer.
    QCOMPARE(s.w->JustWatch1->isChecked(), watching);
}

void TestBoard::seatPopup_data()
{
    QTest::addColumn<int>("ownSeat");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArrayList>("sent"); // remove, set to watch, unset, for seat 3
    QTest::newRow("seat 1") << 1 << true
                            << QByteArrayList{"CMD_kickhim+1+3+", "CMD_justwatch+3+1", "CMD_justwatch+3+2"};
    QTest::newRow("another seat") << 2 << false << QByteArrayList{};
}

void TestBoard::seatPopup()
{
    QFETCH(int, ownSeat);
    QFETCH(bool, enabled);
    QFETCH(QByteArrayList, sent);
    SeatedWindow s(random, ownSeat);
    s.handle(ThreeSeated);
    s.w->label_playername2ContextPopup(3);
    for (QAction *a : {s.w->RemoveFromGame1, s.w->SetToJustWatch1, s.w->UnsetJustWatch1})
        QCOMPARE(a->isEnabled(), enabled);
    // Reached anyway, a removal from a seat other than 1 sends nothing.
    QCOMPARE(s.sentBy([&] {
        s.w->RemoveFromGame1Click();
        if (enabled) {
            s.w->SetToJustWatch1->trigger();
            s.w->UnsetJustWatch1->trigger();
        }
    }),
             sent);
    QCOMPARE(s.w->label_playername[1]->contextMenuPolicy(), Qt::DefaultContextMenu); // seat 1 has none
    QCOMPARE(s.w->label_playername[2]->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestBoard::hostControlsFollowSeatOne_data()
{
    QTest::addColumn<int>("seat");
    QTest::newRow("seat 1") << 1;
    QTest::newRow("seat 2") << 2;
}

void TestBoard::hostControlsFollowSeatOne()
{
    QFETCH(int, seat);
    SeatedWindow s(random, seat);
    QVERIFY(!s.w->client.isHost);
    QCOMPARE(shown(s.w->button_start), seat == 1);
    QCOMPARE(s.w->StartGame1->isEnabled(), seat == 1);
    s.handle(ThreeSeated + "\nCMD_startgame+Anna+n+f+5000+5+\nCMD_winner+2");
    QCOMPARE(shown(s.w->button_start), seat == 1);
}

void TestBoard::startingAGame()
{
    // Not connected: the board's button says so, the menu item does nothing.
    Recorder rec;
    Tchat unconnected(random, testOptions({"Anna"}, 1, 1, rec));
    QSignalSpy requested(&unconnected, &Tchat::gameStartWindowRequested);
    unconnected.FlatButton1Click();
    unconnected.StartGame1Click();
    QCOMPARE(rec.boxes, QStringList{"you are not connected"});
    QCOMPARE(requested.count(), 0);

    SeatedWindow s(random, 1);
    Tgamestartform form(s.w.get());
    s.w->setGameStartWindow(&form);
    s.w->show();
    QTest::mouseClick(s.w->button_start, Qt::LeftButton);
    QTRY_VERIFY(form.isVisible());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QSignalSpy saved(s.w.get(), &Tchat::settingsChanged);
    auto *start = form.findChild<QPushButton *>(QStringLiteral("button_start"));
    QCOMPARE(s.sentBy([&] { QTest::mouseClick(start, Qt::LeftButton); }),
             QByteArrayList{"CMD_startgame+n+f+10000+5+Anna"});
    QVERIFY(!form.isVisible());
    QCOMPARE(saved.count(), 1);
}

void TestBoard::sendFailureShowsABox()
{
    SeatedWindow s(random, 1);
    s.w->EndTurnAlert1->setChecked(false);
    s.handle(ThreeSeated + '\n' + turnOf(1));
    s.w->sock->Close();
    s.w->dice1Click(1);
    s.w->button_endturnClick();
    QCOMPARE(s.rec.boxes, QStringList({"Send - Socket Not Connected", "Send - Socket Not Connected"}));
}

void TestBoard::keyboard()
{
    SeatedWindow s(random, 1);
    s.w->show();
    s.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    s.w->mychat->setFocus();
    QVERIFY(s.w->mychat->hasFocus());
    // Seat 1 between games: Alt+S is the start button.
    QSignalSpy startWindow(s.w.get(), &Tchat::gameStartWindowRequested);
    QTest::keyClick(s.w->mychat, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(startWindow.count(), 1);
    s.handle(ThreeSeated + "\nCMD_startgame+Bob+n+f+5000+5+\n" + turnOf(1));
    auto key = [&](int n) { QTest::keyClick(s.w->mychat, Qt::Key(Qt::Key_0 + n), Qt::AltModifier); };

    // Die 6 is not on a five-dice table; the throw button shows only after a die was clicked.
    s.w->dice[6]->hide();
    QCOMPARE(s.sentBy([&] {
        key(6);
        QTest::keyClick(s.w->mychat, Qt::Key_T, Qt::AltModifier);
        key(2);
    }),
             QByteArrayList{"CMD_usedice+1+2"});
    s.handle("CMD_dice+2+2+1");
    QVERIFY(shown(s.w->button_throwdice));
    // The buttons' keys click them; the question is answered Yes.
    QCOMPARE(s.sentBy([&] {
        QTest::keyClick(s.w->mychat, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(!s.w->client.mayAct);
    }),
             QByteArrayList{"CMD_throwdice+1"});
    s.handle("CMD_udice+2+2\nCMD_dice+1+5+0");
    QString typed;
    QCOMPARE(s.sentBy([&] {
        s.w->mychat->setText(QStringLiteral("typing"));
        QTest::keyClick(s.w->mychat, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(s.w->client.currentSeat, 0);
        typed = s.w->mychat->text();
    }),
             QByteArrayList{"CMD_turndone+1"});
    QCOMPARE(s.rec.boxes.size(), 2);
    // The keys went to the board, not into the line being typed.
    QCOMPARE(typed, QStringLiteral("typing"));
    QVERIFY(s.w->mychat->hasFocus());
}

void TestBoard::keyboardQuestions()
{
    // The real question box, answered from the keyboard: Esc is No, Enter is Yes.
    SeatedWindow s(random, 1, QStringLiteral("Anna"), true);
    s.w->show();
    s.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
    s.handle(ThreeSeated + '\n' + turnOf(1));
    s.w->mychat->setFocus();
    QString question;
    auto answerWith = [&](Qt::Key key) {
        question.clear();
        // The box runs its own loop; it is answered from a timer inside that loop.
        auto *poll = new QTimer(s.w.get());
        connect(poll, &QTimer::timeout, poll, [&question, key, poll, &s] {
            auto *box = s.w->findChild<QMessageBox *>();
            if (box && box->isVisible()) {
                question = box->text();
                poll->stop();
                poll->deleteLater();
                QTest::keyClick(box, key);
            }
        });
        poll->start(10);
        // A closed box hands the activation back to its window (here: the test does).
        s.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.w.get()));
        QTest::keyClick(s.w->mychat, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(!question.isEmpty());
    };
    QCOMPARE(s.sentBy([&] { answerWith(Qt::Key_Escape); }), QByteArrayList{});
    QVERIFY(question.startsWith(QLatin1String("Are you sure you want to end your turn?")));
    QVERIFY(shown(s.w->button_endturn));
    QCOMPARE(s.sentBy([&] { answerWith(Qt::Key_Return); }), QByteArrayList{"CMD_turndone+1"});
    QVERIFY(!shown(s.w->button_endturn));
}

// ---- Sounds -----------------------------------------------------------------------------------

void TestBoard::sounds_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("event"); // a message, or "click n", "throw"
    QTest::addColumn<int>("turnSounds");
    QTest::addColumn<QStringList>("sounds");
    const QByteArray ownTurn = ThreeSeated + '\n' + turnOf(1);
    QTest::newRow("another throws") << ThreeSeated << QByteArray("CMD_rolldice+2") << 2
                                    << QStringList{"dice"};
    QTest::newRow("a throw for the own seat")
        << ThreeSeated << QByteArray("CMD_rolldice+1") << 2 << QStringList{};
    QTest::newRow("own throw") << ownTurn + "\nCMD_dice+1+1+1" << QByteArray("throw") << 2
                               << QStringList{"dice2"};
    QTest::newRow("own turn, Dice") << ThreeSeated << QByteArray("CMD_nextplayer+1") << 2
                                    << QStringList{"dice2"};
    QTest::newRow("own turn, Classic")
        << ThreeSeated << QByteArray("CMD_nextplayer+1") << 0 << QStringList{"turn"};
    QTest::newRow("own turn, New") << ThreeSeated << QByteArray("CMD_nextplayer+1") << 1
                                   << QStringList{"turnnew"};
    QTest::newRow("own turn, Dice, seat 3 at 10000")
        << ThreeSeated + "\nCMD_loadscores+0+0+10000+0+0+0+0" << QByteArray("CMD_nextplayer+1") << 2
        << QStringList{"lastturn"};
    QTest::newRow("own turn, Dice, seat 5 at 10000")
        << ThreeSeated + "\nCMD_loadscores+0+0+0+0+10000+0+0" << QByteArray("CMD_nextplayer+1") << 2
        << QStringList{"dice2"};
    QTest::newRow("another's turn, seat 1 at 10000")
        << ThreeSeated + "\nCMD_loadscores+10000+0+0+0+0+0+0" << QByteArray("CMD_nextplayer+2") << 2
        << QStringList{"lastturn"};
    QTest::newRow("own turn, Classic, seat 1 at 10000")
        << ThreeSeated + "\nCMD_loadscores+10000+0+0+0+0+0+0" << QByteArray("CMD_nextplayer+1") << 0
        << QStringList{"lastturn", "turn"};
    QTest::newRow("a die kept") << ThreeSeated << QByteArray("CMD_dice+2+5+1") << 2
                                << QStringList{"placedice"};
    QTest::newRow("a die thrown") << ThreeSeated << QByteArray("CMD_dice+2+5+0") << 2 << QStringList{};
    QTest::newRow("own die taken back")
        << ownTurn + "\nCMD_dice+1+1+1" << QByteArray("click 1") << 2 << QStringList{"unset"};
    QTest::newRow("own die kept") << ownTurn << QByteArray("click 1") << 2 << QStringList{};
    QTest::newRow("own turn lost") << ThreeSeated << QByteArray("CMD_hisscore+1+0+0") << 2
                                   << QStringList{"turnoverbad"};
    QTest::newRow("own turn banked") << ThreeSeated << QByteArray("CMD_hisscore+1+400+400") << 2
                                     << QStringList{"turnovergood"};
    QTest::newRow("another banks") << ThreeSeated << QByteArray("CMD_hisscore+2+400+400") << 2
                                   << QStringList{};
    QTest::newRow("a player arrives")
        << QByteArray() << QByteArray("CMD_newplayerinfo+4+Dan") << 2 << QStringList{"entered"};
    QTest::newRow("a watcher arrives")
        << QByteArray() << QByteArray("CMD_newplayerinfo+9+Zed") << 2 << QStringList{"entered"};
    QTest::newRow("own pondle") << ThreeSeated << QByteArray("CMD_pondle+1") << 2 << QStringList{"pondle"};
    QTest::newRow("another's pondle") << ThreeSeated << QByteArray("CMD_pondle+2") << 2 << QStringList{};
    QTest::newRow("another's Vindle")
        << ThreeSeated << QByteArray("CMD_fwinner+2") << 2 << QStringList{"vindle"};
    QTest::newRow("own win") << ThreeSeated << QByteArray("CMD_winner+1") << 2 << QStringList{"winner"};
    QTest::newRow("another's win") << ThreeSeated << QByteArray("CMD_winner+3") << 2
                                   << QStringList{"gameover"};
    QTest::newRow("a team's win") << ThreeSeated << QByteArray("CMD_teamwinner+The Black Team") << 2
                                  << QStringList{"gameover"};
}

void TestBoard::sounds()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, event);
    QFETCH(int, turnSounds);
    QFETCH(QStringList, sounds);
    for (const bool on : {true, false}) {
        SeatedWindow s(random, 1);
        s.w->EndTurnAlert1->setChecked(false);
        s.w->setTurnSounds(turnSounds);
        s.handle(before);
        s.rec.sounds.clear();
        // "Playsounds" off silences every event.
        if (!on) s.w->Playsounds1->trigger();
        QCOMPARE(s.w->sounds->playSounds(), on);
        if (event == "throw")
            s.w->button_throwdiceClick();
        else if (event.startsWith("click "))
            s.w->dice1Click(event.mid(6).toInt());
        else
            s.handle(event);
        QCOMPARE(s.rec.sounds, on ? sounds : QStringList{});
    }
}

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
