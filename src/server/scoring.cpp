// Scoring of a selection: the checks and their order for five and six dice, the Vindle test, and
// the face counts and straight test shared with the computer player.
#include "server/scoring.h"

#include <algorithm>

namespace
{

bool isFace(int face)
{
    return face >= 1 && face <= 6;
}

FaceCounts selectedCounts(const DiceTable &dice, int last)
{
    return faceCounts(dice, last, Selected);
}

int tripleValue(int face)
{
    return face == 1 ? 1000 : 100 * face;
}

// Four and five of a kind: every die of the face goes aside, even a free one the player left on
// the table, and only the face's selected dice count towards `count`.
int ofAKind(int n, DiceTable &dice, int count, int onesValue, int perFace)
{
    const int last = lastDie(n);
    const auto counts = selectedCounts(dice, last);
    int result = 0;
    for (int f = 1; f <= 6; ++f) {
        if (counts[f] != count) continue;
        result = f == 1 ? onesValue : perFace * f;
        for (int k = 1; k <= last; ++k)
            if (dice[k].face == f) dice[k].state = SetAside;
        result += checkforonesfives(n, dice);
    }
    return result;
}

} // namespace

int lastDie(int n)
{
    return std::clamp(n, 0, 6);
}

FaceCounts faceCounts(const DiceTable &dice, int last, DieState state)
{
    FaceCounts counts{};
    for (int k = 1; k <= last; ++k)
        if (dice[k].state == state && isFace(dice[k].face)) ++counts[dice[k].face];
    return counts;
}

bool isStraight(int n, const FaceCounts &counts)
{
    const auto present = [&](int from, int to) {
        for (int f = from; f <= to; ++f)
            if (counts[f] == 0) return false;
        return true;
    };
    return n == 6 ? present(1, 6) : present(1, 5) || present(2, 6);
}

int checkforonesfives(int n, DiceTable &dice)
{
    const int last = lastDie(n);
    int result = 0;
    for (int k = 1; k <= last; ++k) {
        if (dice[k].state == Selected && dice[k].face == 1) {
            result += 100;
            dice[k].state = SetAside;
        }
    }
    for (int k = 1; k <= last; ++k) {
        if (dice[k].state == Selected && dice[k].face == 5) {
            result += 50;
            dice[k].state = SetAside;
        }
    }
    return result;
}

int checkforstraight(int n, DiceTable &dice)
{
    const int last = lastDie(n);
    if (!isStraight(n, selectedCounts(dice, last))) return 0;
    for (int k = 1; k <= last; ++k)
        dice[k].state = SetAside;
    return 1500;
}

int checkforfivescores(int n, DiceTable &dice)
{
    return ofAKind(n, dice, 5, 3000, 300);
}

int checkforfourscores(int n, DiceTable &dice)
{
    return ofAKind(n, dice, 4, 2000, 200);
}

int checkforpairs(int n, DiceTable &dice)
{
    // Counted over the whole table; die 6 of a five-dice game is set aside and never counts.
    const auto counts = selectedCounts(dice, 6);
    if (std::count(counts.begin() + 1, counts.end(), 2) != 3) return 0;
    for (int k = 1; k <= lastDie(n); ++k)
        dice[k].state = SetAside;
    return 750;
}

int checkforthrees(int n, DiceTable &dice, bool *failure)
{
    const int last = lastDie(n);
    const auto counts = selectedCounts(dice, last);
    int sum = 0;
    for (int f = 1; f <= 6; ++f) {
        if (counts[f] == 3) {
            sum += tripleValue(f);
            for (int k = 1; k <= last; ++k)
                if (dice[k].state == Selected && dice[k].face == f) dice[k].state = SetAside;
        } else if (counts[f] > 3) {
            // Only reached when every selected die shows one face, which the Vindle test or the
            // of-a-kind checks normally catch first. Score one triple of the lowest-numbered dice.
            sum = tripleValue(f);
            int taken = 0;
            for (int k = 1; k <= last && taken < 3; ++k) {
                if (dice[k].face == f) {
                    dice[k].state = SetAside;
                    ++taken;
                }
            }
            if (failure) *failure = true;
        }
    }
    return sum + checkforonesfives(n, dice);
}

int scoreSelection(int n, DiceTable &dice, bool *failure)
{
    if (failure) *failure = false;
    // The first check that scores decides, so a selection is never scored two ways.
    if (int points = checkforstraight(n, dice)) return points;
    if (n == 6) {
        if (int points = checkforfivescores(n, dice)) return points;
        if (int points = checkforfourscores(n, dice)) return points;
        if (int points = checkforpairs(n, dice)) return points;
        // Each scoring run sets at least one selected die aside, so this ends within six runs.
        int sum = 0;
        while (int points = checkforthrees(n, dice, failure))
            sum += points;
        if (sum) return sum;
        return checkforonesfives(n, dice);
    }
    if (int points = checkforfours(n, dice)) return points;
    if (int points = checkforthrees(n, dice, failure)) return points;
    return checkforonesfives(n, dice);
}

bool checkforvindle(int n, const DiceTable &dice)
{
    const int last = lastDie(n);
    if (last == 0 || !isFace(dice[1].face)) return false;
    for (int k = 1; k <= last; ++k)
        if (dice[k].face != dice[1].face || dice[k].state == SetAside) return false;
    return true;
}
