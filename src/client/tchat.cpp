// Player window creation, menus, window placement and closing.
#include "client/tchat.h"

#include "client/boardart.h"
#include "client/boardmodel.h"
#include "client/botchatter.h"
#include "client/chatinput.h"
#include "client/chatview.h"
#include "client/colortext.h"
#include "client/gamelink.h"
#include "client/sounds.h"
#include "client/speech.h"
#include "records/inifile.h"
#include "records/settings.h"
#include "server/tserver.h"
#include "windows/connectdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>

namespace
{

// Lets a menu key through a text widget that would take it for editing (Ctrl+A selects all there).
class MenuKeyFirst : public QObject
{
public:
    MenuKeyFirst(const QKeySequence &key, QObject *parent) : QObject(parent), key(key) {}

protected:
    // Ignoring ShortcutOverride and consuming the event keeps the widget from claiming the key, so
    // the menu action's shortcut fires instead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride &&
            QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()) == key) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QKeySequence key;
};

} // namespace

// The sound player and speech must exist before buildMenus, which reads their current states;
// buildMenus also reaches mychat, mainchat and the player-name labels, so it runs after
// buildBoard.
Tchat::Tchat(BoardModel &board, GameLink &link, ClientOptions options, QWidget *parent)
    : QMainWindow(parent), board(board), link(link), options(std::move(options)), textColor(colortext::Teal),
      actionColor(colortext::Black)
{
    setObjectName(QStringLiteral("Tchat"));
    setWindowTitle(QStringLiteral("Vindle"));
    setWindowIcon(boardart::programIcon());

    sounds = new SoundPlayer(this);
    sounds->setObjectName(QStringLiteral("sounds"));
    // Only a sink given in the options replaces the player's own playback.
    if (this->options.soundSink) sounds->setSink(this->options.soundSink);
    announcer = new Announcer(board, this);
    speech = new Speech(this->options.speechSink, this);
    speech->setObjectName(QStringLiteral("speech"));
    // Every sentence the announcer produces goes to Speech::say, which drops it while speech is
    // off.
    connect(announcer, &Announcer::spoken, speech, &Speech::say);
    connect(speech, &Speech::becameUnavailable, this, &Tchat::speechUnavailable);

    buildBoard();
    buildMenus();
    buildKeys();
    FormCreate();

    connect(&board, &BoardModel::changed, this, &Tchat::showBoard);
    connect(&board, &BoardModel::chatLine, this, &Tchat::addlinetochat);
    connect(&board, &BoardModel::soundRequested, sounds, &SoundPlayer::playsounds);
    connect(&board, &BoardModel::closeRequested, this, &Tchat::closeWindow);
    // A full game shows its box first and then closes the window.
    connect(&board, &BoardModel::gameIsFull, this, [this] {
        messageBox(QMessageBox::Information, QStringLiteral("The Game is full, Disconnecting.."));
        closeWindow();
    });
    connect(&link, &GameLink::failed, this, [this](const QString &text) { messageBox(QMessageBox::Critical, text); });
    connect(&link, &GameLink::connectionEnded, this, &Tchat::closeWindow);
    connect(&link, &GameLink::overrun, this, [this] {
        // An overrun marks the connection lost on the board and leaves a red line in the chat
        // saying why.
        this->board.connectionLost();
        addlinetochat(QStringLiteral("The server sent more than a game needs; the connection was closed."),
                      colortext::Red);
    });
    connect(&board, &BoardModel::loadSettingsRequested, this, &Tchat::loadinifile);
    connect(this, &Tchat::settingsChanged, this, &Tchat::saveinifile);
    // Drawing once here shows the board's present state before any change signal arrives.
    showBoard();
}

// The board, link and server are not owned by this window; disconnecting here stops their signals
// from reaching its slots and lambdas while it is being torn down.
Tchat::~Tchat()
{
    board.disconnect(this);
    link.disconnect(this);
    if (server) server->disconnect(this);
}

void Tchat::FormCreate()
{
    // A marker that the game runs, for installers and the lobby; nothing in the game reads it.
    if (!options.runtimeDir.isEmpty()) {
        runningMarker =
            std::make_unique<QLockFile>(QDir(options.runtimeDir).filePath(QStringLiteral("vindle")));
        // The marker is taken without waiting; a failure to lock is not reported, and it stays
        // held until runningMarker is reset.
        runningMarker->setStaleLockTime(0);
        runningMarker->tryLock(0);
    }
    board.clearBoard();
}

// The menu items hold the chosen bot speed and computer player; a server attached later is given
// both here, since their toggles only reach a server already attached.
void Tchat::attachServer(TServer *gameServer)
{
    server = gameServer;
    server->setBotSpeed(botSpeed());
    server->setComputerPlayer(StrongComputer1->isChecked() ? ComputerPlayer::Strong : ComputerPlayer::Classic);
    connect(server, &TServer::scoringWrong, this,
            [this](const QString &text) { messageBox(QMessageBox::Warning, text); });
}

void Tchat::buildMenus()
{
    // Every action gets the object name passed in, so it can be found by that name with findChild.
    auto item = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {}) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    auto check = [&](QMenu *menu, const char *name, const QString &caption, bool on,
                     const QKeySequence &key = {}) {
        QAction *a = item(menu, name, caption, key);
        a->setCheckable(true);
        a->setChecked(on);
        return a;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    StartGame1 = item(file, "StartGame1", QStringLiteral("Start Game"));
    // Start Game begins disabled.
    StartGame1->setEnabled(false);
    connect(StartGame1, &QAction::triggered, this, &Tchat::StartGame1Click);
    file->addSeparator();
    QAction *HostGame1 = item(file, "HostGame1", QStringLiteral("Host a Game..."));
    connect(HostGame1, &QAction::triggered, this, &Tchat::HostGame1Click);
    QAction *JoinGame1 = item(file, "JoinGame1", QStringLiteral("Join a Game..."));
    connect(JoinGame1, &QAction::triggered, this, &Tchat::JoinGame1Click);
    file->addSeparator();
    // Exit uses F4 alone as its key.
    QAction *Exit1 = item(file, "Exit1", QStringLiteral("Exit"), Qt::Key_F4);
    connect(Exit1, &QAction::triggered, this, &Tchat::close);

    QMenu *opts = menuBar()->addMenu(QStringLiteral("&Options"));
    Playsounds1 = check(opts, "Playsounds1", QStringLiteral("Playsounds"), sounds->playSounds(),
                        Qt::CTRL | Qt::Key_P);
    // Each option lives in its menu item alone; what follows it listens to the item.
    connect(Playsounds1, &QAction::toggled, sounds, &SoundPlayer::setPlaySounds);
    // triggered fires only on the user's click, not on setChecked, so loading settings into the
    // menu does not save them again; the other options follow the same pattern.
    connect(Playsounds1, &QAction::triggered, this, &Tchat::settingsChanged);

    QMenu *TurnSounds1 = opts->addMenu(QStringLiteral("Turn Sounds"));
    TurnSounds1->setObjectName(QStringLiteral("TurnSounds1"));
    auto *turnGroup = new QActionGroup(this);
    const std::array<std::pair<QAction **, const char *>, 3> turnItems = {
        {{&Classic1, "Classic1"}, {&New1, "New1"}, {&Dice1, "Dice1"}}};
    const QStringList turnCaptions = {QStringLiteral("Classic"), QStringLiteral("New"),
                                      QStringLiteral("Dice")};
    // The index is the turn-sound number the board uses: Classic 0, New 1, Dice 2; the item whose
    // number equals board.turnSounds() starts checked.
    for (int n = 0; n < 3; ++n) {
        QAction *a = check(TurnSounds1, turnItems[n].second, turnCaptions[n], n == board.turnSounds());
        turnGroup->addAction(a);
        *turnItems[n].first = a;
        connect(a, &QAction::toggled, this, [this, n](bool on) {
            // In an exclusive group, toggled fires both for the item turned off and the one turned
            // on; only the one turned on is passed to the board.
            if (on) board.setTurnSounds(n);
        });
        connect(a, &QAction::triggered, this, &Tchat::settingsChanged);
    }

    QMenu *BotSpeed1 = opts->addMenu(QStringLiteral("Bot Speed"));
    BotSpeed1->setObjectName(QStringLiteral("BotSpeed1"));
    auto *speedGroup = new QActionGroup(this);
    const std::array<std::tuple<QAction **, const char *, const char *, int>, 3> speeds = {
        {{&Slow1, "Slow1", "Slow", 1000},
         {&Normal1, "Normal1", "Normal", 750},
         {&Fast1, "Fast1", "Fast", 500}}};
    for (const auto &[slot, name, caption, ms] : speeds) {
        // Normal, 750 ms, starts checked; Slow is 1000 ms and Fast 500 ms between the bot's moves.
        QAction *a = check(BotSpeed1, name, QLatin1String(caption), ms == 750);
        speedGroup->addAction(a);
        *slot = a;
        connect(a, &QAction::toggled, this, [this, ms = ms](bool on) {
            // Only the hosted server's computer player follows it; nothing goes over the network.
            if (on && server) server->setBotSpeed(ms);
        });
        connect(a, &QAction::triggered, this, &Tchat::settingsChanged);
    }

    // The hosted server's computer player; a joined copy plays against its host's choice.
    computerMenu = opts->addMenu(QStringLiteral("Computer Player"));
    computerMenu->setObjectName(QStringLiteral("ComputerPlayer1"));
    auto *computerGroup = new QActionGroup(this);
    ClassicComputer1 = check(computerMenu, "ClassicComputer1", QStringLiteral("Classic"), true);
    StrongComputer1 = check(computerMenu, "StrongComputer1", QStringLiteral("Strong"), false);
    for (QAction *a : {ClassicComputer1, StrongComputer1}) {
        computerGroup->addAction(a);
        // The action is captured so the handler can tell which of the two items was switched on.
        connect(a, &QAction::toggled, this, [this, a](bool on) {
            if (on && server)
                server->setComputerPlayer(a == StrongComputer1 ? ComputerPlayer::Strong : ComputerPlayer::Classic);
        });
        connect(a, &QAction::triggered, this, &Tchat::settingsChanged);
    }

    throwStraight = check(opts, "throw", QStringLiteral("Throw Dice Straight"), false);
    // This option goes straight to the board on every toggle, including one made when settings
    // load.
    connect(throwStraight, &QAction::toggled, &board, &BoardModel::setThrowStraight);
    connect(throwStraight, &QAction::triggered, this, &Tchat::settingsChanged);
    EndTurnAlert1 = check(opts, "EndTurnAlert1", QStringLiteral("Dice Must be Selected Alert"), true);
    connect(EndTurnAlert1, &QAction::triggered, this, &Tchat::settingsChanged);
    SpeakEvents1 = check(opts, "SpeakEvents1", QStringLiteral("Speak Game Events"), false);
    opts->setToolTipsVisible(true); // a disabled item says why
    // When speech cannot work from the start, the item is set up the same way as when the service
    // is lost later, with wasOn false.
    if (!speech->available()) speechUnavailable(speech->unavailableReason(), false);
    connect(SpeakEvents1, &QAction::triggered, this, [this](bool on) {
        // speakChosen records that the player picked the setting; it is saved only when switching
        // actually succeeded.
        speakChosen = true;
        if (setSpeakEvents(on)) emit settingsChanged();
    });
    opts->addSeparator();
    QAction *TextColor1 = item(opts, "TextColor1", QStringLiteral("Text Color"));
    connect(TextColor1, &QAction::triggered, this, &Tchat::TextColor1Click);
    QMenu *TextSize1 = opts->addMenu(QStringLiteral("Text Size"));
    TextSize1->setObjectName(QStringLiteral("TextSize1"));
    auto *sizeGroup = new QActionGroup(this);
    const std::array<int, 4> sizes = {8, 10, 12, 14};
    // The sizes are 8, 10, 12 and 14 points, with objects named N8 to N14 and 8 checked first;
    // textSizeItems keeps the same order.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "N" + QByteArray::number(sizes[i]);
        QAction *a = check(TextSize1, name.constData(), QString::number(sizes[i]), i == 0);
        sizeGroup->addAction(a);
        textSizeItems[i] = a;
        connect(a, &QAction::triggered, this, [this, points = sizes[i]] {
            setTextSize(points);
            emit settingsChanged();
        });
    }
    QAction *ActionColor1 = item(opts, "ActionColor1", QStringLiteral("Action Color"));
    connect(ActionColor1, &QAction::triggered, this, &Tchat::ActionColor1Click);
    ScrollOff1 = check(opts, "ScrollOff1", QStringLiteral("Scroll Chat Off"), false, Qt::CTRL | Qt::Key_S);
    // This item and the chat popup's item share Ctrl+S and the same handler.
    connect(ScrollOff1, &QAction::triggered, this, &Tchat::setScrollChatOff);
    QAction *ResetScreenLocation1 = item(opts, "ResetScreenLocation1", QStringLiteral("Reset Screen Location"));
    connect(ResetScreenLocation1, &QAction::triggered, this, &Tchat::ResetScreenLocation1Click);
    opts->addSeparator();
    JustWatch1 = check(opts, "JustWatch1", QStringLiteral("Just Watch"), false);
    // The click has already flipped the check mark; it is flipped back and the request goes to the
    // board.
    connect(JustWatch1, &QAction::triggered, this, [this](bool checked) {
        JustWatch1->setChecked(!checked); // the mark follows the server's answer, not the click
        board.JustWatch1Click();
    });

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction *TallyList1 = item(view, "TallyList1", QStringLiteral("Tally List"), Qt::CTRL | Qt::Key_T);
    // The view items only emit signals; the windows themselves are opened by whoever listens.
    connect(TallyList1, &QAction::triggered, this, &Tchat::tallyWindowRequested);
    // Ctrl+S belongs to "Scroll Chat Off"; the score card has no shortcut.
    QAction *ScoreCard1 = item(view, "ScoreCard1", QStringLiteral("Score Card"));
    connect(ScoreCard1, &QAction::triggered, this, &Tchat::scoreCardWindowRequested);
    QAction *SpyList1 = item(view, "SpyList1", QStringLiteral("Spy List"));
    connect(SpyList1, &QAction::triggered, this, &Tchat::spyListWindowRequested);
    QAction *PhraseList1 = item(view, "PhraseList1", QStringLiteral("Phrase List"));
    connect(PhraseList1, &QAction::triggered, this, &Tchat::PhraseList1Click);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction *Help1 = item(help, "Help1", QStringLiteral("Help"), Qt::Key_F1);
    connect(Help1, &QAction::triggered, this, &Tchat::helpWindowRequested);
    QAction *About1 = item(help, "About1", QStringLiteral("About"), Qt::CTRL | Qt::Key_A);
    connect(About1, &QAction::triggered, this, &Tchat::aboutWindowRequested);
    // The chat keeps the focus during play; the menu's key must still reach the menu.
    for (QWidget *text : std::initializer_list<QWidget *>{mychat, mainchat})
        text->installEventFilter(new MenuKeyFirst(About1->shortcut(), text));
    // The shortcut is read from the action itself, so the filters follow it if its key changes.
    help->addSeparator();
    QAction *QuickInstructions1 =
        item(help, "QuickInstructions1", QStringLiteral("Quick Instructions"), Qt::CTRL | Qt::Key_I);
    connect(QuickInstructions1, &QAction::triggered, this, &Tchat::QuickInstructions1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    RemoveFromGame1 = item(PopupMenu1, "RemoveFromGame1", QStringLiteral("Remove From Game"));
    PopupMenu1->addSeparator();
    SetToJustWatch1 = item(PopupMenu1, "SetToJustWatch1", QStringLiteral("Set to Just Watch"));
    UnsetJustWatch1 = item(PopupMenu1, "UnsetJustWatch1", QStringLiteral("Unset Just Watch"));
    for (QAction *a : {RemoveFromGame1, SetToJustWatch1, UnsetJustWatch1})
        a->setEnabled(false);
    connect(RemoveFromGame1, &QAction::triggered, this, &Tchat::RemoveFromGame1Click);
    connect(SetToJustWatch1, &QAction::triggered, this, &Tchat::SetToJustWatch1Click);
    connect(UnsetJustWatch1, &QAction::triggered, this, &Tchat::UnsetJustWatch1Click);
    // Only seats 2 to 6 get the popup; label_playername is indexed by seat number.
    for (int seat = 2; seat <= 6; ++seat) {
        QLabel *label = label_playername[seat];
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label, seat](const QPoint &pos) {
            // The popup's items are set for the chosen seat before the menu is shown.
            label_playername2ContextPopup(seat);
            PopupMenu1->popup(label->mapToGlobal(pos));
        });
    }

    chatPopup = new QMenu(this);
    chatPopup->setObjectName(QStringLiteral("chatPopup"));
    QAction *Copy1 = item(chatPopup, "Copy1", QStringLiteral("Copy"), QKeySequence::Copy);
    connect(Copy1, &QAction::triggered, mainchat, &QTextEdit::copy);
    chatPopup->addSeparator();
    ScrollChatOff1 =
        check(chatPopup, "ScrollChatOff1", QStringLiteral("Scroll Chat Off"), false, Qt::CTRL | Qt::Key_S);
    connect(ScrollChatOff1, &QAction::triggered, this, &Tchat::setScrollChatOff);
    mainchat->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mainchat, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { chatPopup->popup(mainchat->viewport()->mapToGlobal(pos)); });

    inputPopup = new QMenu(this);
    inputPopup->setObjectName(QStringLiteral("inputPopup"));
    QAction *Paste1 = item(inputPopup, "Paste1", QStringLiteral("Paste"), QKeySequence::Paste);
    connect(Paste1, &QAction::triggered, mychat, &ChatInput::pasteReplacing);
    mychat->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mychat, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { inputPopup->popup(mychat->mapToGlobal(pos)); });
}

void Tchat::HostGame1Click()
{
    offerGame(true);
}

void Tchat::JoinGame1Click()
{
    offerGame(false);
}

bool Tchat::gameInProgress() const
{
    // With no connection there is nothing to leave, so no question is asked.
    if (!board.connected()) return false;
    // A turn under way, or a person (not the computer, not an empty seat) at the table.
    if (board.currentSeat() != 0 && !board.bannerShown()) return true;
    for (int s = 1; s <= 6; ++s) {
        const BoardModel::Seat &seat = board.seat(s);
        // A seat counts as taken by a person when its name differs from both its reset name and
        // the empty-seat name; the player's own seat is skipped.
        if (s != board.ownSeat() && seat.name != seat.resetName && seat.name != QLatin1String(botchatter::EmptySeat))
            return true;
    }
    return false;
}

void Tchat::offerGame(bool hosting)
{
    // Declining the question leaves the current game running and opens no dialog.
    if (gameInProgress() &&
        messageBox(QMessageBox::Question, QStringLiteral("Leave the current game?"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The remembered values, read now: the settings may not have been loaded in this run.
    const QString path = settingsPath();
    const Settings last = path.isEmpty() ? Settings{} : readSettings(IniFile(path));
    QString name = last.lastName;
    // The name comes from the saved last name, else from the board while connected; when still
    // empty or "You", USER is used, falling back to USERNAME.
    if (name.isEmpty()) name = board.connected() ? board.ownName() : QString();
    if (name.isEmpty() || name == QLatin1String("You"))
        name = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QString host = last.lastHost.isEmpty() ? QStringLiteral("127.0.0.1") : last.lastHost;

    // open() shows the dialog window-modal and returns at once; the dialog deletes itself when
    // closed.
    auto *dialog = new ConnectDialog(hosting ? ConnectDialog::Host : ConnectDialog::Join, name, host, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // The chosen name and address are saved before the restart, so the new copy finds them.
        writeToSettingsFile([dialog](IniFile &file) { return writeLastGame(file, dialog->name(), dialog->address()); });
        restartWith(dialog->arguments());
    });
    dialog->open();
}

void Tchat::restartWith(const QStringList &arguments)
{
    // The new copy may host on the same port and claims the guard: this copy lets go of both first,
    // and keeps its window's place now so that the new copy opens where this one was.
    link.shutDown();
    // The link and any hosted server are shut before the new copy starts, so it can bind the same
    // port.
    if (server) server->closeAll();
    keepPlaceOnClosing();
    runningMarker.reset();
    if (options.releaseGuard) options.releaseGuard();
    // A restart hook in the options replaces starting the program file as a detached process.
    const bool started = options.restart ? options.restart(arguments)
                                         : QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    if (!started)
        messageBox(QMessageBox::Critical,
                   QStringLiteral("Vindle could not be started again. Please start it yourself and choose the game "
                                  "from the File menu."));
    // The window closes whether or not the new copy started.
    closeWindow();
}

void Tchat::setPhrases(const QStringList &phrases)
{
    // Exactly ten phrases are set; entries the list lacks become empty strings through value().
    std::array<QString, 10> stored;
    for (int n = 1; n <= 10; ++n) {
        stored[n - 1] = phrases.value(n - 1);
        setPhrase(n, stored[n - 1]);
    }
    // An empty phrase is written too; loading skips it, so the designed phrase returns next run.
    writeToSettingsFile([&stored](IniFile &file) { return writePhrases(file, stored); });
}

void Tchat::setWindowFrame(int left, int top, int width, int height)
{
    // Sizes count the whole window, frame and menu bar included.
    const QSize frameExtra = frameGeometry().size() - size();
    move(left, top);
    resize(width - frameExtra.width(), height - frameExtra.height());
}

void Tchat::ResetScreenLocation1Click()
{
    // A maximized window is first made normal, so it can be moved and resized.
    showNormal();
    setWindowFrame(3, 3, defaultWidth, defaultHeight);
}

QMessageBox::StandardButton Tchat::messageBox(QMessageBox::Icon icon, const QString &text,
                                              QMessageBox::StandardButtons buttons, QWidget *parent)
{
    if (!parent) parent = this;
    // An options hook, when set, answers in place of a real box, and the link is not held.
    if (options.messageBox) return options.messageBox(parent, icon, text, buttons);
    // The box runs its own event loop; the queue waits until it is answered, so messages are
    // still handled one after another and in order.
    link.hold();
    const auto answer = askBox({}, parent, icon, text, buttons);
    link.release();
    return answer;
}

void Tchat::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Processing the parameters is queued until the show has finished; once paramsProcessed is
    // set, later shows skip it.
    if (!paramsProcessed) QMetaObject::invokeMethod(this, &Tchat::processparams, Qt::QueuedConnection);
}

void Tchat::closeEvent(QCloseEvent *event)
{
    // The window's place is kept before the link is shut, and closed marks the window as closing.
    keepPlaceOnClosing();
    closed = true;
    link.shutDown();
    QMainWindow::closeEvent(event);
}
