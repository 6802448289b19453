// Following the game by ear: what is spoken for each board event, the order of speaking, what a
// screen reader reads of the dice and scores, and the keys that play and read without the mouse.
#include "client/speech.h"
#include "server/randomsource.h"
#include "windowfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace
{

// Three players take seats 1 to 3 and a game starts; seated() feeds this to every test's window.
const QByteArray Seated = "CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob\nCMD_newplayerinfo+3+Cleo\n"
                          "CMD_startgame+Anna+n+f+5000+5+";

// Five dice dealt (faces 1 to 5), then the seat's turn.
QByteArray turnOf(int seat)
{
    // Each CMD_dice line gives the die number, its face and a flag that is 1 when the die is kept,
    // as the keep rows in spoken_data show.
    return "CMD_dice+1+1+0\nCMD_dice+2+2+0\nCMD_dice+3+3+0\nCMD_dice+4+4+0\nCMD_dice+5+5+0\nCMD_nextplayer+" +
           QByteArray::number(seat);
}

// Die 1 was kept; the throw scores 100 and brings 6, 5, 2, 3 on dice 2 to 5.
QByteArray scoredThrow(int seat)
{
    // CMD_udice marks die 1 as set aside, so only dice 2 to 5 get new faces.
    return "CMD_turnscore+" + QByteArray::number(seat) +
           "+100\nCMD_udice+1+1\nCMD_dice+2+6+0\nCMD_dice+3+5+0\nCMD_dice+4+2+0\nCMD_dice+5+3+0";
}

// Anna in seat 1 with Bob and Cleo, a five-dice game started; speech on.
void seated(LoopWindow &w, Recorder &rec)
{
    // The seating commands are handled only after the parameters, the identity and the seat are
    // set.
    w.view.processparams();
    w.board.setIdentity(QStringLiteral("Anna"), QStringLiteral("127.0.0.1"));
    w.seat(1);
    w.action("EndTurnAlert1")->setChecked(false);
    // setSpeakEvents must report success, since every spoken check depends on it.
    QVERIFY(w.view.setSpeakEvents(true));
    w.handle(Seated);
    // What the seating said is cleared so each test sees only the speech of its own events.
    rec.spoken.clear();
}

// The status line as a screen reader reads it: whole, also where the screen shows it cut short.
QString statusRead(const LoopWindow &w)
{
    const QLabel *line = w.label(QStringLiteral("status0"));
    // The accessible name holds the whole text when the screen shows it cut short; when it is
    // empty, the visible text is what is read.
    return line->accessibleName().isEmpty() ? line->text() : line->accessibleName();
}

void showActive(LoopWindow &w)
{
    // Key clicks need the window to be active and the chat input to have focus.
    w.view.show();
    w.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    w.input()->setFocus();
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private slots:
    void spoken_data();
    void spoken();
    void silentWithSpeechOff();
    void noticesAreGameEvents();
    void speechOrder_data();
    void speechOrder();
    void accessibleNames();
    void keysNeverTypeAndSayWhy();
    void phraseKeys();
    void readingKeys();

private:
    // One fixed seed is shared by every window these tests create.
    RandomSource random{1};
};

void TestSpeech::spoken_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("event");
    // Each row gives the commands handled first, the event under test, and the lines that event
    // must speak, in order.
    QTest::addColumn<QStringList>("said");

    const QByteArray ownTurn = turnOf(1);
    const QByteArray bobsTurn = turnOf(2);
    // On the player's own turn each die is named with its number; for another player only the
    // faces are spoken.
    QTest::newRow("own turn") << QByteArray() << ownTurn
                              << QStringList{"Your turn: die 1 one, die 2 two, die 3 three, die 4 four, die 5 five."};
    QTest::newRow("other's turn") << QByteArray() << bobsTurn
                                  << QStringList{"Bob's turn: one, two, three, four, five."};
    QTest::newRow("own keep") << ownTurn << QByteArray("CMD_dice+5+5+1") << QStringList{"Kept die 5, five."};
    QTest::newRow("own put back") << ownTurn + "\nCMD_dice+5+5+1" << QByteArray("CMD_dice+5+5+0")
                                  << QStringList{"Put back die 5."};
    QTest::newRow("other keeps") << bobsTurn << QByteArray("CMD_dice+1+1+1") << QStringList{"Bob keeps a one."};
    QTest::newRow("other puts back") << bobsTurn + "\nCMD_dice+1+1+1" << QByteArray("CMD_dice+1+1+0")
                                     << QStringList{"Bob puts back a one."};
    // The kept die 1 is not spoken; the four new faces are, followed by the running score of 100.
    QTest::newRow("own throw") << ownTurn + "\nCMD_dice+1+1+1" << scoredThrow(1)
                               << QStringList{"You threw: die 2 six, die 3 five, die 4 two, die 5 three. 100 so far."};
    // Another player's throw is spoken without the running score.
    QTest::newRow("other's throw") << bobsTurn + "\nCMD_dice+1+1+1" << "CMD_rolldice+2\n" + scoredThrow(2)
                                   << QStringList{"Bob threw: six, five, two, three."};
    // With no die set aside, all five faces are spoken again along with the turn score.
    QTest::newRow("hot dice") << ownTurn
                              << QByteArray("CMD_turnscore+1+600\nCMD_dice+1+2+0\nCMD_dice+2+2+0\nCMD_dice+3+2+0\n"
                                            "CMD_dice+4+4+0\nCMD_dice+5+6+0")
                              << QStringList{"You threw: die 1 two, die 2 two, die 3 two, die 4 four, die 5 six. "
                                             "600 so far."};
    // One event batch can give two lines, spoken in the order the commands arrived.
    QTest::newRow("own turn lost, then the next turn dealt") << ownTurn + "\nCMD_dice+2+2+1"
                                                            << "CMD_hisscore+1+0+0\n" + bobsTurn
                                                            << QStringList{"You scored 0. No scoring dice, turn lost.",
                                                                           "Bob's turn: one, two, three, four, five."};
    QTest::newRow("own bank") << ownTurn << QByteArray("CMD_hisscore+1+450+450")
                              << QStringList{"You banked 450. Your total is 450."};
    QTest::newRow("other's bank") << bobsTurn << QByteArray("CMD_hisscore+2+800+800")
                                  << QStringList{"Bob banked 800, total 800."};
    QTest::newRow("other's turn lost") << bobsTurn << QByteArray("CMD_hisscore+2+0+0")
                                       << QStringList{"Bob scored 0, turn lost."};
    // Refused banks are spoken with the 350 minimum, worded differently for the player and for
    // others.
    QTest::newRow("first score refused") << ownTurn << QByteArray("CMD_notenough+1")
                                         << QStringList{"Not banked. First score must be 350 or more."};
    QTest::newRow("other refused") << bobsTurn << QByteArray("CMD_notenough+2")
                                   << QStringList{"Bob did not bank: first score must be 350 or more."};
    QTest::newRow("pondle") << bobsTurn << QByteArray("CMD_pondle+2") << QStringList{"Bob pondled."};
    QTest::newRow("own pondle") << ownTurn << QByteArray("CMD_pondle+1")
                                << QStringList{"You pondled: no points this turn."};
    QTest::newRow("time up, next turn") << ownTurn + "\nCMD_dice+2+2+1" << "CMD_timeup+\n" + bobsTurn
                                        << QStringList{"Time is up!", "Bob's turn: one, two, three, four, five."};
    // Only the part before '|' is spoken.
    QTest::newRow("chat") << QByteArray() << QByteArray("CMD_chat+Cleo: good luck|clred")
                          << QStringList{"Cleo: good luck"};
    QTest::newRow("winner") << bobsTurn << QByteArray("CMD_winner+2") << QStringList{"Bob won the game."};
    QTest::newRow("own Vindle") << ownTurn << QByteArray("CMD_fwinner+1")
                                << QStringList{"You Vindled! You won the game!"};
}

void TestSpeech::spoken()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, event);
    QFETCH(QStringList, said);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seated(w, rec);
    // Speech caused by the earlier commands is cleared, so only the event's own lines are
    // compared.
    w.handle(before);
    rec.spoken.clear();
    w.handle(event);
    QCOMPARE(rec.spoken, said);
}

void TestSpeech::silentWithSpeechOff()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seated(w, rec);
    // Triggering the action turns speech off, which speakEvents() then confirms.
    w.action("SpeakEvents1")->trigger();
    QVERIFY(!w.view.speakEvents());
    w.handle(turnOf(1) + "\nCMD_dice+1+1+1\n" + scoredThrow(1) + "\nCMD_hisscore+1+450+450");
    QVERIFY(rec.spoken.isEmpty());
    // A lost turn's reason is in the status line.
    w.handle(turnOf(1) + "\nCMD_dice+2+2+1\nCMD_hisscore+1+450+0");
    // With speech off, the reason for the lost turn goes to the status line, and the score to the
    // next line.
    QCOMPARE(w.label("status0")->text(), QStringLiteral("No scoring dice, turn lost."));
    QCOMPARE(w.label("status1")->text(), QStringLiteral("Anna Scored: 0"));
}

void TestSpeech::noticesAreGameEvents()
{
    // A player's line waits behind game events; the game's own notices are game events.
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seated(w, rec);
    auto *announcer = w.view.findChild<Announcer *>();
    QVERIFY(announcer);
    // The second argument of each spoken signal is the line's kind.
    QSignalSpy spoken(announcer, &Announcer::spoken);
    w.handle("CMD_chat+Cleo: hi|clred\nCMD_timeup+\nCMD_newplayerinfo+4+Dan");
    // The chat line, the time-up notice and the new player's notice give three lines.
    QCOMPARE(spoken.size(), 3);
    const QList<Announcer::Kind> kinds{spoken[0][1].value<Announcer::Kind>(), spoken[1][1].value<Announcer::Kind>(),
                                       spoken[2][1].value<Announcer::Kind>()};
    // Only the chat line is of kind Chat; the game's notices are events, so a player's line can
    // wait behind them.
    QCOMPARE(kinds, (QList<Announcer::Kind>{Announcer::Kind::Chat, Announcer::Kind::Event, Announcer::Kind::Event}));
}

// Each row: lines pushed (kind letter C chat, E event, T throw, R reading, '.' the line being
// spoken ends), then the order they are spoken in and which pushes cut the line being spoken.
void TestSpeech::speechOrder_data()
{
    QTest::addColumn<QStringList>("pushes");
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<QStringList>("cutBy");

    QTest::newRow("in order") << QStringList{"E1", "E2", "C1"} << QStringList{"E1", "E2", "C1"} << QStringList{};
    QTest::newRow("events pass waiting chat")
        << QStringList{"C1", "C2", "E1", "C3"} << QStringList{"C1", "E1", "C2", "C3"} << QStringList{};
    QTest::newRow("chat never cuts an event") << QStringList{"E1", "C1"} << QStringList{"E1", "C1"} << QStringList{};
    // T2 cuts T1 while it is being spoken, yet both appear because T1 had already started.
    QTest::newRow("a throw cuts a throw")
        << QStringList{"T1", "T2"} << QStringList{"T1", "T2"} << QStringList{"T2"};
    // T1 is still waiting behind E1 when T2 replaces it, so T1 is never spoken.
    QTest::newRow("a throw replaces a waiting throw")
        << QStringList{"E1", "T1", "T2"} << QStringList{"E1", "T2"} << QStringList{};
    QTest::newRow("a throw waits for an event") << QStringList{"E1", "T1"} << QStringList{"E1", "T1"}
                                                << QStringList{};
    QTest::newRow("reading cuts chat") << QStringList{"C1", "R1"} << QStringList{"C1", "R1"} << QStringList{"R1"};
    QTest::newRow("reading cuts reading") << QStringList{"R1", "R2"} << QStringList{"R1", "R2"} << QStringList{"R2"};
    // A reading waits for the event in progress but goes ahead of the waiting chat.
    QTest::newRow("reading waits for an event, ahead of the rest")
        << QStringList{"E1", "C1", "R1"} << QStringList{"E1", "R1", "C1"} << QStringList{};
}

void TestSpeech::speechOrder()
{
    QFETCH(QStringList, pushes);
    QFETCH(QStringList, spoken);
    QFETCH(QStringList, cutBy);
    using Kind = Announcer::Kind;
    // The first letter of each push picks its kind, and the push itself is the text of the line.
    const QHash<QChar, Kind> kinds{{u'C', Kind::Chat}, {u'E', Kind::Event}, {u'T', Kind::Throw}, {u'R', Kind::Reading}};
    SpeechQueue queue;
    QStringList order, cuts;
    // The next line is taken only when nothing is being spoken, as a speech engine would take it.
    const auto speakIfIdle = [&] {
        if (!queue.busy())
            if (const auto line = queue.next()) order << line->text;
    };
    for (const QString &push : pushes) {
        // push returns true when the new line cuts the one being spoken.
        if (queue.push(push, kinds.value(push[0]))) cuts << push;
        speakIfIdle();
    }
    // Then every line is spoken to its end.
    while (queue.busy()) {
        // Each finished() ends the current line, so the loop drains the queue in order.
        queue.finished();
        speakIfIdle();
    }
    QCOMPARE(order, spoken);
    QCOMPARE(cuts, cutBy);
}

void TestSpeech::accessibleNames()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seated(w, rec);
    const auto name = [&](const char *object) { return w.find(QLatin1String(object))->accessibleName(); };
    w.handle(turnOf(1));
    // A die's name gives its number, its face and where it is.
    QCOMPARE(name("dice1"), QStringLiteral("Die 1: one, on the table"));
    QCOMPARE(name("image_turn"), QStringLiteral("Turn: Seat 1, Anna"));
    w.handle("CMD_dice+1+1+1");
    QCOMPARE(name("dice1"), QStringLiteral("Die 1: one, kept"));
    w.handle(scoredThrow(1));
    // A die set aside is named without its face.
    QCOMPARE(name("dice1"), QStringLiteral("Die 1: set aside"));
    QCOMPARE(name("dice2"), QStringLiteral("Die 2: six, on the table"));
    w.handle("CMD_hisscore+1+450+450\n" + turnOf(2));
    // Score labels give seat, name and points.
    QCOMPARE(name("label_score1"), QStringLiteral("Seat 1, Anna: 450 points"));
    QCOMPARE(name("label_score2"), QStringLiteral("Seat 2, Bob: 0 points"));
    QCOMPARE(name("image_turn"), QStringLiteral("Turn: Seat 2, Bob"));
    QCOMPARE(name("mainchat"), QStringLiteral("Chat"));
    QCOMPARE(name("mychat"), QStringLiteral("Chat message"));
    // A phrase button's name is its phrase and follows setPhrases.
    QCOMPARE(name("b_phrase1"), QStringLiteral("Way To Go!"));
    w.view.setPhrases({QStringLiteral("Hi all")});
    QCOMPARE(name("b_phrase1"), QStringLiteral("Hi all"));

    // The phrase buttons follow the chat line in the tab order.
    showActive(w);
    // Tab from the chat line goes to the first phrase button, then to the next.
    QTest::keyClick(w.input(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.find("b_phrase1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.find("b_phrase2"));
}

void TestSpeech::keysNeverTypeAndSayWhy()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seated(w, rec);
    w.handle(turnOf(1));
    showActive(w);
    rec.spoken.clear();
    ChatInput *input = w.input();
    // This text must survive all the Alt keys below unchanged.
    input->setText(QStringLiteral("typing"));
    const auto press = [&](Qt::Key key) { QTest::keyClick(input, key, Qt::AltModifier); };

    // Speech on: the reason is spoken.
    press(Qt::Key_T); // nothing kept yet: the throw button is hidden
    QCOMPARE(rec.spoken, QStringList{"Keep a scoring die before you throw."});
    // Speech off: it goes to the status line.
    w.action("SpeakEvents1")->trigger();
    // Alt+6 names a die this five-dice game does not have.
    press(Qt::Key_6);
    QCOMPARE(w.label("status0")->text(), QStringLiteral("This game has 5 dice."));
    w.handle("CMD_hisscore+1+0+0\n" + turnOf(2));
    // Each play key is refused on another player's turn with the same reason.
    for (Qt::Key key : {Qt::Key_T, Qt::Key_E, Qt::Key_1}) {
        press(key);
        QCOMPARE(w.label("status0")->text(), QStringLiteral("It is Bob's turn."));
    }
    // Alt+S is refused while a game is under way.
    press(Qt::Key_S);
    QCOMPARE(w.label("status0")->text(), QStringLiteral("A game is under way."));
    // The refused keys send nothing and type nothing into the input.
    QVERIFY(w.sent().isEmpty());
    QCOMPARE(input->text(), QStringLiteral("typing"));
}

void TestSpeech::phraseKeys()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seated(w, rec);
    showActive(w);
    // Ctrl+1 sends the first phrase as an action from seat 1.
    QTest::keyClick(w.input(), Qt::Key_1, Qt::ControlModifier);
    const QByteArrayList sent = w.sent();
    // Only one line has gone out so far.
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].startsWith("CMD_action+1+says: Way To Go!"), sent[0]);
    // The phrase gate holds the next one back, from the keyboard as from a click.
    QTest::keyClick(w.input(), Qt::Key_0, Qt::ControlModifier);
    // sent() yields only what went out since its last call, so this empty result means Ctrl+0 sent
    // nothing while the gate was closed.
    QVERIFY(w.sent().isEmpty());
    // Waits up to 10 s for the phrase gate to reopen.
    QTRY_VERIFY_WITH_TIMEOUT(w.link.phraseGateOpen(), 10000);
    QTest::keyClick(w.input(), Qt::Key_0, Qt::ControlModifier);
    const QByteArrayList later = w.sent();
    QCOMPARE(later.size(), 1);
    // Ctrl+0 sends "See ya!".
    QVERIFY2(later[0].startsWith("CMD_action+1+says: See ya!"), later[0]);
}

void TestSpeech::readingKeys()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seated(w, rec);
    // Die 1 was kept and then set aside by the throw, and die 3 is kept after it.
    w.handle(turnOf(1) + "\nCMD_dice+1+1+1\n" + scoredThrow(1) + "\nCMD_dice+3+5+1");
    showActive(w);
    rec.spoken.clear();
    QTest::keyClick(w.input(), Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(w.input(), Qt::Key_R, Qt::AltModifier);
    // Alt+D reads where every die lies and Alt+R reads the scores and whose turn it is; the
    // set-aside die is given by its face only.
    QCOMPARE(rec.spoken,
             QStringList({"On the table: die 2 six, die 4 two, die 5 three. Kept: die 3 five. Set aside: one.",
                          "Seat 1, Anna: 0. Seat 2, Bob: 0. Seat 3, Cleo: 0. Your turn."}));
    // With speech off the same text is in the status line.
    w.action("SpeakEvents1")->trigger();
    QTest::keyClick(w.input(), Qt::Key_R, Qt::AltModifier);
    // With speech off, the score reading goes to the status line instead.
    QCOMPARE(statusRead(w), rec.spoken.last());
    // Longer than the line: cut short on screen, whole for the screen reader.
    QTest::keyClick(w.input(), Qt::Key_D, Qt::AltModifier);
    QCOMPARE(statusRead(w), rec.spoken.first());
    // The dice reading is longer than the line, so the screen cuts it with an ellipsis while
    // statusRead still gets all of it.
    QVERIFY(w.label("status0")->text().endsWith(u'…'));
    // The reading keys type nothing into the chat input.
    QCOMPARE(w.input()->text(), QString());
}

// Runs the tests with a full QApplication, since these tests use windows, focus and key clicks.
QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
