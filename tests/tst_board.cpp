// The player window's board and the player's moves: the handlers driven with server messages,
// the moves with their gate and questions, the keyboard, and the sounds of each event. The test
// plays the server through the in-process transport.
#include "client/chatinput.h"
#include "client/colortext.h"
#include "client/dicepainter.h"
#include "client/sounds.h"
#include "fakepeer.h"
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

namespace
{

// Anna in seat 1, Bob in seat 2, Cleo in seat 3.
const QByteArray ThreeSeated = "CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob\nCMD_newplayerinfo+3+Cleo";

// Reads the colour a label paints its text with, taken from its palette, so team colouring can be
// checked without rendering the label.
QColor foreground(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Uses isHidden rather than isVisible, because the window is mostly never shown: isVisible is
// false for every child of a hidden window, while isHidden only reflects whether the widget itself
// was hidden.
bool shown(const QWidget *w)
{
    return !w->isHidden();
}

// The start of a turn as the server sends it: five dice thrown, then the seat.
QByteArray turnOf(int seat)
{
    // Die n comes up with face n and no mark (the trailing 0), all on the table; only then does
    // the turn pass to the seat. The throw counter checked in nextTurn and gameDescription rises
    // on that last message.
    return "CMD_dice+1+1+0\nCMD_dice+2+2+0\nCMD_dice+3+3+0\nCMD_dice+4+4+0\nCMD_dice+5+5+0\nCMD_nextplayer+" +
           QByteArray::number(seat);
}

// The window takes itself for `name` and gets `seat` from the server.
void seatAs(LoopWindow &w, int seat, const QString &name = QStringLiteral("Anna"))
{
    // The name given here is the one the board compares with a seat's name to decide whether a
    // turn or a win is the own one, as the nextTurn row with Anna in seat 4 relies on.
    w.board.setIdentity(name, QStringLiteral("127.0.0.1"));
    w.seat(seat);
}

// A window that is going to be shown: its start-up runs first, as showing it would run it later
// and take the seat-1 controls away again. A name alone connects to nothing.
void startSeated(LoopWindow &w, int seat)
{
    w.view.processparams();
    seatAs(w, seat);
}

QPushButton *button(const PlayerWindow &w, const char *name)
{
    // Looks the button up by object name among the window's children, so a second child with the
    // same name (such as the start window's button) can be found instead if it was created first.
    return w.find<QPushButton>(QLatin1String(name));
}

QColor lastLineColour(const PlayerWindow &w)
{
    // Takes the colour of the first fragment of the last chat block only, so a line that changes
    // colour part way through is judged by its start.
    return w.chat()->document()->lastBlock().begin().fragment().charFormat().foreground().color();
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data fills rows that the
// slot of the same name reads with QFETCH, once per row. Each function builds its own Recorder and
// LoopWindow, so no window state carries from one function to the next.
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
    // One generator seeded with 1, shared by every test function of the single test object. Its
    // draws therefore continue from one function to the next, which is why the test that checks
    // exact die positions uses a ScriptedRandom instead.
    RandomSource random{1};
};

// ---- Handlers ---------------------------------------------------------------------------------

void TestBoard::initialBoard()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    // Before any message, all six seats are empty. Each die sits in the side column at x 3, 32
    // pixels apart: seat 1 at (3, 0) and seat 6 at (3, 160).
    for (int seat = 1; seat <= 6; ++seat) {
        QCOMPARE(w.label(QStringLiteral("label_playername%1").arg(seat))->text(),
                 QStringLiteral("<Waiting>"));
        QCOMPARE(w.label(QStringLiteral("label_score%1").arg(seat))->text(), QStringLiteral("0"));
        QLabel *die = w.label(QStringLiteral("dice%1").arg(seat));
        QCOMPARE(die->pos(), QPoint(3, 32 * (seat - 1)));
        QCOMPARE(die->accessibleName(), QStringLiteral("Die %1: blank").arg(seat));
    }
    QCOMPARE(w.label("label_playername3")->accessibleName(), QStringLiteral("Seat 3: <Waiting>"));
    QVERIFY(w.label("status0")->text().isEmpty());
    QVERIFY(w.label("status1")->text().isEmpty());
    QCOMPARE(w.label("label_throws")->text(), QStringLiteral("Throws:"));
    // With no turn begun yet, the turn marker sits level with seat 1's name.
    QCOMPARE(w.label("image_turn")->y(), w.label("label_playername1")->y());
    for (const char *hidden :
         {"button_throwdice", "button_endturn", "button_start", "panel_winner", "light_turn"})
        QVERIFY2(!shown(w.find(QLatin1String(hidden))), hidden);
    // Fixed sizes of the dice table and of the window's minimum layout. The dice tests compute
    // positions from these widths and heights.
    QCOMPARE(w.find("panel_dicepanel")->size(), QSize(469, 199));
    QCOMPARE(w.view.centralWidget()->minimumSize(), QSize(646, 478));
}

void TestBoard::playerInfo_data()
{
    // The seat the window holds before the message arrives. It decides whether a message is about
    // the own seat or another.
    QTest::addColumn<int>("ownSeat");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("chat");
    QTest::addColumn<QStringList>("sounds");
    // Spy entries take the form "seat: name" and exist only for seats above 6.
    QTest::addColumn<QStringList>("spies");
    // True only when the message names the own seat within 1 to 6. Only then does the board ask to
    // load settings and update the game tally.
    QTest::addColumn<bool>("settingsLoaded");
    QTest::newRow("own seat") << 3 << QByteArray("CMD_newplayerinfo+3+Anna")
                              << QStringList{"You are Connected.", "Press Control-i for Quick Instructions."}
                              << QStringList{} << QStringList{} << true;
    QTest::newRow("another seat") << 3 << QByteArray("CMD_existingplayers+2+Bob")
                                  << QStringList{"Bob has Connected."} << QStringList{"entered"}
                                  << QStringList{} << false;
    // Seat 8 is the own seat here, so the message announces the own arrival as a watcher. It still
    // lands in the spy list, but no sound is played for it.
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
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    // The own seat must be known before the message, or the own-seat rows could not tell "You"
    // from another player.
    w.seat(ownSeat);
    QSignalSpy load(&w.board, &BoardModel::loadSettingsRequested);
    QSignalSpy tally(&w.board, &BoardModel::currentGameChanged);
    QSignalSpy spyList(&w.board, &BoardModel::spyListChanged);
    w.handle(message);
    QCOMPARE(chatLines(w), chat);
    QCOMPARE(rec.sounds, sounds);
    QCOMPARE(w.board.spyEntries(), spies);
    // The spy list signal fires once per entry added, so its count matches the number of expected
    // entries: zero or one.
    QCOMPARE(spyList.count(), spies.size());
    QCOMPARE(load.count(), settingsLoaded ? 1 : 0);
    QCOMPARE(tally.count(), settingsLoaded ? 1 : 0);
    QVERIFY(w.sent().isEmpty());
    const QByteArrayList fields = message.split('+');
    // Field 1 of the message is the seat number. Seats above 6 belong to watchers and have no
    // label, so only seats up to 6 are checked by name.
    const int seat = fields[1].toInt();
    if (seat <= 6) {
        const QString name = QString::fromLatin1(fields[2]);
        QCOMPARE(w.board.seat(seat).name, name);
        QLabel *label = w.label(QStringLiteral("label_playername%1").arg(seat));
        QCOMPARE(label->text(), name);
        QCOMPARE(label->accessibleName(), QStringLiteral("Seat %1: %2").arg(seat).arg(name));
    }
    // No watcher takes a seat's label.
    for (int s = 1; s <= 6; ++s)
        if (s != seat) QCOMPARE(w.board.seat(s).name, QStringLiteral("<Waiting>"));
}

void TestBoard::playerLeft_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("seat");
    // Seat 2's empty caption is "Vave" rather than "<Waiting>", and in a team game a seat returns
    // to its bot's name.
    QTest::addColumn<QString>("name");   // the seat's caption afterwards
    QTest::addColumn<QString>("chat");   // the last chat line
    QTest::addColumn<quint32>("colour"); // its colour
    // A plain player's seat goes back to "<Waiting>", and the departure is announced in grey.
    QTest::newRow("a player") << ThreeSeated << QByteArray("CMD_playerdisconnected+3+Cleo") << 3
                              << "<Waiting>"
                              << "Cleo disconnected." << colortext::Gray;
    QTest::newRow("seat 2 returns to Vave")
        << ThreeSeated << QByteArray("CMD_playerdisconnected+2+Bob") << 2 << "Vave"
        << "Bob disconnected." << colortext::Gray;
    // The team start in the setup names seat 4 "Kling". Dan then takes the seat, and when Dan
    // leaves the seat returns to "Kling", not to "<Waiting>".
    QTest::newRow("a team seat returns to its bot")
        << ThreeSeated + "\nCMD_startgame+Anna+n+t+10000+6+\nCMD_newplayerinfo+4+Dan"
        << QByteArray("CMD_playerdisconnected+4+Dan") << 4 << "Kling"
        << "Dan disconnected." << colortext::Gray;
    // The setup's only chat line is "Time is up!". Since it is still the last line afterwards, the
    // departure from an empty seat added no line of its own.
    QTest::newRow("an empty seat says nothing")
        << QByteArray("CMD_timeup+") << QByteArray("CMD_playerdisconnected+5+") << 5 << "<Waiting>"
        << "Time is up!" << colortext::Gray;
    // The message is about watcher seat 9, while seat 3 (Cleo) is the one made to watch
    // beforehand. Cleo keeps her seat, and the departure line is navy instead of grey.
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
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    // The seat watches, so its leaving must take the eyes away.
    w.handle(before + "\nCMD_justwatching+" + QByteArray::number(seat) + "+1");
    QVERIFY(shown(w.label(QStringLiteral("image_eyes%1").arg(seat))));
    QSignalSpy tally(&w.board, &BoardModel::currentGameChanged);
    QSignalSpy closing(&w.board, &BoardModel::closeRequested);
    w.handle(message);
    QCOMPARE(w.board.seat(seat).name, name);
    QCOMPARE(w.label(QStringLiteral("label_playername%1").arg(seat))->text(), name);
    QCOMPARE(lastChatLine(w), chat);
    QCOMPARE(lastLineColour(w), colortext::toQColor(colour));
    // Every departure updates the game tally exactly once, even when the seat was empty.
    QCOMPARE(tally.count(), 1);
    // Someone else leaving never asks the window to close.
    QCOMPARE(closing.count(), 0);
    QVERIFY(w.board.spyEntries().isEmpty());
    // Only a departure from one of the six seats clears that seat's watching state. For the
    // watcher row, seat 3 stays as it was and is not checked here.
    if (message.split('+')[1].toInt() <= 6) {
        QVERIFY(!w.board.seat(seat).watching);
        QVERIFY(!shown(w.label(QStringLiteral("image_eyes%1").arg(seat))));
    }
}

void TestBoard::gameStarted_data()
{
    QTest::addColumn<QByteArray>("seated");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("chat");
    QTest::addColumn<QStringList>("names"); // seats 1 to 6 afterwards
    QTest::addColumn<bool>("team");
    // Both the model flag and the visibility of the sixth die and its panel follow the dice count,
    // which is the last field of the start message.
    QTest::addColumn<bool>("sixDice");
    const QString greeting = QStringLiteral("Vave is a bot, he says \"Hello and Good Luck!\"");
    // The start message reads: starter, variant (n or z, described as VINDLE or MONDLE), team flag
    // (t or f), target score, and dice count. Empty seat 2 is filled by Vave, who greets the
    // table.
    QTest::newRow("five dice, started by another, seat 2 empty")
        << QByteArray("CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+3+Cleo")
        << QByteArray("CMD_startgame+Cleo+n+f+10000+5+") << "5 Dice VINDLE Play to 10000 game."
        << QStringList{"Cleo has started a game.", greeting, "5 Dice VINDLE Play to 10000 game."}
        << QStringList{"Anna", "Vave", "Cleo", "<Waiting>", "<Waiting>", "<Waiting>"} << false << false;
    // Here the own name started the game, so the chat says "You". The team game fills the empty
    // seats 3 to 6 with bots in a fixed order.
    QTest::newRow("six dice Mondle team, own start")
        << QByteArray("CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob")
        << QByteArray("CMD_startgame+Anna+z+t+15000+6+") << "6 Dice MONDLE TEAM GAME Play to 15000 game."
        << QStringList{"You have started a game.", "6 Dice MONDLE TEAM GAME Play to 15000 game."}
        << QStringList{"Anna", "Bob", "Klick", "Kling", "Klog", "Krazy"} << true << true;
    // Cleo already holds seat 3, so only seats 4 to 6 receive bots, and each keeps the same name
    // as in the row above.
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
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    // What the last game left behind: scores, a banner, Mondle points, a watching own seat, and
    // (seat 1 between games) the start button.
    w.handle(seated);
    // Leaves behind everything a new game must clear: scores, a winner banner, Mondle points, and
    // the own seat marked as watching.
    w.handle("CMD_loadscores+1200+300+0+0+0+0+0\nCMD_winner+1\nCMD_mondlepoints+250\nCMD_justwatching+1+1");
    QVERIFY(w.board.bannerShown() && w.board.startButtonShown() && w.board.ownWatching());
    // Cleared so that the chat comparison sees only the lines the start message adds.
    w.chat()->clear();

    w.handle(message);
    QCOMPARE(w.board.stats(), description);
    QCOMPARE(w.label("label_stats")->text(), description);
    QCOMPARE(chatLines(w), chat);
    for (int seat = 1; seat <= 6; ++seat) {
        const BoardModel::Seat &s = w.board.seat(seat);
        QCOMPARE(s.name, names[seat - 1]);
        QCOMPARE(s.score, QStringLiteral("0"));
        // In a team game, the even seats 2, 4 and 6 are orange. In a plain game no seat is.
        QCOMPARE(s.orangeTeam, team && seat % 2 == 0);
        QVERIFY(!s.watching);
        // What the window shows of it.
        QLabel *name = w.label(QStringLiteral("label_playername%1").arg(seat));
        QLabel *score = w.label(QStringLiteral("label_score%1").arg(seat));
        QCOMPARE(name->text(), names[seat - 1]);
        QCOMPARE(score->text(), QStringLiteral("0"));
        const QColor expected =
            colortext::toQColor(team && seat % 2 == 0 ? colortext::Orange : colortext::Black);
        QCOMPARE(foreground(name), expected);
        QCOMPARE(foreground(score), expected);
        QVERIFY(!shown(w.label(QStringLiteral("image_eyes%1").arg(seat))));
    }
    QCOMPARE(w.board.sixDice(), sixDice);
    QCOMPARE(w.board.die(6).shown, sixDice);
    QCOMPARE(shown(w.find("dice6")), sixDice);
    QCOMPARE(shown(w.find("panel_6")), sixDice);
    QCOMPARE(shown(w.find("panel_5")), !sixDice);
    // A new game resets the throw count to 0 and blanks the Mondle text and the status line.
    QCOMPARE(w.board.throwsText(), QStringLiteral("Throws: 0"));
    QVERIFY(w.board.mondleText().isEmpty());
    QVERIFY(w.board.status0().isEmpty());
    QVERIFY(!w.board.bannerShown());
    QVERIFY(!shown(w.find("panel_winner")));
    QVERIFY(!w.board.startButtonShown());
    QVERIFY(!shown(w.find("button_start")));
    QVERIFY(!w.board.ownWatching());
    // The start clears the own watching flag, and the menu item's check mark follows it.
    QVERIFY(!w.action("JustWatch1")->isChecked());
    // A team seat's bot is also the name it returns to.
    QCOMPARE(w.board.seat(5).resetName, team ? QStringLiteral("Klog") : QStringLiteral("<Waiting>"));
}

void TestBoard::gameDescription()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Bob"}, 1, 1, rec));
    seatAs(w, 1, QStringLiteral("Bob"));
    // Seat 1 sees the start button while no game runs.
    QVERIFY(shown(w.find("button_start"))); // seat 1 between games
    w.handle("CMD_newplayerinfo+1+Bob");
    w.chat()->clear();
    // Fields after the command: variant, team flag, target, dice count, and the throw count so far
    // (4). The description comes out worded and capitalised differently from the one built for a
    // start message.
    w.handle("CMD_loadstats+n+t+10000+6+4+");
    QCOMPARE(w.board.stats(), QStringLiteral("6 Dice Vindle Team Play to 10000 Game."));
    QCOMPARE(w.label("label_stats")->text(), w.board.stats());
    QCOMPARE(w.board.throwsText(), QStringLiteral("Throws: 4"));
    QCOMPARE(w.label("label_throws")->text(), w.board.throwsText());
    // A team game described this way also fills seat 3 with its bot, Klick, and paints seat 4
    // orange, without any start message.
    QCOMPARE(w.board.seat(3).name, QStringLiteral("Klick"));
    QCOMPARE(foreground(w.label("label_playername4")), colortext::toQColor(colortext::Orange));
    QVERIFY(w.board.sixDice());
    QVERIFY(shown(w.find("panel_6")));
    // Describing a game that is already running adds nothing to the chat.
    QVERIFY(chatLines(w).isEmpty());
    // A game runs: no start button until it ends.
    QVERIFY(!w.board.startButtonShown());
    QVERIFY(!shown(w.find("button_start")));
    // A turn for the own seat number raises the throw count by one, from 4 to 5.
    w.handle("CMD_nextplayer+1");
    QCOMPARE(w.board.throwsText(), QStringLiteral("Throws: 5"));
}

void TestBoard::nextTurn_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("ownTurn");
    QTest::addColumn<QString>("throws");
    QTest::addColumn<int>("markerSeat");
    // Each row follows an own turn (throw 1) that the clock took away after a die was chosen.
    QTest::newRow("another seat") << ThreeSeated << QByteArray("CMD_nextplayer+2") << "Bob's turn." << false
                                  << "Throws: 1" << 2;
    // A second turn for seat 1 raises the throw count from 1 to 2.
    QTest::newRow("the own seat") << ThreeSeated << QByteArray("CMD_nextplayer+1") << "Your Turn." << true
                                  << "Throws: 2" << 1;
    // Whose turn it is goes by name; the throw counter by seat number.
    QTest::newRow("another seat under the own name")
        << ThreeSeated + "\nCMD_newplayerinfo+4+Anna" << QByteArray("CMD_nextplayer+4") << "Your Turn."
        << true << "Throws: 1" << 4;
}

void TestBoard::nextTurn()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, message);
    QFETCH(QString, status);
    QFETCH(bool, ownTurn);
    QFETCH(QString, throws);
    QFETCH(int, markerSeat);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    // The first own turn sets the throw count to 1 and opens the move.
    w.handle(before + '\n' + turnOf(1));
    // A die chosen leaves the throw button up when the turn is taken away.
    w.board.dice1Click(1);
    QCOMPARE(w.sent(), QByteArrayList{"CMD_usedice+1+1"});
    QVERIFY(w.board.throwButtonShown());
    w.handle(message);
    QCOMPARE(w.board.status0(), status);
    QCOMPARE(w.label("status0")->text(), status);
    QCOMPARE(w.board.mayAct(), ownTurn);
    // The current seat always follows field 1 of the turn message, whoever owns it.
    QCOMPARE(w.board.currentSeat(), message.split('+')[1].toInt());
    QCOMPARE(w.board.endButtonShown(), ownTurn);
    QCOMPARE(shown(w.find("button_endturn")), ownTurn);
    QCOMPARE(w.board.turnLightShown(), ownTurn);
    QCOMPARE(shown(w.find("light_turn")), ownTurn);
    // No button of the own move shows in another's turn. At the start of the own turn the dice are
    // already thrown: the throw button stays as it was, waiting for a die.
    QCOMPARE(w.board.throwButtonShown(), ownTurn);
    QCOMPARE(shown(w.find("button_throwdice")), ownTurn);
    QCOMPARE(w.board.throwsText(), throws);
    QCOMPARE(w.board.markerSeat(), markerSeat);
    // The turn marker moves to the level of the seat's name label.
    QCOMPARE(w.label("image_turn")->y(), w.label(QStringLiteral("label_playername%1").arg(markerSeat))->y());
}

void TestBoard::dice_data()
{
    // Each row lists exactly the draws its messages consume. The final check that the script is
    // empty catches both missing and extra draws.
    QTest::addColumn<QList<uint32_t>>("draws"); // what the random source gives, in order
    QTest::addColumn<bool>("straight");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QPoint>("position");
    // "o" for a die in play and "c" for a die set aside, as the rows show.
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("sounds");
    using Draws = QList<uint32_t>;
    const QByteArray none;
    // A die arriving with mark 1 is placed in the side column at the y of its number: die 2 goes
    // to (3, 32). The "placedice" sound is played.
    QTest::newRow("selected: to the side column")
        << Draws{} << false << QByteArray("CMD_dice+2+4+0") << QByteArray("CMD_dice+2+6+1") << QPoint(3, 32)
        << "o" << 0 << QStringList{"placedice"};
    // Column 4 of a table 469 wide: 9 + 58 * 4 - 64; row 3 + 1 of a table 199 high: 7 + 33 * 4 - 32.
    QTest::newRow("thrown, even die") << Draws{9, 1, 7} << false << none << QByteArray("CMD_dice+2+5+0")
                                      << QPoint(177, 107) << "o" << 0 << QStringList{};
    QTest::newRow("thrown, odd die") << Draws{0, 2, 0} << false << none << QByteArray("CMD_dice+3+1+0")
                                     << QPoint(226, 67) << "o" << 0 << QStringList{};
    // The die is thrown, selected, and thrown again. Three draws place the first throw and three
    // more place it again. The expected place works out to (405, 103).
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
    // A die set aside moves to the side column (die 4 at y 96), is marked "c", and takes the face
    // from the message, here 3.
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
    LoopWindow w(scripted, testOptions({"Anna"}, 1, 1, rec));
    // The menu item sets the way dice are thrown.
    if (straight) w.action("throw")->trigger();
    QCOMPARE(w.board.throwStraight(), straight);
    // The script is set before the setup messages are handled, so any die those messages throw
    // draws from the same list as the checked message.
    scripted.script = draws;
    w.handle(before);
    // Sounds from the setup are dropped, so only the checked message's sounds are compared.
    rec.sounds.clear();
    w.handle(message);
    // Field 1 is the die number and field 2 its face, for both the dice and udice messages.
    const int n = message.split('+')[1].toInt();
    const int face = message.split('+')[2].toInt();
    const BoardModel::Die &die = w.board.die(n);
    QCOMPARE(die.place, position);
    QCOMPARE(die.mark, mark);
    QCOMPARE(die.tag, tag);
    QCOMPARE(die.face, face);
    QCOMPARE(rec.sounds, sounds);
    QVERIFY(scripted.script.isEmpty());
    // The die on the board: its place, its picture and what a screen reader hears.
    QLabel *shownDie = w.label(QStringLiteral("dice%1").arg(n));
    QCOMPARE(shownDie->pos(), position);
    // The label must show exactly the painted picture for its face at the window's pixel ratio.
    QVERIFY(shownDie->pixmap().toImage() ==
            DicePainter::dicePictures(w.view.devicePixelRatio()).at(face).toImage());
    QVERIFY(shownDie->accessibleName().startsWith(QStringLiteral("Die %1: ").arg(n)));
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
    // The tally column is filled by the two tally signals, in the order they fire.
    QTest::addColumn<QStringList>("tally");       // games added, then "column n" for each own count
    QTest::addColumn<QString>("scoreCardWinner"); // empty: no score card row
    // The hosting copy seated at 1 sees Bob win. The game is tallied under Bob's name, and the
    // host receives the start button.
    QTest::newRow("another player wins, in the hosting copy")
        << 1 << true << QByteArray("CMD_winner+2") << "Bob has Won the Game!"
        << "Cleo Scored: 50"
        << "Bob has Won the Game!"
        << "gameover" << QStringList{"Bob"} << "Bob";
    // Bob is the own player here, so the win is tallied to the own account ("addtomine") instead
    // of by name.
    QTest::newRow("the own player wins")
        << 2 << false << QByteArray("CMD_winner+2") << "Congratulations! You Won!"
        << "Cleo Scored: 50"
        << "You are the Winner!! Way to Go!"
        << "winner" << QStringList{"addtomine"} << "Bob";
    // An own Vindle also adds to the own column 3, reported through the second tally signal.
    QTest::newRow("the own Vindle") << 2 << false << QByteArray("CMD_fwinner+2") << "You Have Won!"
                                    << "YOU VINDLED!"
                                    << "You Vindled!!!"
                                    << "vindle" << QStringList{"addtomine", "column 3"} << "Bob";
    QTest::newRow("another's Vindle") << 1 << true << QByteArray("CMD_fwinner+3") << "Cleo Has Won!"
                                      << "Cleo VINDLED!"
                                      << "Cleo Vindled!"
                                      << "vindle" << QStringList{"Cleo"} << "Cleo";
    // Seat 8 is a watcher's seat: nothing is tallied, but the score card still records the game.
    QTest::newRow("another's Vindle, seen by a watcher")
        << 8 << false << QByteArray("CMD_fwinner+3") << "Cleo Has Won!"
        << "Cleo VINDLED!"
        << "Cleo Vindled!"
        << "vindle" << QStringList{} << "Cleo";
    // A team win produces no score card row, and its banner and status take the team name as sent.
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
    LoopWindow w(random, testOptions({"Bob"}, 1, 1, rec));
    // Hosting is set before seating, so the start-button rule sees it from the start.
    if (host) w.board.setHosting();
    // Seat 2 takes the name Bob, so Bob's turn and win become the own ones. Every other seat takes
    // Anna.
    seatAs(w, ownSeat, ownSeat == 2 ? QStringLiteral("Bob") : QStringLiteral("Anna"));
    // A Mondle game to 5000 with Bob to move. Cleo's last turn gives the status line "Cleo Scored:
    // 50", and the Mondle points give the board a Mondle text.
    w.handle(ThreeSeated + "\nCMD_startgame+Anna+z+f+5000+5+\n" + turnOf(2) +
             "\nCMD_loadscores+4000+5100+350+0+0+0+0\nCMD_hisscore+3+350+50\nCMD_mondlepoints+300");
    // Bob's move is under way: a die chosen puts up his throw button.
    if (w.board.ownMoveOpen()) {
        w.board.dice1Click(1);
        QVERIFY(w.board.throwButtonShown());
    }
    rec.sounds.clear();
    QStringList tallied;
    // Both tally signals append to one list, so the order of games and columns is checked as well.
    connect(&w.board, &BoardModel::tallyGame, &w.board, [&](const QString &s) { tallied << s; });
    connect(&w.board, &BoardModel::tallyAddToMine, &w.board,
            [&](int column) { tallied << QStringLiteral("column %1").arg(column); });
    QSignalSpy card(&w.board, &BoardModel::scoreCardRow);

    w.handle(message);
    QCOMPARE(w.board.status0(), status0);
    QCOMPARE(w.board.status1(), status1);
    QCOMPARE(w.board.bannerText(), banner);
    QVERIFY(w.board.bannerShown());
    QCOMPARE(w.label("label_winner1")->text(), banner);
    QCOMPARE(w.label("label_winner2")->text(), banner);
    QVERIFY(shown(w.find("panel_winner")));
    QCOMPARE(rec.sounds, QStringList{sound});
    QCOMPARE(tallied, tally);
    QCOMPARE(w.board.currentSeat(), 5);
    // The end of a game takes away every control of the move and the turn light, whoever was
    // moving.
    QVERIFY(!w.board.throwButtonShown() && !w.board.endButtonShown() && !w.board.turnLightShown());
    for (const char *hidden : {"button_throwdice", "button_endturn", "light_turn"})
        QVERIFY2(!shown(w.find(QLatin1String(hidden))), hidden);
    // The hosting copy, or seat 1, may start the next game.
    QCOMPARE(w.board.startButtonShown(), host);
    QCOMPARE(shown(w.find("button_start")), host);
    // Only the copy that receives the start button also has its Mondle text cleared.
    QCOMPARE(w.board.mondleText().isEmpty(), host);
    if (scoreCardWinner.isEmpty()) {
        QCOMPARE(card.count(), 0);
    } else {
        QCOMPARE(card.count(), 1);
        QCOMPARE(card[0][0].toStringList(),
                 QStringList({"Anna", "Bob", "Cleo", "<Waiting>", "<Waiting>", "<Waiting>"}));
        // The score card row holds six names and six scores only. Seat 3 keeps its total of 350,
        // and the 50 from its last turn is not added.
        QCOMPARE(card[0][1].toStringList(), QStringList({"4000", "5100", "350", "0", "0", "0"}));
        QCOMPARE(card[0][2].toString(), scoreCardWinner);
    }
    // The next game clears the banner.
    w.handle("CMD_startgame+Anna+n+f+5000+5+");
    QVERIFY(!w.board.bannerShown());
    QVERIFY(!shown(w.find("panel_winner")));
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
    // Seat 2 is Vave in this setup. Its eyes appear, but nothing is said in the chat.
    QTest::newRow("the computer's seat says nothing")
        << QByteArray("CMD_justwatching+2+1") << 2 << true << false << "";
    // Seat 0 in the row means no seat is expected to change. Seat 8 has no eyes, and no line is
    // announced.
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
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    // Seat 2 is Vave.
    w.handle("CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+3+Cleo\nCMD_startgame+Anna+n+f+5000+5+");
    // Where the message takes the eyes away, the seat watched before it.
    if (!eyes && seat) w.handle("CMD_justwatching+" + QByteArray::number(seat) + "+1");
    w.chat()->clear();
    w.handle(message);
    QCOMPARE(chatLines(w).join(u'|'), chat);
    // Every watching announcement uses this one colour, whatever the seat.
    if (!chat.isEmpty()) QCOMPARE(lastLineColour(w), QColor(156, 152, 120));
    for (int s = 1; s <= 6; ++s) {
        // Exactly one seat, or none, shows eyes afterwards. The model flag and the icon agree for
        // every seat.
        QCOMPARE(w.board.seat(s).watching, s == seat && eyes);
        QCOMPARE(shown(w.label(QStringLiteral("image_eyes%1").arg(s))), s == seat && eyes);
    }
    if (seat == 1) {
        // For the own seat, the watching state and the menu check mark follow the message: on for
        // 1, off for 2.
        QCOMPARE(w.board.ownWatching(), justWatch);
        QCOMPARE(w.action("JustWatch1")->isChecked(), justWatch);
    }
}

void TestBoard::scores()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.handle("CMD_newplayerinfo+2+Bob");
    // Seven fields; the seventh belongs to no seat.
    w.handle("CMD_loadscores+100+200+300+400+500+600+700");
    for (int seat = 1; seat <= 6; ++seat) {
        // Seat n reads 100 × n, from 100 for seat 1 to 600 for seat 6. The seventh value, 700, is
        // shown nowhere.
        QCOMPARE(w.board.seat(seat).score, QString::number(100 * seat));
        QCOMPARE(w.label(QStringLiteral("label_score%1").arg(seat))->text(), QString::number(100 * seat));
    }
    // The first field is the score and the rest are seats. Seats 1, 3 and 5 take 2500, and the
    // others keep their totals.
    w.handle("CMD_teammatescore+2500+1+3+5+");
    QStringList scores;
    for (int seat = 1; seat <= 6; ++seat)
        scores << w.board.seat(seat).score;
    QCOMPARE(scores, QStringList({"2500", "200", "2500", "400", "2500", "600"}));
    // A running turn score goes to the first status line, named after the seat.
    w.handle("CMD_turnscore+2+450");
    QCOMPARE(w.board.status0(), QStringLiteral("Bob's Current Score: 450"));
    // The second field is the new total and the third is what the turn scored. Banking clears the
    // first status line and reports 450 in the second.
    w.handle("CMD_hisscore+2+2950+450");
    QCOMPARE(w.board.seat(2).score, QStringLiteral("2950"));
    QVERIFY(w.board.status0().isEmpty());
    QCOMPARE(w.board.status1(), QStringLiteral("Bob Scored: 450"));
    QCOMPARE(w.label("status1")->text(), w.board.status1());
    // A pondle replaces the second status line.
    w.handle("CMD_pondle+2");
    QCOMPARE(w.board.status1(), QStringLiteral("Bob PONDLED"));
}

// ---- Moves ------------------------------------------------------------------------------------

void TestBoard::dieClicks_data()
{
    // Messages handled after the turn begins. They leave die 3 on the table, selected in this
    // throw, or set aside earlier.
    QTest::addColumn<QByteArray>("state"); // messages after the own turn began
    QTest::addColumn<int>("turnOf");
    QTest::addColumn<int>("die");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QStringList>("sounds");
    // In Bob's turn a click on a die is ignored: nothing is sent and no sound plays.
    QTest::newRow("another seat moves") << QByteArray() << 2 << 3 << QByteArrayList{} << QStringList{};
    QTest::newRow("a die on the table")
        << QByteArray() << 1 << 3 << QByteArrayList{"CMD_usedice+1+3"} << QStringList{};
    // Clicking a die already kept in this throw asks to unselect it (unsetdice) and plays "unset".
    QTest::newRow("a die kept in this throw") << QByteArray("CMD_dice+3+3+1") << 1 << 3
                                              << QByteArrayList{"CMD_unsetdice+1+3"} << QStringList{"unset"};
    // A die set aside in an earlier throw can no longer be chosen, so clicking it sends nothing.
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
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    // The qualified name reaches the helper function, because the local variable turnOf hides it.
    w.handle(ThreeSeated + '\n' + ::turnOf(turnOf) + '\n' + state);
    rec.sounds.clear();
    // A real mouse click on the die label goes through the view's click handling into the board.
    QTest::mouseClick(w.find(QStringLiteral("dice%1").arg(die)), Qt::LeftButton);
    QCOMPARE(w.sent(), sent);
    QCOMPARE(rec.sounds, sounds);
    // The throw button shows exactly when the click sent something, for a selection and for an
    // unselection alike.
    QCOMPARE(w.board.throwButtonShown(), !sent.isEmpty());
    QCOMPARE(shown(button(w, "button_throwdice")), !sent.isEmpty());
}

void TestBoard::oneThrowForTwoClicks()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    // With the alert off, no question stands between the click and the throw message.
    w.action("EndTurnAlert1")->setChecked(false);
    w.handle(ThreeSeated + '\n' + turnOf(1));
    w.board.dice1Click(1);
    // The server confirms the selection of die 1, so a throw is allowed.
    w.handle("CMD_dice+1+1+1");
    QCOMPARE(w.sent(), QByteArrayList{"CMD_usedice+1+1"});
    QPushButton *throwButton = button(w, "button_throwdice");
    QVERIFY(shown(throwButton));
    rec.sounds.clear();
    QTest::mouseClick(throwButton, Qt::LeftButton);
    // Called directly, right after the real click, before any event could hide the button. Only
    // one throw may still be sent.
    w.view.button_throwdiceClick(); // the second click, faster than the hiding
    QCOMPARE(w.sent(), QByteArrayList{"CMD_throwdice+1"});
    QCOMPARE(rec.sounds, QStringList{"dice2"});
    QVERIFY(!w.board.throwButtonShown());
    QVERIFY(!shown(throwButton));
    // Once the throw has been sent, the move is closed until the server sends dice again.
    QVERIFY(!w.board.mayAct());
    QVERIFY(rec.boxes.isEmpty());
    // A die of the new throw opens the move again.
    w.handle("CMD_dice+2+6+0");
    QVERIFY(w.board.mayAct());
}

void TestBoard::questions_data()
{
    QTest::addColumn<bool>("endTurn");
    // With the alert on, a question box appears. Its answer comes from the recorder and decides
    // whether the message is sent.
    QTest::addColumn<bool>("alert");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::newRow("throw, yes") << false << true << int(QMessageBox::Yes)
                                << QByteArrayList{"CMD_throwdice+1"};
    QTest::newRow("throw, no") << false << true << int(QMessageBox::No) << QByteArrayList{};
    // With the alert off, no box appears and the message is sent at once. The answer of 0 is never
    // read.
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
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    w.action("EndTurnAlert1")->setChecked(alert);
    // The recorder returns this button as the box's answer.
    rec.answer = QMessageBox::StandardButton(answer);
    w.handle(ThreeSeated + '\n' + turnOf(1));
    w.board.dice1Click(1); // puts up the throw button
    w.handle("CMD_dice+1+1+1");
    QCOMPARE(w.sent(), QByteArrayList{"CMD_usedice+1+1"});
    // A real click on either button, so the question and the send go through the view's click
    // handlers.
    QTest::mouseClick(button(w, endTurn ? "button_endturn" : "button_throwdice"), Qt::LeftButton);
    QCOMPARE(w.sent(), sent);

    const QStringList texts = {
        QStringLiteral(
            "Are you sure you want to throw the dice? Any dice that are not selected will be thrown. "),
        QStringLiteral(
            "Are you sure you want to end your turn? Any dice that are not selected will not be counted "
            "in your score. \nYou can turn off this alert under Options.")};
    // The bool endTurn indexes the two texts: 0 for the throw question, 1 for the end-turn
    // question.
    QCOMPARE(rec.boxes, alert ? QStringList{texts[endTurn]} : QStringList{});
    const bool done = !sent.isEmpty();
    // Answering No leaves every button as it was.
    QCOMPARE(shown(button(w, "button_throwdice")), !done);
    // Only an end of turn that was actually sent hides the end button and the turn light, and
    // resets the current seat to 0. A throw leaves them up.
    QCOMPARE(shown(button(w, "button_endturn")), !(done && endTurn));
    QCOMPARE(shown(w.find("light_turn")), !(done && endTurn));
    QCOMPARE(w.board.currentSeat(), done && endTurn ? 0 : 1);
    // Any message sent closes the move. A No leaves it open.
    QCOMPARE(w.board.mayAct(), !done);
}

void TestBoard::endTurnBeforeTheDiceArrive()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    w.action("EndTurnAlert1")->setChecked(false);
    // The server has already confirmed die 1 as kept, so the throw is allowed.
    w.handle(ThreeSeated + '\n' + turnOf(1) + "\nCMD_dice+1+1+1");
    w.view.button_throwdiceClick();
    QCOMPARE(w.sent(), QByteArrayList{"CMD_throwdice+1"});
    // The throw is on its way: ending now sends nothing and keeps the turn open for its dice.
    w.view.button_endturnClick();
    // A direct call to the end handler, not a click, so it is the board that holds the message
    // back while the throw's dice are still due.
    QVERIFY(w.sent().isEmpty());
    QCOMPARE(w.board.currentSeat(), 1);
    QVERIFY(w.board.endButtonShown() && shown(button(w, "button_endturn")));
    QVERIFY(w.board.turnLightShown() && shown(w.find("light_turn")));
    // The server reports the turn score, sets die 1 aside, and throws dice 2 and 3. The last two
    // reopen the move.
    w.handle("CMD_turnscore+1+100\nCMD_udice+1+1\nCMD_dice+2+5+0\nCMD_dice+3+3+0");
    QVERIFY(w.board.ownMoveOpen());
    QTest::mouseClick(button(w, "button_endturn"), Qt::LeftButton);
    QCOMPARE(w.sent(), QByteArrayList{"CMD_turndone+1"});
    // Once the end has been sent, the current seat goes to 0 and the move closes.
    QCOMPARE(w.board.currentSeat(), 0);
    QVERIFY(!shown(button(w, "button_endturn")));
    QVERIFY(!shown(w.find("light_turn")));
    QVERIFY(!w.board.ownMoveOpen());
}

void TestBoard::justWatch_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<bool>("watching");
    QTest::addColumn<QByteArrayList>("sent");
    // The message carries the own seat and 1 to start watching, or 2 to stop, chosen from the
    // current state.
    QTest::newRow("playing") << 3 << false << QByteArrayList{"CMD_justwatch+3+1"};
    QTest::newRow("watching") << 3 << true << QByteArrayList{"CMD_justwatch+3+2"};
    // From a watcher's seat the item sends nothing.
    QTest::newRow("a watcher's seat") << 8 << false << QByteArrayList{};
}

void TestBoard::justWatch()
{
    QFETCH(int, seat);
    QFETCH(bool, watching);
    QFETCH(QByteArrayList, sent);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, seat);
    if (watching) w.handle("CMD_justwatching+" + QByteArray::number(seat) + "+1");
    QAction *item = w.action("JustWatch1");
    QCOMPARE(item->isChecked(), watching);
    item->trigger();
    QCOMPARE(w.sent(), sent);
    // The mark waits for the server's answer.
    QCOMPARE(item->isChecked(), watching);
}

void TestBoard::seatPopup_data()
{
    QTest::addColumn<int>("ownSeat");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArrayList>("sent"); // remove, set to watch, unset, for seat 3
    // Seat 1 may remove the chosen seat, set it to watch, or unset that. Each message names seat
    // 3, the seat the popup was opened for.
    QTest::newRow("seat 1") << 1 << true
                            << QByteArrayList{"CMD_kickhim+1+3+", "CMD_justwatch+3+1", "CMD_justwatch+3+2"};
    QTest::newRow("another seat") << 2 << false << QByteArrayList{};
}

void TestBoard::seatPopup()
{
    QFETCH(int, ownSeat);
    QFETCH(bool, enabled);
    QFETCH(QByteArrayList, sent);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, ownSeat);
    w.handle(ThreeSeated);
    // Opens the seat popup for seat 3 without a real right click. The own seat decides which items
    // it enables.
    w.view.label_playername2ContextPopup(3);
    for (const char *name : {"RemoveFromGame1", "SetToJustWatch1", "UnsetJustWatch1"})
        QCOMPARE(w.action(QLatin1String(name))->isEnabled(), enabled);
    // Reached anyway, a removal from a seat other than 1 sends nothing.
    w.view.RemoveFromGame1Click();
    if (enabled) {
        w.action("SetToJustWatch1")->trigger();
        w.action("UnsetJustWatch1")->trigger();
    }
    QCOMPARE(w.sent(), sent);
    // Seat 1's name label has no custom popup, while seat 2's label does.
    QCOMPARE(w.label("label_playername1")->contextMenuPolicy(), Qt::DefaultContextMenu); // seat 1 has none
    QCOMPARE(w.label("label_playername2")->contextMenuPolicy(), Qt::CustomContextMenu);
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
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, seat);
    // No copy set hosting here, so every host control below comes from holding seat 1 alone.
    QVERIFY(!w.board.isHost());
    QCOMPARE(w.board.hostControls(), seat == 1);
    QCOMPARE(shown(w.find("button_start")), seat == 1);
    QCOMPARE(w.action("StartGame1")->isEnabled(), seat == 1);
    // After a win, the start button returns for seat 1 only.
    w.handle(ThreeSeated + "\nCMD_startgame+Anna+n+f+5000+5+\nCMD_winner+2");
    QCOMPARE(w.board.startButtonShown(), seat == 1);
    QCOMPARE(shown(w.find("button_start")), seat == 1);
}

void TestBoard::startingAGame()
{
    // Not connected: the board's button says so, the menu item does nothing.
    {
        Recorder rec;
        LoopWindow unconnected(random, testOptions({"Anna"}, 1, 1, rec));
        QSignalSpy requested(&unconnected.view, &Tchat::gameStartWindowRequested);
        // The board's button shows the box. The menu item then adds nothing, so exactly one box is
        // recorded.
        unconnected.view.FlatButton1Click();
        unconnected.view.StartGame1Click();
        QCOMPARE(rec.boxes, QStringList{"you are not connected"});
        QCOMPARE(requested.count(), 0);
        QVERIFY(unconnected.sent().isEmpty());
    }

    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    startSeated(w, 1);
    // Looked up before the start window, whose own start button is also a child of the window.
    QPushButton *boardStart = button(w, "button_start");
    // The start window is parented to the player window and handed to it. The board's button shows
    // this window rather than making one of its own.
    Tgamestartform form(&w.view);
    w.view.setGameStartWindow(&form);
    w.view.show();
    QTest::mouseClick(boardStart, Qt::LeftButton);
    // The window may appear only after events are processed, so the check retries until it passes
    // or times out.
    QTRY_VERIFY(form.isVisible());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QSignalSpy saved(&w.view, &Tchat::settingsChanged);
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("button_start")), Qt::LeftButton);
    // The request sent lists variant, team flag, target and dice count first, and the name last,
    // unlike the server's start message, which puts the starter first.
    QCOMPARE(w.sent(), QByteArrayList{"CMD_startgame+n+f+10000+5+Anna"});
    QVERIFY(!form.isVisible());
    // Starting saves the chosen settings once. The start window then closes.
    QCOMPARE(saved.count(), 1);
}

void TestBoard::sendFailureShowsABox()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    w.action("EndTurnAlert1")->setChecked(false);
    w.handle(ThreeSeated + '\n' + turnOf(1));
    // From now on every send through the loop fails with this text, which the window shows in a
    // box.
    w.loop->failure = QStringLiteral("Send - Socket Not Connected");
    w.board.dice1Click(1);
    w.view.button_endturnClick();
    // One box for the die click and one for the end of turn. Neither message counts as sent.
    QCOMPARE(rec.boxes, QStringList({"Send - Socket Not Connected", "Send - Socket Not Connected"}));
    QVERIFY(w.sent().isEmpty());
}

void TestBoard::keyboard()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    startSeated(w, 1);
    ChatInput *input = w.input();
    w.view.show();
    w.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    input->setFocus();
    QVERIFY(input->hasFocus());
    // Seat 1 between games: Alt+S is the start button.
    QSignalSpy startWindow(&w.view, &Tchat::gameStartWindowRequested);
    // Alt+S typed into the chat line reaches the start button, because seat 1 is between games.
    QTest::keyClick(input, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(startWindow.count(), 1);
    // Bob's five-dice game is running, and the own seat 1 now has its turn.
    w.handle(ThreeSeated + "\nCMD_startgame+Bob+n+f+5000+5+\n" + turnOf(1));
    // Alt+digit chooses die n, just as a click on it would.
    auto key = [&](int n) { QTest::keyClick(input, Qt::Key(Qt::Key_0 + n), Qt::AltModifier); };

    // Die 6 is not on a five-dice table; the throw button shows only after a die was clicked.
    QVERIFY(!shown(w.find("dice6")));
    // No die 6 exists on this table, so the key sends nothing.
    key(6);
    // With no die chosen yet, the throw button is hidden, and Alt+T does nothing.
    QTest::keyClick(input, Qt::Key_T, Qt::AltModifier);
    key(2);
    QCOMPARE(w.sent(), QByteArrayList{"CMD_usedice+1+2"});
    w.handle("CMD_dice+2+2+1");
    QVERIFY(shown(button(w, "button_throwdice")));
    // The buttons' keys click them; the question is answered Yes.
    QTest::keyClick(input, Qt::Key_T, Qt::AltModifier);
    // The question has to be answered before the throw is sent, so the check retries.
    QTRY_VERIFY(!w.board.mayAct());
    QCOMPARE(w.sent(), QByteArrayList{"CMD_throwdice+1"});
    // Die 2 is set aside and die 1 comes up as 5, which reopens the move so the turn can be ended.
    w.handle("CMD_udice+2+2\nCMD_dice+1+5+0");
    input->setText(QStringLiteral("typing"));
    QTest::keyClick(input, Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(w.board.currentSeat(), 0);
    QCOMPARE(w.sent(), QByteArrayList{"CMD_turndone+1"});
    // Two questions, one for the throw and one for the end, were each answered Yes.
    QCOMPARE(rec.boxes.size(), 2);
    // The keys went to the board, not into the line being typed.
    QCOMPARE(input->text(), QStringLiteral("typing"));
    QVERIFY(input->hasFocus());
}

void TestBoard::keyboardQuestions()
{
    // The real question box, answered from the keyboard: Esc is No, Enter is Yes.
    Recorder rec;
    ClientOptions options = testOptions({"Anna"}, 1, 1, rec);
    // With no box function in the options, the window shows a real QMessageBox, which the timer
    // below answers.
    options.messageBox = nullptr;
    LoopWindow w(random, std::move(options));
    startSeated(w, 1);
    w.view.show();
    w.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    w.handle(ThreeSeated + '\n' + turnOf(1));
    ChatInput *input = w.input();
    input->setFocus();
    QString question;
    auto answerWith = [&](Qt::Key key) {
        question.clear();
        // The box runs its own loop; it is answered from a timer inside that loop.
        auto *poll = new QTimer(&w.view);
        // Every 10 ms, looks for a visible QMessageBox under the window. It records the box's
        // text, stops and deletes itself, and then presses the key in the box.
        connect(poll, &QTimer::timeout, poll, [&question, key, poll, &w] {
            auto *box = w.view.findChild<QMessageBox *>();
            if (box && box->isVisible()) {
                question = box->text();
                poll->stop();
                poll->deleteLater();
                QTest::keyClick(box, key);
            }
        });
        poll->start(10);
        // A closed box hands the activation back to its window (here: the test does).
        w.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.view));
        // Alt+E opens the end-turn question, whose modal loop is where the timer fires.
        QTest::keyClick(input, Qt::Key_E, Qt::AltModifier);
        // Waits until the timer has seen a box, which is also the sign the key was pressed.
        QTRY_VERIFY(!question.isEmpty());
    };
    // Escape answers No: nothing is sent, and the end button stays up.
    answerWith(Qt::Key_Escape);
    QVERIFY(w.sent().isEmpty());
    QVERIFY(question.startsWith(QLatin1String("Are you sure you want to end your turn?")));
    QVERIFY(shown(button(w, "button_endturn")));
    // Return answers Yes: the end is sent and the end button goes away.
    answerWith(Qt::Key_Return);
    QCOMPARE(w.sent(), QByteArrayList{"CMD_turndone+1"});
    QVERIFY(!shown(button(w, "button_endturn")));
}

// ---- Sounds -----------------------------------------------------------------------------------

void TestBoard::sounds_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("event"); // a message, "click n", "throw", or "play NAME" (by name)
    QTest::addColumn<int>("turnSounds");
    QTest::addColumn<QStringList>("sounds");
    // The three Turn Sounds choices. Any other number behaves like Dice, as the row with 7 shows.
    constexpr int Classic = BoardModel::Classic, New = BoardModel::New, Dice = BoardModel::Dice;
    const QByteArray ownTurn = ThreeSeated + '\n' + turnOf(1);
    const QByteArray own = "CMD_nextplayer+1";
    const QByteArray bobs = "CMD_nextplayer+2";
    // Builds the setup with scores: seven fields after loadscores, the first six for seats 1 to 6.
    auto scores = [](const char *fields) { return ThreeSeated + "\nCMD_loadscores+" + fields; };

    // Another seat's throw plays "dice". A throw for the own seat plays nothing here, since the
    // own throw plays "dice2" when the throw button is used.
    QTest::newRow("another throws") << ThreeSeated << QByteArray("CMD_rolldice+2") << Dice
                                    << QStringList{"dice"};
    QTest::newRow("a throw for the own seat")
        << ThreeSeated << QByteArray("CMD_rolldice+1") << Dice << QStringList{};
    QTest::newRow("own throw") << ownTurn + "\nCMD_dice+1+1+1" << QByteArray("throw") << Dice
                               << QStringList{"dice2"};

    // The own turn by the Turn Sounds choice; Dice warns of the last round by seats 1 to 4.
    QTest::newRow("own turn, Dice") << ThreeSeated << own << Dice << QStringList{"dice2"};
    QTest::newRow("own turn, Classic") << ThreeSeated << own << Classic << QStringList{"turn"};
    QTest::newRow("own turn, New") << ThreeSeated << own << New << QStringList{"turnnew"};
    // A score of 10000 or more in seat 3 turns the own Dice turn sound into "lastturn". At 9999 it
    // stays "dice2".
    QTest::newRow("own turn, Dice, seat 3 at 10000")
        << scores("0+0+10000+0+0+0+0") << own << Dice << QStringList{"lastturn"};
    QTest::newRow("own turn, Dice, seat 3 at 9999")
        << scores("0+0+9999+0+0+0+0") << own << Dice << QStringList{"dice2"};
    QTest::newRow("own turn, Dice, seat 4 at 12500")
        << scores("0+0+0+12500+0+0+0") << own << Dice << QStringList{"lastturn"};
    // Seats 5 and 6 are not counted for the last-round warning, however high they score.
    QTest::newRow("own turn, Dice, seat 5 at 10000")
        << scores("0+0+0+0+10000+0+0") << own << Dice << QStringList{"dice2"};
    QTest::newRow("own turn, Dice, seat 6 at 15000")
        << scores("0+0+0+0+0+15000+0") << own << Dice << QStringList{"dice2"};
    QTest::newRow("own turn, an unknown choice counts as Dice")
        << scores("0+10000+0+0+0+0+0") << own << 7 << QStringList{"lastturn"};
    QTest::newRow("own turn, Classic ignores high scores")
        << scores("0+0+10000+0+0+0+0") << own << Classic << QStringList{"turn"};
    QTest::newRow("own turn, New ignores high scores")
        << scores("0+0+10000+0+0+0+0") << own << New << QStringList{"turnnew"};

    // Any turn: the last round has begun once seat 1 has passed 9999.
    QTest::newRow("another's turn, seat 1 at 9999")
        << scores("9999+0+0+0+0+0+0") << bobs << Dice << QStringList{};
    QTest::newRow("another's turn, seat 1 at 10000")
        << scores("10000+0+0+0+0+0+0") << bobs << Dice << QStringList{"lastturn"};
    // A score that is not a number plays nothing.
    QTest::newRow("another's turn, seat 1's score unreadable")
        << scores("<Waiting>+0+0+0+0+0+0") << bobs << Dice << QStringList{};
    // With seat 1 at 10000, the warning sounds first and then the turn sound of the choice, so
    // Classic plays both.
    QTest::newRow("own turn, Classic, seat 1 at 10000")
        << scores("10000+0+0+0+0+0+0") << own << Classic << QStringList{"lastturn", "turn"};

    QTest::newRow("a die kept") << ThreeSeated << QByteArray("CMD_dice+2+5+1") << Dice
                                << QStringList{"placedice"};
    QTest::newRow("a die thrown") << ThreeSeated << QByteArray("CMD_dice+2+5+0") << Dice << QStringList{};
    QTest::newRow("own die taken back")
        << ownTurn + "\nCMD_dice+1+1+1" << QByteArray("click 1") << Dice << QStringList{"unset"};
    QTest::newRow("own die kept") << ownTurn << QByteArray("click 1") << Dice << QStringList{};
    // Banking 0 for the own seat plays "turnoverbad", 400 plays "turnovergood", and another seat
    // banking plays nothing.
    QTest::newRow("own turn lost") << ThreeSeated << QByteArray("CMD_hisscore+1+0+0") << Dice
                                   << QStringList{"turnoverbad"};
    QTest::newRow("own turn banked") << ThreeSeated << QByteArray("CMD_hisscore+1+400+400") << Dice
                                     << QStringList{"turnovergood"};
    QTest::newRow("another banks") << ThreeSeated << QByteArray("CMD_hisscore+2+400+400") << Dice
                                   << QStringList{};

    QTest::newRow("a player arrives")
        << QByteArray() << QByteArray("CMD_newplayerinfo+4+Dan") << Dice << QStringList{"entered"};
    QTest::newRow("a watcher arrives")
        << QByteArray() << QByteArray("CMD_newplayerinfo+9+Zed") << Dice << QStringList{"entered"};
    QTest::newRow("own arrival") << QByteArray() << QByteArray("CMD_newplayerinfo+1+Anna") << Dice
                                 << QStringList{};
    // Seat 9 is assigned first, so the arrival at seat 9 is the own one and stays silent.
    QTest::newRow("own arrival as a watcher")
        << QByteArray("CMD_sendlogininfo+9") << QByteArray("CMD_newplayerinfo+9+Anna") << Dice
        << QStringList{};

    // A pondle plays only for the own seat. A Vindle plays "vindle" for any seat.
    QTest::newRow("own pondle") << ThreeSeated << QByteArray("CMD_pondle+1") << Dice << QStringList{"pondle"};
    QTest::newRow("another's pondle") << ThreeSeated << QByteArray("CMD_pondle+2") << Dice << QStringList{};
    QTest::newRow("another's Vindle")
        << ThreeSeated << QByteArray("CMD_fwinner+2") << Dice << QStringList{"vindle"};
    QTest::newRow("own Vindle") << ThreeSeated << QByteArray("CMD_fwinner+1") << Dice
                                << QStringList{"vindle"};
    // An own win plays "winner". A win by another player or by a team plays "gameover".
    QTest::newRow("own win") << ThreeSeated << QByteArray("CMD_winner+1") << Dice << QStringList{"winner"};
    QTest::newRow("another's win") << ThreeSeated << QByteArray("CMD_winner+3") << Dice
                                   << QStringList{"gameover"};
    QTest::newRow("a team's win") << ThreeSeated << QByteArray("CMD_teamwinner+The Black Team") << Dice
                                  << QStringList{"gameover"};

    // Calls the player by name: mixed case is accepted and is recorded in lower case.
    QTest::newRow("names ignore case")
        << QByteArray() << QByteArray("play TurnOverGood") << Dice << QStringList{"turnovergood"};
}

void TestBoard::sounds()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, event);
    QFETCH(int, turnSounds);
    QFETCH(QStringList, sounds);
    // "Playsounds" off silences every event.
    for (const bool on : {true, false}) {
        Recorder rec;
        LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
        seatAs(w, 1);
        w.action("EndTurnAlert1")->setChecked(false);
        // Set on the model directly, so numbers with no menu item, such as 7, can be tried.
        w.board.setTurnSounds(turnSounds); // the model's rule, unknown numbers included
        w.handle(before);
        rec.sounds.clear();
        // Triggering the menu item toggles sounds off from their initial on state, which the check
        // below confirms.
        if (!on) w.action("Playsounds1")->trigger();
        auto *player = w.find<SoundPlayer>(QStringLiteral("sounds"));
        QCOMPARE(player->playSounds(), on);
        if (event == "throw")
            w.view.button_throwdiceClick();
        else if (event.startsWith("click "))
            w.board.dice1Click(event.mid(6).toInt());
        else if (event.startsWith("play "))
            QCOMPARE(player->playsounds(QString::fromLatin1(event.mid(5))), on);
        else
            w.handle(event);
        QCOMPARE(rec.sounds, on ? sounds : QStringList{});
    }
}

// Creates the application, builds one TestBoard, and runs every private slot, once per data row
// where a slot has a _data companion.
QTEST_MAIN(TestBoard)
#include "tst_board.moc"
