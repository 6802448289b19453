// Game: one game at the server's table (dice, turn order, scores, the Mondle pool, the closing
// round, the pause, the turn clock and the computer's pacing), behind GameSeats, its view of the seats.
#pragma once

#include "server/computer.h"
#include "server/randomsource.h"
#include "server/scoring.h"
#include "server/strong.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>

// What the game needs of the seats: who sits where, and sending to them. Sends to an empty seat
// are dropped.
class GameSeats
{
public:
    virtual void sendTo(int seat, const QByteArray &bytes) = 0;
    // Every seat up to the highest in use but `except` (0: every seat).
    virtual void sendAll(const QByteArray &bytes, int except) = 0;
    virtual bool seatConnected(int seat) const = 0;
    virtual int highestSeat() const = 0;

protected:
    ~GameSeats() = default;
};

// The decision routine of the computer player, chosen by the host.
enum class ComputerPlayer { Classic, Strong };

class Game : public QObject
{
    Q_OBJECT
public:
    static constexpr int SeatCount = 17; // seats 1..17; 17 is never handed out

    // NoGame: before the first game and after a win. BetweenTurns: the pause after a turn (and
    // the moment a game starts). TurnOpen: the current seat may select, throw and bank.
    enum class Phase { NoGame, BetweenTurns, TurnOpen };

    // A seat's part in the game. Kept by seat, so it outlasts a player who leaves.
    struct Player {
        qint32 total = 0;
        qint32 turnPoints = 0;
        bool watching = false;
        qint32 throws = 0;
        qint32 team = 0;
        qint32 turnsTaken = 0;
    };

    Game(GameSeats &seats, RandomSource &random, QObject *parent = nullptr);

    // A request acts only for the seat of the connection it came on; `from` 0 is the server itself.
    static bool boundTo(int from, int seat) { return from == 0 || (from > 0 && from == seat); }

    // Pacing. Bot speed is the computer player's timer interval.
    void setBotSpeed(int ms) { computerplay.setInterval(ms); }
    int botSpeed() const { return computerplay.interval(); }
    void setTurnPause(int ms) { delay.setInterval(ms); }
    void setTurnTime(int ticks) { turnTime = ticks; }
    // Takes effect at the computer's next decision; the strong one's tables are built here or at
    // the game start, never in the middle of a turn.
    void setComputerPlayer(ComputerPlayer player);
    ComputerPlayer computerPlayer() const { return chosen; }

    // Request handlers with the argument text of their message; `from` as for boundTo.
    void startgame(int from, QByteArray args);
    void usedice(int from, QByteArray args);
    void unsetdice(int from, QByteArray args);
    void throwdice(int from, QByteArray args);
    void turndone(int from, QByteArray args);

    // Turn operations; public so tests can drive them.
    void findplayer();
    void getdice(int die);
    void endturn(int seat);
    void checkforwin(int seat);

    // Timer handlers; callable directly.
    void delayTimer();
    void timer2Timer();
    void computerplayTimer();

    // What the session reports as seats change.
    // A player sat down in `seat` (it was empty until now).
    void seatTaken(int seat);
    // The player in `seat` left.
    void seatLeft(int seat);
    // A newcomer logged in to `seat`: the state of a game in progress.
    void welcome(int seat);
    // The watching switch of `seat`: mode "1" watches, "2" plays again; anything else is ignored.
    void setWatching(int seat, const QByteArray &mode);

    // Read-only state.
    Phase phase() const { return state; }
    bool running() const { return state != Phase::NoGame; }
    const Player &player(int seat) const { return players[seat]; }
    int currentSeat() const { return current; }
    int closingSeat() const { return closing; }
    int mondlePool() const { return pool; }
    int diceCount() const { return n; }
    int targetScore() const { return target; }
    const DiceTable &diceTable() const { return dice; }
    bool computerActive() const { return computerplay.isActive(); }
    bool pauseActive() const { return delay.isActive(); }
    bool clockActive() const { return timer2.isActive(); }
    // What the strong player sees of the game for the current seat.
    StrongView strongView() const;

signals:
    // The three-of-a-kind failure in a five-dice game: the host shows this text in a box.
    void scoringWrong(const QString &text);

private:
    void sendTo(int seat, const QByteArray &bytes) { seats.sendTo(seat, bytes); }
    void sendAll(const QByteArray &bytes, int except = 0) { seats.sendAll(bytes, except); }

    void changeDie(int from, QByteArray args, int fromState, int toState, const char *flag);
    int scoreThrow();
    void loseTurnPoints(Player &player);
    void vindleWon(int seat, int restingSeat);
    void decideWinner();
    void finish(int restingSeat);
    int highestTotalSeat() const;
    bool computerPlayed(int seat) const;
    void armComputer();
    void stopComputer();
    void applyComputerMove(const ComputerMove &move);
    ComputerMove computerMove() const;
    bool inRotation(int seat) const;
    void prepareComputer();
    bool turnRequest(int from, int seat) const;

    GameSeats &seats;
    RandomSource &random;
    std::array<Player, SeatCount + 1> players{};

    Phase state = Phase::NoGame;
    bool mondleGame = false;
    bool teamGame = false;
    qint32 target = 10000;
    qint32 n = 5;
    qint32 current = 0;
    qint32 closing = 0;
    qint32 pool = 0;
    qint32 turnClock = 0;
    qint32 turnTime = 300;
    DiceTable dice{};

    // Computer player.
    int computerSteps = 0;
    int pendingThrow = 0;
    ComputerPlayer chosen = ComputerPlayer::Classic;
    std::unique_ptr<StrongBrain> brain; // for the game's dice count and target

    QTimer delay;
    QTimer timer2;
    QTimer computerplay;
};
