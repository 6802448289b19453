// The player window's connection to the game server: the transport, the lobby link, the receive
// queue handed on one message per tick, and every request the player can send. No widgets.
#pragma once

#include "net/wire.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QTimer;
class TSock;

// One game connection, as the link sees it. The socket version is the program's; the in-process
// version lets tests feed the server's bytes and read the requests without sockets.
class LinkTransport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts connecting; throws ESockException when the host cannot be found.
    virtual void open(const QString &host, quint16 port) = 0;
    // Throws ESockException when the bytes cannot be handed on.
    virtual void send(const QByteArray &bytes) = 0;
    // Ends the connection from this side; no end is reported for it.
    virtual void close() = 0;

signals:
    void received(const QByteArray &bytes);
    // The connection ended after it was made, closed or reset by the peer.
    void ended();
};

class SockTransport : public LinkTransport
{
    Q_OBJECT
public:
    explicit SockTransport(QObject *parent = nullptr);
    ~SockTransport() override;
    void open(const QString &host, quint16 port) override;
    void send(const QByteArray &bytes) override;
    void close() override;
    TSock *socket() const { return sock; }

private:
    void sockInfo(int code, const QString &msg);

    TSock *sock;
    bool made = false; // the connection was established once
};

class LoopTransport : public LinkTransport
{
    Q_OBJECT
public:
    using LinkTransport::LinkTransport;
    void open(const QString &host, quint16 port) override;
    void send(const QByteArray &bytes) override;
    void close() override { closed = true; }

    // The server's side: bytes for the window, and the end of the connection.
    void deliver(const QByteArray &bytes) { emit received(bytes); }
    void end() { emit ended(); }
    // Every message sent since the last call, without terminators.
    QByteArrayList takeSent();

    QString host;
    quint16 port = 0;
    bool opened = false;
    bool closed = false;
    QString failure; // when set, open and send throw this text

private:
    QByteArray sent;
};

class GameLink : public QObject
{
    Q_OBJECT
public:
    // What a window takes from its server before it gives up on it. An honest game stays far
    // below: a few dozen messages arrive at once, each a few dozen bytes.
    static constexpr qsizetype MaxPending = 65536;        // bytes without a terminator
    static constexpr qsizetype MaxQueued = 4096;          // messages waiting
    static constexpr qsizetype MaxQueuedBytes = 4 << 20;  // their bytes
    // Without a transport the link talks over a socket.
    explicit GameLink(std::unique_ptr<LinkTransport> transport = {}, QObject *parent = nullptr);
    ~GameLink() override;

    LinkTransport &transport() const { return *conn; }

    // Connects to the game server; a host that cannot be found is reported through `failed`.
    void openGame(const QString &host, quint16 port);
    // Held open for the life of the program so the lobby sees the game running; nothing is sent.
    void openLobby(quint16 port);

    // Cuts bytes into messages at each terminator and queues them.
    void receiveBytes(const QByteArray &bytes);
    // One tick of the queue timer: hands on at most one message and counts the phrase gate.
    void Timer1Timer();
    const QList<QByteArray> &receivedlist() const { return queue; }
    bool queueTimerActive() const;

    // While a modal box is open the queue waits, so messages are still handled in order.
    void hold();
    void release();
    // The window closed: nothing more is handed on.
    void shutDown();
    bool isShutDown() const { return closed; }

    // Requests. Texts travel as Windows-1252; chat and action texts carry the sender's colour.
    void sendLogin(int seat, const QString &name);
    void sendChat(int seat, const QString &text, quint32 colour);
    void sendAction(int seat, const QString &text, quint32 colour);
    // An action from a phrase button: one, then a pause of about a hundred ticks.
    bool sendPhrase(int seat, const QString &text, quint32 colour);
    bool phraseGateOpen() const { return phraseGate; }
    void useDie(int seat, int die);
    void unsetDie(int seat, int die);
    void throwDice(int seat);
    void endTurn(int seat);
    void startGame(const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                   const QByteArray &dice, const QString &name);
    void justWatch(int seat, bool watch);
    void kick(int requester, int seat);

signals:
    // A received message, one per tick, in order.
    void messageArrived(const QByteArray &message);
    // The server went away and everything it said before has been handed on.
    void connectionEnded();
    // A connection could not be opened or a request not sent; the text is the socket layer's.
    void failed(const QString &text);
    // The server sent more than a window takes; the connection was closed from here.
    void overrun();

private:
    void transportEnded();
    void send(const QByteArray &message);
    void startQueueTimer();

    std::unique_ptr<LinkTransport> conn;
    TSock *Sock11; // the link to the local lobby program
    QTimer *Timer1;
    wire::Splitter splitter;
    QList<QByteArray> queue;
    qsizetype queuedBytes = 0;
    bool closePending = false; // the server went away; end once the queue is handled
    bool closed = false;
    int modalDepth = 0;
    bool phraseGate = true;
    int gateTicks = 0;
};
