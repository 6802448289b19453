// The strong computer player against another player, two seats at the real game, N seeded games
// for five and for six dice, each side starting every other game. Prints the strong side's win rate
// with its 95 % interval, the time per decision and the time to build its tables.
//   bench/bench_computer [--games 10000] [--target 10000] [--player strong|expected|classic]
//                        [--rival classic|expected|strong] [--dice 5|6] [--seed 0] [--control]
// --control also times a fixed loop as often as there were decisions, to show how far the machine
// alone stretches the slowest of many short slices of work.
#include "server/game.h"
#include "server/strong.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr double SlowMark = 300; // us

// Seats 1 and 2 are taken; the messages are read only for the winner.
class TwoSeats : public GameSeats
{
public:
    void sendTo(int, const QByteArray &bytes) override { look(bytes); }
    void sendAll(const QByteArray &bytes, int) override { look(bytes); }
    bool seatConnected(int seat) const override { return seat == 1 || seat == 2; }
    int highestSeat() const override { return 2; }
    int winner = 0;

private:
    void look(const QByteArray &bytes)
    {
        for (const char *name : {"CMD_winner+", "CMD_fwinner+"})
            if (bytes.startsWith(name)) winner = bytes.mid(int(std::strlen(name))).chopped(1).toInt();
    }
};

// The real generator, but the draw of the starting seat is given.
class StartingRandom : public RandomSource
{
public:
    uint32_t draw(uint32_t n) override
    {
        if (forced >= 0) return uint32_t(std::exchange(forced, -1));
        return RandomSource::draw(n);
    }
    int forced = -1;
};

enum class Policy { Classic, Expected, Strong };

struct Result {
    int games = 0, wins = 0;
    std::vector<double> micros; // per decision of seat 1
    // Decisions slower than a mark are kept to be timed again, alone: on a busy machine a single
    // decision can be stretched by what else runs, and the second timing tells the two apart.
    std::vector<StrongView> slowViews;
    double slowest = 0;         // the slowest of them, timed again (best of 5)
    double buildMillis = 0;
    double tableBytes = 0;
};

ComputerMove chooseFrom(Policy policy, const StrongBrain &brain, const StrongView &view)
{
    switch (policy) {
    case Policy::Classic:
        return cplay(view.n, view.dice, view.turnPoints);
    case Policy::Expected:
        return expectedplay(brain, view);
    case Policy::Strong:
        break;
    }
    return strongplay(brain, view);
}

ComputerMove choose(Policy policy, const StrongBrain &brain, const Game &game)
{
    // The classic routine reads the game directly: building a view would count against its time.
    if (policy == Policy::Classic)
        return cplay(game.diceCount(), game.diceTable(), game.player(game.currentSeat()).turnPoints);
    return chooseFrom(policy, brain, game.strongView());
}

// Processor time of this thread, so that other programs on the machine do not count.
double threadMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

Result play(int n, int target, int games, uint32_t seed, Policy side, Policy rival)
{
    Result r;
    const auto built = Clock::now();
    const StrongBrain brain(n, target);
    r.buildMillis = std::chrono::duration<double, std::milli>(Clock::now() - built).count();
    r.tableBytes = double(brain.bytes());
    std::printf("        the race table expects %.1f %% moving first, %.1f %% second\n",
                100 * brain.openingChance(true), 100 * brain.openingChance(false));
    const QByteArray options = "n+f+" + QByteArray::number(target) + "+" + QByteArray::number(n) + "+Bench";

    for (int g = 0; g < games; ++g) {
        TwoSeats seats;
        StartingRandom random;
        // Both starts see the same dice.
        random.state = uint32_t(1000003u * unsigned(g / 2) + 17u + 2654435761u * seed);
        Game game(seats, random);
        game.setTurnPause(0);
        // The measured side sits in seat 1; the drawn seat's successor starts.
        random.forced = g % 2 == 0 ? 5 : 0;
        game.startgame(1, options);
        for (int steps = 0; game.running(); ++steps) {
            if (steps > 1000000) {
                std::fprintf(stderr, "game %d does not end\n", g);
                std::exit(1);
            }
            if (game.phase() != Game::Phase::TurnOpen) {
                game.delayTimer();
                continue;
            }
            const int seat = game.currentSeat();
            ComputerMove move;
            if (seat == 1) {
                const double t0 = threadMicros();
                move = choose(side, brain, game);
                r.micros.push_back(threadMicros() - t0);
                if (r.micros.back() > SlowMark && r.slowViews.size() < 5000) r.slowViews.push_back(game.strongView());
            } else {
                move = choose(rival, brain, game);
            }
            const QByteArray s = QByteArray::number(seat);
            for (int d : move.selections)
                game.usedice(seat, s + "+" + QByteArray::number(d));
            if (move.action == ComputerMove::ThrowAgain)
                game.throwdice(seat, s);
            else
                game.turndone(seat, s);
        }
        ++r.games;
        r.wins += seats.winner == 1;
    }
    for (const StrongView &v : r.slowViews) {
        double best = 1e300;
        for (int i = 0; i < 5; ++i) {
            const double t0 = threadMicros();
            chooseFrom(side, brain, v);
            best = std::min(best, threadMicros() - t0);
        }
        r.slowest = std::max(r.slowest, best);
    }
    return r;
}

// A fixed amount of arithmetic, about as long as a decision, timed `times` times.
void control(size_t times, double micros)
{
    volatile double sink = 0;
    int rounds = 1000;
    for (;;) {
        const double t0 = threadMicros();
        for (int i = 0; i < rounds; ++i)
            sink = sink + i * 0.5;
        const double t = threadMicros() - t0;
        if (t >= micros) {
            rounds = int(rounds * micros / t);
            break;
        }
        rounds *= 2;
    }
    std::vector<double> spans;
    spans.reserve(times);
    for (size_t k = 0; k < times; ++k) {
        const double t0 = threadMicros();
        for (int i = 0; i < rounds; ++i)
            sink = sink + i * 0.5;
        spans.push_back(threadMicros() - t0);
    }
    std::sort(spans.begin(), spans.end());
    std::printf("        a fixed loop, %zu times: median %.1f us, 99.9th %.1f us, max %.1f us, %td over %.0f us\n",
                times, spans[times / 2], spans[times * 999 / 1000], spans.back(),
                spans.end() - std::upper_bound(spans.begin(), spans.end(), SlowMark), SlowMark);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the game's timers need one, though nothing waits for them
    int games = 10000, target = 10000;
    uint32_t seed = 0;
    std::vector<int> diceCounts{5, 6};
    Policy rival = Policy::Classic, side = Policy::Strong;
    const char *rivalName = "classic", *sideName = "strong";
    auto policy = [](const std::string &name) {
        return name == "expected" ? Policy::Expected : name == "strong" ? Policy::Strong : Policy::Classic;
    };
    bool timeControl = false;
    for (int i = 1; i < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--control") {
            timeControl = true;
            --i;
            continue;
        }
        if (i + 1 == argc) {
            std::fprintf(stderr, "option %s needs a value\n", argv[i]);
            return 2;
        }
        if (opt == "--games") {
            games = std::max(2, std::atoi(argv[i + 1]));
        } else if (opt == "--seed") {
            seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (opt == "--target") {
            target = std::atoi(argv[i + 1]);
        } else if (opt == "--dice") {
            diceCounts = {std::atoi(argv[i + 1]) == 6 ? 6 : 5};
        } else if (opt == "--rival") {
            rivalName = argv[i + 1];
            rival = policy(rivalName);
        } else if (opt == "--player") {
            sideName = argv[i + 1];
            side = policy(sideName);
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    std::printf("%s against %s, target %d, %d games per dice count, starts alternating, seed %u\n",
                sideName, rivalName, target, games, seed);
    for (int n : diceCounts) {
        Result r = play(n, target, games, seed, side, rival);
        const double p = double(r.wins) / r.games;
        const double half = 1.96 * std::sqrt(p * (1 - p) / r.games);
        std::sort(r.micros.begin(), r.micros.end());
        const double median = r.micros[r.micros.size() / 2];
        const double p99 = r.micros[r.micros.size() * 99 / 100];
        const double p999 = r.micros[r.micros.size() * 999 / 1000];
        std::printf("%d dice: %s wins %d of %d = %.1f %% (95 %% interval %.1f-%.1f %%)\n", n, sideName,
                    r.wins, r.games, 100 * p, 100 * (p - half), 100 * (p + half));
        std::printf("        %zu decisions, thread CPU time: median %.1f us, 99th percentile %.1f us, 99.9th "
                    "%.1f us, max %.1f us\n",
                    r.micros.size(), median, p99, p999, r.micros.back());
        std::printf("        %zu over %.0f us; timed again, alone, the slowest of them takes %.1f us\n",
                    r.slowViews.size(), SlowMark, r.slowest);
        std::printf("        tables %.1f ms, %.0f KiB\n", r.buildMillis, r.tableBytes / 1024.0);
        if (timeControl) control(r.micros.size(), median);
    }
    // Every target a game can have: the slowest build and the largest tables.
    for (int n : {5, 6}) {
        double slowest = 0, largest = 0;
        int slowTarget = 0;
        for (int t = 5000; t <= 20000; t += 1000) {
            const auto t0 = Clock::now();
            const StrongBrain brain(n, t);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (ms > slowest) slowest = ms, slowTarget = t;
            largest = std::max(largest, double(brain.bytes()));
        }
        std::printf("tables for %d dice, targets 5000-20000: slowest %.1f ms (target %d), largest %.0f KiB\n", n,
                    slowest, slowTarget, largest / 1024.0);
    }
    return 0;
}
