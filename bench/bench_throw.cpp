// Throw benchmark: a hosting player window plays against the computer on its in-process server
// (127.0.0.1, a free port) and clicks the throw button again and again. Prints the time from the
// click to the last die of the answer drawn on the board, and the longest single event (a queue
// tick, a paint) the program handled while the dice came in.
//   bench_throw [throws]        (QT_QPA_PLATFORM=offscreen, or an X display such as Xvfb)
#include "client/boardmodel.h"
#include "client/gamelink.h"
#include "client/tchat.h"
#include "server/randomsource.h"
#include "server/tserver.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

QElapsedTimer sinceStart;

double nowMs()
{
    return sinceStart.nsecsElapsed() / 1e6;
}

// Times every event the program handles at the top level, and notes when each die is painted.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth;
            return handled;
        }
        const double start = nowMs();
        const bool handled = QApplication::notify(receiver, event);
        const double took = nowMs() - start;
        --depth;
        if (measuring) longest = std::max(longest, took);
        return handled;
    }

    bool measuring = false;
    double longest = 0;

private:
    int depth = 0;
};

class PaintClock : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) lastPaint = nowMs();
        return false;
    }
    double lastPaint = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

bool waitFor(const std::function<bool()> &condition, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    TimedApplication app(argc, argv);
    const int throws = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    sinceStart.start();

    RandomSource random(12345);
    ClientOptions options;
    options.arguments = {QStringLiteral("Bench"), QStringLiteral("127.0.0.1"), QStringLiteral("true")};
    options.gamePort = 0;
    options.listenAddress = QStringLiteral("127.0.0.1");
    options.lobbyPort = 1; // nobody listens: the lobby link fails quietly
    options.messageBox = [](QWidget *, QMessageBox::Icon, const QString &text, QMessageBox::StandardButtons) {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return QMessageBox::Yes;
    };
    GameLink link;
    BoardModel board(random, link);
    Tchat w(board, link, options);
    TServer server(random);
    w.attachServer(&server);
    server.setBotSpeed(1);
    server.setTurnPause(1);
    w.findChild<QAction *>(QStringLiteral("EndTurnAlert1"))->setChecked(false);
    w.show();
    if (!waitFor([&] { return board.connected(); })) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    std::array<QLabel *, 7> dice{};
    PaintClock clock;
    for (int n = 1; n <= 6; ++n) {
        dice[n] = w.findChild<QLabel *>(QStringLiteral("dice%1").arg(n));
        dice[n]->installEventFilter(&clock);
    }
    auto *throwButton = w.findChild<QPushButton *>(QStringLiteral("button_throwdice"));
    auto *endButton = w.findChild<QPushButton *>(QStringLiteral("button_endturn"));
    board.startgame("n", "f", "1000000", "6");

    std::vector<double> toLastDie;
    std::vector<double> longestEvent;
    int lost = 0;
    while (int(toLastDie.size()) < throws) {
        if (!waitFor([&] { return board.ownMoveOpen() && endButton->isVisible(); })) {
            std::fprintf(stderr, "the own turn never came\n");
            return 1;
        }
        // Keep one 1 or 5 from the table, so that the throw scores and the dice come back.
        int pick = 0;
        for (int n = 1; n <= 6 && !pick; ++n) {
            const BoardModel::Die &d = board.die(n);
            if (d.mark == QLatin1String("o") && !d.kept() && (d.face == 1 || d.face == 5)) pick = n;
        }
        if (!pick) {
            QTest::mouseClick(endButton, Qt::LeftButton);
            continue;
        }
        QTest::mouseClick(dice[pick], Qt::LeftButton);
        if (!waitFor([&] { return dice[pick]->x() == 3; })) return 1;
        waitFor([] { return false; }, 20); // let the board settle before the measured click

        const QString before = board.status0();
        app.longest = 0;
        app.measuring = true;
        const double clickedAt = nowMs();
        clock.lastPaint = 0;
        QTest::mouseClick(throwButton, Qt::LeftButton);
        // Done when the new turn score has come, every queued message is handled and the board
        // is quiet again.
        const bool scored = waitFor(
            [&] { return board.status0() != before && board.status0().startsWith(QLatin1String("Your Current")); },
            5000);
        double quietSince = nowMs();
        double seenPaint = clock.lastPaint;
        waitFor([&] {
            if (clock.lastPaint != seenPaint || !link.receivedlist().isEmpty()) {
                seenPaint = clock.lastPaint;
                quietSince = nowMs();
            }
            return nowMs() - quietSince > 60;
        });
        app.measuring = false;
        if (!scored || clock.lastPaint == 0) {
            ++lost;
            continue;
        }
        toLastDie.push_back(clock.lastPaint - clickedAt);
        longestEvent.push_back(app.longest);
        // End the turn now and then, so that scores stay small and the game goes on.
        if (toLastDie.size() % 3 == 0) QTest::mouseClick(endButton, Qt::LeftButton);
    }

    std::printf("platform %s, %d measured throws (%d throws lost the turn and were not counted)\n",
                qPrintable(QGuiApplication::platformName()), int(toLastDie.size()), lost);
    std::printf("click to last die drawn: median %.1f ms, 95th %.1f ms, max %.1f ms\n",
                percentile(toLastDie, 0.5), percentile(toLastDie, 0.95),
                *std::max_element(toLastDie.begin(), toLastDie.end()));
    std::printf("longest single event during a throw: median %.2f ms, 95th %.2f ms, max %.2f ms\n",
                percentile(longestEvent, 0.5), percentile(longestEvent, 0.95),
                *std::max_element(longestEvent.begin(), longestEvent.end()));
    return 0;
}
