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
