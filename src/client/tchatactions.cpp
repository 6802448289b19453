// Player window actions: the player's moves (dice, throw, end turn), starting a game, watching,
// the host's seat pop-up, the keyboard's moves, and the options these follow.
#include "client/chatinput.h"
#include "client/cp1252.h"
#include "client/gamekeys.h"
#include "client/sounds.h"
#include "client/tchat.h"
#include "net/protocol.h"
#include "server/tserver.h"
#include "windows/gamestart.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace
{

// Where a die selected in this throw sits: the side column at the table's left edge.
constexpr int SideColumnLeft = 3;

const QString ThrowQuestion = QStringLiteral(
    "Are you sure you want to throw the dice? Any dice that are not selected will be thrown. ");
const QString EndTurnQuestion =
    QStringLiteral("Are you sure you want to end your turn? Any dice that are not selected will not be "
                   "counted in your score. \nYou can turn off this alert under Options.");

} // namespace

void Tchat::setGameStartWindow(Tgamestartform *form)
{
    gamestartform = form;
    connect(this, &Tchat::gameStartWindowRequested, form, [this] { gamestartform->showCentredOn(this); });
    connect(form, &Tgamestartform::startRequested, this, &Tchat::startgame);
}

bool Tchat::ownMoveOpen() const
{
    return client.mayAct && client.currentSeat == client.ownSeat && client.connected;
}

void Tchat::showHostControls()
{
    button_start->show();
    StartGame1->setEnabled(true);
}

// ---- The own move -------------------------------------------------------------------------

void Tchat::dice1Click(int n)
{
    if (n < 1 || n > 6) return;
    // Dice set aside in earlier throws never react.
    if (!ownMoveOpen() || diceMark[n] != QLatin1String("o")) return;
    const bool kept = dice[n]->x() == SideColumnLeft;
    // The server's answer moves the die (and sounds a die kept).
    sendToServer(
        wire::message(kept ? proto::UnsetDice : proto::UseDice, {wire::num(client.ownSeat), wire::num(n)}));
    button_throwdice->show();
    if (kept) sounds->ownDieTakenBack();
}

void Tchat::button_throwdiceClick()
{
    if (EndTurnAlert1->isChecked() && messageBox(QMessageBox::Question, ThrowQuestion,
                                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (ownMoveOpen()) {
        sounds->ownThrowSent();
        sendToServer(wire::message(proto::ThrowDice, {wire::num(client.ownSeat)}));
        // Open again when a die of the new throw arrives.
        client.mayAct = false;
        button_throwdice->hide();
    }
    mychat->setFocus();
}

void Tchat::button_endturnClick()
{
    if (EndTurnAlert1->isChecked() && messageBox(QMessageBox::Question, EndTurnQuestion,
                                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (ownMoveOpen()) {
        client.mayAct = false;
        sendToServer(wire::message(proto::TurnDone, {wire::num(client.ownSeat)}));
        button_throwdice->hide();
    } else if (client.ownSeat >= 1 && client.currentSeat == client.ownSeat) {
        // A throw is on its way. The turn stays this player's so that its dice reopen the move;
        // closing it here would leave the turn stalled until the server's turn clock ran out.
        mychat->setFocus();
        return;
    }
    client.currentSeat = 0;
    button_endturn->hide();
    button_throwdice->hide();
    light_turn->hide();
    mychat->setFocus();
}

// ---- Starting and watching ----------------------------------------------------------------

void Tchat::FlatButton1Click()
{
    if (client.connected)
        emit gameStartWindowRequested();
    else
        messageBox(QMessageBox::NoIcon, QStringLiteral("you are not connected"));
}

void Tchat::StartGame1Click()
{
    if (client.connected) emit gameStartWindowRequested();
}

void Tchat::startgame(const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                      const QByteArray &dice)
{
    sendToServer(
        wire::message(proto::StartGame, {mondle, team, target, dice, cp1252::encode(client.ownName)}));
    emit settingsChanged(); // the start choices are kept for the next run
}

void Tchat::JustWatch1Click()
{
    if (!client.connected || client.ownSeat > 6) return;
    // The check mark shows what the server last said, so it tells which way to switch.
    sendToServer(
        wire::message(proto::JustWatch, {wire::num(client.ownSeat), JustWatch1->isChecked() ? "2" : "1"}));
}

// ---- The host's seat pop-up ---------------------------------------------------------------

void Tchat::label_playername2ContextPopup(int seat)
{
    for (QAction *a : {RemoveFromGame1, SetToJustWatch1, UnsetJustWatch1})
        a->setEnabled(hostControls());
    RemoveFromGame1->setData(seat);
}

void Tchat::RemoveFromGame1Click()
{
    kicking(RemoveFromGame1->data().toInt());
}

void Tchat::SetToJustWatch1Click()
{
    const int seat = RemoveFromGame1->data().toInt();
    if (client.connected && seat >= 1 && seat < 7)
        sendToServer(wire::message(proto::JustWatch, {wire::num(seat), "1"}));
}

void Tchat::UnsetJustWatch1Click()
{
    const int seat = RemoveFromGame1->data().toInt();
    if (client.connected && seat >= 1 && seat < 7)
        sendToServer(wire::message(proto::JustWatch, {wire::num(seat), "2"}));
}

void Tchat::kicking(int seat)
{
    if (!hostControls() || !client.connected) return;
    sendToServer(wire::message(proto::KickHim, {wire::num(client.ownSeat), wire::num(seat), ""}));
}

// ---- Options ------------------------------------------------------------------------------

void Tchat::setPlaySounds(bool on)
{
    Playsounds1->setChecked(on);
    sounds->setPlaySounds(on);
}

void Tchat::setTurnSounds(int choice)
{
    sounds->setTurnSounds(choice);
    (choice == SoundPlayer::Classic ? Classic1 : choice == SoundPlayer::New ? New1 : Dice1)->setChecked(true);
}

void Tchat::setBotSpeed(int ms)
{
    botSpeed = ms == 1000 || ms == 500 ? ms : 750;
    (botSpeed == 1000 ? Slow1 : botSpeed == 500 ? Fast1 : Normal1)->setChecked(true);
    // Only the hosted server's computer player follows it; nothing goes over the network.
    if (server) server->setBotSpeed(botSpeed);
}

// ---- Mouse and keyboard -------------------------------------------------------------------

void Tchat::buildKeys()
{
    // Window-wide, so they also work while the chat line has the focus. A hidden die or button
    // cannot be clicked, so its key does nothing either (the buttons' Alt keys are in their
    // captions, which Qt only honours while they show).
    for (int n = 1; n <= 6; ++n) {
        diceKeys[n] = new QShortcut(gamekeys::dieKey(n), this);
        diceKeys[n]->setObjectName(QStringLiteral("dieKey%1").arg(n));
        connect(diceKeys[n], &QShortcut::activated, this, [this, n] {
            if (dice[n]->isVisible()) dice1Click(n);
        });
        dice[n]->installEventFilter(this);
        updateDieDescription(n);
    }
    connect(button_throwdice, &QPushButton::clicked, this, &Tchat::button_throwdiceClick);
    connect(button_endturn, &QPushButton::clicked, this, &Tchat::button_endturnClick);
}

bool Tchat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (int n = 1; n <= 6; ++n) {
            if (watched == dice[n] && mouse->button() == Qt::LeftButton &&
                dice[n]->rect().contains(mouse->position().toPoint())) {
                dice1Click(n);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tchat::updateDieDescription(int n)
{
    static const char *const faces[] = {"blank", "one", "two", "three", "four", "five", "six"};
    const int face = diceFace[n] >= 0 && diceFace[n] <= 6 ? diceFace[n] : 0;
    QString where;
    if (diceMark[n] == QLatin1String("c"))
        where = QStringLiteral(", set aside");
    else if (diceMark[n] == QLatin1String("o"))
        where = dice[n]->x() == SideColumnLeft ? QStringLiteral(", kept") : QStringLiteral(", on the table");
    dice[n]->setAccessibleDescription(QLatin1String(faces[face]) + where +
                                      QStringLiteral(" (Alt+%1)").arg(n));
}
