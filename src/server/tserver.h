// TServer: the game server. Seats up to sixteen connections, takes logins, relays chat and
// actions, and runs the game (turns, dice, scores, winning, computer player). No widgets.
#pragma once

#include "net/wire.h"
#include "server/computer.h"
#include "server/randomsource.h"
#include "server/scoring.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>

class TSock;

// One peer of the server. A TSock connection in the program; an in-memory peer in tests and
// in the fuzzer. After close() the owner reports the end through TServer::connectionClosed.
class ServerConnection
{
public:
    virtual ~ServerConnection() = default;
    // Throws or returns false when the bytes could not be handed on.
    virtual bool send(const QByteArray &bytes) = 0;
    virtual void close() = 0;
};

class TServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int SeatCount = 17;     // seats 1..17; 17 is never handed out
    static constexpr int MaxPending = 65536; // bytes without a terminator before a peer is dropped
    static constexpr int MaxQueued = 64;     // own messages waiting before a peer is dropped

    struct Seat {
        QByteArray name;
        bool connected = false;
        ServerConnection *connection = nullptr;
        qint32 total = 0;
        qint32 turnPoints = 0;
        bool watching = false;
        qint32 throws = 0;
        qint32 team = 0;
        qint32 turnsTaken = 0;
    };

    explicit TServer(RandomSource &random, QObject *parent = nullptr);
    ~TServer() override;

    // The listening socket `Sock1`. startListening throws ESockException with the socket
    // layer's text ("Listen - Error Binding Socket" when the port is taken).
    void setPortName(const QString &port);
    // Local address to listen on; empty (the default) means every address.
    void setListenAddress(const QString &address);
    void startListening();
    void stopListening();
    quint16 listeningPort() const;
    // Closes every seated connection (program end).
    void closeAll();

    // Pacing. Bot speed is the computer player's timer interval, set directly by the window.
    void setBotSpeed(int ms);
    int botSpeed() const { return computerplay.interval(); }
    void setTurnPause(int ms) { delay.setInterval(ms); }
    void setTurnTime(int ticks) { turnTime = ticks; }

    // Connection seam (what the socket handlers call).
    // Seats a new connection and sends it its seat; a refused one gets "CMD_full+" and is closed.
    int connectionAccepted(ServerConnection *conn);
    void connectionData(ServerConnection *conn, const QByteArray &bytes);
    void connectionClosed(ServerConnection *conn);

    // Socket handlers.
    void Sock1Accept();
    void Sock1Read(TSock *sock);
    void tempsockDisconnect(TSock *sock);
    void tempsockInfo(TSock *sock, int code, const QString &msg);

    // Timer handlers; callable directly.
    void socktimerTimer();
    void delayTimer();
    void timer2Timer();
    void computerplayTimer();

    // Request handlers with the argument text of their message. `from` is the seat of the
    // connection the request came on; 0 for the server's own calls (the computer player).
    void receivedlogininfo(int from, QByteArray args);
    void chat(int from, QByteArray args);
    void action(int from, QByteArray args);
    void kickhim(int from, QByteArray args);
    void justwatch(int from, QByteArray args);
    void startgame(int from, QByteArray args);
    void usedice(int from, QByteArray args);
    void unsetdice(int from, QByteArray args);
    void throwdice(int from, QByteArray args);
    void turndone(int from, QByteArray args);

    // Game operations.
    void findplayer();
    void disconnectsock(int seat);

    // Read-only state, for the window layer and tests.
    const Seat &seat(int s) const { return seats[s]; }
    int highestSeat() const { return highest; }
    bool gameRunning() const { return running; }
    int currentSeat() const { return current; }
    int closingSeat() const { return closing; }
    int mondlePool() const { return pool; }
    int diceCount() const { return n; }
    int targetScore() const { return target; }
    const DiceTable &diceTable() const { return dice; }
    int queuedMessages() const { return int(queue.size()); }
    bool computerActive() const { return computerplay.isActive(); }
    bool pauseActive() const { return delay.isActive(); }
    bool clockActive() const { return timer2.isActive(); }

signals:
    // The three-of-a-kind failure in a five-dice game: the host shows this text in a box.
    void scoringWrong(const QString &text);

private:
    struct Queued {
        QByteArray message;
        int seat;     // seat of the connection it came on
        quint64 conn; // that connection's serial, so a later occupant cannot inherit it
    };
    struct Link {
        wire::Splitter splitter;
        quint64 serial = 0;
        int queued = 0;
    };

    void dispatch(const Queued &q);
    bool boundTo(int from, int seat) const;
    int seatOf(const ServerConnection *conn) const;
    void sendTo(int seat, const QByteArray &bytes);
    void sendAll(const QByteArray &bytes, int except = 0);
    void leave(int seat);
    void drop(ServerConnection *conn);

    void getdice(int die);
    void changeDie(int from, QByteArray args, int fromState, int toState, const char *flag);
    void vindleWon(int seat);
    void endturn(int seat);
    void checkforwin(int seat);
    bool computerPlayed(int seat) const;
    void armComputer();
    void stopComputer();
    void decideWinner();
    int highestTotalSeat() const;
    void applyComputerMove(const ComputerMove &move);
    bool turnRequest(int from, int seat) const;
    void startSocktimer();

    RandomSource &random;
    TSock *Sock1 = nullptr;
    QHash<TSock *, ServerConnection *> sockConnections;
    QElapsedTimer sinceDispatch;
    std::array<Seat, SeatCount + 1> seats{};
    std::array<Link, SeatCount + 1> links{};
    quint64 nextSerial = 1;
    int highest = 0;
    QList<Queued> queue;

    // Game state.
    bool running = false;
    bool turnOpen = false; // a turn is in progress: not paused between turns, not decided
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

    QTimer socktimer;
    QTimer delay;
    QTimer timer2;
    QTimer computerplay;
};
