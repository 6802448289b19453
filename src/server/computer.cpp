// The computer player's pattern routines and its continue-or-stop rule. No randomness: the same
// dice and turn points always give the same move.
#include "server/computer.h"

#include <algorithm>
#include <span>

namespace
{

// Counts are taken once, before a routine selects anything.
FaceCounts freeCounts(const DiceTable &dice, int last)
{
    return faceCounts(dice, last, Free);
}

// Mirrors the server's select operation: only a free die changes, but every call is made (and
// broadcast) whatever the die's state.
void select(DiceTable &dice, ComputerMove &move, int die)
{
    move.selections.push_back(die);
    if (dice[die].state == Free) dice[die].state = Selected;
}

void selectAll(int n, DiceTable &dice, ComputerMove &move)
{
    for (int k = 1; k <= lastDie(n); ++k)
        select(dice, move, k);
}

// Four or five of a kind: keeps the face and every 1 and 5, set aside or not. Throws again only
// when that uses every die; otherwise it ends the turn at once.
bool keepOfAKind(int n, DiceTable &dice, int turnPoints, ComputerMove &move, int count)
{
    const int last = lastDie(n);
    const auto counts = freeCounts(dice, last);
    bool acted = false;
    int kept = 0;
    for (int f = 1; f <= 6; ++f) {
        if (counts[f] != count) continue;
        acted = true;
        for (int k = 1; k <= last; ++k) {
            const int face = dice[k].face;
            if (face == f || face == 1 || face == 5) {
                select(dice, move, k);
                ++kept;
            }
        }
    }
    if (acted) move.action = throworend(n, dice, turnPoints, kept == last ? 1 : 0);
    return acted;
}

} // namespace

ComputerMove::Action throworend(int n, const DiceTable &dice, int turnPoints, int mode)
{
    if (mode == 0) return ComputerMove::EndTurn;
    if (mode == 1) return ComputerMove::ThrowAgain;
    int freeDice = 0;
    for (int k = 1; k <= lastDie(n); ++k)
        if (dice[k].state == Free) ++freeDice;
    switch (freeDice) {
    case 0: // hot dice: the whole set is thrown anew
        return ComputerMove::ThrowAgain;
    case 1:
        return ComputerMove::EndTurn;
    case 2:
        return turnPoints <= 400 ? ComputerMove::ThrowAgain : ComputerMove::EndTurn;
    case 3:
        return turnPoints <= 600 ? ComputerMove::ThrowAgain : ComputerMove::EndTurn;
    default:
        return ComputerMove::ThrowAgain;
    }
}

bool computerstraight(int n, DiceTable &dice, int, ComputerMove &move)
{
    // Presence over the whole table; die 6 of a five-dice game is set aside and never counts.
    if (!isStraight(n, freeCounts(dice, 6))) return false;
    selectAll(n, dice, move);
    move.action = ComputerMove::ThrowAgain;
    return true;
}

bool computerfives(int n, DiceTable &dice, int turnPoints, ComputerMove &move)
{
    return keepOfAKind(n, dice, turnPoints, move, 5);
}

bool computerfours(int n, DiceTable &dice, int turnPoints, ComputerMove &move)
{
    return keepOfAKind(n, dice, turnPoints, move, 4);
}

bool computerthrees(int n, DiceTable &dice, int turnPoints, ComputerMove &move)
{
    const int last = lastDie(n);
    const auto counts = freeCounts(dice, last);
    bool acted = false;
    for (int f = 1; f <= 6; ++f) {
        if (counts[f] < 3) continue;
        acted = true;
        int taken = 0;
        for (int k = 1; k <= last && taken < 3; ++k) {
            if (dice[k].state == Free && dice[k].face == f) {
                select(dice, move, k);
                ++taken;
            }
        }
        for (int k = 1; k <= last; ++k)
            if (dice[k].state == Free && (dice[k].face == 1 || dice[k].face == 5)) select(dice, move, k);
    }
    if (acted) move.action = throworend(n, dice, turnPoints, 2);
    return acted;
}

bool computerpairs(int n, DiceTable &dice, int, ComputerMove &move)
{
    const auto counts = freeCounts(dice, lastDie(n));
    if (std::count(counts.begin() + 1, counts.end(), 2) != 3) return false;
    selectAll(n, dice, move);
    move.action = ComputerMove::ThrowAgain;
    return true;
}

bool computeronesfives(int n, DiceTable &dice, int turnPoints, ComputerMove &move)
{
    const int last = lastDie(n);
    const size_t before = move.selections.size();
    for (int face : {1, 5})
        for (int k = 1; k <= last; ++k)
            if (dice[k].state == Free && dice[k].face == face) select(dice, move, k);
    if (move.selections.size() == before) return false;
    move.action = throworend(n, dice, turnPoints, 2);
    return true;
}

ComputerMove cplay(int n, const DiceTable &dice, int turnPoints)
{
    using Routine = bool (*)(int, DiceTable &, int, ComputerMove &);
    static constexpr Routine sixDice[] = {computerstraight, computerfives, computerfours,
                                          computerthrees,   computerpairs, computeronesfives};
    static constexpr Routine fiveDice[] = {computerstraight, computerfours, computerthrees,
                                           computeronesfives};

    DiceTable table = dice;
    ComputerMove move;
    const std::span<const Routine> order = n == 6 ? std::span<const Routine>(sixDice) : fiveDice;
    for (Routine routine : order)
        if (routine(n, table, turnPoints, move)) break;
    return move;
}
