// Game engine of the server: game start, turn order, throws, kept dice, banking, the Mondle
// pool, teams, the closing round and winner, the turn clock, and the computer player's pacing.
#include "server/tserver.h"

#include "net/protocol.h"

using wire::cutField;
using wire::message;
using wire::num;
using wire::toInt;

namespace
{
constexpr int FirstScore = 350;
const QByteArray BlackTeam = "The Black Team";
const QByteArray OrangeTeam = "The Orange Team";
} // namespace

bool TServer::computerPlayed(int seat) const
{
    return !seats[seat].connected || seats[seat].watching;
}

void TServer::armComputer()
{
    computerSteps = 0;
    computerplay.start();
}

void TServer::stopComputer()
{
    computerplay.stop();
    computerSteps = 0;
    pendingThrow = 0;
}

// A turn request counts only while a turn is open, for the current seat, from that seat's
// own connection (or from the computer player).
bool TServer::turnRequest(int from, int seat) const
{
    return running && turnOpen && seat == current && boundTo(from, seat);
}

void TServer::getdice(int die)
{
    dice[die].face = int(1 + random.draw(6));
    dice[die].state = Free;
    sendAll(message(proto::Dice, {num(die), num(dice[die].face), "0"}));
}

// ---- Start ----------------------------------------------------------------------------------

void TServer::startgame(int from, QByteArray args)
{
    if (from != 1) return;
    const QByteArray mondle = cutField(args);
    const QByteArray team = cutField(args);
    const QByteArray targetText = cutField(args);
    const QByteArray diceText = cutField(args);
    const QByteArray &name = args;

    delay.stop();
    pool = 0;
    for (int s = 1; s <= 6; ++s) {
        seats[s].total = 0;
        seats[s].turnPoints = 0;
        seats[s].watching = false;
        seats[s].turnsTaken = 0;
    }
    running = true;
    target = toInt(targetText).value_or(10000);
    // Only five or six dice exist; any other count falls back to five like a non-number.
    n = toInt(diceText).value_or(5) == 6 ? 6 : 5;
    mondleGame = mondle == "z";
    teamGame = team == "t";
    sendAll(message(proto::StartGame, {name, mondle, team, num(target), num(n), ""}));
    if (n == 5) dice[6] = {0, SetAside};
    current = int(1 + random.draw(6));
    closing = 0;
    findplayer();
}

// ---- Turn order -----------------------------------------------------------------------------

int TServer::highestTotalSeat() const
{
    int best = 1;
    for (int s = 2; s <= 6; ++s)
        if (seats[s].total > seats[best].total) best = s;
    return best;
}

void TServer::findplayer()
{
    turnOpen = false;
    pendingThrow = 0;
    for (;;) {
        // Advance. Seat 2 is never skipped (the computer plays it); a team game skips no seat.
        // The closing seat is never passed over, even when its player has left.
        do {
            current = current % 6 + 1;
        } while (!teamGame && !seats[current].connected && current != 2 && current != closing);

        if (closing != 0 && current == closing) {
            const int best = highestTotalSeat();
            if (teamGame) {
                if (seats[1].total == seats[2].total) closing = 0;
            } else {
                for (int s = 1; s <= 6; ++s)
                    if (s != best && seats[s].total == seats[best].total) closing = 0;
            }
            if (current == closing) {
                decideWinner();
                return;
            }
            // A tie prolongs the game; an empty closing seat is skipped like any other.
            if (!teamGame && !seats[current].connected && current != 2) continue;
        }
        break;
    }

    seats[current].turnPoints = 0;
    for (int d = 1; d <= n; ++d)
        getdice(d);
    if (checkforvindle(n, dice)) {
        vindleWon(current);
        return;
    }
    seats[current].throws = 0;
    seats[current].turnsTaken += 1;
    turnOpen = true;
    sendAll(message(proto::NextPlayer, {num(current)}));
    if (computerPlayed(current))
        armComputer();
    else
        stopComputer();
    turnClock = turnTime;
    timer2.start();
}

void TServer::decideWinner()
{
    const int best = highestTotalSeat();
    current = 5; // the windows assume seat 5 after a game, too
    running = false;
    if (teamGame)
        sendAll(message(proto::TeamWinner, {seats[1].total > seats[2].total ? BlackTeam : OrangeTeam}));
    else
        sendAll(message(proto::Winner, {num(best)}));
    timer2.stop();
    stopComputer();
}

// Every Vindle ends the game at once: no turn request is handled after it.
void TServer::vindleWon(int seat)
{
    sendAll(message(proto::FWinner, {num(seat)}));
    running = false;
    turnOpen = false;
    timer2.stop();
    stopComputer();
}

// ---- Dice selection -------------------------------------------------------------------------

void TServer::usedice(int from, QByteArray args) { changeDie(from, args, Free, Selected, "1"); }

void TServer::unsetdice(int from, QByteArray args) { changeDie(from, args, Selected, Free, "0"); }

// Moves a die from one state to another if it is in the first; the die is announced either way.
void TServer::changeDie(int from, QByteArray args, int fromState, int toState, const char *flag)
{
    const auto s = toInt(cutField(args));
    const auto d = toInt(args);
    if (!s || !d || !turnRequest(from, *s) || *d < 1 || *d > 6) return;
    Die &die = dice[*d];
    if (die.state == fromState) die.state = toState;
    sendAll(message(proto::Dice, {num(*d), num(die.face), flag}));
}

// ---- Throwing and ending a turn -------------------------------------------------------------

void TServer::throwdice(int from, QByteArray args)
{
    const auto s = toInt(args);
    if (!s || !turnRequest(from, *s)) return;
    const int seat = *s;
    Seat &player = seats[seat];
    player.throws += 1;
    sendAll(message(proto::RollDice, {num(seat)}), seat);

    if (checkforvindle(n, dice)) {
        vindleWon(current);
        current = 0;
        return;
    }

    bool failure = false;
    const int points = scoreSelection(n, dice, &failure);
    if (failure && n == 5) emit scoringWrong(QStringLiteral("scoring is wrong"));

    if (points > 0) {
        player.turnPoints += points;
        sendAll(message(proto::TurnScore, {num(seat), num(player.turnPoints)}));
        bool hotDice = true;
        for (int d = 1; d <= 6; ++d)
            hotDice = hotDice && dice[d].state == SetAside;
        for (int d = 1; d <= n; ++d) {
            if (!hotDice && dice[d].state == SetAside)
                sendAll(message(proto::UDice, {num(d), num(dice[d].face)}));
            else
                getdice(d);
        }
        if (computerPlayed(seat)) armComputer();
        return;
    }

    const bool pondle = player.turnPoints == 0;
    pool = player.turnPoints;
    player.turnPoints = 0;
    if (mondleGame) sendAll(message(proto::MondlePoints, {num(pool)}));
    if (pondle)
        sendAll(message(proto::Pondle, {num(seat)}));
    else
        sendAll(message(proto::HisScore, {num(seat), num(player.total), "0"}));
    endturn(seat);
}

void TServer::turndone(int from, QByteArray args)
{
    const auto s = toInt(args);
    if (!s || !turnRequest(from, *s)) return;
    const int seat = *s;
    Seat &player = seats[seat];

    if (checkforvindle(n, dice)) {
        vindleWon(seat);
        return;
    }

    bool failure = false;
    const int points = scoreSelection(n, dice, &failure);
    if (failure && n == 5) emit scoringWrong(QStringLiteral("scoring is wrong"));
    const bool pondle = player.turnPoints + points == 0;
    bool refused = false;

    if (points > 0 && player.turnPoints + points + player.total < FirstScore) {
        pool = 0;
        if (mondleGame) sendAll(message(proto::MondlePoints, {"0"}));
        player.turnPoints = 0;
        sendAll(message(proto::NotEnough, {num(seat)}));
        refused = true;
    } else if (points > 0) {
        if (player.throws > 0 && pool > 0 && mondleGame) player.turnPoints += pool;
        if (mondleGame) sendAll(message(proto::MondlePoints, {"0"}));
        pool = 0;
        player.turnPoints += points;
        player.total += player.turnPoints;
        if (teamGame)
            for (int mate = player.team; mate <= 6; mate += 2)
                seats[mate].total = player.total;
    } else {
        pool = player.turnPoints;
        if (mondleGame) sendAll(message(proto::MondlePoints, {num(pool)}));
        player.turnPoints = 0;
    }

    const int first = player.team; // the team's roster: first, first + 2, first + 4
    for (int j = 1; j <= highest; ++j) {
        if (pondle) {
            sendTo(j, message(proto::Pondle, {num(seat)}));
        } else if (!refused) {
            sendTo(j, message(proto::HisScore, {num(seat), num(player.total), num(player.turnPoints)}));
            if (teamGame)
                sendTo(j, message(proto::TeammateScore,
                                  {num(player.total), num(first), num(first + 2), num(first + 4), ""}));
        }
    }
    endturn(seat);
}

void TServer::endturn(int seat)
{
    checkforwin(seat);
    turnOpen = false;
    // The turn is over: its clock must not take away the next one during the pause.
    timer2.stop();
    stopComputer();
    delay.start();
}

void TServer::checkforwin(int seat)
{
    if (closing != 0) return;
    if (teamGame) {
        if (seats[seat].total >= target) closing = (seat + 1) % 6 + 1; // seat + 2, wrapping 5 -> 1 and 6 -> 2
        return;
    }
    for (int s = 1; s <= 6; ++s)
        if (seats[s].total >= target) closing = s;
}

// ---- Timers ---------------------------------------------------------------------------------

void TServer::delayTimer()
{
    delay.stop();
    findplayer();
}

void TServer::timer2Timer()
{
    turnClock -= 1;
    if (turnClock < 0 && running) {
        timer2.stop();
        sendAll(message(proto::TimeUp, {""}));
        findplayer();
    } else if (!running) {
        timer2.stop();
    }
}

void TServer::computerplayTimer()
{
    computerSteps += 1;
    if (computerSteps != 3) return;
    const QByteArray seat = num(current);
    if (pendingThrow == 2) {
        // The throw re-arms the timer when the seat is still the computer's.
        stopComputer();
        throwdice(0, seat);
        return;
    }
    stopComputer();
    if (!running || !turnOpen) return;
    applyComputerMove(cplay(n, dice, seats[current].turnPoints));
}

void TServer::applyComputerMove(const ComputerMove &move)
{
    const QByteArray seat = num(current);
    for (int d : move.selections)
        usedice(0, seat + '+' + num(d));
    if (move.action == ComputerMove::EndTurn) {
        turndone(0, seat);
    } else {
        pendingThrow = 2;
        computerSteps = 0;
        computerplay.start();
    }
}
