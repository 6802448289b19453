// Player window actions: the player's moves with their questions, starting a game, watching, the
// host's seat pop-up, the keyboard's moves, and the options these follow.
#include "client/boardmodel.h"
#include "client/chatinput.h"
#include "client/gamekeys.h"
#include "client/sounds.h"
#include "client/tchat.h"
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
    connect(form, &Tgamestartform::startRequested, this,
            [this](const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                   const QByteArray &diceCount) {
                board.startgame(mondle, team, target, diceCount);
                emit settingsChanged(); // the start choices are kept for the next run
            });
}

// ---- The own move -------------------------------------------------------------------------

// With the alert on, a move asks first; anything but Yes keeps the move back.
bool Tchat::confirmed(const QString &question)
{
    return !EndTurnAlert1->isChecked() ||
           messageBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Tchat::button_throwdiceClick()
{
    if (!confirmed(ThrowQuestion)) return;
    board.throwDice();
    mychat->setFocus();
}

void Tchat::button_endturnClick()
{
    if (!confirmed(EndTurnQuestion)) return;
    board.endTurn();
    mychat->setFocus();
}

// ---- Starting and watching ----------------------------------------------------------------

void Tchat::FlatButton1Click()
{
    if (board.connected())
        emit gameStartWindowRequested();
    else
        messageBox(QMessageBox::NoIcon, QStringLiteral("you are not connected"));
}

void Tchat::StartGame1Click()
{
    if (board.connected()) emit gameStartWindowRequested();
}

// ---- The host's seat pop-up ---------------------------------------------------------------

void Tchat::label_playername2ContextPopup(int seat)
{
    for (QAction *a : {RemoveFromGame1, SetToJustWatch1, UnsetJustWatch1})
        a->setEnabled(board.hostControls());
    RemoveFromGame1->setData(seat);
}

void Tchat::RemoveFromGame1Click()
{
    board.kicking(RemoveFromGame1->data().toInt());
}

void Tchat::SetToJustWatch1Click()
{
    board.setSeatWatching(RemoveFromGame1->data().toInt(), true);
}

void Tchat::UnsetJustWatch1Click()
{
    board.setSeatWatching(RemoveFromGame1->data().toInt(), false);
}

// ---- Options ------------------------------------------------------------------------------

void Tchat::setPlaySounds(bool on)
{
    Playsounds1->setChecked(on);
}

void Tchat::setTurnSounds(int choice)
{
    (choice == BoardModel::Classic ? Classic1 : choice == BoardModel::New ? New1 : Dice1)->setChecked(true);
}

void Tchat::setBotSpeed(int ms)
{
    (ms == 1000 ? Slow1 : ms == 500 ? Fast1 : Normal1)->setChecked(true);
}

int Tchat::botSpeed() const
{
    return Slow1->isChecked() ? 1000 : Fast1->isChecked() ? 500 : 750;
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
            if (dice[n]->isVisible()) board.dice1Click(n);
        });
        dice[n]->installEventFilter(this);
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
                board.dice1Click(n);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tchat::dieDescription(int n)
{
    static const char *const faces[] = {"blank", "one", "two", "three", "four", "five", "six"};
    const BoardModel::Die &d = board.die(n);
    const int face = d.face >= 0 && d.face <= 6 ? d.face : 0;
    QString where;
    if (d.mark == QLatin1String("c"))
        where = QStringLiteral(", set aside");
    else if (d.mark == QLatin1String("o"))
        where = d.kept() ? QStringLiteral(", kept") : QStringLiteral(", on the table");
    const QString text = QLatin1String(faces[face]) + where + QStringLiteral(" (Alt+%1)").arg(n);
    if (dice[n]->accessibleDescription() != text) dice[n]->setAccessibleDescription(text);
}
