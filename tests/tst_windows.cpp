// The auxiliary windows: spy list, phrase editor, score card, help and about, and the lobby
// download window against a loopback HTTP server. Each window is wired to a player window as the
// program wires it.
#include "client/wiring.h"
#include "records/inifile.h"
#include "records/settings.h"
#include "server/randomsource.h"
#include "server/tserver.h"
#include "windowfixture.h"
#include "windows/about.h"
#include "windows/connectdialog.h"
#include "windows/download.h"
#include "windows/help.h"
#include "windows/phrases.h"
#include "windows/scorecard.h"
#include "windows/spylist.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace
{

// Anna in seat 1, Bob in seat 2, Cleo in seat 3.
const QByteArray ThreeSeated = "CMD_newplayerinfo+1+Anna\nCMD_newplayerinfo+2+Bob\nCMD_newplayerinfo+3+Cleo";

// Sets the board's identity to Anna at the loopback address, then seats the window at the given
// seat number.
void seatAs(LoopWindow &w, int seat)
{
    w.board.setIdentity(QStringLiteral("Anna"), QStringLiteral("127.0.0.1"));
    w.seat(seat);
}

// Reads the text colour of the first fragment of the chat's last block, so only the start of the
// last line is checked.
QColor lastLineColour(const PlayerWindow &w)
{
    return w.chat()->document()->lastBlock().begin().fragment().charFormat().foreground().color();
}

// Prints the missing name as a warning and returns null; a crash that follows in the caller can
// then be traced to the wrong object name.
template <typename T> T *child(const QWidget &window, const char *name)
{
    T *w = window.findChild<T *>(QLatin1String(name));
    if (!w) qWarning("no child named %s", name);
    return w;
}

// Dereferences child's result directly; a wrong name shows as the warning from child followed by a
// failure here.
QString labelText(const QWidget &window, const char *name)
{
    return child<QLabel>(window, name)->text();
}

// Answers one GET the way the test asks, over HTTP/1.0.
class HttpStub : public QObject
{
public:
    enum Mode { Complete, NotFound, CloseMidBody, Slow };

    // Port 0 lets the system pick a free loopback port; url() reads the chosen port back.
    explicit HttpStub(Mode mode, QByteArray body = {}) : mode(mode), body(std::move(body))
    {
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            // Every read on every connection goes to onRequest; sockets delete themselves once the
            // client disconnects.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QUrl url(const char *file) const
    {
        return QUrl(
            QStringLiteral("http://127.0.0.1:%1/lobby/%2").arg(server.serverPort()).arg(QLatin1String(file)));
    }

    // Bytes from all reads are appended here so that the tests can check the request line and
    // headers after the download.
    QByteArray request;
    // Only Slow mode adds to this, counting the bytes written so far in its timed chunks.
    qint64 sent = 0;

private:
    void onRequest(QTcpSocket *socket)
    {
        request += socket->readAll();
        // Nothing is answered until the blank line ending the headers arrives. answered keeps to a
        // single response, so further reads or a second connection get no reply.
        if (!request.contains("\r\n\r\n") || answered) return;
        answered = true;
        // Slow announces 1 << 30 = 1073741824 bytes, which it never finishes sending, so such a
        // download can only end by being aborted.
        const QByteArray length = QByteArray::number(mode == Slow ? 1 << 30 : body.size());
        switch (mode) {
        case Complete:
            // Each response uses HTTP/1.0, a Content-Length and a close from the server's side.
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          length + "\r\n\r\n" + body);
            socket->disconnectFromHost();
            break;
        case NotFound:
            // Content-Length 14 matches the body exactly: 4 + 4 + 5 characters of markup and text,
            // plus the newline.
            socket->write("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 14\r\n\r\n"
                          "<h1>nope</h1>\n");
            socket->disconnectFromHost();
            break;
        case CloseMidBody:
            // Sends half the announced body, 1500 of 3000 bytes in the test, then closes, which
            // gives the client a short body.
            socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + length + "\r\n\r\n" +
                          body.left(body.size() / 2));
            socket->disconnectFromHost();
            break;
        case Slow: {
            socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + length + "\r\n\r\n");
            // The timer is a child of the socket, so it stops when the socket is deleted. Sending
            // 512 bytes every 20 ms is about 25 KB a second, slow enough to abort partway.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket,
                    [this, socket] { sent += socket->write(QByteArray(512, 'x')); });
            timer->start(20);
            break;
        }
        }
    }

    QTcpServer server;
    Mode mode;
    QByteArray body;
    bool answered = false;
};

struct Started {
    QString program;
    QStringList arguments;
};

// A download window saving into its own folder, starting programs and showing boxes into lists.
struct DownloadWindow {
    // Without a seam the program's own starter runs.
    explicit DownloadWindow(const QUrl &installer, bool starts = true, const QString &lobbyProgram = {},
                            bool seam = true)
    {
        // The config gives the window the installer URL, a lobby program path, a private save
        // folder and two hooks, all wired here.
        Tdownload::Config config;
        config.installer = installer;
        config.lobbyProgram = lobbyProgram;
        config.directory = dir.path();
        if (seam)
            config.start = [this, starts](const QString &program, const QStringList &arguments) {
                started.append({program, arguments});
                return starts;
            };
        // Message boxes are collected as text and answered with Ok, so no modal box blocks the
        // test.
        config.messageBox = [this](QWidget *, QMessageBox::Icon, const QString &text,
                                   QMessageBox::StandardButtons) {
            boxes << text;
            return QMessageBox::Ok;
        };
        window = std::make_unique<Tdownload>(config);
        // Only the first status argument is kept, so progress holds one line per status change.
        QObject::connect(window.get(), &Tdownload::statusChanged,
                         [this](const QString &info, const QString &) { progress << info; });
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(*window, name); }
    // Hidden files are listed too, so a hidden partial download would still be caught.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QList<Started> started;
    QStringList boxes;
    QStringList progress; // the first status line after every change
    std::unique_ptr<Tdownload> window;
};

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void menuItemsOpenTheirWindows();
    void spyList_data();
    void spyList();
    void phraseEditor();
    void phraseWriteFailure();
    void scoreCard();
    void helpPages_data();
    void helpPages();
    void download_data();
    void download();
    void stopDownload();
    void playWithOthers_data();
    void playWithOthers();
    void connectDialogChecks_data();
    void connectDialogChecks();
    void hostOrJoinFromMenu_data();
    void hostOrJoinFromMenu();
    void joinAtLine();

private:
    // Seed 1 is shared by every LoopWindow in this class.
    RandomSource random{1};
};

void TestWindows::menuItemsOpenTheirWindows()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    w.view.show();
    Tspylist spylist(&w.view);
    Tphrases phrases(&w.view);
    Tscorecard scorecard(&w.view);
    Thelp help(&w.view);
    // The about window gets its link; helpPages passes an empty one.
    Tabout about(QUrl(QStringLiteral("https://example.org/vindle")), {}, &w.view);
    connectSpyList(w.board, w.view, spylist);
    connectPhrases(w.view, phrases);
    connectScoreCard(w.board, w.view, scorecard);
    connectHelp(w.view, help, about);

    // Each row names a menu action, the window it should open, that window's title and the
    // shortcut it should carry; an empty key sequence means the action has no shortcut.
    const struct {
        const char *item;
        QWidget *window;
        const char *title;
        QKeySequence key;
    } items[] = {
        {"SpyList1", &spylist, "Vindle -Spys", {}},
        {"PhraseList1", &phrases, "Vindle - Phrase Buttons", {}},
        {"ScoreCard1", &scorecard, "Vindle - Scorecard", {}},
        {"Help1", &help, "Vindle Help File", QKeySequence(Qt::Key_F1)},
        {"About1", &about, "Vindle - About", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const auto &i : items) {
        QAction *action = w.action(QLatin1String(i.item));
        QVERIFY2(action->isEnabled(), i.item);
        QCOMPARE(action->shortcut(), i.key);
        QVERIFY(!i.window->isVisible());
        action->trigger();
        QVERIFY2(i.window->isVisible(), i.item);
        QCOMPARE(i.window->windowTitle(), QLatin1String(i.title));
        i.window->close();
    }
    // The version label is checked once, after the about window has been opened by its menu item.
    QCOMPARE(labelText(about, "label_version"), "Version 3.0.7.6");
    // Ctrl+A reaches the menu while the chat input has the focus (which would take it as select-all).
    w.view.activateWindow();
    // Key events reach only the active window, so the test waits for activation before giving the
    // chat input the focus.
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    w.input()->setFocus();
    QTest::keyClick(w.input(), Qt::Key_A, Qt::ControlModifier);
    // The about window opening shows that the menu shortcut won over the line edit's own Ctrl+A.
    QVERIFY(about.isVisible());
    about.close();
    QCOMPARE(labelText(about, "label_title"), "Vindle");

    // The solo start offers the download window.
    Recorder soloRec;
    // An empty name list with these options gives a solo start, which after processparams asks
    // once for the download window.
    LoopWindow solo(random, testOptions({}, 0, 1, soloRec));
    TServer server(random);
    solo.view.attachServer(&server);
    QSignalSpy soloOffered(&solo.view, &Tchat::downloadWindowRequested);
    DownloadWindow download(QUrl(QStringLiteral("http://127.0.0.1:1/setup.exe")));
    // The download window is wired the way the program wires it, so the request shows it.
    connectDownload(solo.view, *download.window);
    solo.view.processparams();
    QCOMPARE(soloOffered.count(), 1);
    QVERIFY(download.window->isVisible());
    QCOMPARE(download.window->windowTitle(), "Download The Quob11 Lobby");
}

void TestWindows::spyList_data()
{
    QTest::addColumn<int>("ownSeat");
    QTest::addColumn<bool>("host");
    QTest::newRow("seat 1 removes") << 1 << true;
    QTest::newRow("seat 2 may not") << 2 << false;
}

void TestWindows::spyList()
{
    QFETCH(int, ownSeat);
    QFETCH(bool, host);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, ownSeat);
    Tspylist list(&w.view);
    connectSpyList(w.board, w.view, list);

    // Seats 8 to 10 lie past the six playing seats; only those three appear in the spy list, each
    // as "seat: name".
    w.handle(ThreeSeated + "\nCMD_newplayerinfo+8+Ann\nCMD_newplayerinfo+9+Zed\nCMD_newplayerinfo+10+Max");
    QCOMPARE(list.entries(), (QStringList{"8: Ann", "9: Zed", "10: Max"}));
    // A departing spy leaves the list and gets a navy (0, 0, 128) "has left." line in the chat.
    w.handle("CMD_playerdisconnected+8+Ann");
    QCOMPARE(list.entries(), (QStringList{"9: Zed", "10: Max"}));
    QCOMPARE(lastChatLine(w), "Ann has left.");
    QCOMPARE(lastLineColour(w), QColor(0, 0, 128));
    // The departure of a seat that was never listed leaves the list unchanged.
    w.handle("CMD_playerdisconnected+11+Nobody");
    QCOMPARE(list.entries().size(), 2);

    w.action("SpyList1")->trigger();
    // The list must be exposed before visualItemRect can give real positions.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    auto *box = child<QListWidget>(list, "listbox_spys");
    auto *item = list.findChild<QAction *>(QStringLiteral("popup_kickhim"));
    // Sends a plain mouse move to the list's viewport, so that the hovered row changes without any
    // click.
    const auto moveTo = [box](const QPoint &pos) {
        QMouseEvent move(QEvent::MouseMove, pos, box->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &move);
    };
    const QPoint overMax = box->visualItemRect(box->item(1)).center();
    // 30 pixels below the last row, where no item lies.
    const QPoint belowAll = QPoint(overMax.x(), box->visualItemRect(box->item(1)).bottom() + 30);

    // Zed is selected, the pointer is over Max: Max is the one removed.
    box->setCurrentRow(0);
    moveTo(overMax);
    // The hovered row, not the selected one, becomes the tag: 1 is Max.
    QCOMPARE(list.tag(), 1);
    list.listbox_spysContextPopup(overMax);
    auto *menu = child<QMenu>(list, "popup_kick");
    QVERIFY(menu->isVisible());
    // The kick item is enabled only for seat 1, the host.
    QCOMPARE(item->isEnabled(), host);
    menu->close();
    if (host)
        item->trigger();
    else
        list.popup_kickhimClick(); // reached anyway, the board's own gate holds
    // The kick names seat 10, Max's seat, found from the hovered row.
    QCOMPARE(w.sent(), host ? QByteArrayList{"CMD_kickhim+1+10+"} : QByteArrayList{});

    // An empty part of the list names nobody.
    moveTo(belowAll);
    // Pointing at empty space gives a tag of -1, and a kick then sends nothing.
    QCOMPARE(list.tag(), -1);
    list.popup_kickhimClick();
    QVERIFY(w.sent().isEmpty());
}

void TestWindows::phraseEditor()
{
    QTemporaryDir dir;
    Recorder rec;
    ClientOptions options = testOptions({"Anna"}, 1, 1, rec);
    options.programDir = dir.path();
    // The settings file sits in the program folder; tests below check whether it was written.
    const QString iniPath = QDir(dir.path()).filePath(QLatin1String(SettingsFile));
    {
        // The first window lives in this block so that a fresh window can later read the saved
        // phrases as a restart would.
        LoopWindow w(random, options);
        seatAs(w, 1);
        Tphrases editor(&w.view);
        connectPhrases(w.view, editor);

        w.action("PhraseList1")->trigger();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.texts(), w.view.phrases());
        QCOMPARE(editor.texts().first(), "Way To Go!");

        const auto edit = [&editor](int n) {
            return editor.findChild<QLineEdit *>(QStringLiteral("phrase%1").arg(n));
        };
        edit(1)->clear();
        QTest::keyClicks(edit(1), "/me waves");
        edit(2)->clear();
        edit(3)->clear();
        // 60 characters are typed but only 50 are kept, so each phrase field holds at most 50.
        QTest::keyClicks(edit(3), QString(60, u'x'));
        QCOMPARE(edit(3)->text(), QString(50, u'x'));
        edit(4)->setText(QStringLiteral("2+2=4"));
        // Closing any other way keeps the old phrases.
        editor.close();
        QCOMPARE(w.view.phrases().at(0), "Way To Go!");
        // Closing the editor without saving writes no settings file.
        QVERIFY(!QFile::exists(iniPath));

        w.action("PhraseList1")->trigger();
        edit(1)->setText(QStringLiteral("/me waves"));
        edit(2)->clear();
        edit(4)->setText(QStringLiteral("2+2=4"));
        // SelButton8 is the saving button: it closes the editor and applies every field.
        QTest::mouseClick(child<QPushButton>(editor, "SelButton8"), Qt::LeftButton);
        QVERIFY(!editor.isVisible());
        // The cleared second phrase becomes empty, and the untouched third keeps its default.
        QCOMPARE(w.view.phrases().mid(0, 4), (QStringList{"/me waves", "", "Nice Try!", "2+2=4"}));
        const IniFile ini(iniPath);
        QCOMPARE(ini.value("Vindle", "Phrase1"), "/me waves");
        // The emptied phrase is still saved as a key.
        QVERIFY(ini.contains("Vindle", "Phrase2"));
        QCOMPARE(ini.value("Vindle", "Phrase4"), "2+2=4");
        QVERIFY(rec.boxes.isEmpty());

        // An action phrase loses "/me "; a "+" goes out as typed, as the last field of the message.
        w.view.b_phrase1Click(1);
        for (int tick = 0; tick < 101; ++tick)
            w.link.Timer1Timer();
        w.view.b_phrase1Click(4);
        // "/me waves" goes out as an action, while a plain phrase goes out prefixed with "says: ";
        // both carry seat 1 and the colour after "|".
        QCOMPARE(w.sent(),
                 (QByteArrayList{"CMD_action+1+waves|clBlack", "CMD_action+1+says: 2+2=4|clBlack"}));
    }

    // After a restart the emptied button has its designed phrase again.
    LoopWindow again(random, options);
    seatAs(again, 1);
    again.handle("CMD_newplayerinfo+1+Anna");
    // The saved empty Phrase2 is replaced by its default "Good One!", while the edited phrases 1
    // and 4 come back as saved.
    QCOMPARE(again.view.phrases().mid(0, 4), (QStringList{"/me waves", "Good One!", "Nice Try!", "2+2=4"}));
}

void TestWindows::phraseWriteFailure()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QLatin1String(SettingsFile))); // a folder where the file should be
    Recorder rec;
    ClientOptions options = testOptions({"Anna"}, 1, 1, rec);
    options.programDir = dir.path();
    LoopWindow w(random, options);
    // Phrase 1 is edited in memory and set through the view.
    QStringList edited = w.view.phrases();
    edited[0] = QStringLiteral("Hi!");
    w.view.setPhrases(edited);
    // The new phrase is kept in memory even though the settings file cannot be written.
    QCOMPARE(w.view.phrases().first(), "Hi!");
    // The error box names the file's path with native separators.
    QCOMPARE(rec.boxes, QStringList{"Unable to write to " +
                                    QDir::toNativeSeparators(QDir(dir.path()).filePath(SettingsFile))});

    // Without a program folder (tests) nothing is written and nothing is said.
    Recorder quiet;
    LoopWindow noFiles(random, testOptions({"Anna"}, 1, 1, quiet));
    noFiles.view.setPhrases(edited);
    QVERIFY(quiet.boxes.isEmpty());
}

void TestWindows::scoreCard()
{
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    seatAs(w, 1);
    Tscorecard card(&w.view);
    connectScoreCard(w.board, w.view, card);
    // Before any game the card has two rows.
    QCOMPARE(card.rows(), 2);

    w.handle(ThreeSeated);
    // The Vindle game sends no loadscores with real scores, only zeros; its card row is checked by
    // the winner name alone.
    w.handle("CMD_startgame+Anna+n+f+5000+5+\nCMD_loadscores+5100+4000+350+0+0+0+0\nCMD_winner+1");
    w.handle("CMD_startgame+Anna+n+f+5000+5+\nCMD_loadscores+0+0+0+0+0+0+0\nCMD_fwinner+3");
    w.handle("CMD_startgame+Anna+n+f+5000+6+\nCMD_loadscores+4200+5600+0+0+0+0+0\nCMD_winner+2");
    w.handle("CMD_startgame+Anna+n+t+5000+5+\nCMD_teamwinner+The Orange Team"); // team games add none

    // The three free-for-all games add one row each, and the team game adds none: a header, three
    // game rows and an empty last row.
    QCOMPARE(card.rows(), 5);
    const auto row = [&card](int r) {
        QStringList cells;
        for (int c = 0; c < Tscorecard::Columns; ++c)
            cells << card.cell(r, c);
        return cells;
    };
    // Seats with no player show "<Waiting>", and the last column is the winner's name.
    QCOMPARE(row(0), (QStringList{"Anna", "Bob", "Cleo", "<Waiting>", "<Waiting>", "<Waiting>", "Winner"}));
    // Only six of loadscores' seven numbers reach the card, one for each seat, before the winner
    // column.
    QCOMPARE(row(1), (QStringList{"5100", "4000", "350", "0", "0", "0", "Anna"}));
    QCOMPARE(row(2).last(), "Cleo");
    QCOMPARE(row(3), (QStringList{"4200", "5600", "0", "0", "0", "0", "Bob"}));
    // The last row is all empty strings.
    QCOMPARE(row(4), QStringList(Tscorecard::Columns, QString()));
}

void TestWindows::helpPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("contains");
    QTest::newRow("overview") << "button_overview" << 1 << "Overview"
                              << "10000";
    QTest::newRow("connecting") << "button_connecting" << 2 << "Connecting"
                                << "vindle NAME HOST join";
    QTest::newRow("game play") << "button_gameplay" << 3 << "Game Play"
                               << "350";
    QTest::newRow("scoring") << "button_scoring" << 4 << "Scoring"
                             << "2 2 3 3 6 6";
    // The documentation button opens page 6 and the license button page 5, so page numbers do not
    // follow the button order.
    QTest::newRow("documentation") << "button_documentation" << 6 << "Documentation"
                                   << "3.0.7";
    QTest::newRow("license") << "button_license" << 5 << "License"
                             << "MIT License";
}

void TestWindows::helpPages()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(QString, title);
    QFETCH(QString, contains);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    Thelp help(&w.view);
    Tabout about({}, {}, &w.view);
    connectHelp(w.view, help, about);
    w.action("Help1")->trigger();
    // Help always opens on page 1, Overview.
    QCOMPARE(help.currentPage(), 1);
    QCOMPARE(help.caption(), "Overview");

    QTest::mouseClick(help.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(help.currentPage(), page);
    QCOMPARE(help.caption(), title);
    auto *memo = help.findChild<QTextBrowser *>(QStringLiteral("memo%1").arg(page));
    // The page number matches the stacked widget's current memo.
    QCOMPARE(help.findChild<QStackedWidget *>()->currentWidget(), memo);
    QVERIFY(memo->isReadOnly());
    QVERIFY2(memo->toPlainText().contains(contains), qPrintable(contains));

    // "About" opens the about window and leaves the page; "Done" closes the help.
    QTest::mouseClick(help.findChild<QPushButton *>("button_about"), Qt::LeftButton);
    QVERIFY(about.isVisible());
    // Opening About keeps the page and caption.
    QCOMPARE(help.currentPage(), page);
    QCOMPARE(help.caption(), title);
    QTest::mouseClick(help.findChild<QPushButton *>("button_done"), Qt::LeftButton);
    QVERIFY(!help.isVisible());
}

void TestWindows::download_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("file");
    // With no seam the program's real starter runs; on a non-Windows system it cannot run
    // setup.exe, which gives the same error box as a refusing seam.
    QTest::addColumn<bool>("installerStarts"); // false: the seam refuses; ignored without one
    QTest::addColumn<bool>("seam");
    QTest::addColumn<bool>("installed"); // a complete download that is then run
    QTest::addColumn<QStringList>("boxes");
    const QStringList none;
    QTest::newRow("complete") << int(HttpStub::Complete) << "setup.exe" << true << true << true << none;
    QTest::newRow("installer fails") << int(HttpStub::Complete) << "setup.exe" << false << true << true
                                     << QStringList{"An Error has Occurred."};
    QTest::newRow("Windows setup here") << int(HttpStub::Complete) << "setup.exe" << false << false << true
                                        << QStringList{"An Error has Occurred."};
    QTest::newRow("404") << int(HttpStub::NotFound) << "setup.exe" << true << true << false << none;
    QTest::newRow("closed mid-body") << int(HttpStub::CloseMidBody) << "setup.exe" << true << true << false
                                     << none;
}

void TestWindows::download()
{
    QFETCH(int, mode);
    QFETCH(QString, file);
    QFETCH(bool, installerStarts);
    QFETCH(bool, seam);
    QFETCH(bool, installed);
    QFETCH(QStringList, boxes);
#ifdef Q_OS_WIN
    // On Windows a real setup program could start, so the row with no seam is skipped there.
    if (!seam) QSKIP("a setup program can run here");
#endif
    // Each byte is i times 7 wrapped to a char, so the body holds nulls and other non-text bytes
    // that the byte-for-byte comparison would catch if they were altered.
    QByteArray body(3000, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7);
    HttpStub http(HttpStub::Mode(mode), body);
    DownloadWindow d(http.url(file.toLatin1()), installerStarts, {}, seam);
    QSignalSpy exits(d.window.get(), &Tdownload::exitRequested);
    QSignalSpy finished(d.window.get(), &Tdownload::downloadFinished);
    const QStringList &progress = d.progress;
    d.window->showCentred();

    QTest::mouseClick(d.button("getbutton"), Qt::LeftButton);
    // The state becomes Started as soon as the click is handled; the get button is locked and the
    // abort button unlocked until the download ends.
    QCOMPARE(d.window->state(), Tdownload::Started);
    QVERIFY(!d.button("getbutton")->isEnabled());
    QVERIFY(d.button("abortbutton")->isEnabled());
    QCOMPARE(labelText(*d.window, "infolabel"), "Loading");
    QCOMPARE(labelText(*d.window, "infolabel2"), file);
    // infolabel2 holds the file's name but stays hidden.
    QVERIFY(!child<QLabel>(*d.window, "infolabel2")->isVisible());
    // The download finishes asynchronously; up to ten seconds are allowed.
    QVERIFY(finished.wait(10000));

    // The request line carries the URL's path, and fixed User-Agent and Accept headers are sent.
    QVERIFY(http.request.startsWith("GET /lobby/" + file.toLatin1() + " HTTP/1."));
    QVERIFY(http.request.contains("\r\nUser-Agent: Mozilla/3.0 (compatible)\r\n"));
    QVERIFY(
        http.request.contains("\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"));
    QVERIFY(d.button("getbutton")->isEnabled());
    QVERIFY(!d.button("abortbutton")->isEnabled());
    // A dot for each header line, then the byte counts.
    QVERIFY2(progress.indexOf(QRegularExpression(QStringLiteral("^Loading\\.{2,}$"))) > 0,
             qPrintable(progress.join(u'|')));
    QCOMPARE(d.boxes, boxes);
    if (installed) {
        // After a complete download that is then run, the state stays Started.
        QCOMPARE(d.window->state(), Tdownload::Started);
        QVERIFY(progress.contains("3000 bytes"));
        QCOMPARE(labelText(*d.window, "infolabel"), "Received 3000 bytes");
        QCOMPARE(d.files(), QStringList{file});
        QFile saved(QDir(d.dir.path()).filePath(file));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), body);
        if (seam) {
            QCOMPARE(d.started.size(), 1);
            QCOMPARE(d.started[0].program, saved.fileName());
            QCOMPARE(d.started[0].arguments, (QStringList{"/SP-", "/silent", "/noicons"}));
        }
        // exitRequested is emitted only when the installer starts.
        QCOMPARE(exits.count(), installerStarts ? 1 : 0);
        if (installerStarts) QCOMPARE(labelText(*d.window, "infolabel3"), "Installing");
    } else {
        QCOMPARE(d.window->state(), Tdownload::Aborted);
        QCOMPARE(labelText(*d.window, "infolabel"), "Download Aborted");
        // A failed download is marked Aborted and leaves some explanation in infolabel3.
        QVERIFY(!labelText(*d.window, "infolabel3").isEmpty());
        QVERIFY(d.started.isEmpty());
        QCOMPARE(exits.count(), 0);
        QCOMPARE(d.files(), QStringList{}); // no partial file left behind
    }
}

void TestWindows::stopDownload()
{
    // The stub never completes, so only the abort button can end this download.
    HttpStub http(HttpStub::Slow);
    DownloadWindow d(http.url("setup.exe"));
    QSignalSpy finished(d.window.get(), &Tdownload::downloadFinished);
    d.window->showCentred();
    QTest::mouseClick(d.button("getbutton"), Qt::LeftButton);
    // At least 1024 bytes have arrived once infolabel shows a count of 1024 or more, that is, two
    // of the stub's 512-byte chunks.
    QTRY_VERIFY_WITH_TIMEOUT(labelText(*d.window, "infolabel").endsWith(" bytes") &&
                                 labelText(*d.window, "infolabel").section(u' ', 0, 0).toInt() >= 1024,
                             10000);
    QCOMPARE(labelText(*d.window, "infolabel3"), "Downloading: setup.exe");
    // The window stayed responsive throughout: the clicks and the checks above ran between chunks.
    QTest::mouseClick(d.button("abortbutton"), Qt::LeftButton);
    // Aborting emits downloadFinished once and returns the buttons to their idle state.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(labelText(*d.window, "infolabel"), "Download has been aborted.");
    QCOMPARE(labelText(*d.window, "infolabel3"), "Download Aborted");
    QCOMPARE(d.window->state(), Tdownload::Aborted);
    QVERIFY(d.button("getbutton")->isEnabled());
    QVERIFY(!d.button("abortbutton")->isEnabled());
    QVERIFY(!d.window->downloading());
    QVERIFY(d.started.isEmpty());
    // The 100 ms wait lets any late writes arrive before the check that no file remains.
    QTest::qWait(100);
    QCOMPARE(d.files(), QStringList{});
}

void TestWindows::playWithOthers_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("lobby installed") << true;
    QTest::newRow("no lobby") << false;
}

void TestWindows::playWithOthers()
{
    QFETCH(bool, installed);
    QTemporaryDir programs;
    // The lobby program's path is passed to the window; the file is created only in the installed
    // row.
    const QString lobbyProgram = QDir(programs.path()).filePath("quob11-lobby");
    if (installed) {
        // An empty file is enough for the window to treat the lobby as installed.
        QFile f(lobbyProgram);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    DownloadWindow d(QUrl(QStringLiteral("http://127.0.0.1:1/setup.exe")), true, lobbyProgram);
    Recorder rec;
    LoopWindow w(random, testOptions({"Anna"}, 1, 1, rec));
    connectDownload(w.view, *d.window);
    w.view.show();
    d.window->showCentred();
    QTest::mouseClick(d.button("button_others"), Qt::LeftButton);
    if (installed) {
        QCOMPARE(d.started.size(), 1);
        QCOMPARE(d.started[0].program, lobbyProgram);
        QVERIFY(d.started[0].arguments.isEmpty());
        QVERIFY(d.boxes.isEmpty());
        // Starting the lobby, with no arguments, also closes the player window.
        QVERIFY(w.view.isClosed());
    } else {
        QVERIFY(d.started.isEmpty());
        // Without the lobby no program is started; one box asks the player to start it by hand,
        // and both windows stay open.
        QCOMPARE(d.boxes,
                 QStringList{"Please close the game and open the Quob11 Lobby using the icon on your "
                             "desktop or using the your Window's start-up menu."});
        QVERIFY(d.window->isVisible());
        QVERIFY(w.view.isVisible());
        QVERIFY(!w.view.isClosed());
    }
    // "Play Solo Game" only closes the download window.
    if (!installed) {
        QTest::mouseClick(d.button("button_solo"), Qt::LeftButton);
        QVERIFY(!d.window->isVisible());
        QVERIFY(w.view.isVisible());
    }
}

void TestWindows::connectDialogChecks_data()
{
    QTest::addColumn<bool>("hosting");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("problem"); // empty: accepted
    // Names and addresses are trimmed, so spaces around them are accepted.
    QTest::newRow("join") << false << " Anna " << " 10.0.0.5 " << "";
    QTest::newRow("a bar is allowed") << false << "A|nna" << "host.example" << "";
    QTest::newRow("host needs no address") << true << "Anna" << "" << "";
    QTest::newRow("empty name") << false << "  " << "10.0.0.5" << "Please enter your name.";
    // "+" and ÿ are both refused in a name, each with the same message.
    QTest::newRow("plus in name") << true << "An+na" << "" << "A name may not contain \"+\" or \"\u00ff\".";
    QTest::newRow("terminator in name") << false << "Ann\u00ff" << "10.0.0.5"
                                        << "A name may not contain \"+\" or \"\u00ff\".";
    QTest::newRow("empty address") << false << "Anna" << " " << "Please enter the address of the game's host.";
    // Inner spaces in an address are refused.
    QTest::newRow("space in address") << false << "Anna" << "10.0 .0.5" << "An address has no spaces in it.";
}

void TestWindows::connectDialogChecks()
{
    QFETCH(bool, hosting);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, problem);
    ConnectDialog dialog(hosting ? ConnectDialog::Host : ConnectDialog::Join, {}, {});
    dialog.show();
    child<QLineEdit>(dialog, "edit_name")->setText(name);
    // A host dialog has no address field.
    QCOMPARE(dialog.findChild<QLineEdit *>("edit_host") != nullptr, !hosting);
    if (!hosting) child<QLineEdit>(dialog, "edit_host")->setText(address);
    // Every line edit carries an accessible name.
    for (auto *edit : dialog.findChildren<QLineEdit *>())
        QVERIFY(!edit->accessibleName().isEmpty());
    auto *ok = child<QPushButton>(dialog, "button_ok");
    QCOMPARE(ok->text(), hosting ? "Host" : "Join");
    QCOMPARE(child<QPushButton>(dialog, "button_cancel")->text(), "Cancel");
    QTest::mouseClick(ok, Qt::LeftButton);
    // Accepted dialogs close; a rejected one stays open with the problem in label_problem.
    QCOMPARE(dialog.result(), problem.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(dialog.isVisible(), !problem.isEmpty());
    if (!problem.isEmpty()) QCOMPARE(labelText(dialog, "label_problem"), problem);
    // The field caps what the wire and the board can take.
    child<QLineEdit>(dialog, "edit_name")->setText(QString(30, u'x'));
    // 30 characters are cut to MaxNameLength by the field itself.
    QCOMPARE(dialog.name().size(), ConnectDialog::MaxNameLength);
}

void TestWindows::hostOrJoinFromMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("inGame");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    // Each expected list is the guard's release followed by the restart, with its arguments joined
    // by "|": name, address, then "join" or "true".
    QTest::addColumn<QStringList>("expected"); // empty: nothing started
    QTest::newRow("join") << "JoinGame1" << false << QMessageBox::Yes
                          << QStringList{"release", "start Bob|10.0.0.5|join"};
    QTest::newRow("host") << "HostGame1" << false << QMessageBox::Yes
                          << QStringList{"release", "start Bob|127.0.0.1|true"};
    QTest::newRow("leave the game") << "JoinGame1" << true << QMessageBox::Yes
                                    << QStringList{"release", "start Bob|10.0.0.5|join"};
    QTest::newRow("stay in the game") << "HostGame1" << true << QMessageBox::No << QStringList{};
}

void TestWindows::hostOrJoinFromMenu()
{
    QFETCH(QString, item);
    QFETCH(bool, inGame);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, expected);
    QTemporaryDir programDir;
    {
        // The last game played: its name is offered, its address too.
        IniFile ini(QDir(programDir.path()).filePath(SettingsFile));
        // An empty string means the last game was written.
        QCOMPARE(writeLastGame(ini, "Anna", "10.0.0.5"), QString());
    }
    Recorder rec;
    // This answer goes to the "Leave the current game?" box, which is asked only while seated in a
    // game.
    rec.answer = answer;
    QStringList events;
    ClientOptions options = testOptions({"Anna"}, 1, 1, rec);
    options.programDir = programDir.path();
    // Both hooks record into events, so the test sees the order: release first, then restart.
    options.releaseGuard = [&events] { events << "release"; };
    options.restart = [&events](const QStringList &arguments) {
        events << "start " + arguments.join(u'|');
        return true;
    };
    LoopWindow w(random, options);
    w.view.show();
    if (inGame) {
        seatAs(w, 1);
        // Being seated with other players counts as being in a game.
        w.handle(ThreeSeated);
    }

    w.action(item)->trigger();
    auto *dialog = w.view.findChild<ConnectDialog *>();
    QCOMPARE(rec.boxes, inGame ? QStringList{"Leave the current game?"} : QStringList{});
    if (expected.isEmpty()) {
        QVERIFY(!dialog);
        QVERIFY(!w.view.isClosed());
        // Answering No opens no dialog and leaves the window open.
        return;
    }
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->name(), "Anna");
    // Only the join dialog shows the last address.
    if (item == "JoinGame1") QCOMPARE(dialog->address(), "10.0.0.5");
    child<QLineEdit>(*dialog, "edit_name")->setText("Bob");
    QTest::mouseClick(child<QPushButton>(*dialog, "button_ok"), Qt::LeftButton);
    QCOMPARE(events, expected);
    // Confirming the dialog closes the player window after the restart.
    QVERIFY(w.view.isClosed());
    const Settings saved = readSettings(IniFile(QDir(programDir.path()).filePath(SettingsFile)));
    QCOMPARE(saved.lastName, "Bob");
    QCOMPARE(saved.lastHost, "10.0.0.5");
}

void TestWindows::joinAtLine()
{
    const QList<QHostAddress> addresses = {
        QHostAddress("127.0.0.1"),     QHostAddress("192.168.1.20"), QHostAddress("::1"),
        QHostAddress("fe80::1%eth0"),  QHostAddress("2001:db8::5"),  QHostAddress("10.0.0.3"),
        QHostAddress("192.168.1.20"),
    };
    QCOMPARE(connectdialog::joinAtLine(addresses, 7772),
             "Others can join you at: 192.168.1.20, 10.0.0.3 or 2001:db8::5 (port 7772).");
    QCOMPARE(connectdialog::joinAtLine({QHostAddress("10.1.2.3")}, 7772),
             "Others can join you at: 10.1.2.3 (port 7772).");
    // Loopback addresses alone count as no network address, so the line explains that only local
    // players can join, still naming the port.
    const QString none = connectdialog::joinAtLine({QHostAddress("127.0.0.1"), QHostAddress("::1")}, 7772);
    QCOMPARE(none, "This computer has no network address, so only players on this computer can join you "
                   "(port 7772).");
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
