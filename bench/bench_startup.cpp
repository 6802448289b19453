// Measures, on an X display, how long a program takes from start until its first window is
// mapped, and how much processor time it then uses while left alone.
//   bench_startup [--runs N] [--idle SECONDS] -- PROGRAM [ARGS...]
// Prints the median and the spread of the start-up times and the idle processor time.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// User plus system time of a process, in clock ticks.
long cpuTicks(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char buf[4096];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // Fields after the command name (which may hold blanks) start after the last ")".
    const char *p = std::strrchr(buf, ')');
    if (!p) return -1;
    long utime = 0, stime = 0;
    // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2)
        return -1;
    return utime + stime;
}

// Starts the program and waits until a window of it is mapped; returns the milliseconds, or -1.
double startAndWaitForWindow(Display *dpy, char **argv, pid_t &child)
{
    // Drop events of earlier runs.
    XSync(dpy, True);
    const auto start = Clock::now();
    child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect)
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{10, 0};
        if (select(fd + 1, &set, nullptr, nullptr, &tv) <= 0) return -1;
    }
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 10;
    int idleSeconds = 0;
    int i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--idle") && i + 1 < argc)
            idleSeconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: %s [--runs N] [--idle SECONDS] -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);

    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        pid_t child = 0;
        const double ms = startAndWaitForWindow(dpy, argv + i, child);
        if (ms < 0) {
            std::fprintf(stderr, "no window appeared\n");
            stop(child);
            return 1;
        }
        times.push_back(ms);
        const bool last = r + 1 == runs;
        if (last && idleSeconds > 0) {
            std::this_thread::sleep_for(std::chrono::seconds(2)); // let start-up work settle
            const long before = cpuTicks(child);
            std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
            const long after = cpuTicks(child);
            const double msPerTick = 1000.0 / double(sysconf(_SC_CLK_TCK));
            std::printf("idle %d s: %.0f ms processor time\n", idleSeconds,
                        double(after - before) * msPerTick);
        }
        stop(child);
        // The next copy must not meet this one's single-instance guard.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to window mapped over %d runs: median %.1f ms, min %.1f ms, max %.1f ms\n", runs,
                times[times.size() / 2], times.front(), times.back());
    XCloseDisplay(dpy);
    return 0;
}
