// The computer player's decision for one step of its turn: which dice to select and whether to
// throw again or end the turn, worked out on a copy of the dice table.
#pragma once

#include "server/scoring.h"

#include <vector>

struct ComputerMove {
    std::vector<int> selections; // die numbers, in the order the computer calls "select die" (usedice)
    enum Action { EndTurn, ThrowAgain } action = EndTurn;
};

// Decision for a computer-played turn: n dice, the dice as they lie, the seat's turn points
// (points banked earlier this turn; the dice just selected are not in it). When no pattern
// routine acts, the turn ends with nothing selected.
ComputerMove cplay(int n, const DiceTable &dice, int turnPoints);

// The pattern routines, in cplay's order. Each works on the simulated table, appends its select
// calls to `move`, sets move.action when it acts and answers whether it acted.
bool computerstraight(int n, DiceTable &dice, int turnPoints, ComputerMove &move);
bool computerfives(int n, DiceTable &dice, int turnPoints, ComputerMove &move);
bool computerfours(int n, DiceTable &dice, int turnPoints, ComputerMove &move);
bool computerthrees(int n, DiceTable &dice, int turnPoints, ComputerMove &move);
bool computerpairs(int n, DiceTable &dice, int turnPoints, ComputerMove &move);
bool computeronesfives(int n, DiceTable &dice, int turnPoints, ComputerMove &move);

// Continue or stop after a selection: mode 0 ends the turn, mode 1 throws again, mode 2 decides
// by the dice left free and the turn points.
ComputerMove::Action throworend(int n, const DiceTable &dice, int turnPoints, int mode);
