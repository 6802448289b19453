// TServer: the game server's session. Seats up to sixteen connections, takes logins, queues and
// dispatches requests, relays chat and actions, and hands the game its requests and seat changes.
#pragma once

#include "net/wire.h"
#include "server/game.h"
#include "server/randomsource.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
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

class TServer : public QObject, private GameSeats
{
    Q_OBJECT
public:
    static constexpr int SeatCount = Game::SeatCount;
    static constexpr int MaxPending = 65536;      // bytes without a terminator before a peer is dropped
    static constexpr int MaxQueued = 64;          // own messages waiting before a peer is dropped
    static constexpr int BurstQueued = 4;         // a burst that keeps strict arrival order
    static constexpr int LoginDeadlineMs = 30000; // a connection that has not logged in by then is closed

    struct Seat {
        QByteArray name;
        bool connected = false;
        ServerConnection *connection = nullptr;
    };

    explicit TServer(RandomSource &random, QObject *parent = nullptr);
    ~TServer() override;

    // The listening socket `Sock1`. startListening throws ESockException with the socket
    // layer's text ("Listen - Error Binding Socket" when the port is taken).
    void setPortName(const QString &port);
    // Local addresses to listen on, comma separated, all on one port; empty (the default) means
    // every address, IPv4 and IPv6 on one socket. Each explicit address listens for its own family.
    void setListenAddress(const QString &address);
    void startListening();
    void stopListening();
    quint16 listeningPort() const;
    // Closes every seated connection (program end).
    void closeAll();

    // Pacing, kept by the game. Bot speed is the computer player's timer interval.
    void setBotSpeed(int ms) { engine.setBotSpeed(ms); }
    int botSpeed() const { return engine.botSpeed(); }
    void setTurnPause(int ms) { engine.setTurnPause(ms); }
    void setTurnTime(int ticks) { engine.setTurnTime(ticks); }
    void setComputerPlayer(ComputerPlayer player) { engine.setComputerPlayer(player); }
    // How long a new connection may take to log in; applies to connections accepted from now on.
    void setLoginDeadline(int ms) { loginDeadline = ms; }

    // Connection seam (what the socket handlers call).
    // Seats a new connection and sends it its seat; a refused one gets "CMD_full+" and is closed.
    int connectionAccepted(ServerConnection *conn);
    void connectionData(ServerConnection *conn, const QByteArray &bytes);
    void connectionClosed(ServerConnection *conn);

    // Socket handlers.
    void Sock1Accept();
    // The same for a further listen address.
    void acceptFrom(TSock *listener);
    void Sock1Read(TSock *sock);
    void tempsockDisconnect(TSock *sock);
    void tempsockInfo(TSock *sock, int code, const QString &msg);

    // The receive queue's timer handler; callable directly.
    void socktimerTimer();
    // Closes every connection whose login time is up; callable directly.
    void logintimerTimer();

    // Session request handlers with the argument text of their message. `from` is the seat of
    // the connection the request came on. The game's requests go to game().
    void receivedlogininfo(int from, QByteArray args);
    void chat(int from, QByteArray args);
    void action(int from, QByteArray args);
    void kickhim(int from, QByteArray args);
    void justwatch(int from, QByteArray args);

    void disconnectsock(int seat);

    // Read-only state, for the window layer and tests.
    const Seat &seat(int s) const { return seats[s]; }
    int highestSeat() const override { return highest; }
    int queuedMessages() const;
    Game &game() { return engine; }
    const Game &game() const { return engine; }

signals:
    // The three-of-a-kind failure in a five-dice game: the host shows this text in a box.
    void scoringWrong(const QString &text);

private:
    struct Queued {
        QByteArray message;
        int seat;    // seat of the connection it came on
        quint64 tag; // place in the dispatch order: lowest tag first, then arrival
        quint64 arrival;
    };
    struct Link {
        wire::Splitter splitter;
        QList<Queued> queue; // in arrival order; emptied when the seat's player leaves
        quint64 lastTag = 0; // tag of the newest queued message
        int burstLeft = 0;   // messages still taking lastTag since the queue was last empty
        bool loggedIn = false;
        qint64 loginDue = 0; // on `clock`
    };

    // GameSeats.
    void sendTo(int seat, const QByteArray &bytes) override;
    void sendAll(const QByteArray &bytes, int except = 0) override;
    bool seatConnected(int seat) const override { return seats[seat].connected; }

    void enqueue(int seat, QByteArray message);
    void dispatch(const Queued &q);
    int seatOf(const ServerConnection *conn) const;
    void leave(int seat);
    void drop(ServerConnection *conn);
    void startSocktimer();
    void startLogintimer();

    TSock *Sock1 = nullptr;
    QStringList moreAddresses;    // listen addresses after the first, on Sock1's port
    QList<TSock *> moreListeners; // one per such address, created when first needed
    QHash<TSock *, ServerConnection *> sockConnections;
    QElapsedTimer sinceDispatch;
    QElapsedTimer clock;
    int loginDeadline = LoginDeadlineMs;
    std::array<Seat, SeatCount + 1> seats{};
    std::array<Link, SeatCount + 1> links{};
    int highest = 0;
    quint64 virtualTime = 0; // tag of the message handled last
    quint64 arrivals = 0;
    QTimer socktimer;
    QTimer logintimer;
    Game engine;
};
