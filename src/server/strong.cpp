// The strong computer player. Every throw of k dice is grouped by what can be kept from it (scored
// by the real rules); a turn is then solved backwards over its points, valuing a bank by the chance
// of winning the game from the new scores. That chance comes from a two-player race over both
// scores, against a rival who plays the classic routine's turn.
#include "server/strong.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{

constexpr int Unit = 50;       // every score is a multiple of 50
constexpr int FirstScore = 350;
constexpr int FirstUnits = FirstScore / Unit;
constexpr int MaxUnits = 64;   // one selection is worth at most 3050

// Calls visit(faces, p) for every throw of k dice as a non-decreasing face list with its chance.
template<typename Visit>
void forEachThrow(int k, Visit visit)
{
    static const int factorial[] = {1, 1, 2, 6, 24, 120, 720};
    std::array<int, 6> faces{};
    faces.fill(1);
    for (;;) {
        std::array<int, 7> counts{};
        for (int d = 0; d < k; ++d)
            ++counts[faces[d]];
        double p = factorial[k] / std::pow(6.0, k);
        for (int f = 1; f <= 6; ++f)
            p /= factorial[counts[f]];
        visit(faces, counts, p);
        int d = k - 1;
        while (d >= 0 && faces[d] == 6)
            --d;
        if (d < 0) break;
        ++faces[d];
        for (int e = d + 1; e < k; ++e)
            faces[e] = faces[d];
    }
}

} // namespace

StrongBrain::StrongBrain(int diceCount, int target)
    : n(diceCount == 6 ? 6 : 5), goal(std::clamp(target, 2 * Unit, 100000))
{
    // Coarser steps for long games keep the race table's cost about that of a 10000 game.
    step = std::max(2, (goal + 4999) / 5000);
    buildThrows();
    buildReach();
    buildRival();
    buildRace();
}

// Every throw of k dice, as counts per face, with each selection scored on a table where only those
// k dice lie free. For each number of dice thrown next, the best points; throws with the same
// choices are merged.
void StrongBrain::buildThrows()
{
    for (int k = 1; k <= n; ++k) {
        std::map<std::vector<std::pair<int, int>>, double> groups;
        forEachThrow(k, [&](const std::array<int, 6> &faces, const std::array<int, 7> &counts, double p) {
            if (k == n && counts[faces[0]] == k) {
                vindle += p;
                return;
            }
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
        });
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

// The rival is modelled as playing the classic routine: it keeps by fixed patterns and stops by the
// dice left and its turn points, never by the scores. That is a fair picture of a cautious table
// too, which mostly stops at round numbers, and the race against it can be solved exactly. Its
// choices depend only on the dice and the turn's points, so its turn has one spread of points.
void StrongBrain::buildRival()
{
    // The routine's stopping rule changes only at these turn points.
    constexpr int Bands[] = {400, 600, 650};
    constexpr int Cap = 400; // units; a turn that goes on further is counted as banking there
    struct Step {
        double p;
        int units; // 0: nothing scores
        int next;  // dice thrown next, or 0 when the turn ends
    };
    std::vector<Step> steps[7][3];
    double fresh = 0; // a Vindle on a throw of all n dice
    for (int k = 1; k <= n; ++k) {
        forEachThrow(k, [&](const std::array<int, 6> &faces, const std::array<int, 7> &counts, double p) {
            if (k == n && counts[faces[0]] == k) {
                fresh += p;
                return;
            }
            // The thrown dice first; the others were set aside earlier. While four of a kind is
            // still possible those can only be 1s and 5s, which is all the routine looks at.
            DiceTable table{};
            for (int d = 1; d <= 6; ++d)
                table[d] = d <= k ? Die{faces[d - 1], Free} : Die{d <= n ? 1 : 0, SetAside};
            for (int band = 0; band < 3; ++band) {
                const ComputerMove move = cplay(n, table, Bands[band]);
                DiceTable t = table;
                for (int d : move.selections)
                    if (t[d].state == Free) t[d].state = Selected;
                const int points = scoreSelection(n, t);
                int left = 0;
                for (int d = 1; d <= n; ++d)
                    left += t[d].state != SetAside;
                int next = 0;
                if (points > 0 && move.action == ComputerMove::ThrowAgain) next = left == 0 ? n : left;
                auto &list = steps[k][band];
                auto same = std::find_if(list.begin(), list.end(), [&](const Step &s) {
                    return s.units == points / Unit && s.next == next;
                });
                if (same == list.end())
                    list.push_back({p, points / Unit, next});
                else
                    same->p += p;
            }
        });
    }
    std::vector<double> mass(size_t(Cap + 1) * 7, 0.0);
    rivalTurn.assign(size_t(Cap + 1), 0.0);
    rivalVindle = rivalBust = 0;
    mass[size_t(n)] = 1.0;
    for (int t = 0; t <= Cap; ++t) {
        const int band = t * Unit <= 400 ? 0 : t * Unit <= 600 ? 1 : 2;
        for (int k = 1; k <= n; ++k) {
            const double m = mass[size_t(t) * 7 + size_t(k)];
            if (m == 0) continue;
            if (t == Cap) {
                rivalTurn[size_t(t)] += m;
                continue;
            }
            if (k == n) rivalVindle += m * fresh;
            for (const Step &s : steps[k][band]) {
                if (s.units == 0) {
                    rivalBust += m * s.p;
                    continue;
                }
                const int to = std::min(t + s.units, Cap);
                if (s.next == 0)
                    rivalTurn[size_t(to)] += m * s.p;
                else
                    mass[size_t(to) * 7 + size_t(s.next)] += m * s.p;
            }
        }
    }
    // rivalTail[u]: chance of banking u units or more.
    rivalTail.assign(size_t(Cap + 2), 0.0);
    for (int u = Cap; u >= 0; --u)
        rivalTail[size_t(u)] = rivalTail[size_t(u) + 1] + rivalTurn[size_t(u)];
    // The spread is only walked as far as it carries weight.
    rivalMax = Cap;
    while (rivalMax > 1 && rivalTail[size_t(rivalMax)] < 1e-9)
        --rivalMax;
}

// The rival's last turn is the routine's too, which stops short even when behind. A person would
// go all out there; against one, this player banks past the target a little early.
double StrongBrain::holds(int total, int rival) const
{
    if (total < rival) return 0.0;
    // Units the rival must bank to tie; a first score must still reach 350.
    const int tie = (total - rival) / Unit;
    const int least = rival < FirstScore ? FirstUnits : 1;
    auto tail = [&](int u) {
        u = std::max(u, least);
        return u >= int(rivalTail.size()) ? 0.0 : rivalTail[size_t(u)];
    };
    const double above = tail(tie + 1);
    const double level = (total - rival) % Unit == 0 && tie >= least ? tail(tie) - above : 0.0;
    return std::max(0.0, 1.0 - rivalVindle - above - 0.5 * level);
}

// The race: on the strong player's turn it picks one of a set of ways to play a turn (stop at a
// threshold, or weigh points with more or less care for the risk) or goes for a long turn,
// whichever wins most; on the rival's turn the rival's spread applies. Both sides are solved over a
// grid of both scores from the target down. A lost turn leads back to the same pair of scores,
// which each cell solves for directly.
void StrongBrain::buildRace()
{
    const int stepPoints = Unit * step;
    cells = (goal + stepPoints - 1) / stepPoints;

    // A turn played to make the most of `worth` (by units banked; a lost turn is worth 0), ending
    // by H units at the latest. Its banks are spread over grid steps, points between two steps
    // shared between them; `back` is what leads back to the cell it started from.
    struct Spread {
        double win = 0, back = 0;
        std::vector<double> banked; // by grid steps gained, from 1
    };
    constexpr int H = 120;
    const size_t width = size_t(H + MaxUnits + 1);
    std::vector<double> value(width * 7), mass(width * 7), end(width), worth(width);
    auto spreadFor = [&](int least) {
        auto settled = [&](int t, int k) {
            return t >= H ? worth[size_t(t)] : std::max(worth[size_t(t)], value[size_t(t) * 7 + size_t(k)]);
        };
        for (int t = H - 1; t >= 0; --t) {
            for (int k = 1; k <= n; ++k) {
                double sum = vindleChance(k) * worth[width - 1];
                for (const Outcome &o : throwsOf[k]) {
                    double best = 0;
                    for (int i = o.first; i < o.last; ++i)
                        best = std::max(best, settled(t + opts[size_t(i)].units, opts[size_t(i)].next));
                    sum += o.p * best;
                }
                value[size_t(t) * 7 + size_t(k)] = sum;
            }
        }
        Spread s;
        std::fill(mass.begin(), mass.end(), 0.0);
        std::fill(end.begin(), end.end(), 0.0);
        mass[size_t(n)] = 1.0;
        for (int t = 0; t < H; ++t) {
            for (int k = 1; k <= n; ++k) {
                const double m = mass[size_t(t) * 7 + size_t(k)];
                if (m < 1e-12) continue;
                s.win += m * vindleChance(k);
                s.back += m * bust[k];
                for (const Outcome &o : throwsOf[k]) {
                    const Option *pick = nullptr;
                    double pickWorth = -1;
                    for (int i = o.first; i < o.last; ++i) {
                        const Option &op = opts[size_t(i)];
                        const double w = settled(t + op.units, op.next);
                        if (w > pickWorth) pickWorth = w, pick = &op;
                    }
                    const int to = t + pick->units;
                    if (to >= H || worth[size_t(to)] >= value[size_t(to) * 7 + size_t(pick->next)])
                        end[size_t(to)] += m * o.p;
                    else
                        mass[size_t(to) * 7 + size_t(pick->next)] += m * o.p;
                }
            }
        }
        s.banked.assign(width / size_t(step) + 2, 0.0);
        for (int t = 1; t < int(width); ++t) {
            if (t < least) {
                s.back += end[size_t(t)]; // a first score below 350 is refused
                continue;
            }
            const double above = double(t % step) / step;
            const int d = t / step;
            if (d == 0)
                s.back += end[size_t(t)] * (1 - above);
            else
                s.banked[size_t(d) - 1] += end[size_t(t)] * (1 - above);
            if (above > 0) s.banked[size_t(d)] += end[size_t(t)] * above;
        }
        // A tail too thin to matter is counted at its start.
        double tail = 0;
        while (s.banked.size() > 1 && tail + s.banked.back() < 1e-6) {
            tail += s.banked.back();
            s.banked.pop_back();
        }
        if (!s.banked.empty()) s.banked.back() += tail;
        return s;
    };
    // Before the first score a bank below 350 is worth nothing. Thresholds are for a lead to make
    // up; the care for risk covers the rest, from a safe lead to a gamble.
    std::vector<Spread> spreads[2]; // [0]: before the first score
    size_t longest = 0;
    for (int scored = 0; scored < 2; ++scored) {
        const int least = scored ? 1 : FirstUnits;
        auto add = [&](auto f) {
            for (size_t t = 0; t < width; ++t)
                worth[t] = int(t) < least ? 0.0 : f(double(t));
            worth[width - 1] = std::max(worth[width - 1], worth[width - 2]); // a Vindle
            spreads[scored].push_back(spreadFor(least));
            longest = std::max(longest, spreads[scored].back().banked.size());
        };
        // The row before the first score is one row of the grid: a few ways do there.
        for (int h : {7, 60})
            if (scored || h == FirstUnits) add([h](double t) { return t >= h ? 1.0 : 0.0; });
        for (double c : {0.25, 0.12, 0.06, 0.03, 0.015})
            if (scored || c == 0.12 || c == 0.03) add([c](double t) { return (1 - std::exp(-c * t)) / c; });
        add([](double t) { return t; });
        for (double c : {0.01, 0.025})
            if (scored || c == 0.01) add([c](double t) { return (std::exp(c * t) - 1) / c; });
    }

    // The rival's turn by grid steps gained; from the first-score cell it must bank 350.
    std::vector<double> rivalSteps[2];
    double rivalBack[2] = {rivalBust, rivalBust};
    for (int scored = 0; scored < 2; ++scored) {
        std::vector<double> &to = rivalSteps[scored];
        to.assign(size_t(rivalMax / step + 2), 0.0);
        for (int x = 1; x <= rivalMax; ++x) {
            const double p = rivalTurn[size_t(x)];
            if (!scored && x < FirstUnits) {
                rivalBack[scored] += p;
                continue;
            }
            const double above = double(x % step) / step;
            const int d = x / step;
            if (d == 0)
                rivalBack[scored] += p * (1 - above);
            else
                to[size_t(d) - 1] += p * (1 - above);
            if (above > 0) to[size_t(d)] += p * above;
        }
    }

    // Columns reach past the target, where the game's last turn decides.
    const size_t reachOut = std::max(longest, rivalSteps[0].size()) + 2;
    side = size_t(cells) + reachOut;
    after.assign(size_t(cells) * side, 0.0);
    for (int j = 0; j < cells; ++j)
        for (size_t c = size_t(cells); c < side; ++c)
            after[size_t(j) * side + c] = holds(int(c) * stepPoints, j * stepPoints);
    std::vector<double> mine(side); // the strong player's turn on row i, by the rival's cell

    for (int i = cells - 1; i >= 0; --i) {
        const int a0 = i * stepPoints;
        const int scored = i > 0;
        // The rival past the target: the last turn must pass it.
        for (size_t c = size_t(cells); c < side; ++c)
            mine[c] = reachChance(int(c) * stepPoints - a0 + Unit);
        for (int j = cells - 1; j >= 0; --j) {
            // The rival's turn: cu, plus du times the strong player's chance on this same cell.
            const std::vector<double> &rs = rivalSteps[j > 0];
            double cu = 0;
            for (size_t d = 0; d < rs.size(); ++d)
                cu += rs[d] * mine[size_t(j) + 1 + d];
            const double du = rivalBack[j > 0];

            const double *column = &after[size_t(j) * side + size_t(i) + 1];
            double best = 0;
            auto consider = [&](double fixed, double back) {
                best = std::max(best, (fixed + back * cu) / (1 - back * du));
            };
            for (const Spread &s : spreads[scored]) {
                const double *p = s.banked.data();
                const size_t len = s.banked.size();
                double f0 = 0, f1 = 0;
                size_t k = 0;
                for (; k + 1 < len; k += 2)
                    f0 += p[k] * column[k], f1 += p[k + 1] * column[k + 1];
                if (k < len) f0 += p[k] * column[k];
                consider(s.win + f0 + f1, s.back);
            }
            // Long turns, from 3500 points to the whole target in one.
            auto longTurn = [&](int d) {
                const double r = reachUnits(n, d * step);
                consider(r * column[d - 1], 1 - r);
            };
            for (int d = std::max(1, 3500 / stepPoints); i + d < cells; d += std::max(1, 500 / stepPoints))
                longTurn(d);
            longTurn(cells - i);
            mine[size_t(j)] = best;
            if (i == 0 && j == 0) opening = best;
            after[size_t(j) * side + size_t(i)] = cu + du * best;
        }
    }
}

std::size_t StrongBrain::bytes() const
{
    std::size_t size = sizeof(*this) + opts.size() * sizeof(Option);
    for (int k = 0; k <= 6; ++k)
        size += throwsOf[k].size() * sizeof(Outcome) + reach[k].size() * sizeof(double);
    return size + (rivalTurn.size() + rivalTail.size() + after.size()) * sizeof(double);
}

double StrongBrain::afterBank(int total, int rival) const
{
    if (total >= goal) return holds(total, rival);
    const double stepPoints = Unit * step;
    const double x = std::max(0, total) / stepPoints;
    const double y = std::clamp(rival / stepPoints, 0.0, double(cells - 1));
    const int i0 = int(x), j0 = int(y);
    const int j1 = std::min(j0 + 1, cells - 1);
    const double fx = x - i0, fy = y - j0;
    auto at = [&](int i, int j) { return after[size_t(j) * side + size_t(i)]; };
    return (1 - fy) * ((1 - fx) * at(i0, j0) + fx * at(i0 + 1, j0)) +
           fy * ((1 - fx) * at(i0, j1) + fx * at(i0 + 1, j1));
}

namespace
{

// One way to keep dice from the throw as it lies.
struct Keep {
    std::array<int, 6> dice{};
    int count = 0;
    int units = 0;
    int next = 0;
};

// Every way to keep scoring dice, the fewest dice for each result. Dice that a player selected
// before the computer took over stay selected and count with whatever it adds. Fixed storage: the
// decision runs on the server's one thread and allocates nothing.
struct Keeps {
    std::array<Keep, 64> list;
    int size = 0;
    const Keep *begin() const { return list.data(); }
    const Keep *end() const { return list.data() + size; }
};

void keeps(int n, const DiceTable &dice, Keeps &out)
{
    const int last = lastDie(n);
    std::array<int, 6> free{};
    int freeCount = 0;
    for (int k = 1; k <= last; ++k)
        if (dice[k].state == Free) free[size_t(freeCount++)] = k;
    out.size = 0;
    for (unsigned mask = 0; mask < (1u << freeCount); ++mask) {
        DiceTable table = dice;
        Keep keep;
        for (int b = 0; b < freeCount; ++b) {
            if (mask & (1u << b)) {
                table[size_t(free[size_t(b)])].state = Selected;
                keep.dice[size_t(keep.count++)] = free[size_t(b)];
            }
        }
        const int points = scoreSelection(n, table);
        if (points == 0) continue;
        int left = 0;
        bool allUsed = true;
        for (int k = 1; k <= last; ++k)
            if (table[size_t(k)].state != SetAside) ++left;
        for (int c = 0; c < keep.count; ++c)
            if (table[size_t(keep.dice[size_t(c)])].state != SetAside) allUsed = false;
        if (!allUsed) continue;
        keep.units = points / Unit;
        keep.next = left == 0 ? n : left;
        Keep *same = std::find_if(out.list.data(), out.list.data() + out.size,
                                  [&](const Keep &o) { return o.units == keep.units && o.next == keep.next; });
        if (same == out.list.data() + out.size)
            out.list[size_t(out.size++)] = keep;
        else if (keep.count < same->count)
            *same = keep;
    }
}

// The most units ahead that a turn is worked out: long enough to pass any leader from nothing.
constexpr int MaxSpan = 240;

// How the end of a turn is valued: points gained -> worth, and the worth of a Vindle.
struct Worth {
    virtual ~Worth() = default;
    virtual double gained(int points) const = 0;
    virtual double vindle() const = 0;
    virtual int horizon() const = 0; // units ahead that the turn is worked out
    // Points that the turn must pass when only passing them counts (the last turn, nobody after);
    // otherwise -1.
    virtual int mark() const { return -1; }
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
            p *= brain.holds(total, r);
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
        return brain.afterBank(total, v.leader);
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
        return std::clamp(gap / Unit + 40, 80, MaxSpan);
    }
    int mark() const override { return v.closing && v.rivals.empty() ? v.leader - v.own : -1; }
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
    Keeps choices;
    keeps(n, v.dice, choices);
    if (choices.size == 0) return move; // nothing scores: the turn is lost

    const bool scored = v.own >= FirstScore;
    const double lost = worth.gained(0);
    // Banking t points (from the turn's start); the pool is paid once a throw has been requested.
    auto bank = [&](int t, bool thrown) {
        if (!scored && v.own + t < FirstScore) return lost; // refused: first score too small
        return worth.gained(t + (thrown ? v.pool : 0));
    };
    const int base = v.turnPoints;

    // settled[u * 7 + k]: holding u more units than now with k dice to throw, the better of
    // banking and going on.
    std::array<double, (MaxSpan + MaxUnits + 1) * 7> settled;
    std::array<double, (MaxUnits + 1) * 7> going; // going on, for what one keep can add
    const int mark = worth.mark();
    // When only passing the mark wins, the reach table has the best chance of that.
    auto goOn = [&](int u, int k) {
        if (mark >= 0) return brain.reachUnits(k, (mark - base - v.pool - u * Unit) / Unit + 1);
        return going[size_t(u) * 7 + size_t(k)];
    };
    if (mark < 0) {
        // Solved backwards over the turn's points; beyond the horizon the turn banks.
        const int span = worth.horizon();
        for (int u = span + MaxUnits; u >= span; --u)
            std::fill_n(&settled[size_t(u) * 7], 7, bank(base + u * Unit, true));
        const StrongBrain::Option *options = brain.options().data();
        for (int u = span - 1; u >= 1; --u) {
            const double stop = bank(base + u * Unit, true);
            const double *ahead = &settled[size_t(u) * 7];
            for (int k = 1; k <= n; ++k) {
                double sum = brain.vindleChance(k) * worth.vindle() + brain.bustChance(k) * lost;
                for (const StrongBrain::Outcome &o : brain.outcomes(k)) {
                    double best = -1e300;
                    for (const StrongBrain::Option *op = options + o.first; op != options + o.last; ++op)
                        best = std::max(best, ahead[op->units * 7 + op->next]);
                    sum += o.p * best;
                }
                settled[size_t(u) * 7 + size_t(k)] = std::max(stop, sum);
                if (u <= MaxUnits) going[size_t(u) * 7 + size_t(k)] = sum;
            }
        }
    }

    const Keep *pick = nullptr;
    double pickWorth = -1e300;
    bool pickGoes = false;
    for (const Keep &keep : choices) {
        const int t = base + keep.units * Unit;
        const double stop = bank(t, v.throws > 0);
        const double go = goOn(keep.units, keep.next);
        // Stopping short is never right: a refused first score, or below the leader at the end.
        const bool mustGo = (!scored && v.own + t < FirstScore) ||
                            (v.closing && v.own + t + (v.throws > 0 ? v.pool : 0) < v.leader);
        const bool goes = mustGo || go > stop;
        const double w = goes ? go : stop;
        const bool better = !pick || w > pickWorth + 1e-12 ||
                            (w > pickWorth - 1e-12 && (keep.units > pick->units ||
                                                       (keep.units == pick->units && keep.count < pick->count)));
        if (better) pick = &keep, pickWorth = w, pickGoes = goes;
    }
    move.selections.assign(pick->dice.begin(), pick->dice.begin() + pick->count);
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
