// Player window start-up and connection: the command line, hosting and joining, the lobby link,
// the receive queue with its timer, the dispatch table and the ways the window closes.
#include "client/colortext.h"
#include "client/cp1252.h"
#include "client/sounds.h"
#include "client/tchat.h"
#include "net/protocol.h"
#include "net/sock.h"
#include "server/tserver.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace
{

// How many queue-timer ticks the phrase gate stays closed: it opens on the 101st.
constexpr int PhraseGateTicks = 100;

struct DispatchRow {
    const char *name;
    void (Tchat::*handler)(const QByteArray &data);
};

} // namespace

void Tchat::processparams()
{
    if (paramsProcessed) return;
    paramsProcessed = true;

    label_mondle->clear();
    button_start->hide();
    StartGame1->setEnabled(false);

    const QStringList &params = options.arguments;
    if (params.isEmpty()) {
        addlinetochat(QStringLiteral("Loading Solo Game..Please wait."), colortext::Gray);
        emit downloadWindowRequested();
        client.hostAddress = QStringLiteral("127.0.0.1");
        client.ownName = QStringLiteral("You");
        hostpress();
        return;
    }

    addlinetochat(QStringLiteral("Loading Multi-player Game.. Please Wait."), colortext::Gray);
    if (params.size() < 3) return; // a name, or a name and an address: nothing to connect with
    // Parameters after the third are ignored.
    client.ownName = params[0];
    client.hostAddress = params[1];
    if (params[2] == QLatin1String("true")) {
        if (!hostpress()) return;
    } else {
        joinpress();
    }
    openLobbyLink();
}

bool Tchat::hostpress()
{
    Q_ASSERT(server);
    if (!server) return false;
    try {
        server->setListenAddress(options.listenAddress);
        server->setPortName(QString::number(options.gamePort));
        server->startListening();
    } catch (const ESockException &e) {
        messageBox(QMessageBox::Critical, e.text);
        return false;
    }
    client.isHost = true;
    // The host's own window always plays through the loopback address.
    openGameConnection(QStringLiteral("127.0.0.1"), server->listeningPort());
    showHostControls();
    return true;
}

void Tchat::joinpress()
{
    openGameConnection(client.hostAddress, options.gamePort);
}

void Tchat::openGameConnection(const QString &host, quint16 port)
{
    sock->setHostName(host);
    sock->setPortName(QString::number(port));
    try {
        sock->Open();
    } catch (const ESockException &e) {
        // An unknown host name; the window stays unconnected.
        messageBox(QMessageBox::Critical, e.text);
    }
}

void Tchat::openLobbyLink()
{
    // Held open for the life of the program so the lobby sees the game running; nothing is sent.
    Sock11->setHostName(QStringLiteral("127.0.0.1"));
    Sock11->setPortName(QString::number(options.lobbyPort));
    try {
        Sock11->Open();
    } catch (const ESockException &) {
        // No lobby is no problem for the game.
    }
}

void Tchat::sockRead(TSock *, int)
{
    if (closed) return;
    try {
        receiveBytes(sock->Receive());
    } catch (const ESockException &) {
        // A handle already gone has nothing left to read; its end is reported on its own.
    }
}

void Tchat::receiveBytes(const QByteArray &bytes)
{
    if (splitter.feed(bytes, queue) > 0) startQueueTimer();
}

void Tchat::sockInfo(TSock *, int code, const QString &msg)
{
    // A connection that ended, whether closed or reset by the peer, ends the window; a connection
    // that never came about leaves it open and unconnected.
    const bool ended = msg == QLatin1String("Socket Closed") || (code == siError && gameConnectionMade);
    if (!ended || closed) return;
    // What the server said before going away ("CMD_full+" for one) is still shown first, and an
    // open message box is answered first.
    closePending = true;
    if (queue.isEmpty() && modalDepth == 0)
        closeWindow();
    else
        startQueueTimer();
}

void Tchat::closeWindow()
{
    closed = true;
    Timer1->stop();
    close();
}

bool Tchat::queueTimerActive() const
{
    return Timer1->isActive();
}

void Tchat::startQueueTimer()
{
    // The timer runs only while there is something to count or handle, so an idle window sleeps.
    if (closed || modalDepth > 0) return;
    if ((!queue.isEmpty() || !client.phraseGate || closePending) && !Timer1->isActive()) Timer1->start();
}

void Tchat::Timer1Timer()
{
    if (closed || modalDepth > 0) {
        Timer1->stop();
        return;
    }
    const QByteArray message = queue.isEmpty() ? QByteArray() : queue.takeFirst();
    dispatch(message);
    if (closed) return;

    if (!client.phraseGate) {
        ++client.gateTicks;
        if (client.gateTicks > PhraseGateTicks) {
            client.phraseGate = true;
            client.gateTicks = 0;
        }
    }
    if (closePending && queue.isEmpty()) {
        closeWindow();
        return;
    }
    if (queue.isEmpty() && client.phraseGate) Timer1->stop();
}

void Tchat::dispatch(const QByteArray &message)
{
    // Tried in this order; the first equal name runs.
    static const DispatchRow rows[] = {
        {proto::SendLoginInfo, &Tchat::sendloginfo},
        {proto::Chat, &Tchat::chatMessage},
        {proto::Me, &Tchat::chatrecieved},
        {proto::NewPlayerInfo, &Tchat::playerInfo},
        {proto::ExistingPlayers, &Tchat::playerInfo},
        {proto::PlayerDisconnected, &Tchat::playerLeft},
        {proto::StartGame, &Tchat::gameStarted},
        {proto::NextPlayer, &Tchat::nextTurn},
        {proto::EndTurn, nullptr},
        {proto::Winner, &Tchat::winner},
        {proto::Dice, &Tchat::diePlaced},
        {proto::TurnScore, &Tchat::runningTurnScore},
        {proto::UDice, &Tchat::dieSetAside},
        {proto::HisScore, &Tchat::turnResult},
        {proto::Pondle, &Tchat::pondled},
        {proto::FWinner, &Tchat::vindleWin},
        {proto::NotEnough, &Tchat::notEnough},
        {proto::RollDice, &Tchat::rollDice},
        {proto::TimeUp, &Tchat::timeUp},
        {proto::HaveWrongVersion, &Tchat::haveWrongVersion},
        {proto::WrongVersion, &Tchat::wrongVersion},
        {proto::Full, &Tchat::gameFull},
        {proto::MondlePoints, &Tchat::mondlePoints},
        {proto::JustWatching, &Tchat::watcherChange},
        {proto::LoadScores, &Tchat::loadScores},
        {proto::TeammateScore, &Tchat::teamScores},
        {proto::TeamWinner, &Tchat::teamWinner},
        {proto::LoadStats, &Tchat::gameDescription},
    };

    const wire::Command command = wire::splitCommand(message);
    if (command.name.isEmpty()) return;
    for (const DispatchRow &row : rows) {
        if (command.name == row.name) {
            if (row.handler) // the end-of-turn notice needs nothing
                (this->*row.handler)(command.args);
            return;
        }
    }
}

void Tchat::chatMessage(const QByteArray &data)
{
    chatrecieved(data);
    if (label_playername[2]->text() == QLatin1String("Vave")) klottalk();
}

void Tchat::notEnough(const QByteArray &)
{
    status1->setText(QStringLiteral("First score must be 350 or more."));
}

void Tchat::rollDice(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (seat) sounds->diceRolled(*seat, client.ownSeat);
}

void Tchat::timeUp(const QByteArray &)
{
    addlinetochat(QStringLiteral("Time is up!"), colortext::Gray);
}

void Tchat::haveWrongVersion(const QByteArray &data)
{
    addlinetochat(cp1252::decode(data) + QStringLiteral(" has a different version of the game then you."),
                  colortext::Silver);
}

void Tchat::wrongVersion(const QByteArray &)
{
    addlinetochat(QStringLiteral("You have a different version then the host."), colortext::Silver);
}

void Tchat::gameFull(const QByteArray &)
{
    messageBox(QMessageBox::Information, QStringLiteral("The Game is full, Disconnecting.."));
    closeWindow();
}

void Tchat::mondlePoints(const QByteArray &data)
{
    label_mondle->setText(QStringLiteral("Mondle Points: ") + cp1252::decode(data));
}

void Tchat::sendloginfo(const QByteArray &data)
{
    const auto seat = wire::toInt(data);
    if (!seat) return;
    client.ownSeat = *seat;
    client.connected = true;
    // Seat 1 steers the game, also on a server that no player hosts.
    if (client.ownSeat == 1) showHostControls();
    sendToServer(wire::message(proto::LoginInfo, {wire::num(client.ownSeat), QByteArray(proto::Version),
                                                  cp1252::encode(client.ownName)}));
}

void Tchat::sendToServer(const QByteArray &message)
{
    try {
        sock->Send(message);
    } catch (const ESockException &e) {
        messageBox(QMessageBox::Critical, e.text);
    }
}
