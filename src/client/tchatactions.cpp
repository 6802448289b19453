// Player window actions: the player's moves with their questions, starting a game, watching, the
// host's seat pop-up, the keyboard's moves, and the options these follow.
#include "client/announcer.h"
#include "client/boardmodel.h"
#include "client/chatinput.h"
#include "client/gamekeys.h"
#include "client/sounds.h"
#include "client/speech.h"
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

// Both questions are shown only through confirmed, so the End Turn Alert item in Options switches
// off the throw question as well as the end-turn one.
const QString ThrowQuestion = QStringLiteral(
    "Are you sure you want to throw the dice? Any dice that are not selected will be thrown. ");
const QString EndTurnQuestion =
    QStringLiteral("Are you sure you want to end your turn? Any dice that are not selected will not be "
                   "counted in your score. \nYou can turn off this alert under Options.");

} // namespace

void Tchat::setGameStartWindow(Tgamestartform *form)
{
    gamestartform = form;
    // The form is the connection's context, so this link goes away with the form; the lambda reads
    // the pointer stored just above.
    connect(this, &Tchat::gameStartWindowRequested, form, [this] { gamestartform->showCentredOn(this); });
    connect(form, &Tgamestartform::startRequested, this,
            [this](const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                   const QByteArray &diceCount) {
                // The form's four choices pass to the board model unchanged, as byte arrays.
                board.startgame(mondle, team, target, diceCount);
                emit settingsChanged(); // the start choices are kept for the next run
            });
}

// ---- The own move -------------------------------------------------------------------------

// With the alert on, a move asks first; anything but Yes keeps the move back.
bool Tchat::confirmed(const QString &question)
{
    // The buttons and their Alt keys all come through here, so unchecking the one EndTurnAlert1
    // item opens no box for either move.
    return !EndTurnAlert1->isChecked() ||
           messageBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Tchat::button_throwdiceClick()
{
    if (!confirmed(ThrowQuestion)) return;
    board.throwDice();
    // The focus goes back to the chat line only after the move was made; a refused question leaves
    // the focus where it was.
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
    // Unconnected, the board's start button explains with a box, while the File item in
    // StartGame1Click does nothing at all.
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
    // All three items take the host state at the moment the pop-up opens, so for anyone but the
    // host they are greyed.
    for (QAction *a : {RemoveFromGame1, SetToJustWatch1, UnsetJustWatch1})
        a->setEnabled(board.hostControls());
    // The seat is stored only on RemoveFromGame1; the two watch items read it from there as well.
    RemoveFromGame1->setData(seat);
}

void Tchat::RemoveFromGame1Click()
{
    board.kicking(RemoveFromGame1->data().toInt());
}

void Tchat::SetToJustWatch1Click()
{
    // Reads the seat the pop-up stored on RemoveFromGame1.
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

// Any choice other than Classic or New checks Dice1.
void Tchat::setTurnSounds(int choice)
{
    (choice == BoardModel::Classic ? Classic1 : choice == BoardModel::New ? New1 : Dice1)->setChecked(true);
}

// For example 600 checks Normal1, and botSpeed then answers 750, so any unlisted speed comes back
// as 750.
void Tchat::setBotSpeed(int ms)
{
    (ms == 1000 ? Slow1 : ms == 500 ? Fast1 : Normal1)->setChecked(true);
}

int Tchat::botSpeed() const
{
    // The reverse of setBotSpeed: with neither Slow1 nor Fast1 checked the answer is 750.
    return Slow1->isChecked() ? 1000 : Fast1->isChecked() ? 500 : 750;
}

bool Tchat::setSpeakEvents(bool on)
{
    const bool done = speech->setEnabled(on);
    // The item is checked only when on was asked and speech took it; any failure, asking on or
    // off, puts the speech's reason in the status note.
    SpeakEvents1->setChecked(on && done);
    if (!done) board.showNote(QStringLiteral("Speech is off: ") + speech->unavailableReason());
    return done;
}

bool Tchat::speakEvents() const
{
    // Answers the speech object's own state, not the menu item's check mark.
    return speech->enabled();
}

void Tchat::speechUnavailable(const QString &reason, bool wasOn)
{
    SpeakEvents1->setChecked(false);
    SpeakEvents1->setEnabled(false);
    SpeakEvents1->setToolTip(reason);
    // The note appears only if speech had been on, so a player who never used speech gets no
    // message, just the greyed item and its tooltip.
    if (wasOn) board.showNote(QStringLiteral("Speech is off: ") + reason);
}

void Tchat::tellPlayer(const QString &text)
{
    // Follows speech's live state, so with speech off the same lines go to the status note.
    if (speech->enabled())
        announcer->tell(text);
    else
        board.showNote(text);
}

// ---- Mouse and keyboard -------------------------------------------------------------------

void Tchat::buildKeys()
{
    // Window-wide, so they also work while the chat line has the focus, and never type into it.
    // A key that cannot act says why instead.
    const auto key = [this](const QKeySequence &sequence, const QString &name, auto action) {
        // Parented to the window, which therefore owns and deletes every shortcut.
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setObjectName(name);
        connect(shortcut, &QShortcut::activated, this, action);
        return shortcut;
    };
    // Wraps an action in the board's refusal check: an empty refusal text runs the action, any
    // other text is told to the player instead.
    const auto move = [this](BoardModel::Move m, int die, auto act) {
        return [this, m, die, act] {
            const QString why = board.refusal(m, die);
            if (why.isEmpty())
                act();
            else
                tellPlayer(why);
        };
    };
    // Slot 0 of diceKeys and dice stays unused; each die also gets this window's event filter for
    // its mouse clicks.
    for (int n = 1; n <= 6; ++n) {
        diceKeys[n] = key(gamekeys::dieKey(n), QStringLiteral("dieKey%1").arg(n),
                          move(BoardModel::Move::Die, n, [this, n] { board.dice1Click(n); }));
        dice[n]->installEventFilter(this);
    }
    // The captions keep their underlined letters; the keys are these, which work while the
    // buttons are hidden too.
    for (QPushButton *b : {button_throwdice, button_endturn, button_start})
        b->setShortcut(QKeySequence());
    // A keyed throw passes the refusal check and then still meets button_throwdiceClick's
    // question, just as a click does.
    key(QKeySequence(Qt::ALT | Qt::Key_T), QStringLiteral("throwKey"),
        move(BoardModel::Move::Throw, 0, [this] { button_throwdiceClick(); }));
    key(QKeySequence(Qt::ALT | Qt::Key_E), QStringLiteral("endTurnKey"),
        move(BoardModel::Move::EndTurn, 0, [this] { button_endturnClick(); }));
    key(QKeySequence(Qt::ALT | Qt::Key_S), QStringLiteral("startKey"),
        move(BoardModel::Move::Start, 0, [this] { FlatButton1Click(); }));
    // The reading keys skip the refusal check; they only report, so they work at any time.
    key(QKeySequence(Qt::ALT | Qt::Key_D), QStringLiteral("diceReadingKey"),
        [this] { tellPlayer(announcer->diceReport()); });
    key(QKeySequence(Qt::ALT | Qt::Key_R), QStringLiteral("scoresReadingKey"),
        [this] { tellPlayer(announcer->scoresReport()); });
    for (int n = 1; n <= 10; ++n)
        key(gamekeys::phraseKey(n), QStringLiteral("phraseKey%1").arg(n), [this, n] { b_phrase1Click(n); });
    // The start button is not connected here; only throw and end turn are.
    connect(button_throwdice, &QPushButton::clicked, this, &Tchat::button_throwdiceClick);
    connect(button_endturn, &QPushButton::clicked, this, &Tchat::button_endturnClick);
}

bool Tchat::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left release inside the die counts, so pressing on a die and dragging off it selects
    // nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (int n = 1; n <= 6; ++n) {
            if (watched == dice[n] && mouse->button() == Qt::LeftButton &&
                dice[n]->rect().contains(mouse->position().toPoint())) {
                board.dice1Click(n);
                // Returning true consumes the release, so the label itself never sees it.
                return true;
            }
        }
    }
    // Every other event and object goes to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

void Tchat::nameDie(int n)
{
    // Built from the die's number and its current face on the board model.
    const QString name = Announcer::dieName(n, board.die(n));
    if (dice[n]->accessibleName() != name) dice[n]->setAccessibleName(name);
}
