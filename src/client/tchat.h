// The player window: board, chat and menus, and the one connection to the game server.
// Its work is split by concern: tchat.cpp (creation, menus), tchatlayout.cpp (widgets),
// tchatconnection.cpp (start-up, connection, queue, dispatch), tchatchat.cpp (chat),
// tchatboard.cpp (board handlers), tchatactions.cpp (the player's moves and the host's controls).
#pragma once

#include "client/clientoptions.h"
#include "client/clientstate.h"
#include "net/wire.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <memory>

class ChatInput;
class ChatView;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QLockFile;
class QMenu;
class QPushButton;
class QTimer;
class QWidget;
class QShortcut;
class RandomSource;
class SoundPlayer;
class TServer;
class TSock;
class Tgamestartform;
namespace links
{
struct Link;
}

class Tchat : public QMainWindow
{
    Q_OBJECT
public:
    Tchat(RandomSource &random, ClientOptions options, QWidget *parent = nullptr);
    ~Tchat() override;

    // The in-process game server, created right after this window. The window switches it on
    // when it hosts and hands it the computer player's speed.
    void attachServer(TServer *server);

    ClientState client;

    // ---- Start-up and connection (tchatconnection.cpp) ------------------------------------
    // Reads the command line once: solo game, host, join, or stay unconnected.
    void processparams();
    // Switches the server on and connects to it; false (after a message box) when it cannot listen.
    bool hostpress();
    void joinpress();
    // Reads what the game connection delivered into the receive queue.
    void sockRead(TSock *sender, int count);
    void sockInfo(TSock *sender, int code, const QString &msg);
    // Cuts bytes into messages at each terminator and queues them.
    void receiveBytes(const QByteArray &bytes);
    // One tick of the queue timer: handles at most one message and counts the phrase gate.
    void Timer1Timer();
    const QList<QByteArray> &receivedlist() const { return queue; }
    bool queueTimerActive() const;
    // Runs the handler of one message's name; unknown names and texts without "+" do nothing.
    void dispatch(const QByteArray &message);
    void sendloginfo(const QByteArray &data);
    void chatMessage(const QByteArray &data); // the chat line, then the computer player's remark
    void notEnough(const QByteArray &data);
    void rollDice(const QByteArray &data);
    void timeUp(const QByteArray &data);
    void haveWrongVersion(const QByteArray &data);
    void wrongVersion(const QByteArray &data);
    void gameFull(const QByteArray &data);
    void mondlePoints(const QByteArray &data);
    bool isClosed() const { return closed; }

    // ---- Player actions (tchatactions.cpp) -----------------------------------------------
    // The game-start window this window shows for "Start Game"; it lives as long as the program.
    void setGameStartWindow(Tgamestartform *form);
    // A request for the current turn may go out: the own seat moves, may act, and is connected.
    bool ownMoveOpen() const;
    // The window whose own seat is 1 steers the game, hosting or not.
    bool hostControls() const { return client.isHost || client.ownSeat == 1; }
    // A click on die n (1 to 6): selects a die on the table or takes a selected one back.
    void dice1Click(int n);
    void button_throwdiceClick();
    void button_endturnClick();
    void FlatButton1Click(); // the start button on the board
    void StartGame1Click();  // File, "Start Game"
    // Sends the start of a game with the game-start window's choices.
    void startgame(const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                   const QByteArray &dice);
    void JustWatch1Click();
    // The seat pop-up opens on seat's name label: remembers the seat, enables the items for the host.
    void label_playername2ContextPopup(int seat);
    void RemoveFromGame1Click();
    void SetToJustWatch1Click();
    void UnsetJustWatch1Click();
    // Asks the server to remove the player of `seat`; only the host may.
    void kicking(int seat);

    // Options the settings file restores; each updates its menu item as well.
    void setPlaySounds(bool on);
    void setTurnSounds(int choice);
    void setBotSpeed(int ms); // 1000, 500, or anything else for 750

    // ---- Chat (tchatchat.cpp) ------------------------------------------------------------
    // The one way anything is printed in the chat: bold up to the first ":", in a colour number.
    void addlinetochat(const QString &text, quint32 colour);
    void chatrecieved(const QByteArray &data);
    void sendit();
    void b_phrase1Click(int button);
    void klottalk();
    void QuickInstructions1Click();
    void TextColor1Click();
    void ActionColor1Click();
    void setTextSize(int points);
    void setScrollChatOff(bool on);
    // The player's own chat colour (also the input line's) and action colour, as colour numbers.
    quint32 textColour() const { return textColor; }
    void setTextColour(quint32 colour);
    quint32 actionColour() const { return actionColor; }
    void setActionColour(quint32 colour) { actionColor = colour; }

    // ---- Board handlers (tchatboard.cpp) -------------------------------------------------
    void clearBoard();
    void playerInfo(const QByteArray &data);
    void playerLeft(const QByteArray &data);
    void gameStarted(const QByteArray &data);
    void gameDescription(const QByteArray &data);
    void nextTurn(const QByteArray &data);
    void diePlaced(const QByteArray &data);
    void dieSetAside(const QByteArray &data);
    void runningTurnScore(const QByteArray &data);
    void turnResult(const QByteArray &data);
    void pondled(const QByteArray &data);
    void watcherChange(const QByteArray &data);
    void loadScores(const QByteArray &data);
    void teamScores(const QByteArray &data);
    void winner(const QByteArray &data);
    void vindleWin(const QByteArray &data);
    void teamWinner(const QByteArray &data);
    QString seatName(int seat) const;
    // Shows a seat's name and keeps the label's name for screen readers in step.
    void setSeatName(int seat, const QString &name);
    // Watchers listed as seat ": " name, in arrival order.
    const QStringList &spyEntries() const { return spies; }

    // ---- Widgets, named as the game names them -------------------------------------------
    QWidget *panel_board1 = nullptr;
    QFrame *panel_scores = nullptr;
    std::array<QLabel *, 7> label_playername{}; // seats 1 to 6
    std::array<QLabel *, 7> label_score{};
    std::array<QLabel *, 7> image_eyes{};
    std::array<QString, 7> resetName; // the name a seat shows again when its player leaves
    QLabel *image_turn = nullptr;
    QLabel *light_turn = nullptr;
    QLabel *label_throws = nullptr;
    QLabel *status0 = nullptr;
    QLabel *status1 = nullptr;
    QLabel *label_stats = nullptr;
    QLabel *label_mondle = nullptr;
    QFrame *panel_winner = nullptr;
    QLabel *label_winner1 = nullptr;
    QLabel *label_winner2 = nullptr;
    QFrame *panel_dicepanel = nullptr;
    std::array<QLabel *, 7> dice{};        // dice 1 to 6
    std::array<QPixmap, 7> imagelist_dice; // picture 0 blank, 1 to 6 with that many pips
    std::array<QString, 7> diceMark;       // "o" thrown this throw, "c" set aside earlier
    std::array<int, 7> diceTag{};          // last selection flag received
    std::array<int, 7> diceFace{};         // the face each die shows, 0 for none
    QFrame *panel_5 = nullptr;
    QFrame *panel_6 = nullptr;
    QPushButton *button_throwdice = nullptr;
    QPushButton *button_endturn = nullptr;
    QPushButton *button_start = nullptr;
    ChatView *mainchat = nullptr;
    ChatInput *mychat = nullptr;
    std::array<QPushButton *, 11> b_phrase{}; // buttons 1 to 10
    std::array<QShortcut *, 7> diceKeys{};    // Alt+1 to Alt+6
    int turnCounter = 0;

    // ---- Menu items --------------------------------------------------------------------
    QAction *StartGame1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Playsounds1 = nullptr;
    QMenu *TurnSounds1 = nullptr;
    QAction *Classic1 = nullptr;
    QAction *New1 = nullptr;
    QAction *Dice1 = nullptr;
    QMenu *BotSpeed1 = nullptr;
    QAction *Slow1 = nullptr;
    QAction *Normal1 = nullptr;
    QAction *Fast1 = nullptr;
    QAction *throwStraight = nullptr; // "Throw Dice Straight", object name "throw"
    QAction *EndTurnAlert1 = nullptr;
    QAction *TextColor1 = nullptr;
    QMenu *TextSize1 = nullptr;
    std::array<QAction *, 4> textSizeItems{}; // N8, N10, N12, N14
    QAction *ActionColor1 = nullptr;
    QAction *ScrollOff1 = nullptr;
    QAction *ResetScreenLocation1 = nullptr;
    QAction *JustWatch1 = nullptr;
    QAction *TallyList1 = nullptr;
    QAction *ScoreCard1 = nullptr;
    QAction *SpyList1 = nullptr;
    QAction *PhraseList1 = nullptr;
    QAction *Help1 = nullptr;
    QAction *About1 = nullptr;
    QAction *QuickInstructions1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // on the name labels of seats 2 to 6
    QAction *RemoveFromGame1 = nullptr;
    QAction *SetToJustWatch1 = nullptr;
    QAction *UnsetJustWatch1 = nullptr;
    QMenu *chatPopup = nullptr; // on the chat display
    QAction *Copy1 = nullptr;
    QAction *ScrollChatOff1 = nullptr;
    QMenu *inputPopup = nullptr; // on the chat input
    QAction *Paste1 = nullptr;

    // The Bot Speed in milliseconds (also the settings file's number).
    int botSpeed = 750;
    // Plays the game's sounds; holds the Playsounds and Turn Sounds choices.
    SoundPlayer *sounds = nullptr;

    TSock *sock = nullptr;   // the game connection
    TSock *Sock11 = nullptr; // the link to the local lobby program
    QTimer *Timer1 = nullptr;

signals:
    // Requests to parts of the program that other windows provide.
    void settingsChanged();       // a setting changed that the settings file keeps
    void loadSettingsRequested(); // the own playing seat was announced
    void currentGameChanged();    // the seats changed; the tally's current-game list follows
    void gameStartWindowRequested();
    void downloadWindowRequested();
    // A finished game for the score card: names and scores of seats 1 to 6 and the winner.
    void scoreCardRow(const QStringList &names, const QStringList &scores, const QString &winner);
    void tallyGame(const QString &winnerOrAddtomine);
    void tallyAddToMine(int column);
    void spyListChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // tchat.cpp
    void FormCreate();
    void buildMenus();
    void setWindowFrame(int left, int top, int width, int height);
    void ResetScreenLocation1Click();
    // tchatboard.cpp
    void gameEnded();
    void recordOnScoreCard(const QString &winner);
    QString showDiceCount(const QByteArray &diceCount);
    void applyTeams(bool team);
    void showBanner(const QString &text);
    // tchatactions.cpp
    void buildKeys();
    void showHostControls();
    void updateDieDescription(int n);
    // tchatlayout.cpp
    void buildBoard();
    void buildChat(QWidget *parent);
    // tchatconnection.cpp
    void openGameConnection(const QString &host, quint16 port);
    void openLobbyLink();
    void closeWindow();
    void startQueueTimer();
    void sendToServer(const QByteArray &message);
    // tchatchat.cpp
    void openLink(const links::Link &link);

    QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, const QString &text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    RandomSource &random;
    ClientOptions options;
    TServer *server = nullptr;
    Tgamestartform *gamestartform = nullptr;
    std::unique_ptr<QLockFile> runningMarker;

    wire::Splitter splitter;
    QList<QByteArray> queue;
    bool paramsProcessed = false;
    bool gameConnectionMade = false; // the game connection was established once
    bool closePending = false;       // the server went away; close once the queue is handled
    bool closed = false;
    int modalDepth = 0;

    quint32 textColor;
    quint32 actionColor;
    QStringList spies;
};
