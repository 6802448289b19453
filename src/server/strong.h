// The strong computer player: keeps the scoring dice and stops or goes on so as to raise its chance
// of winning the game, from the score gap, the target and the closing round.
#pragma once

#include "server/computer.h"
#include "server/scoring.h"

#include <cstddef>
#include <vector>

// What the strong player knows of the game besides the dice.
struct StrongView {
    int n = 5;
    DiceTable dice{};
    int turnPoints = 0;  // banked earlier this turn; the dice just thrown are not in it
    int throws = 0;      // throw requests this turn: the Mondle pool is paid only after one
    int own = 0;         // own total (the team's in a team game)
    int leader = 0;      // highest total among the other seats (the other team's)
    int target = 10000;
    bool closing = false; // another seat has passed the target: this turn must end above the leader
    int pool = 0;         // Mondle pool; 0 when the game has none
    // Totals of the rivals who still play before the game is decided: in the closing round those
    // after this seat; otherwise those who would get a last turn if this one passes the target.
    std::vector<int> rivals;
};

// Tables for one dice count and target: the throws and what can be kept from them, the chance of
// making a number of points in one turn, the spread of a rival's turn, and the chance of winning a
// two-player race from any pair of scores. Built once per game, within milliseconds.
class StrongBrain
{
public:
    StrongBrain(int n, int target);

    int diceCount() const { return n; }
    int target() const { return goal; }

    // Chance of winning right after banking to `total`, the rival on `rival` playing next.
    double afterBank(int total, int rival) const;
    // Chance that a rival on `rival` ends its last turn no higher than `total` (a tie counts half).
    double holds(int total, int rival) const;
    // Chance of making at least `points` (or a Vindle) in one turn that plays for just that.
    double reachChance(int points) const;
    // Memory held by the tables, in bytes.
    std::size_t bytes() const;
    // The race's own estimate of the chance of winning a game, moving first or second.
    double openingChance(bool first) const { return first ? opening : afterBank(0, 0); }

    // A throw of k dice, grouped by what can be kept from it. Points are in units of 50.
    struct Option {
        int units;
        int next; // dice thrown next: the ones left, or all n after hot dice
    };
    struct Outcome {
        double p;
        int first, last; // its options in options()
    };
    const std::vector<Outcome> &outcomes(int k) const { return throwsOf[k]; }
    const std::vector<Option> &options() const { return opts; }
    double bustChance(int k) const { return bust[k]; }
    double vindleChance(int k) const { return k == n ? vindle : 0.0; }
    // Chance of making at least `units` in what is left of a turn, with k dice to throw.
    double reachUnits(int k, int units) const;

private:
    void buildThrows();
    void buildReach();
    void buildRival();
    void buildRace();

    int n;
    int goal;
    std::vector<Outcome> throwsOf[7];
    std::vector<Option> opts;
    double bust[7] = {};
    double vindle = 0;
    int reachMax = 0;            // reach[k] covers 0..reachMax units
    std::vector<double> reach[7]; // chance of making the units with k dice to throw
    std::vector<double> rivalTurn; // chance that the rival's turn banks u units
    std::vector<double> rivalTail; // ... u units or more
    double rivalBust = 0, rivalVindle = 0;
    int rivalMax = 0;             // the most units rivalTurn carries weight at
    int step = 2;                 // the race table's step, in units of 50
    int cells = 0;                // scores 0, step, ... below the target
    // after[j * side + i]: the chance right after banking to cell i with the rival on cell j to
    // play; from i == cells on, past the target.
    std::size_t side = 0;
    std::vector<double> after;
    double opening = 0;
};

// The strong decision: the same shape as the classic one, so the server paces and applies it alike.
ComputerMove strongplay(const StrongBrain &brain, const StrongView &view);
// A yardstick for the benchmark: the most points per turn, with the first score and the pool.
ComputerMove expectedplay(const StrongBrain &brain, const StrongView &view);
