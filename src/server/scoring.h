// The dice table and the scoring rules: what a selection from one throw is worth, which dice it
// sets aside, and the Vindle test; with the face counts and straight test the computer shares.
#pragma once

#include <array>

struct Die {
    int face = 0;
    int state = 0; // a DieState
};
enum DieState { Free = 0, Selected = 1, SetAside = 2 };
// Dice 1..6; entry 0 is unused. In a five-dice game die 6 stays face 0, set aside.
using DiceTable = std::array<Die, 7>;
// How many dice show each face 1..6; entry 0 is unused.
using FaceCounts = std::array<int, 7>;

// The last die in play with n dice. The count comes from a client's start request, so it is
// clamped to the table.
int lastDie(int n);
// Counts the faces of dice 1..last that are in `state`.
FaceCounts faceCounts(const DiceTable &dice, int last, DieState state);
// A straight among the counted faces: 1 to 6 with six dice, 1 to 5 or 2 to 6 with five.
bool isStraight(int n, const FaceCounts &counts);

// Scores the selected dice of one throw for a game with n (5 or 6) dice, setting used dice aside.
// `failure` (optional) is set to whether the three-of-a-kind check met four or more selected dice
// of one face (the host then shows "scoring is wrong" in a five-dice game).
int scoreSelection(int n, DiceTable &dice, bool *failure = nullptr);

// All n dice show one face and none is set aside; which dice are selected does not matter.
bool checkforvindle(int n, const DiceTable &dice);

// The individual checks, in the order scoreSelection tries them. Each returns its points and sets
// dice aside. Only dice 1..n in state Selected are counted.
int checkforstraight(int n, DiceTable &dice);
int checkforfivescores(int n, DiceTable &dice);
int checkforfourscores(int n, DiceTable &dice);
inline int checkforfours(int n, DiceTable &dice)
{
    return checkforfourscores(n, dice);
}
int checkforpairs(int n, DiceTable &dice);
// Only ever sets *failure to true, so repeated runs keep an earlier failure.
int checkforthrees(int n, DiceTable &dice, bool *failure = nullptr);
int checkforonesfives(int n, DiceTable &dice);
