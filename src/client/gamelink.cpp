// The player window's game connection: transports, the receive queue and its pacing, requests.
#include "client/gamelink.h"

#include "client/colortext.h"
#include "net/cp1252.h"
#include "net/protocol.h"
#include "net/sock.h"

#include <QTimer>

namespace
{

// How many queue-timer ticks the phrase gate stays closed: it opens on the 101st.
constexpr int PhraseGateTicks = 100;

// Chat and action texts end with "|" and the sender's colour as colour text.
QByteArray withColour(const QString &text, quint32 colour)
{
    return cp1252::encode(text) + '|' + colortext::toText(colour).toLatin1();
}

} // namespace

// ---- Transports -----------------------------------------------------------------------------

SockTransport::SockTransport(QObject *parent) : LinkTransport(parent), sock(new TSock(this))
{
    sock->setObjectName(QStringLiteral("sock"));
    sock->setPortName(QString::number(proto::GamePort));
    connect(sock, &TSock::OnRead, this, [this](TSock *, int) {
        try {
            emit received(sock->Receive());
        } catch (const ESockException &) {
            // A handle already gone has nothing left to read; its end is reported on its own.
        }
    });
    connect(sock, &TSock::OnInfo, this, [this](TSock *, int code, const QString &msg) { sockInfo(code, msg); });
    connect(sock, &TSock::OnConnect, this, [this] { made = true; });
}

SockTransport::~SockTransport()
{
    // The socket reports its closing while being destroyed; nobody must hear it.
    sock->disconnect(this);
}

void SockTransport::open(const QString &host, quint16 port)
{
    sock->setHostName(host);
    sock->setPortName(QString::number(port));
    sock->Open();
}

void SockTransport::send(const QByteArray &bytes)
{
    sock->Send(bytes);
}

void SockTransport::close()
{
    made = false; // closed from here: not an end to report
    sock->disconnect(this);
    sock->Close();
}

void SockTransport::sockInfo(int code, const QString &msg)
{
    // A connection that ended, whether closed or reset by the peer, ends the game; a connection
    // that never came about leaves the window open and unconnected.
    if (msg == QLatin1String("Socket Closed") || (code == siError && made)) emit ended();
}

void LoopTransport::open(const QString &toHost, quint16 toPort)
{
    if (!failure.isEmpty()) throw ESockException(failure);
    host = toHost;
    port = toPort;
    opened = true;
}

void LoopTransport::send(const QByteArray &bytes)
{
    if (!failure.isEmpty()) throw ESockException(failure);
    sent += bytes;
}

QByteArrayList LoopTransport::takeSent()
{
    QByteArrayList messages;
    wire::Splitter splitter;
    splitter.feed(sent, messages);
    sent.clear();
    return messages;
}

// ---- The link -------------------------------------------------------------------------------

GameLink::GameLink(std::unique_ptr<LinkTransport> transport, QObject *parent)
    : QObject(parent), conn(transport ? std::move(transport) : std::make_unique<SockTransport>()),
      Sock11(new TSock(this)), Timer1(new QTimer(this))
{
    connect(conn.get(), &LinkTransport::received, this, [this](const QByteArray &bytes) {
        if (!closed) receiveBytes(bytes);
    });
    connect(conn.get(), &LinkTransport::ended, this, &GameLink::transportEnded);
    Sock11->setObjectName(QStringLiteral("Sock11"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &GameLink::Timer1Timer);
}

GameLink::~GameLink()
{
    conn->disconnect(this);
    Sock11->disconnect(this);
}

void GameLink::openGame(const QString &host, quint16 port)
{
    try {
        conn->open(host, port);
    } catch (const ESockException &e) {
        // An unknown host name; the window stays unconnected.
        emit failed(e.text);
    }
}

void GameLink::openLobby(quint16 port)
{
    Sock11->setHostName(QStringLiteral("127.0.0.1"));
    Sock11->setPortName(QString::number(port));
    try {
        Sock11->Open();
    } catch (const ESockException &) {
        // No lobby is no problem for the game.
    }
}

void GameLink::receiveBytes(const QByteArray &bytes)
{
    const qsizetype before = queue.size();
    const bool fits = splitter.feed(bytes, MaxPending, [this](QByteArray &&message) {
        if (queue.size() == MaxQueued || message.size() > MaxQueuedBytes - queuedBytes) return false;
        queuedBytes += message.size();
        queue.append(std::move(message));
        return true;
    });
    if (!fits) {
        // A server that floods or never ends a message would make the window grow without bound.
        queue.clear();
        queuedBytes = 0;
        splitter = wire::Splitter();
        shutDown();
        conn->close();
        emit overrun();
        return;
    }
    if (queue.size() > before) startQueueTimer();
}

void GameLink::transportEnded()
{
    if (closed) return;
    // What the server said before going away ("CMD_full+" for one) is still handed on first, and
    // an open message box is answered first.
    closePending = true;
    if (queue.isEmpty() && modalDepth == 0) {
        shutDown();
        emit connectionEnded();
    } else {
        startQueueTimer();
    }
}

bool GameLink::queueTimerActive() const
{
    return Timer1->isActive();
}

void GameLink::startQueueTimer()
{
    // The timer runs only while there is something to count or hand on, so an idle window sleeps.
    if (closed || modalDepth > 0) return;
    if ((!queue.isEmpty() || !phraseGate || closePending) && !Timer1->isActive()) Timer1->start();
}

void GameLink::Timer1Timer()
{
    if (closed || modalDepth > 0) {
        Timer1->stop();
        return;
    }
    if (!queue.isEmpty()) {
        const QByteArray message = queue.takeFirst();
        queuedBytes -= message.size();
        emit messageArrived(message);
    }
    if (closed) return;

    if (!phraseGate && ++gateTicks > PhraseGateTicks) {
        phraseGate = true;
        gateTicks = 0;
    }
    if (closePending && queue.isEmpty()) {
        shutDown();
        emit connectionEnded();
        return;
    }
    if (queue.isEmpty() && phraseGate) Timer1->stop();
}

void GameLink::hold()
{
    ++modalDepth;
}

void GameLink::release()
{
    --modalDepth;
    startQueueTimer();
}

void GameLink::shutDown()
{
    closed = true;
    Timer1->stop();
}

// ---- Requests -------------------------------------------------------------------------------

void GameLink::send(const QByteArray &message)
{
    try {
        conn->send(message);
    } catch (const ESockException &e) {
        emit failed(e.text);
    }
}

void GameLink::sendLogin(int seat, const QString &name)
{
    send(wire::message(proto::LoginInfo, {wire::num(seat), QByteArray(proto::Version), cp1252::encode(name)}));
}

void GameLink::sendChat(int seat, const QString &text, quint32 colour)
{
    send(wire::message(proto::Chat, {wire::num(seat), withColour(text, colour)}));
}

void GameLink::sendAction(int seat, const QString &text, quint32 colour)
{
    send(wire::message(proto::Action, {wire::num(seat), withColour(text, colour)}));
}

bool GameLink::sendPhrase(int seat, const QString &text, quint32 colour)
{
    if (!phraseGate) return false;
    sendAction(seat, text, colour);
    phraseGate = false;
    gateTicks = 0;
    startQueueTimer();
    return true;
}

void GameLink::useDie(int seat, int die)
{
    send(wire::message(proto::UseDice, {wire::num(seat), wire::num(die)}));
}

void GameLink::unsetDie(int seat, int die)
{
    send(wire::message(proto::UnsetDice, {wire::num(seat), wire::num(die)}));
}

void GameLink::throwDice(int seat)
{
    send(wire::message(proto::ThrowDice, {wire::num(seat)}));
}

void GameLink::endTurn(int seat)
{
    send(wire::message(proto::TurnDone, {wire::num(seat)}));
}

void GameLink::startGame(const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                         const QByteArray &dice, const QString &name)
{
    send(wire::message(proto::StartGame, {mondle, team, target, dice, cp1252::encode(name)}));
}

void GameLink::justWatch(int seat, bool watch)
{
    send(wire::message(proto::JustWatch, {wire::num(seat), watch ? "1" : "2"}));
}

void GameLink::kick(int requester, int seat)
{
    send(wire::message(proto::KickHim, {wire::num(requester), wire::num(seat), ""}));
}
