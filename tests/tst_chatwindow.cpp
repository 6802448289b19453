// Chat in the player window: printed lines, sending chat and actions, the prompt, phrase buttons,
// links under the pointer, scrolling, paste, and the computer player's remarks.
#include "client/chatinput.h"
#include "client/colortext.h"
#include "client/gamekeys.h"
#include "server/randomsource.h"
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// One stretch of the newest chat line with a single character format: its text, whether it is
// bold, and its foreground colour.
struct Run {
    QString text;
    bool bold;
    QColor colour;
};

// Walks the fragments of the chat document's last block; a fragment is a longest run of characters
// sharing one char format, so a bold name followed by regular text gives two entries and a line in
// one format gives one.
QList<Run> runsOfLastLine(const PlayerWindow &w)
{
    QList<Run> runs;
    const QTextBlock block = w.chat()->document()->lastBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        runs.append(
            {f.text(), f.charFormat().fontWeight() == QFont::Bold, f.charFormat().foreground().color()});
    }
    return runs;
}

} // namespace

class TestChatWindow : public QObject
{
    Q_OBJECT
private slots:
    void receivedLine_data();
    void receivedLine();
    void sending_data();
    void sending();
    void notSentBeforeLogin();
    void prompt();
    void phraseButtons_data();
    void phraseButtons();
    void phraseGate();
    void linkUnderPointer();
    void scrollChatOff();
    void colourChoices();
    void pasteReplacesInput();
    void quickInstructions();
    void botRemarks();
    void floodingServer_data();
    void floodingServer();

private:
    // Seed 1, shared by every test here that builds a LoopWindow; botRemarks builds its own source
    // with seed 2 so its first draw is known.
    RandomSource random{1};
};

// Each row is the bytes after "CMD_me+": the part up to the first colon should be bold, the rest
// regular, and both parts should carry the expected colour; an empty bold column means no colon,
// so one run.
void TestChatWindow::receivedLine_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("bold");
    QTest::addColumn<QString>("regular");
    QTest::addColumn<QColor>("colour");
    // White (the fallback for a missing or unreadable colour) would vanish on the white page.
    const QColor white = QColor(255, 255, 255).darker(300);
    QTest::newRow("name bold, text regular") << QByteArray("Bob chats: hi|clRed") << "Bob chats:"
                                             << " hi" << QColor(255, 0, 0);
    // The expected red 0, green 128, blue 255 means the pairs FF, 80 and 00 after "$00" are read
    // as blue, green and red.
    QTest::newRow("hex colour") << QByteArray("Bob chats: hi|$00FF8000") << "Bob chats:"
                                << " hi" << QColor(0, 128, 255);
    QTest::newRow("only the first colon") << QByteArray("You chat: a:b|clNavy") << "You chat:"
                                          << " a:b" << QColor(0, 0, 128);
    // With no colon nothing is bold, so receivedLine expects exactly one run holding the whole
    // text.
    QTest::newRow("no colon: all regular") << QByteArray("Bob waves|clGreen") << ""
                                           << "Bob waves" << QColor(0, 128, 0);
    QTest::newRow("no colour tail: white") << QByteArray("Bob chats: hi") << "Bob chats:"
                                           << " hi" << white;
    QTest::newRow("unreadable colour: white") << QByteArray("Bob chats: hi|teal") << "Bob chats:"
                                              << " hi" << white;
    // The colour is taken after the last bar, so " a|b|clRed" keeps " a|b" as text.
    QTest::newRow("a typed bar stays") << QByteArray("Bob chats: a|b|clRed") << "Bob chats:"
                                       << " a|b" << QColor(255, 0, 0);
    // When the tail after the last bar is no colour, the expected text ends at the first bar: "
    // a|b|teal" leaves only " a".
    QTest::newRow("bars, unreadable colour") << QByteArray("Bob chats: a|b|teal") << "Bob chats:"
                                             << " a" << white;
    QTest::newRow("explicit white") << QByteArray("Bob chats: hi|clWhite") << "Bob chats:"
                                    << " hi" << white;
    // Only white is darkened; silver (192, 192, 192) reaches the page as sent.
    QTest::newRow("silver stays") << QByteArray("Bob chats: hi|clSilver") << "Bob chats:"
                                  << " hi" << QColor(192, 192, 192);
    // Bytes above ASCII are expected to be read through a single-byte code page, giving the ë and
    // € in the expected strings.
    QTest::newRow("code page text") << QByteArray("Zo\xEB chats: \x80 5|clRed")
                                    << QStringLiteral("Zoë chats:") << QStringLiteral(" € 5")
                                    << QColor(255, 0, 0);
}

void TestChatWindow::receivedLine()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, bold);
    QFETCH(QString, regular);
    QFETCH(QColor, colour);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    // The earlier grey line makes the message land in a second block, and the final count of 2
    // proves it added exactly one line.
    w.view.addlinetochat(QStringLiteral("an earlier line: here"), colortext::Gray);
    w.handle("CMD_me+" + data);
    const QList<Run> runs = runsOfLastLine(w);
    QCOMPARE(runs.size(), bold.isEmpty() ? 1 : 2);
    if (!bold.isEmpty()) {
        QCOMPARE(runs[0].text, bold);
        QVERIFY(runs[0].bold);
        QCOMPARE(runs[0].colour, colour);
    }
    QCOMPARE(runs.last().text, regular);
    QVERIFY(!runs.last().bold);
    QCOMPARE(runs.last().colour, colour);
    QCOMPARE(chatLines(w).size(), 2);
}

// The 2 after each command is the seat given by w.seat(2); clTeal and clBlack are the chat and
// action colours the window sends when none was chosen.
void TestChatWindow::sending_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing
    QTest::newRow("chat") << "hello there" << QByteArray("CMD_chat+2+hello there|clTeal");
    // A plus inside the typed text is sent as is, with no escaping.
    QTest::newRow("plus in chat") << "a+b" << QByteArray("CMD_chat+2+a+b|clTeal");
    QTest::newRow("code page") << QStringLiteral("é€") << QByteArray("CMD_chat+2+\xE9\x80|clTeal");
    QTest::newRow("outside the code page") << QStringLiteral("日本") << QByteArray("CMD_chat+2+??|clTeal");
    QTest::newRow("action") << "/me waves" << QByteArray("CMD_action+2+waves|clBlack");
    QTest::newRow("action alone") << "/me" << QByteArray("CMD_action+2+|clBlack");
    // An unknown slash command sends nothing, yet sending() still expects the input to be emptied.
    QTest::newRow("other slash command") << "/help" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestChatWindow::sending()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.seat(2);
    w.input()->setText(typed);
    w.view.sendit();
    // Every row, including those that send nothing, must leave the input empty.
    QVERIFY(w.input()->text().isEmpty());
    QCOMPARE(w.sent(), sent.isEmpty() ? QByteArrayList() : QByteArrayList{sent});
}

// Without a seat the line is neither sent nor cleared, so the player keeps what was typed.
void TestChatWindow::notSentBeforeLogin()
{
    // Connected, but the server has not given a seat yet.
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.link.openGame(QStringLiteral("127.0.0.1"), 1);
    w.input()->setText(QStringLiteral("too early"));
    w.view.sendit();
    QCOMPARE(w.input()->text(), QStringLiteral("too early"));
    QVERIFY(w.sent().isEmpty());
}

// The prompt is real text in the input, not a placeholder; the first key press replaces it, so
// pressing A leaves "a", not the prompt followed by "a".
void TestChatWindow::prompt()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    ChatInput *input = w.input();
    QCOMPARE(input->text(), QStringLiteral("<Enter Chat Here>"));
    QTest::keyClick(input, Qt::Key_A);
    QCOMPARE(input->text(), QStringLiteral("a"));
    QTest::keyClicks(input, QStringLiteral("bc"));
    QTest::keyClick(input, Qt::Key_Backspace);
    QCOMPARE(input->text(), QStringLiteral("ab"));
    // Enter is swallowed; while not connected the text stays.
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(input->text(), QStringLiteral("ab"));
    QVERIFY(w.sent().isEmpty());
}

// An empty phrase leaves the button's own tooltip, which sends "says: Way To Go!"; otherwise the
// row's phrase becomes the tooltip.
void TestChatWindow::phraseButtons_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("designed phrase") << "" << QByteArray("CMD_action+2+says: Way To Go!|clBlack");
    QTest::newRow("action phrase") << "/me waves" << QByteArray("CMD_action+2+waves|clBlack");
    // The action marker is removed as a fixed four characters: "/me waves" loses "/me " and gives
    // "waves", while "/mewaves" loses "/mew" and gives "aves".
    QTest::newRow("action word glued on") << "/mewaves" << QByteArray("CMD_action+2+aves|clBlack");
}

void TestChatWindow::phraseButtons()
{
    QFETCH(QString, phrase);
    QFETCH(QByteArray, sent);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.seat(2);
    auto *button = w.find<QPushButton>(QStringLiteral("b_phrase1"));
    // The button sends whatever its tooltip holds, so setting the tooltip chooses the phrase.
    if (!phrase.isEmpty()) button->setToolTip(phrase);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(w.sent(), QByteArrayList{sent});
}

// Phrase number 2 sends "Good One!" and 5 sends "Brilliant!"; the first click closes the gate, so
// the second click right after it is dropped.
void TestChatWindow::phraseGate()
{
    // Ticks are counted by hand: the queue timer only runs while events are processed.
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.seat(2);
    w.view.b_phrase1Click(2);
    w.view.b_phrase1Click(3);
    QCOMPARE(w.sent(), QByteArrayList{"CMD_action+2+says: Good One!|clBlack"});
    QVERIFY(!w.link.phraseGateOpen());
    QVERIFY(w.link.queueTimerActive());
    // A hundred ticks are not enough: the gate stays shut and the timer keeps running.
    for (int tick = 1; tick <= 100; ++tick)
        w.link.Timer1Timer();
    QVERIFY(!w.link.phraseGateOpen());
    QVERIFY(w.link.queueTimerActive());
    w.view.b_phrase1Click(4);
    // sent() is empty after the earlier comparison, so that call emptied the record; the click
    // made while the gate was shut is dropped, not held back, since only "Brilliant!" appears
    // after the gate opens.
    QVERIFY(w.sent().isEmpty());
    w.link.Timer1Timer(); // the 101st tick opens the gate
    QVERIFY(w.link.phraseGateOpen());
    QVERIFY(!w.link.queueTimerActive());
    w.view.b_phrase1Click(5);
    QCOMPARE(w.sent(), QByteArrayList{"CMD_action+2+says: Brilliant!|clBlack"});
}

void TestChatWindow::linkUnderPointer()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.view.show();
    // Cursor rectangles and mouse events need a window that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    w.view.addlinetochat(QStringLiteral("Bob chats: see www.vindle.org. or file:///tmp/x ok"),
                         colortext::Red);
    const QString line = lastChatLine(w);
    ChatView *chat = w.chat();
    // The point lies two characters into the word and two pixels to the right of that character's
    // centre, well inside the word rather than on its edge.
    auto pointAt = [&](const QString &word) {
        QTextCursor c(chat->document()->lastBlock());
        c.setPosition(chat->document()->lastBlock().position() + int(line.indexOf(word)) + 2);
        return chat->cursorRect(c).center() + QPoint(2, 0);
    };
    QWidget *view = chat->viewport();

    QTest::mouseMove(view, pointAt(QStringLiteral("www.")));
    // QTRY waits because the pointer shape changes only once the move event has been handled.
    QTRY_COMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(view, pointAt(QStringLiteral("chats")));
    QTRY_COMPARE(view->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(view, Qt::LeftButton, {}, pointAt(QStringLiteral("www.")));
    QCOMPARE(rec.opened, QList<QUrl>{QUrl("http://www.vindle.org")});
    QCOMPARE(chat->textCursor().selectedText(), QStringLiteral("www.vindle.org"));
    // A local file is shown as a link but never opened.
    QTest::mouseMove(view, pointAt(QStringLiteral("file:")));
    QTRY_COMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(view, Qt::LeftButton, {}, pointAt(QStringLiteral("file:")));
    // The file link gives the pointing hand, yet the count of opened links stays at one.
    QCOMPARE(rec.opened.size(), 1);
}

void TestChatWindow::scrollChatOff()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.view.show();
    // A hundred lines overflow the view, so the bar has a range and, by default, sits at the
    // newest line.
    for (int i = 0; i < 100; ++i)
        w.view.addlinetochat(QStringLiteral("line %1").arg(i), colortext::Gray);
    QScrollBar *bar = w.chat()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    // Either item flips the option, and both show it.
    QAction *menuItem = w.action(QStringLiteral("ScrollOff1"));
    QAction *chatItem = w.action(QStringLiteral("ScrollChatOff1"));
    chatItem->trigger();
    QVERIFY(menuItem->isChecked());
    QVERIFY(chatItem->isChecked());
    bar->setValue(10);
    w.view.addlinetochat(QStringLiteral("new line"), colortext::Gray);
    // With scrolling off, a new line leaves the position the player chose.
    QCOMPARE(bar->value(), 10);

    menuItem->trigger();
    QVERIFY(!menuItem->isChecked());
    QVERIFY(!chatItem->isChecked());
    w.view.addlinetochat(QStringLiteral("another line"), colortext::Gray);
    // Once it is back on, the next line moves the view to the newest line.
    QCOMPARE(bar->value(), bar->maximum());
}

void TestChatWindow::colourChoices()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.seat(2);
    // Counts settingsChanged emissions, one for each time settings are saved.
    QSignalSpy saved(&w.view, &Tchat::settingsChanged);
    // The recorder answers the colour dialog with rec.colour; an empty value stands for a
    // cancelled dialog.
    rec.colour = QColor(255, 0, 0);
    w.action(QStringLiteral("TextColor1"))->trigger();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(w.input()->palette().color(QPalette::Text), QColor(255, 0, 0));
    // A cancelled text colour keeps the colour and saves nothing; the action colour always saves.
    rec.colour.reset();
    w.action(QStringLiteral("TextColor1"))->trigger();
    w.action(QStringLiteral("ActionColor1"))->trigger();
    // One save from the first red choice plus one from the cancelled action colour; the cancelled
    // text colour adds none.
    QCOMPARE(saved.count(), 2);
    QCOMPARE(w.input()->palette().color(QPalette::Text), QColor(255, 0, 0));
    rec.colour = QColor(0, 0, 128);
    w.action(QStringLiteral("ActionColor1"))->trigger();
    w.input()->setText(QStringLiteral("hi"));
    w.view.sendit();
    w.input()->setText(QStringLiteral("/me nods"));
    w.view.sendit();
    // The chosen colours go out by name: red as clRed on chat, navy as clNavy on actions.
    QCOMPARE(w.sent(), QByteArrayList({"CMD_chat+2+hi|clRed", "CMD_action+2+nods|clNavy"}));
}

void TestChatWindow::pasteReplacesInput()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    w.input()->setText(QStringLiteral("typed"));
    // Paste replaces the whole input; it does not insert at the cursor.
    w.action(QStringLiteral("Paste1"))->trigger();
    QCOMPARE(w.input()->text(), QStringLiteral("pasted"));
}

void TestChatWindow::quickInstructions()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.action(QStringLiteral("QuickInstructions1"))->trigger();
    const QStringList lines = chatLines(w);
    // The five game lines, then the keyboard's moves.
    QCOMPARE(lines.size(), 5 + gamekeys::helpLines().size());
    QCOMPARE(lines.first(), QStringLiteral("[Click on Scoring dice to keep them.]"));
    QVERIFY(lines.join(u' ').contains(QLatin1String("Alt+T throws the dice")));
    // The last instruction line is printed in blue.
    QCOMPARE(runsOfLastLine(w).first().colour, QColor(0, 0, 255));
}

void TestChatWindow::botRemarks()
{
    // A solo board after a game started: seat 2 is the computer, seats 3 to 6 empty.
    RandomSource seeded(2); // first draw: remark 1
    Recorder rec;
    LoopWindow w(seeded, testOptions({"Anna"}, 1, 1, rec));
    w.board.setIdentity(QStringLiteral("You"), QStringLiteral("127.0.0.1"));
    w.handle("CMD_newplayerinfo+1+You\nCMD_startgame+You+n+f+10000+5+");
    // Seat 2 is filled by the computer, named Vave.
    QCOMPARE(w.label(QStringLiteral("label_playername2"))->text(), QStringLiteral("Vave"));
    QCOMPARE(lastChatLine(w), QStringLiteral("5 Dice VINDLE Play to 10000 game."));

    w.handle("CMD_chat+You chat: hi|clTeal");
    QCOMPARE(chatLines(w).mid(chatLines(w).size() - 2),
             QStringList({"You chat: hi", "Vave the bot says: I need a Pepsi"}));
    // The computer's remark is printed in blue.
    QCOMPARE(runsOfLastLine(w).first().colour, QColor(0, 0, 255));

    // Actions draw no remark; a third player silences the computer.
    const auto state = seeded.state;
    // Three messages arrive in one call, separated by newlines.
    w.handle("CMD_me+You waves|clTeal\nCMD_newplayerinfo+3+Cleo\nCMD_chat+Cleo chats: hi|clTeal");
    QCOMPARE(lastChatLine(w), QStringLiteral("Cleo chats: hi"));
    QCOMPARE(seeded.state, state);
    // The remarks are the window's own lines; nothing goes to the server.
    QVERIFY(w.sent().isEmpty());
}

// Each row feeds raw bytes to the connection; givenUp says whether the window should drop the
// server.
void TestChatWindow::floodingServer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("givenUp");
    const QByteArray line = "CMD_chat+Bob chats: hello|clBlack" + QByteArray(1, wire::Terminator);
    QTest::newRow("an honest burst") << line.repeated(200) << false;
    // One byte more than GameLink::MaxPending with no terminator at all.
    QTest::newRow("no terminator") << QByteArray(GameLink::MaxPending + 1, 'x') << true;
    QTest::newRow("too many messages") << line.repeated(GameLink::MaxQueued + 1) << true;
    // Each chunk is 60000 bytes plus a terminator, and there are MaxQueuedBytes / 60000 + 1
    // chunks, so their total is always above MaxQueuedBytes.
    QTest::newRow("too many bytes waiting")
        << (QByteArray(60000, 'x') + wire::Terminator).repeated(GameLink::MaxQueuedBytes / 60000 + 1) << true;
}

void TestChatWindow::floodingServer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, givenUp);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.seat(2);
    w.loop->deliver(bytes);
    QCOMPARE(w.loop->closed, givenUp);
    QCOMPARE(w.board.connected(), !givenUp);
    // After an honest burst the received messages are still listed; giving up clears the list.
    QCOMPARE(w.link.receivedlist().isEmpty(), givenUp);
    QCOMPARE(lastChatLine(w) == QStringLiteral("The server sent more than a game needs; the connection was closed."),
             givenUp);
    // Dropping the server leaves the window open and shows no message box.
    QVERIFY(!w.view.isClosed()); // the window stays, so the player can read what happened
    QVERIFY(rec.boxes.isEmpty());
}

QTEST_MAIN(TestChatWindow)
#include "tst_chatwindow.moc"
