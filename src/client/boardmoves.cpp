// The own player's moves on the board model: the gate that lets a request for the turn go out,
// and the requests of the host's controls.
#include "client/boardmodel.h"

#include "client/gamelink.h"

bool BoardModel::ownMoveOpen() const
{
    return canAct && current == ownSeatNumber && isConnected;
}

void BoardModel::dice1Click(int n)
{
    if (n < 1 || n > 6) return;
    // Dice set aside in earlier throws never react.
    if (!ownMoveOpen() || dice[n].mark != QLatin1String("o")) return;
    const bool kept = dice[n].kept();
    // The server's answer moves the die (and sounds a die kept).
    if (kept)
        link.unsetDie(ownSeatNumber, n);
    else
        link.useDie(ownSeatNumber, n);
    throwButton = true;
    if (kept) cue(QStringLiteral("unset"));
    emit changed();
}

void BoardModel::throwDice()
{
    if (!ownMoveOpen()) return;
    cue(QStringLiteral("dice2"));
    link.throwDice(ownSeatNumber);
    // Open again when a die of the new throw arrives.
    canAct = false;
    throwButton = false;
    emit changed();
}

void BoardModel::endTurn()
{
    if (ownMoveOpen()) {
        canAct = false;
        link.endTurn(ownSeatNumber);
        throwButton = false;
    } else if (ownSeatNumber >= 1 && current == ownSeatNumber) {
        // A throw is on its way. The turn stays this player's so that its dice reopen the move;
        // closing it here would leave the turn stalled until the server's turn clock ran out.
        return;
    }
    current = 0;
    endButton = false;
    throwButton = false;
    turnLight = false;
    emit changed();
}

void BoardModel::startgame(const QByteArray &mondle, const QByteArray &team, const QByteArray &target,
                           const QByteArray &diceCount)
{
    link.startGame(mondle, team, target, diceCount, own);
}

void BoardModel::JustWatch1Click()
{
    if (!isConnected || ownSeatNumber > 6) return;
    // The mark shows what the server last said, so it tells which way to switch.
    link.justWatch(ownSeatNumber, !watchingMark);
}

void BoardModel::setSeatWatching(int seat, bool watch)
{
    if (isConnected && seat >= 1 && seat < 7) link.justWatch(seat, watch);
}

void BoardModel::kicking(int seat)
{
    if (!hostControls() || !isConnected) return;
    link.kick(ownSeatNumber, seat);
}

QString BoardModel::refusal(Move move, int die) const
{
    if (!isConnected) return QStringLiteral("You are not connected.");
    const bool noGame = showBanner || (current == 0 && description.isEmpty());
    if (move == Move::Start) {
        if (!hostControls()) return QStringLiteral("Only the first seat starts a game.");
        if (!startButton) return QStringLiteral("A game is under way.");
        return {};
    }
    if (ownSeatNumber > 6 || watchingMark) return QStringLiteral("You are watching this game.");
    if (noGame) return QStringLiteral("No game is under way.");
    if (move == Move::Die && (die < 1 || die > diceCount()))
        return QStringLiteral("This game has %1 dice.").arg(diceCount());
    if (current != ownSeatNumber) {
        const QString name = seatName(current);
        return name.isEmpty() ? QStringLiteral("It is not your turn.") : QStringLiteral("It is %1's turn.").arg(name);
    }
    if (!canAct) return QStringLiteral("The dice are still rolling.");
    if (move == Move::Throw && !throwButton) return QStringLiteral("Keep a scoring die before you throw.");
    if (move == Move::Die && dice[die].mark != QLatin1String("o"))
        return QStringLiteral("Die %1 was set aside in an earlier throw.").arg(die);
    return {};
}

void BoardModel::showNote(const QString &text)
{
    statusLeft = text;
    emit changed();
}
