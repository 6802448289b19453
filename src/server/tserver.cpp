// Game server session: listening, seating, the receive queue and its dispatch to the session or
// the game, logins, chat and action relay, the watching switch, removing a player and leaving.
#include "server/tserver.h"

#include "net/protocol.h"
#include "net/sock.h"

#include <algorithm>
#include <utility>

using wire::cutField;
using wire::message;
using wire::num;
using wire::toInt;

namespace
{

// A seated peer over the socket layer.
class SockConnection : public ServerConnection
{
public:
    explicit SockConnection(TSock *s) : sock(s) {}
    bool send(const QByteArray &bytes) override { return sock->Send(bytes); }
    void close() override { sock->Close(); }
    TSock *sock;
};

// A request's command word and the handler that takes its argument text.
template <class Owner> struct Route {
    const char *name;
    void (Owner::*handler)(int, QByteArray);
};

bool validSeat(int s)
{
    return s >= 1 && s <= 16;
}

} // namespace

TServer::TServer(RandomSource &random, QObject *parent) : QObject(parent), engine(*this, random)
{
    connect(&engine, &Game::scoringWrong, this, &TServer::scoringWrong);

    Sock1 = new TSock(this);
    Sock1->setPortName(QString::number(proto::GamePort));
    connect(Sock1, &TSock::OnAccept, this, [this](TSock *) { Sock1Accept(); });

    socktimer.setTimerType(Qt::PreciseTimer);
    socktimer.setSingleShot(true);
    connect(&socktimer, &QTimer::timeout, this, &TServer::socktimerTimer);
    logintimer.setSingleShot(true);
    connect(&logintimer, &QTimer::timeout, this, &TServer::logintimerTimer);
    sinceDispatch.start();
    clock.start();
}

TServer::~TServer()
{
    // The sockets are children of their listeners and close silently when destroyed.
    qDeleteAll(sockConnections);
    sockConnections.clear();
}

void TServer::setPortName(const QString &port)
{
    Sock1->setPortName(port);
}

void TServer::setListenAddress(const QString &address)
{
    moreAddresses.clear();
    for (const QString &part : address.split(u','))
        if (!part.trimmed().isEmpty()) moreAddresses.append(part.trimmed());
    Sock1->setHostName(moreAddresses.isEmpty() ? QString() : moreAddresses.takeFirst());
}

void TServer::startListening()
{
    Sock1->setListen(true);
    try {
        for (int i = 0; i < moreAddresses.size(); ++i) {
            if (i == moreListeners.size()) {
                // Kept for the server's life: connections it accepts are its children.
                auto *l = new TSock(this);
                connect(l, &TSock::OnAccept, this, &TServer::acceptFrom);
                moreListeners.append(l);
            }
            TSock *l = moreListeners[i];
            l->setHostName(moreAddresses[i]);
            l->setPortName(QString::number(Sock1->localPort())); // the same port as the first
            l->setListen(true);
        }
    } catch (const ESockException &) {
        stopListening();
        throw;
    }
}

void TServer::stopListening()
{
    if (Sock1->Listen()) Sock1->setListen(false);
    for (TSock *l : std::as_const(moreListeners)) {
        if (l->Listen())
            l->setListen(false);
        else
            l->Close(); // a failed bind keeps its handle
    }
}

quint16 TServer::listeningPort() const
{
    return Sock1->localPort();
}

void TServer::closeAll()
{
    stopListening();
    for (int s = 1; s <= highest; ++s)
        disconnectsock(s);
}

// ---- Sockets --------------------------------------------------------------------------------

void TServer::Sock1Accept()
{
    acceptFrom(Sock1);
}

void TServer::acceptFrom(TSock *listener)
{
    TSock *sock = listener->Accept();
    if (!sock) return;
    auto *conn = new SockConnection(sock);
    sockConnections.insert(sock, conn);
    connect(sock, &TSock::OnRead, this, [this](TSock *s, int) { Sock1Read(s); });
    connect(sock, &TSock::OnDisconnect, this, &TServer::tempsockDisconnect);
    connect(sock, &TSock::OnInfo, this, &TServer::tempsockInfo);
    connectionAccepted(conn);
}

void TServer::Sock1Read(TSock *sock)
{
    ServerConnection *conn = sockConnections.value(sock);
    if (!conn) return;
    try {
        connectionData(conn, sock->Receive());
    } catch (const ESockException &) {
        // Nothing buffered on a closed handle: nothing to hand on.
    }
}

void TServer::tempsockDisconnect(TSock *sock)
{
    ServerConnection *conn = sockConnections.value(sock);
    if (conn && seatOf(conn)) sock->Close();
}

void TServer::tempsockInfo(TSock *sock, int code, const QString &msg)
{
    if (msg == QLatin1String("Socket Closed")) {
        ServerConnection *conn = sockConnections.take(sock);
        if (!conn) return;
        connectionClosed(conn);
        delete conn;
        sock->deleteLater();
    } else if (code == siError && sockConnections.contains(sock)) {
        // A connection that ends with an error (a reset) leaves like one that closed.
        sock->Close();
    }
}

// ---- Connection seam ------------------------------------------------------------------------

int TServer::connectionAccepted(ServerConnection *conn)
{
    int candidate = 0;
    if (highest == 0) {
        highest = 1;
        candidate = 1;
    } else {
        for (int k = 1; k <= highest && !candidate; ++k)
            if (!seats[k].connected) candidate = k;
        if (!candidate) candidate = highest;
    }
    if (candidate > 15) {
        try {
            conn->send(message(proto::Full, {""}));
        } catch (const std::exception &) {
        }
        conn->close();
        return 0;
    }
    int seat = candidate;
    if (seats[candidate].connected) seat = ++highest;

    seats[seat].connected = true;
    seats[seat].connection = conn;
    links[seat] = Link{};
    links[seat].loginDue = clock.elapsed() + loginDeadline;
    startLogintimer();
    engine.seatTaken(seat);
    sendTo(seat, message(proto::SendLoginInfo, {num(seat)}));
    return seat;
}

void TServer::connectionData(ServerConnection *conn, const QByteArray &bytes)
{
    const int s = seatOf(conn);
    if (!s) return;
    Link &link = links[s];
    // No honest client comes near the limits: a peer past one is dropped as if it had left, and
    // the rest of its read is not even split.
    const bool fits = link.splitter.feed(bytes, MaxPending, [&](QByteArray &&m) {
        if (m.isEmpty()) return true; // would be ignored anyway: not worth a tick
        if (link.queue.size() == MaxQueued) return false;
        enqueue(s, std::move(m));
        return true;
    });
    if (queuedMessages() > 0) startSocktimer();
    if (!fits) drop(conn);
}

void TServer::connectionClosed(ServerConnection *conn)
{
    if (const int s = seatOf(conn)) leave(s);
}

int TServer::seatOf(const ServerConnection *conn) const
{
    for (int s = 1; s <= highest; ++s)
        if (seats[s].connected && seats[s].connection == conn) return s;
    return 0;
}

void TServer::drop(ServerConnection *conn)
{
    const int s = seatOf(conn);
    if (!s) return;
    conn->close();
    // The close normally reports back at once; make sure the seat is freed either way.
    if (seats[s].connected && seats[s].connection == conn) leave(s);
}

void TServer::disconnectsock(int seat)
{
    if (seat >= 1 && seat <= highest && seats[seat].connected && seats[seat].connection)
        drop(seats[seat].connection);
}

// ---- Sending --------------------------------------------------------------------------------

void TServer::sendTo(int seat, const QByteArray &bytes)
{
    Seat &s = seats[seat];
    if (!s.connected || !s.connection) return;
    // A failing peer must not cut a broadcast short for the others.
    try {
        s.connection->send(bytes);
    } catch (const std::exception &) {
    }
}

void TServer::sendAll(const QByteArray &bytes, int except)
{
    for (int s = 1; s <= highest; ++s)
        if (s != except) sendTo(s, bytes);
}

// ---- Queue and dispatch ---------------------------------------------------------------------

void TServer::startSocktimer()
{
    if (socktimer.isActive()) return;
    // One message per 10 ms tick; an idle queue waits for no tick that has not come due.
    const qint64 wait = 10 - sinceDispatch.elapsed();
    socktimer.start(int(std::clamp<qint64>(wait, 0, 10)));
}

// A connection's messages keep the order in which they arrived as long as it sends no more
// than a short burst while it has requests waiting. Past that, each further message gets one tag
// step, so a busy connection is served about once a round among the busy ones and cannot hold
// the others up for its whole backlog.
void TServer::enqueue(int seat, QByteArray message)
{
    Link &link = links[seat];
    quint64 tag = virtualTime;
    if (link.queue.isEmpty()) {
        link.burstLeft = BurstQueued - 1;
    } else if (link.burstLeft > 0) {
        tag = link.lastTag;
        --link.burstLeft;
    } else {
        tag = link.lastTag + 1;
    }
    link.lastTag = tag;
    link.queue.append({std::move(message), seat, tag, arrivals++});
}

int TServer::queuedMessages() const
{
    int count = 0;
    for (const Link &link : links)
        count += int(link.queue.size());
    return count;
}

void TServer::socktimerTimer()
{
    socktimer.stop();
    if (queuedMessages() == 0) return;
    sinceDispatch.restart();
    int next = 0;
    for (int s = 1; s <= highest; ++s) {
        if (links[s].queue.isEmpty()) continue;
        const Queued &head = links[s].queue.first();
        const Queued *best = next ? &links[next].queue.first() : nullptr;
        if (!best || head.tag < best->tag || (head.tag == best->tag && head.arrival < best->arrival))
            next = s;
    }
    const Queued q = links[next].queue.takeFirst();
    virtualTime = q.tag;
    dispatch(q);
    if (queuedMessages() > 0) socktimer.start(10);
}

// ---- Login deadline -------------------------------------------------------------------------

void TServer::startLogintimer()
{
    // Armed for the earliest deadline only while someone has yet to log in.
    qint64 due = -1;
    for (int s = 1; s <= highest; ++s)
        if (seats[s].connected && !links[s].loggedIn && (due < 0 || links[s].loginDue < due))
            due = links[s].loginDue;
    if (due < 0) {
        logintimer.stop();
        return;
    }
    logintimer.start(int(std::clamp<qint64>(due - clock.elapsed(), 0, LoginDeadlineMs * 4)));
}

void TServer::logintimerTimer()
{
    const qint64 now = clock.elapsed();
    for (int s = 1; s <= highest; ++s)
        if (seats[s].connected && !links[s].loggedIn && links[s].loginDue <= now) drop(seats[s].connection);
    startLogintimer();
}

void TServer::dispatch(const Queued &q)
{
    const wire::Command cmd = wire::splitCommand(q.message);
    if (cmd.name.isEmpty()) return;
    // A seat's queue goes with its player, so a request always acts for the connection it came on.
    const int from = q.seat;

    static const Route<TServer> sessionRoutes[] = {
        {proto::LoginInfo, &TServer::receivedlogininfo},
        {proto::KickHim, &TServer::kickhim},
        {proto::Chat, &TServer::chat},
        {proto::Action, &TServer::action},
        {proto::JustWatch, &TServer::justwatch},
    };
    static const Route<Game> gameRoutes[] = {
        {proto::StartGame, &Game::startgame}, {proto::UseDice, &Game::usedice},
        {proto::UnsetDice, &Game::unsetdice}, {proto::ThrowDice, &Game::throwdice},
        {proto::TurnDone, &Game::turndone},
    };
    for (const auto &row : sessionRoutes)
        if (cmd.name == row.name) (this->*row.handler)(from, cmd.args);
    for (const auto &row : gameRoutes)
        if (cmd.name == row.name) (engine.*row.handler)(from, cmd.args);
}

// ---- Requests -------------------------------------------------------------------------------

void TServer::receivedlogininfo(int from, QByteArray args)
{
    const auto s = toInt(cutField(args));
    if (!s || !validSeat(*s) || !Game::boundTo(from, *s) || from == 0) return;
    const QByteArray version = cutField(args);
    const QByteArray &name = args;
    const int seat = *s;

    seats[seat].name = name;
    seats[seat].connected = true;
    if (from == seat && !links[seat].loggedIn) {
        links[seat].loggedIn = true;
        startLogintimer();
    }
    sendAll(message(proto::NewPlayerInfo, {num(seat), name}));
    for (int j = 1; j <= highest; ++j)
        if (j != seat && seats[j].connected)
            sendTo(seat, message(proto::ExistingPlayers, {num(j), seats[j].name}));
    if (version != proto::Version) {
        sendTo(1, message(proto::HaveWrongVersion, {name}));
        sendTo(seat, message(proto::WrongVersion, {""}));
    }
    engine.welcome(seat);
}

void TServer::chat(int from, QByteArray args)
{
    const auto s = toInt(cutField(args));
    if (!s || !validSeat(*s) || !Game::boundTo(from, *s)) return;
    const QByteArray mine = message(proto::Chat, {"You chat: " + args});
    const QByteArray theirs = message(proto::Chat, {seats[*s].name + " chats: " + args});
    for (int j = 1; j <= highest; ++j)
        sendTo(j, j == *s ? mine : theirs);
}

void TServer::action(int from, QByteArray args)
{
    const auto s = toInt(cutField(args));
    if (!s || !validSeat(*s) || !Game::boundTo(from, *s)) return;
    sendAll(message(proto::Me, {seats[*s].name + ' ' + args}));
}

void TServer::justwatch(int from, QByteArray args)
{
    const auto s = toInt(cutField(args));
    if (!s || !validSeat(*s)) return;
    const int seat = *s;
    // A player switches their own seat; the host's window may switch any playing seat.
    if (!(from == seat || (from == 1 && seat <= 6))) return;
    engine.setWatching(seat, args);
}

void TServer::kickhim(int from, QByteArray args)
{
    const auto requester = toInt(cutField(args));
    const auto target = toInt(cutField(args));
    if (!requester || !target || *requester != 1 || from != 1 || !validSeat(*target)) return;
    disconnectsock(*target);
}

void TServer::leave(int seat)
{
    Seat &s = seats[seat];
    if (!s.connected) return;
    const QByteArray name = s.name;
    sendAll(message(proto::PlayerDisconnected, {num(seat), name}), seat);
    s.connected = false;
    s.connection = nullptr;
    s.name.clear();
    // What it still had queued goes with it: no tick is spent on it.
    links[seat] = Link{};
    if (queuedMessages() == 0) socktimer.stop();
    startLogintimer();
    engine.seatLeft(seat);
}
