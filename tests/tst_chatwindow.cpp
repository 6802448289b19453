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

struct Run {
    QString text;
    bool bold;
    QColor colour;
};

QList<Run> runsOfLastLine(const Tchat &w)
{
    QList<Run> runs;
    const QTextBlock block = w.mainchat->document()->lastBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        runs.append(
            {f.text(), f.charFormat().fontWeight() == QFont::Bold, f.charFormat().foreground().color()});
    }
    return runs;
}

// A window joined to a stand-in server and seated at `seat` (0: connected but not yet seated).
struct SeatedWindow {
    explicit SeatedWindow(RandomSource &random, int seat = 2)
        : w(random, testOptions({"Anna", "127.0.0.1", "join"}, game.port(), lobby.port(), rec))
    {
        w.processparams();
        QVERIFY(game.waitForPeer());
        if (seat > 0) {
            game.send("CMD_sendlogininfo+" + QByteArray::number(seat));
            QCOMPARE(game.waitFor(1).size(), 1);
            game.messages.clear();
        }
    }
    // Everything the window sends up to a marker chat line, so that "nothing sent" is seen too.
    QByteArrayList sentUntilMarker()
    {
        w.mychat->setText(QStringLiteral("MARK"));
        w.sendit();
        QByteArrayList sent = game.waitFor(game.messages.size() + 1);
        for (int i = 0; i < 500 && !sent.last().contains("MARK"); ++i)
            sent = game.waitFor(sent.size() + 1);
        sent.removeLast();
        game.messages.clear();
        return sent;
    }
    Recorder rec;
    FakeGameServer game;
    FakeGameServer lobby;
    Tchat w;
};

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

private:
    RandomSource random{1};
};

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
    QTest::newRow("hex colour") << QByteArray("Bob chats: hi|$00FF8000") << "Bob chats:"
                                << " hi" << QColor(0, 128, 255);
    QTest::newRow("only the first colon") << QByteArray("You chat: a:b|clNavy") << "You chat:"
                                          << " a:b" << QColor(0, 0, 128);
    QTest::newRow("no colon: all regular") << QByteArray("Bob waves|clGreen") << ""
                                           << "Bob waves" << QColor(0, 128, 0);
    QTest::newRow("no colour tail: white") << QByteArray("Bob chats: hi") << "Bob chats:"
                                           << " hi" << white;
    QTest::newRow("unreadable colour: white") << QByteArray("Bob chats: hi|teal") << "Bob chats:"
                                              << " hi" << white;
    QTest::newRow("only the first bar") << QByteArray("Bob chats: a|b|clRed") << "Bob chats:"
                                        << " a" << white;
    QTest::newRow("explicit white") << QByteArray("Bob chats: hi|clWhite") << "Bob chats:" << " hi" << white;
    QTest::newRow("silver stays") << QByteArray("Bob chats: hi|clSilver") << "Bob chats:" << " hi"
                                  << QColor(192, 192, 192);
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
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.addlinetochat(QStringLiteral("an earlier line: here"), colortext::Gray);
    w.chatrecieved(data);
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

void TestChatWindow::sending_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing
    QTest::newRow("chat") << "hello there" << QByteArray("CMD_chat+2+hello there|clTeal");
    QTest::newRow("plus in chat") << "a+b" << QByteArray("CMD_chat+2+a+b|clTeal");
    QTest::newRow("code page") << QStringLiteral("é€") << QByteArray("CMD_chat+2+\xE9\x80|clTeal");
    QTest::newRow("outside the code page") << QStringLiteral("日本") << QByteArray("CMD_chat+2+??|clTeal");
    QTest::newRow("action") << "/me waves" << QByteArray("CMD_action+2+waves|clBlack");
    QTest::newRow("action alone") << "/me" << QByteArray("CMD_action+2+|clBlack");
    QTest::newRow("other slash command") << "/help" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestChatWindow::sending()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    SeatedWindow s(random);
    s.w.mychat->setText(typed);
    s.w.sendit();
    QVERIFY(s.w.mychat->text().isEmpty());
    QCOMPARE(s.sentUntilMarker(), sent.isEmpty() ? QByteArrayList() : QByteArrayList{sent});
}

void TestChatWindow::notSentBeforeLogin()
{
    SeatedWindow s(random, 0);
    s.w.mychat->setText(QStringLiteral("too early"));
    s.w.sendit();
    QCOMPARE(s.w.mychat->text(), QStringLiteral("too early"));
    QTest::qWait(50);
    QVERIFY(s.game.received().isEmpty());
}

void TestChatWindow::prompt()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    QCOMPARE(w.mychat->text(), QStringLiteral("<Enter Chat Here>"));
    QTest::keyClick(w.mychat, Qt::Key_A);
    QCOMPARE(w.mychat->text(), QStringLiteral("a"));
    QTest::keyClicks(w.mychat, QStringLiteral("bc"));
    QTest::keyClick(w.mychat, Qt::Key_Backspace);
    QCOMPARE(w.mychat->text(), QStringLiteral("ab"));
    // Enter is swallowed; while not connected the text stays.
    QTest::keyClick(w.mychat, Qt::Key_Return);
    QCOMPARE(w.mychat->text(), QStringLiteral("ab"));
}

void TestChatWindow::phraseButtons_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("designed phrase") << "" << QByteArray("CMD_action+2+says: Way To Go!|clBlack");
    QTest::newRow("action phrase") << "/me waves" << QByteArray("CMD_action+2+waves|clBlack");
    QTest::newRow("action word glued on") << "/mewaves" << QByteArray("CMD_action+2+aves|clBlack");
}

void TestChatWindow::phraseButtons()
{
    QFETCH(QString, phrase);
    QFETCH(QByteArray, sent);
    SeatedWindow s(random);
    if (!phrase.isEmpty()) s.w.b_phrase[1]->setToolTip(phrase);
    QTest::mouseClick(s.w.b_phrase[1], Qt::LeftButton);
    QCOMPARE(s.sentUntilMarker(), QByteArrayList{sent});
}

void TestChatWindow::phraseGate()
{
    SeatedWindow s(random);
    s.w.b_phrase1Click(2);
    s.w.b_phrase1Click(3);
    QCOMPARE(s.sentUntilMarker(), QByteArrayList{"CMD_action+2+says: Good One!|clBlack"});
    QVERIFY(!s.w.client.phraseGate);
    QVERIFY(s.w.queueTimerActive());
    s.w.Timer1->stop(); // ticks are counted by hand below
    for (int tick = 1; tick <= 100; ++tick)
        s.w.Timer1Timer();
    QVERIFY(!s.w.client.phraseGate);
    s.w.b_phrase1Click(4);
    s.w.Timer1Timer(); // the 101st tick opens the gate
    QVERIFY(s.w.client.phraseGate);
    QVERIFY(!s.w.queueTimerActive());
    s.w.b_phrase1Click(5);
    QCOMPARE(s.sentUntilMarker(), QByteArrayList{"CMD_action+2+says: Brilliant!|clBlack"});
}

void TestChatWindow::linkUnderPointer()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.addlinetochat(QStringLiteral("Bob chats: see www.vindle.org. or file:///tmp/x ok"), colortext::Red);
    const QString line = lastChatLine(w);
    auto pointAt = [&](const QString &word) {
        QTextCursor c(w.mainchat->document()->lastBlock());
        c.setPosition(w.mainchat->document()->lastBlock().position() + int(line.indexOf(word)) + 2);
        return w.mainchat->cursorRect(c).center() + QPoint(2, 0);
    };
    QWidget *view = w.mainchat->viewport();

    QTest::mouseMove(view, pointAt(QStringLiteral("www.")));
    QTRY_COMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(view, pointAt(QStringLiteral("chats")));
    QTRY_COMPARE(view->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(view, Qt::LeftButton, {}, pointAt(QStringLiteral("www.")));
    QCOMPARE(rec.opened, QList<QUrl>{QUrl("http://www.vindle.org")});
    QCOMPARE(w.mainchat->textCursor().selectedText(), QStringLiteral("www.vindle.org"));
    // A local file is shown as a link but never opened.
    QTest::mouseMove(view, pointAt(QStringLiteral("file:")));
    QTRY_COMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(view, Qt::LeftButton, {}, pointAt(QStringLiteral("file:")));
    QCOMPARE(rec.opened.size(), 1);
}

void TestChatWindow::scrollChatOff()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.show();
    for (int i = 0; i < 100; ++i)
        w.addlinetochat(QStringLiteral("line %1").arg(i), colortext::Gray);
    QScrollBar *bar = w.mainchat->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    // Either item flips the option, and both show it.
    w.ScrollChatOff1->trigger();
    QVERIFY(w.ScrollOff1->isChecked());
    QVERIFY(w.ScrollChatOff1->isChecked());
    bar->setValue(10);
    w.addlinetochat(QStringLiteral("new line"), colortext::Gray);
    QCOMPARE(bar->value(), 10);

    w.ScrollOff1->trigger();
    QVERIFY(!w.ScrollOff1->isChecked());
    QVERIFY(!w.ScrollChatOff1->isChecked());
    w.addlinetochat(QStringLiteral("another line"), colortext::Gray);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestChatWindow::colourChoices()
{
    SeatedWindow s(random);
    QSignalSpy saved(&s.w, &Tchat::settingsChanged);
    s.rec.colour = QColor(255, 0, 0);
    s.w.TextColor1->trigger();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(s.w.mychat->palette().color(QPalette::Text), QColor(255, 0, 0));
    // A cancelled text colour keeps the colour and saves nothing; the action colour always saves.
    s.rec.colour.reset();
    s.w.TextColor1->trigger();
    s.w.ActionColor1->trigger();
    QCOMPARE(saved.count(), 2);
    s.rec.colour = QColor(0, 0, 128);
    s.w.ActionColor1->trigger();
    s.w.mychat->setText(QStringLiteral("hi"));
    s.w.sendit();
    s.w.mychat->setText(QStringLiteral("/me nods"));
    s.w.sendit();
    QCOMPARE(s.sentUntilMarker(), QByteArrayList({"CMD_chat+2+hi|clRed", "CMD_action+2+nods|clNavy"}));
}

void TestChatWindow::pasteReplacesInput()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    w.mychat->setText(QStringLiteral("typed"));
    w.Paste1->trigger();
    QCOMPARE(w.mychat->text(), QStringLiteral("pasted"));
}

void TestChatWindow::quickInstructions()
{
    Recorder rec;
    Tchat w(random, testOptions({"Anna"}, 1, 1, rec));
    w.QuickInstructions1->trigger();
    const QStringList lines = chatLines(w);
    // The five game lines, then the keyboard's moves.
    QCOMPARE(lines.size(), 5 + gamekeys::helpLines().size());
    QCOMPARE(lines.first(), QStringLiteral("[Click on Scoring dice to keep them.]"));
    QVERIFY(lines.join(u' ').contains(QLatin1String("Alt+T throws the dice")));
    QCOMPARE(runsOfLastLine(w).first().colour, QColor(0, 0, 255));
}

void TestChatWindow::botRemarks()
{
    // A solo board after a game started: seat 2 is the computer, seats 3 to 6 empty.
    RandomSource seeded(2); // first draw: remark 1
    Recorder rec;
    Tchat w(seeded, testOptions({"Anna"}, 1, 1, rec));
    w.client.ownName = QStringLiteral("You");
    w.dispatch("CMD_newplayerinfo+1+You");
    w.dispatch("CMD_startgame+You+n+f+10000+5+");
    QCOMPARE(w.label_playername[2]->text(), QStringLiteral("Vave"));
    QCOMPARE(lastChatLine(w), QStringLiteral("5 Dice VINDLE Play to 10000 game."));

    w.dispatch("CMD_chat+You chat: hi|clTeal");
    QCOMPARE(chatLines(w).mid(chatLines(w).size() - 2),
             QStringList({"You chat: hi", "Vave the bot says: I need a Pepsi"}));
    QCOMPARE(runsOfLastLine(w).first().colour, QColor(0, 0, 255));

    // Actions draw no remark; a third player silences the computer.
    const auto state = seeded.state;
    w.dispatch("CMD_me+You waves|clTeal");
    w.dispatch("CMD_newplayerinfo+3+Cleo");
    w.dispatch("CMD_chat+Cleo chats: hi|clTeal");
    QCOMPARE(lastChatLine(w), QStringLiteral("Cleo chats: hi"));
    QCOMPARE(seeded.state, state);
}

QTEST_MAIN(TestChatWindow)
#include "tst_chatwindow.moc"
