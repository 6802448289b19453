// The board as the player window knows it: seats, dice, scores, whose turn it is and what the own
// player may do now. The server's messages change it through the handlers below, which report
// what changed, the chat lines and the sounds they cause. No sockets, no widgets.
#pragma once

#include "client/botchatter.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

class GameLink;
class RandomSource;

class BoardModel : public QObject
{
    Q_OBJECT
public:
    // The Turn Sounds choice; the numbers are those the settings file stores. Any number other than
    // Classic and New counts as Dice.
    enum TurnSound { Classic = 0, New = 1, Dice = 2 };

    // Where a die selected in a throw sits: the side column at the table's left edge.
    static constexpr int SideColumnLeft = 3;
    // The dice table's size; thrown dice are scattered over it.
    static constexpr QSize TableSize{469, 199};

    struct Seat {
        QString name = QLatin1String(botchatter::EmptySeat);
        QString resetName = QLatin1String(botchatter::EmptySeat); // shown again when its player leaves
        QString score = QStringLiteral("0");
        bool watching = false;
        bool orangeTeam = false; // name and score shown in the second team's colour
    };
    struct Die {
        int face = 0;  // 0 for none
        QString mark;  // "o" thrown this throw, "c" set aside earlier
        int tag = 0;   // last selection flag received
        QPoint place;  // top left on the table
        bool shown = true;
        bool kept() const { return place.x() == SideColumnLeft; }
    };

    // What happened on the board, for those who follow the game by ear. Seat is the seat it
    // happened to; value is the die (DieKept, DiePutBack) or the points (Threw: the turn so far,
    // TurnScored: the points banked, 0 when lost).
    enum class Event {
        TurnStarted,
        Threw,
        DieKept,
        DiePutBack,
        TurnScored,
        Pondled,
        FirstScoreRefused,
        Won,
        Vindled,
        TeamWon,
    };
    // A key that could not act, and why.
    enum class Move { Throw, EndTurn, Start, Die };

    BoardModel(RandomSource &random, GameLink &link, QObject *parent = nullptr);

    // ---- What the board shows -----------------------------------------------------------------
    const Seat &seat(int s) const { return seats[s]; } // 1 to 6
    const Die &die(int n) const { return dice[n]; }    // 1 to 6
    QString seatName(int seat) const;
    QString ownName() const { return own; }
    QString hostAddress() const { return host; }
    int ownSeat() const { return ownSeatNumber; } // 7 and above watch
    int currentSeat() const { return current; }
    bool connected() const { return isConnected; }
    bool isHost() const { return hosting; }
    bool mayAct() const { return canAct; }
    int markerSeat() const { return marker; } // the seat the turn marker points at
    int throws() const { return turnCounter; }
    // "Throws:" alone until the first count is known.
    QString throwsText() const
    {
        return throwsCounted ? QStringLiteral("Throws: %1").arg(turnCounter) : QStringLiteral("Throws:");
    }
    QString status0() const { return statusLeft; }
    QString status1() const { return statusRight; }
    QString stats() const { return description; }
    QString mondleText() const { return mondle; }
    QString bannerText() const { return banner; }
    bool bannerShown() const { return showBanner; }
    bool sixDice() const { return six; }
    bool throwButtonShown() const { return throwButton; }
    bool endButtonShown() const { return endButton; }
    bool turnLightShown() const { return turnLight; }
    bool startButtonShown() const { return startButton; }
    bool startMenuEnabled() const { return startMenu; }
    bool ownWatching() const { return watchingMark; }
    // The other seated players of seats 1 to 6, in seat order: the tally's current game.
    QStringList otherSeatedNames() const;
    int diceCount() const { return six ? 6 : 5; }
    // Watchers listed as seat ": " name, in arrival order.
    const QStringList &spyEntries() const { return spies; }

    // ---- Options ------------------------------------------------------------------------------
    bool throwStraight() const { return straight; }
    void setThrowStraight(bool on) { straight = on; }
    int turnSounds() const { return turnSound; }
    void setTurnSounds(int choice) { turnSound = choice; }

    // ---- Start-up -----------------------------------------------------------------------------
    void setIdentity(const QString &name, const QString &hostAddress);
    void setHosting(); // this copy runs the game server
    // Clears the Mondle line and takes the start controls away until a seat is given.
    void startingUp();
    void showHostControls();
    // The connection was given up from this side: nothing more can be sent or played.
    void connectionLost();

    // ---- Messages from the server -------------------------------------------------------------
    // Runs the handler of one message's name; unknown names and texts without "+" do nothing.
    void dispatch(const QByteArray &message);
    void sendloginfo(const QByteArray &data);
    void chatMessage(const QByteArray &data); // the chat line, then the computer player's remark
    void chatrecieved(const QByteArray &data);
    void notEnough(const QByteArray &data);
    void rollDice(const QByteArray &data);
    void timeUp(const QByteArray &data);
    void haveWrongVersion(const QByteArray &data);
    void wrongVersion(const QByteArray &data);
    void gameFull(const QByteArray &data);
    void mondlePoints(const QByteArray &data);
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

    // ---- The own player's moves (the gate is here; the questions are the window's) -------------
    // A request for the current turn may go out: the own seat moves, may act, and is connected.
    bool ownMoveOpen() const;
    // The window whose own seat is 1 steers the game, hosting or not.
    bool hostControls() const { return hosting || ownSeatNumber == 1; }
    // A click on die n (1 to 6): selects a die on the table or takes a selected one back.
    void dice1Click(int n);
    void throwDice();
    void endTurn();
    void startgame(const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                   const QByteArray &dice);
    void JustWatch1Click(); // switches the own seat between playing and watching
    void setSeatWatching(int seat, bool watch); // the host's pop-up
    void kicking(int seat);
    // Why a move's key cannot act now; empty when it can. `die` is 1 to 6 for Move::Die.
    QString refusal(Move move, int die = 0) const;
    // A line for the player that only the status line shows (the reading keys with speech off).
    void showNote(const QString &text);

signals:
    void changed(); // anything the board shows
    // A line for the chat: a player's (or the computer player's remark), or the game's own notice.
    void chatLine(const QString &text, quint32 colour, bool fromPlayer);
    void soundRequested(const QString &name);
    // The game is over for this window: its seat is gone.
    void closeRequested();
    // The server is full; the window says so, then closes.
    void gameIsFull();
    void loadSettingsRequested(); // the own playing seat was announced
    void currentGameChanged();    // the seats changed; the tally's current-game list follows
    void spyListChanged();
    // A finished game for the score card: names and scores of seats 1 to 6 and the winner.
    void scoreCardRow(const QStringList &names, const QStringList &scores, const QString &winner);
    void tallyGame(const QString &winnerOrAddtomine);
    void tallyAddToMine(int column);
    void happened(BoardModel::Event event, int seat, int value);

private:
    void say(const QString &text, quint32 colour, bool fromPlayer = false) { emit chatLine(text, colour, fromPlayer); }
    void cue(const QString &sound) { emit soundRequested(sound); }
    void setSeatName(int seat, const QString &name) { seats[seat].name = name; }
    void klottalk();
    QString showDiceCount(const QByteArray &diceCount);
    void applyTeams(bool team);
    void gameEnded();
    void recordOnScoreCard(const QString &winner);
    void showWinner(const QString &text);
    void ownTurnSound();
    void turnOver(); // the next dice dealt belong to the next turn
    void dieArrived();

    RandomSource &random;
    GameLink &link;

    std::array<Seat, 7> seats{};
    std::array<Die, 7> dice{};
    // Shown in empty seats 3 to 6 of a team game.
    const std::array<QString, 4> botNames{QStringLiteral("Klick"), QStringLiteral("Kling"),
                                          QStringLiteral("Klog"), QStringLiteral("Krazy")};
    QString own;  // first command-line parameter, or "You" in a solo game
    QString host; // second parameter, or "127.0.0.1" in a solo game
    int ownSeatNumber = 0;
    int current = 0;
    bool isConnected = false; // from the login request until the own seat is reported gone
    bool hosting = false;
    bool canAct = false;
    int marker = 1;
    int turnCounter = 0;
    bool throwsCounted = false;
    QString statusLeft, statusRight, description, mondle, banner;
    bool showBanner = false;
    bool six = false;
    bool throwButton = false, endButton = false, turnLight = false;
    bool startButton = false, startMenu = false;
    bool watchingMark = false;
    // Between a turn's end and the next turn's start the dice dealt are the next turn's.
    bool dealing = true;
    int throwDiceLeft = 0; // dice of a scoring throw still to arrive
    int throwPoints = 0;   // the running turn score of that throw
    QStringList spies;
    bool straight = false;
    int turnSound = Dice;
};
