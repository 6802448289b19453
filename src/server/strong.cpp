// The strong computer player. Every throw of k dice is grouped by what can be kept from it (scored
// by the real rules); a turn is then solved backwards over its points, valuing a bank by the chance
// of winning the game from the new scores. That chance comes from a two-player race solved over
// the points both sides still need, with each turn played for one of a set of point thresholds.
#include "server/strong.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{

constexpr int Unit = 50;       // every score is a multiple of 50
constexpr int FirstScore = 350;
constexpr int MaxUnits = 64;   // one selection is worth at most 3050

} // namespace

StrongBrain::StrongBrain(int diceCount, int target)
    : n(diceCount == 6 ? 6 : 5), goal(std::clamp(target, 2 * Unit, 100000))
{
    // Coarser steps for long games keep the race table's cost about that of a 10000 game.
    step = std::max(2, (goal + 4999) / 5000);
    buildThrows();
    buildReach();
    buildWins();
}

// Every throw of k dice, as counts per face, with each selection scored on a table where only those
// k dice lie free. For each number of dice thrown next, the best points; throws with the same
// choices are merged.
void StrongBrain::buildThrows()
{
    static const int factorial[] = {1, 1, 2, 6, 24, 120, 720};
    for (int k = 1; k <= n; ++k) {
        std::map<std::vector<std::pair<int, int>>, double> groups;
        std::array<int, 7> counts{};
        // Walks the multisets of k faces as non-decreasing face lists.
        std::array<int, 6> faces{};
        faces.fill(1);
        for (;;) {
            counts.fill(0);
            for (int d = 0; d < k; ++d)
                ++counts[faces[d]];
            double p = factorial[k] / std::pow(6.0, k);
            for (int f = 1; f <= 6; ++f)
                p /= factorial[counts[f]];
            if (k == n && counts[faces[0]] == k) {
                vindle += p;
            } else {
                std::map<int, int> best; // dice thrown next -> units
                std::array<int, 7> take{};
                for (;;) {
                    // Next sub-multiset: counts in take, 0..counts[f] each.
                    int f = 1;
                    while (f <= 6 && take[f] == counts[f])
                        take[f++] = 0;
                    if (f > 6) break;
                    ++take[f];
                    DiceTable table{};
                    std::array<int, 7> marked{};
                    for (int d = 1; d <= 6; ++d) {
                        if (d > k) {
                            table[d] = {0, SetAside};
                            continue;
                        }
                        const int face = faces[d - 1];
                        const bool sel = marked[face] < take[face];
                        marked[face] += sel;
                        table[d] = {face, sel ? Selected : Free};
                    }
                    DiceTable scored = table;
                    const int points = scoreSelection(n, scored);
                    if (points == 0) continue;
                    int left = 0;
                    bool allUsed = true;
                    for (int d = 1; d <= k; ++d) {
                        if (scored[d].state != SetAside) ++left;
                        if (table[d].state == Selected && scored[d].state != SetAside) allUsed = false;
                    }
                    if (!allUsed) continue; // the same points come without the idle die
                    const int next = left == 0 ? n : left;
                    int &units = best[next];
                    units = std::max(units, points / Unit);
                }
                groups[{best.begin(), best.end()}] += p;
            }
            // Next non-decreasing face list.
            int d = k - 1;
            while (d >= 0 && faces[d] == 6)
                --d;
            if (d < 0) break;
            ++faces[d];
            for (int e = d + 1; e < k; ++e)
                faces[e] = faces[d];
        }
        for (const auto &[choices, p] : groups) {
            if (choices.empty()) {
                bust[k] += p;
                continue;
            }
            const int first = int(opts.size());
            for (const auto &[next, units] : choices)
                opts.push_back({units, next});
            throwsOf[k].push_back({p, first, int(opts.size())});
        }
    }
}

double StrongBrain::reachUnits(int k, int units) const
{
    if (units <= 0) return 1.0;
    if (units > reachMax) return 0.0;
    return reach[k][size_t(units)];
}

double StrongBrain::reachChance(int points) const
{
    return reachUnits(n, (points + Unit - 1) / Unit);
}

// Chance of making a number of units in one turn: after each throw keep what gives the best chance.
void StrongBrain::buildReach()
{
    reachMax = goal / Unit + 200;
    for (int k = 1; k <= n; ++k)
        reach[k].assign(size_t(reachMax) + 1, 0.0);
    for (int k = 1; k <= n; ++k)
        reach[k][0] = 1.0;
    for (int u = 1; u <= reachMax; ++u) {
        for (int k = 1; k <= n; ++k) {
            double r = vindleChance(k);
            for (const Outcome &o : throwsOf[k]) {
                double best = 0;
                for (int i = o.first; i < o.last; ++i)
                    best = std::max(best, reachUnits(opts[size_t(i)].next, u - opts[size_t(i)].units));
                r += o.p * best;
            }
            reach[k][size_t(u)] = r;
        }
    }
}

// The race: wins[i][j] is the chance of the player about to throw who needs i steps, against a
// rival needing j. A turn is played for a threshold: throw until the turn holds that much, then
// bank. Solved by the sum of both needs, smallest first; a lost turn swaps the pair, so each level
// is iterated until the pair agrees.
void StrongBrain::buildWins()
{
    struct Spread {
        double win = 0, bust = 0;
        int first = 0;              // the fewest steps banked
        std::vector<double> banked; // chance of banking first, first + 1, ... steps
    };
    // Turns played for a threshold, with the points they end on.
    std::vector<Spread> spreads;
    std::vector<int> thresholds;
    for (int h = 2; h <= 40; h += 2)
        thresholds.push_back(h);
    thresholds.push_back(50);
    thresholds.push_back(60);
    for (int h : thresholds) {
        Spread s;
        std::vector<double> mass(size_t(h) * 7, 0.0), end(size_t(h + MaxUnits + 2), 0.0);
        mass[size_t(n)] = 1.0;
        for (int t = 0; t < h; ++t) {
            for (int k = 1; k <= n; ++k) {
                const double m = mass[size_t(t) * 7 + size_t(k)];
                if (m == 0) continue;
                s.win += m * vindleChance(k);
                s.bust += m * bust[k];
                for (const Outcome &o : throwsOf[k]) {
                    const Option *pick = nullptr;
                    double pickScore = -1;
                    for (int i = o.first; i < o.last; ++i) {
                        const Option &op = opts[size_t(i)];
                        const int to = t + op.units;
                        const double score = to >= h ? 2.0 + op.units * 1e-3 : reachUnits(op.next, h - to);
                        if (score > pickScore) pickScore = score, pick = &op;
                    }
                    const int to = t + pick->units;
                    if (to >= h)
                        end[size_t(to)] += m * o.p;
                    else
                        mass[size_t(to) * 7 + size_t(pick->next)] += m * o.p;
                }
            }
        }
        // In table steps; points between two steps are shared between them.
        std::map<int, double> steps;
        for (int u = h; u < int(end.size()); ++u) {
            if (end[size_t(u)] == 0) continue;
            const double above = double(u % step) / step;
            steps[u / step] += end[size_t(u)] * (1 - above);
            if (above > 0) steps[u / step + 1] += end[size_t(u)] * above;
        }
        s.first = steps.begin()->first;
        for (const auto &[st, p] : steps)
            if (p > 1e-6) s.banked.resize(size_t(st - s.first + 1)), s.banked.back() = p;
        spreads.push_back(std::move(s));
    }

    const int stepPoints = Unit * step;
    cells = (goal + stepPoints - 1) / stepPoints;
    const size_t side = size_t(cells) + 1;
    wins.assign(side * side, 0.5);
    int reachSteps = 0; // the most steps one spread banks
    for (const Spread &s : spreads)
        reachSteps = std::max(reachSteps, s.first + int(s.banked.size()));
    // The rival's last turn, d steps behind.
    std::vector<double> lastTurn(size_t(2 * cells + reachSteps + 2));
    for (size_t d = 0; d < lastTurn.size(); ++d)
        lastTurn[d] = 1.0 - reachChance(int(d) * stepPoints + Unit);
    struct Choice {
        double fixed, lost; // chance without the lost turn; chance of losing the turn
    };
    std::vector<std::vector<Choice>> choices;
    std::vector<double> after(size_t(reachSteps) + 1); // after[st]: the mover banked st steps
    for (int sum = 2; sum <= 2 * cells; ++sum) {
        const int lo = std::max(1, sum - cells), hi = std::min(cells, sum - 1);
        choices.resize(size_t(hi - lo + 1));
        for (int i = lo; i <= hi; ++i) {
            const int j = sum - i;
            // The mover's chance after banking down to a need of x steps, the rival needing j.
            auto at = [&](int x) {
                return x <= 0 ? lastTurn[size_t(j - x)] : 1.0 - wins[size_t(j) * side + size_t(x)];
            };
            for (int st = 1; st <= reachSteps; ++st)
                after[size_t(st)] = at(i - st);
            auto &list = choices[size_t(i - lo)];
            list.clear();
            for (const Spread &s : spreads) {
                const double *p = s.banked.data(), *a = after.data() + s.first;
                double even = 0, odd = 0;
                size_t k = 0;
                for (; k + 1 < s.banked.size(); k += 2)
                    even += p[k] * a[k], odd += p[k + 1] * a[k + 1];
                if (k < s.banked.size()) even += p[k] * a[k];
                list.push_back({s.win + even + odd, s.bust});
            }
            // Longer turns, down to going for the whole target in one.
            const int every = std::max(1, 500 / stepPoints);
            for (int st = 3500 / stepPoints; st < i; st += every) {
                const double r = reachUnits(n, st * step);
                list.push_back({r * at(i - st), 1 - r});
            }
            const double r = reachUnits(n, i * step);
            list.push_back({r * at(0), 1 - r});
        }
        for (int round = 0; round < 4; ++round) {
            for (int i = lo; i <= hi; ++i) {
                const int j = sum - i;
                const double lost = 1.0 - wins[size_t(j) * side + size_t(i)];
                double best = 0;
                for (const Choice &c : choices[size_t(i - lo)])
                    best = std::max(best, c.fixed + c.lost * lost);
                wins[size_t(i) * side + size_t(j)] = best;
            }
        }
    }
}

double StrongBrain::winChance(int need, int rivalNeed) const
{
    const double stepPoints = Unit * step;
    const double x = std::clamp(need / stepPoints, 1.0, double(cells));
    const double y = std::clamp(rivalNeed / stepPoints, 1.0, double(cells));
    const int i0 = int(x), j0 = int(y);
    const int i1 = std::min(i0 + 1, cells), j1 = std::min(j0 + 1, cells);
    const double fx = x - i0, fy = y - j0;
    return (1 - fx) * ((1 - fy) * cell(i0, j0) + fy * cell(i0, j1)) +
           fx * ((1 - fy) * cell(i1, j0) + fy * cell(i1, j1));
}

namespace
{

// One way to keep dice from the throw as it lies.
struct Keep {
    std::vector<int> dice;
    int units = 0;
    int next = 0;
};

// Every way to keep scoring dice, the fewest dice for each result. Dice that a player selected
// before the computer took over stay selected and count with whatever it adds.
std::vector<Keep> keeps(int n, const DiceTable &dice)
{
    const int last = lastDie(n);
    std::vector<int> free;
    for (int k = 1; k <= last; ++k)
        if (dice[k].state == Free) free.push_back(k);
    std::vector<Keep> out;
    for (unsigned mask = 0; mask < (1u << free.size()); ++mask) {
        DiceTable table = dice;
        Keep keep;
        for (size_t b = 0; b < free.size(); ++b) {
            if (mask & (1u << b)) {
                table[free[b]].state = Selected;
                keep.dice.push_back(free[b]);
            }
        }
        const int points = scoreSelection(n, table);
        if (points == 0) continue;
        int left = 0;
        bool allUsed = true;
        for (int k = 1; k <= last; ++k)
            if (table[k].state != SetAside) ++left;
        for (int k : keep.dice)
            if (table[k].state != SetAside) allUsed = false;
        if (!allUsed) continue;
        keep.units = points / Unit;
        keep.next = left == 0 ? n : left;
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const Keep &o) { return o.units == keep.units && o.next == keep.next; });
        if (same == out.end())
            out.push_back(std::move(keep));
        else if (keep.dice.size() < same->dice.size())
            *same = std::move(keep);
    }
    return out;
}

// How the end of a turn is valued: points gained -> worth, and the worth of a Vindle.
struct Worth {
    virtual ~Worth() = default;
    virtual double gained(int points) const = 0;
    virtual double vindle() const = 0;
    virtual int horizon() const = 0; // units ahead that the turn is worked out
};

// Chance of winning the game.
struct WinWorth final : Worth {
    const StrongBrain &brain;
    const StrongView &v;
    WinWorth(const StrongBrain &b, const StrongView &view) : brain(b), v(view) {}

    // Chance that no rival still to play gets above `total`.
    double holds(int total) const
    {
        double p = 1;
        for (int r : v.rivals)
            p *= 1 - brain.reachChance(total - r + Unit);
        return p;
    }
    double gained(int points) const override
    {
        const int total = v.own + points;
        if (v.closing) {
            if (total > v.leader) return holds(total);
            return total == v.leader ? 0.5 * holds(total) : 0.0; // a tie only prolongs the game
        }
        if (total >= v.target) return holds(total);
        return 1.0 - brain.winChance(std::max(v.target - v.leader, Unit), v.target - total);
    }
    double vindle() const override { return 1.0; }
    int horizon() const override
    {
        // Behind in the closing round, or with the leader near the target, the turn is worked out
        // until the leader or the target is passed.
        int gap = 0;
        if (v.closing)
            gap = v.leader - v.own - v.turnPoints;
        else if (v.target - v.leader < 2000)
            gap = v.target - v.own - v.turnPoints;
        return std::clamp(gap / Unit + 40, 80, 500);
    }
};

// Points alone.
struct PointsWorth final : Worth {
    double gained(int points) const override { return points; }
    double vindle() const override { return 0.0; }
    int horizon() const override { return 200; }
};

ComputerMove decide(const StrongBrain &brain, const StrongView &v, const Worth &worth)
{
    ComputerMove move;
    const int n = brain.diceCount();
    // A Vindle lies on the table: any request wins.
    if (checkforvindle(n, v.dice)) return move;
    const std::vector<Keep> choices = keeps(n, v.dice);
    if (choices.empty()) return move; // nothing scores: the turn is lost

    const bool scored = v.own >= FirstScore;
    const double lost = worth.gained(0);
    // Banking t points (from the turn's start); the pool is paid once a throw has been requested.
    auto bank = [&](int t, bool thrown) {
        if (!scored && v.own + t < FirstScore) return lost; // refused: first score too small
        return worth.gained(t + (thrown ? v.pool : 0));
    };

    // value[u][k]: about to throw k dice holding u more units than now. Beyond the horizon the
    // turn banks.
    const int span = worth.horizon();
    const int base = v.turnPoints;
    const size_t width = size_t(span) + MaxUnits + 1;
    std::vector<double> banked(width), value(width * 7, 0.0);
    for (size_t u = 0; u < width; ++u)
        banked[u] = bank(base + int(u) * Unit, true);
    auto settled = [&](int u, int k) {
        if (u >= span) return banked[size_t(u)];
        return std::max(banked[size_t(u)], value[size_t(u) * 7 + size_t(k)]);
    };
    for (int u = span - 1; u >= 1; --u) {
        for (int k = 1; k <= n; ++k) {
            double sum = brain.vindleChance(k) * worth.vindle() + brain.bustChance(k) * lost;
            for (const StrongBrain::Outcome &o : brain.outcomes(k)) {
                double best = -1e300;
                for (int i = o.first; i < o.last; ++i) {
                    const StrongBrain::Option &op = brain.options()[size_t(i)];
                    best = std::max(best, settled(u + op.units, op.next));
                }
                sum += o.p * best;
            }
            value[size_t(u) * 7 + size_t(k)] = sum;
        }
    }

    const Keep *pick = nullptr;
    double pickWorth = -1e300;
    bool pickGoes = false;
    for (const Keep &keep : choices) {
        const int t = base + keep.units * Unit;
        const double stop = bank(t, v.throws > 0);
        const double go = value[size_t(keep.units) * 7 + size_t(keep.next)];
        // Stopping short is never right: a refused first score, or below the leader at the end.
        const bool mustGo = (!scored && v.own + t < FirstScore) ||
                            (v.closing && v.own + t + (v.throws > 0 ? v.pool : 0) < v.leader);
        const bool goes = mustGo || go > stop;
        const double w = goes ? go : stop;
        const bool better = !pick || w > pickWorth + 1e-12 ||
                            (w > pickWorth - 1e-12 && (keep.units > pick->units ||
                                                       (keep.units == pick->units &&
                                                        keep.dice.size() < pick->dice.size())));
        if (better) pick = &keep, pickWorth = w, pickGoes = goes;
    }
    move.selections = pick->dice;
    move.action = pickGoes ? ComputerMove::ThrowAgain : ComputerMove::EndTurn;
    return move;
}

} // namespace

ComputerMove strongplay(const StrongBrain &brain, const StrongView &view)
{
    return decide(brain, view, WinWorth(brain, view));
}

ComputerMove expectedplay(const StrongBrain &brain, const StrongView &view)
{
    return decide(brain, view, PointsWorth());
}
