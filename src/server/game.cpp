// The game: start, turn order, throws, kept dice, banking, the Mondle pool, teams, the closing
// round and winner, the turn clock, the computer player's pacing, and its share in seat changes.
#include "server/game.h"

#include "net/protocol.h"
#include "net/wire.h"

#include <algorithm>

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

Game::Game(GameSeats &seatView, RandomSource &rng, QObject *parent)
    : QObject(parent), seats(seatView), random(rng)
{
    // Team numbers of the playing seats (1, 3, 5 against 2, 4, 6).
    for (int s = 1; s <= 6; ++s)
        players[s].team = (s % 2 == 1) ? 1 : 2;

    delay.setInterval(2000);
    connect(&delay, &QTimer::timeout, this, &Game::delayTimer);
    timer2.setInterval(1000);
    connect(&timer2, &QTimer::timeout, this, &Game::timer2Timer);
    computerplay.setInterval(500);
    connect(&computerplay, &QTimer::timeout, this, &Game::computerplayTimer);
}

bool Game::computerPlayed(int seat) const
{
    return !seats.seatConnected(seat) || players[seat].watching;
}

void Game::armComputer()
{
    computerSteps = 0;
    computerplay.start();
}

void Game::stopComputer()
{
    computerplay.stop();
    computerSteps = 0;
    pendingThrow = 0;
}

// A turn request counts only while a turn is open, for the current seat, from that seat's
// own connection (or from the computer player).
bool Game::turnRequest(int from, int seat) const
{
    return state == Phase::TurnOpen && seat == current && boundTo(from, seat);
}

void Game::getdice(int die)
{
    dice[die].face = int(1 + random.draw(6));
    dice[die].state = Free;
    sendAll(message(proto::Dice, {num(die), num(dice[die].face), "0"}));
}

// ---- Start ----------------------------------------------------------------------------------

void Game::startgame(int from, QByteArray args)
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
        players[s].total = 0;
        players[s].turnPoints = 0;
        players[s].watching = false;
        players[s].turnsTaken = 0;
    }
    state = Phase::BetweenTurns;
    target = toInt(targetText).value_or(10000);
    // Only five or six dice exist; any other count falls back to five like a non-number.
    n = toInt(diceText).value_or(5) == 6 ? 6 : 5;
    mondleGame = mondle == "z";
    teamGame = team == "t";
    sendAll(message(proto::StartGame, {name, mondle, team, num(target), num(n), ""}));
    if (n == 5) dice[6] = {0, SetAside};
    prepareComputer();
    current = int(1 + random.draw(6));
    closing = 0;
    findplayer();
}

// ---- Turn order -----------------------------------------------------------------------------

int Game::highestTotalSeat() const
{
    int best = 1;
    for (int s = 2; s <= 6; ++s)
        if (players[s].total > players[best].total) best = s;
    return best;
}

// Whether the rotation gives the seat a turn (a team game skips no seat).
bool Game::inRotation(int seat) const
{
    return teamGame || seat == 2 || seats.seatConnected(seat);
}

void Game::findplayer()
{
    pendingThrow = 0;
    for (;;) {
        // Advance. Seat 2 is never skipped (the computer plays it); a team game skips no seat.
        // The closing seat is never passed over, even when its player has left.
        do {
            current = current % 6 + 1;
        } while (!inRotation(current) && current != closing);

        if (closing != 0 && current == closing) {
            const int best = highestTotalSeat();
            if (teamGame) {
                if (players[1].total == players[2].total) closing = 0;
            } else {
                for (int s = 1; s <= 6; ++s)
                    if (s != best && players[s].total == players[best].total) closing = 0;
            }
            if (current == closing) {
                decideWinner();
                return;
            }
            // A tie prolongs the game; an empty closing seat is skipped like any other.
            if (!inRotation(current)) continue;
        }
        break;
    }

    players[current].turnPoints = 0;
    for (int d = 1; d <= n; ++d)
        getdice(d);
    if (checkforvindle(n, dice)) {
        vindleWon(current, current);
        return;
    }
    players[current].throws = 0;
    players[current].turnsTaken += 1;
    // Dealt without a game (a direct call), the turn stays closed.
    if (state != Phase::NoGame) state = Phase::TurnOpen;
    sendAll(message(proto::NextPlayer, {num(current)}));
    if (computerPlayed(current))
        armComputer();
    else
        stopComputer();
    turnClock = turnTime;
    timer2.start();
}

void Game::decideWinner()
{
    const int best = highestTotalSeat();
    finish(5); // the windows assume seat 5 after a game, too
    if (teamGame)
        sendAll(message(proto::TeamWinner, {players[1].total > players[2].total ? BlackTeam : OrangeTeam}));
    else
        sendAll(message(proto::Winner, {num(best)}));
}

// Every Vindle ends the game at once: no turn request is handled after it.
void Game::vindleWon(int seat, int restingSeat)
{
    sendAll(message(proto::FWinner, {num(seat)}));
    finish(restingSeat);
}

// The game is over; the turn rests with `restingSeat` until the next start.
void Game::finish(int restingSeat)
{
    state = Phase::NoGame;
    current = restingSeat;
    timer2.stop();
    stopComputer();
}

// ---- Dice selection -------------------------------------------------------------------------

void Game::usedice(int from, QByteArray args)
{
    changeDie(from, args, Free, Selected, "1");
}

void Game::unsetdice(int from, QByteArray args)
{
    changeDie(from, args, Selected, Free, "0");
}

// Moves a die from one state to another if it is in the first; the die is announced either way.
void Game::changeDie(int from, QByteArray args, int fromState, int toState, const char *flag)
{
    const auto s = toInt(cutField(args));
    const auto d = toInt(args);
    if (!s || !d || !turnRequest(from, *s) || *d < 1 || *d > 6) return;
    Die &die = dice[*d];
    if (die.state == fromState) die.state = toState;
    sendAll(message(proto::Dice, {num(*d), num(die.face), flag}));
}

// ---- Throwing and ending a turn -------------------------------------------------------------

// Scores the selected dice; the five-dice scoring failure is reported to the host.
int Game::scoreThrow()
{
    bool failure = false;
    const int points = scoreSelection(n, dice, &failure);
    if (failure && n == 5) emit scoringWrong(QStringLiteral("scoring is wrong"));
    return points;
}

// A throw or a bank that scored nothing: the turn's points go to the Mondle pool.
void Game::loseTurnPoints(Player &player)
{
    pool = player.turnPoints;
    player.turnPoints = 0;
    if (mondleGame) sendAll(message(proto::MondlePoints, {num(pool)}));
}

void Game::throwdice(int from, QByteArray args)
{
    const auto s = toInt(args);
    if (!s || !turnRequest(from, *s)) return;
    const int seat = *s;
    Player &player = players[seat];
    player.throws += 1;
    sendAll(message(proto::RollDice, {num(seat)}), seat);

    if (checkforvindle(n, dice)) {
        vindleWon(seat, 0); // after a thrown Vindle no seat holds the turn
        return;
    }

    const int points = scoreThrow();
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
    loseTurnPoints(player);
    if (pondle)
        sendAll(message(proto::Pondle, {num(seat)}));
    else
        sendAll(message(proto::HisScore, {num(seat), num(player.total), "0"}));
    endturn(seat);
}

void Game::turndone(int from, QByteArray args)
{
    const auto s = toInt(args);
    if (!s || !turnRequest(from, *s)) return;
    const int seat = *s;
    Player &player = players[seat];

    if (checkforvindle(n, dice)) {
        vindleWon(seat, seat);
        return;
    }

    const int points = scoreThrow();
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
                players[mate].total = player.total;
    } else {
        loseTurnPoints(player);
    }

    const int first = player.team; // the team's roster: first, first + 2, first + 4
    for (int j = 1; j <= seats.highestSeat(); ++j) {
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

void Game::endturn(int seat)
{
    checkforwin(seat);
    if (state == Phase::TurnOpen) state = Phase::BetweenTurns;
    // The turn is over: its clock must not take away the next one during the pause.
    timer2.stop();
    stopComputer();
    delay.start();
}

void Game::checkforwin(int seat)
{
    if (closing != 0) return;
    if (teamGame) {
        if (players[seat].total >= target)
            closing = (seat + 1) % 6 + 1; // seat + 2, wrapping 5 -> 1 and 6 -> 2
        return;
    }
    for (int s = 1; s <= 6; ++s)
        if (players[s].total >= target) closing = s;
}

// ---- Timers ---------------------------------------------------------------------------------

void Game::delayTimer()
{
    delay.stop();
    findplayer();
}

void Game::timer2Timer()
{
    turnClock -= 1;
    if (turnClock < 0 && running()) {
        timer2.stop();
        sendAll(message(proto::TimeUp, {""}));
        findplayer();
    } else if (!running()) {
        timer2.stop();
    }
}

void Game::computerplayTimer()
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
    if (state != Phase::TurnOpen) return;
    applyComputerMove(computerMove());
}

void Game::setComputerPlayer(ComputerPlayer player)
{
    chosen = player;
    if (running()) prepareComputer();
}

void Game::prepareComputer()
{
    if (chosen == ComputerPlayer::Strong && (!brain || brain->diceCount() != n || brain->target() != target))
        brain = std::make_unique<StrongBrain>(n, target);
}

ComputerMove Game::computerMove() const
{
    if (chosen == ComputerPlayer::Strong && brain) return strongplay(*brain, strongView());
    return cplay(n, dice, players[current].turnPoints);
}

StrongView Game::strongView() const
{
    StrongView v;
    const Player &me = players[current];
    v.n = n;
    v.dice = dice;
    v.turnPoints = me.turnPoints;
    v.throws = me.throws;
    v.own = me.total;
    v.target = target;
    v.closing = closing != 0;
    v.pool = mondleGame ? pool : 0;
    if (teamGame) {
        // Team totals are kept in every seat of the team; the other team has one last turn.
        v.leader = players[me.team == 1 ? 2 : 1].total;
        if (!v.closing) v.rivals = {v.leader};
        return v;
    }
    for (int s = 1; s <= 6; ++s)
        if (s != current) v.leader = std::max(v.leader, players[s].total);
    if (!v.closing) {
        for (int s = 1; s <= 6; ++s)
            if (s != current && inRotation(s)) v.rivals.push_back(players[s].total);
    } else {
        // Those still to play before the closing seat's turn decides.
        for (int s = current % 6 + 1; s != closing && s != current; s = s % 6 + 1)
            if (inRotation(s)) v.rivals.push_back(players[s].total);
    }
    return v;
}

void Game::applyComputerMove(const ComputerMove &move)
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

// ---- Seat changes ---------------------------------------------------------------------------

void Game::seatTaken(int seat)
{
    // A player sitting down in the seat the computer is playing takes the turn over.
    if (running() && seat == current && !computerPlayed(seat)) stopComputer();
}

void Game::seatLeft(int seat)
{
    if (running() && seat == current) {
        // The turn passes at once; a pause already running must not advance a second time.
        delay.stop();
        findplayer();
    }
}

void Game::welcome(int seat)
{
    if (!running()) return;
    sendTo(seat, message(proto::NextPlayer, {num(current)}));
    QByteArray scores(proto::LoadScores);
    for (int j = 1; j <= 7; ++j)
        scores += '+' + num(players[j].total);
    sendTo(seat, scores + wire::Terminator);
    sendTo(seat, message(proto::LoadStats, {mondleGame ? "z" : "n", teamGame ? "t" : "f", num(target), num(n),
                                            num(players[seat].turnsTaken), ""}));
}

void Game::setWatching(int seat, const QByteArray &mode)
{
    if (seat == closing) return;
    if (mode == "2") {
        players[seat].watching = false;
        sendAll(message(proto::JustWatching, {num(seat), "2"}));
        // The player plays again: the computer lets go of the turn at once.
        if (seat == current && !computerPlayed(seat)) stopComputer();
    } else if (mode == "1" && seats.seatConnected(seat)) {
        players[seat].watching = true;
        sendAll(message(proto::JustWatching, {num(seat), "1"}));
        // The computer continues from the dice as they lie.
        if (seat == current && state == Phase::TurnOpen) armComputer();
    }
}
