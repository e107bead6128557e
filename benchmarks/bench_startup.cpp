// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the real lab2 binary beside two programs of their own linking only Qt Widgets: the fair
// reference (the title's background picture scaled once and one line of Liberation Serif) and a bare
// 800x600 window. Each is started by exec with the paint hook preloaded (libpainthook.so), which ends
// it once its first paint has been handed to the X server:
// - time from the exec to that moment, in alternating turns, and the peak memory at that moment;
// - instructions from the exec to that moment under callgrind, which no load on the machine moves,
//   with where they go, object file by object file, beyond the fair reference.
// Every program runs as a new user would: a fresh home folder, the Russian regional settings when the
// machine has them. Without a display it starts an Xvfb of its own.
//   bench_startup [PAIRS]     (next to lab2's build: BUILD/benchmarks/bench_startup, BUILD/lab2)
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int64_t MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string Dirname(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Executable(const std::string &path)
{
    return access(path.c_str(), X_OK) == 0;
}

struct Sample
{
    double paintMs = -1; // exec to the first paint handed to the server; -1: none came
    long maxRssKb = 0;
};

std::string g_hook;

// Runs the program with the hook ending it at its first paint; under valgrind when `tool` is given.
Sample RunToFirstPaint(const std::string &program, const std::vector<std::string> &tool = {})
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const int64_t start = MonotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv("LD_PRELOAD", g_hook.c_str(), 1);
        setenv("LAB2_PAINTHOOK_FIRST", tool.empty() ? std::to_string(fds[1]).c_str() : "-", 1);
        std::vector<char *> argv;
        for (const std::string &a : tool)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(const_cast<char *>(program.c_str()));
        argv.push_back(nullptr);
        if (tool.empty())
            close(STDERR_FILENO); // the program's own messages are not the benchmark's
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    Sample s;
    int64_t painted = 0;
    // A program that never paints is ended: a minute, ten under valgrind.
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, tool.empty() ? 60000 : 600000) <= 0)
        kill(pid, SIGKILL);
    else if (read(fds[0], &painted, sizeof painted) == ssize_t(sizeof painted))
        s.paintMs = double(painted - start) / 1e6;
    close(fds[0]);
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    s.maxRssKb = usage.ru_maxrss;
    return s;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series
{
    std::vector<double> paint;
    long rssKb = 0;
    int missed = 0;
    void add(const Sample &s)
    {
        if (s.paintMs < 0) {
            ++missed;
            return;
        }
        paint.push_back(s.paintMs);
        rssKb = std::max(rssKb, s.maxRssKb);
    }
};

// The instructions of a callgrind profile, in all and by object file (the cost spent in each object's
// own code, calls into other objects not counted).
struct Profile
{
    int64_t total = 0;
    std::map<std::string, int64_t> byObject;
};

std::string ObjectName(const std::string &path)
{
    std::string name = path.substr(path.rfind('/') + 1);
    // libfoo.so.1.2.3 -> libfoo.so
    const size_t so = name.find(".so");
    if (so != std::string::npos)
        name.resize(so + 3);
    return name;
}

Profile ReadProfile(const std::string &file)
{
    Profile p;
    std::ifstream in(file);
    std::map<std::string, std::string> objects; // "(id)" -> name
    std::string line, object;
    bool callCost = false;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line.rfind("ob=", 0) == 0) {
            std::string rest = line.substr(3);
            if (rest[0] == '(') {
                const size_t close = rest.find(')');
                const std::string id = rest.substr(0, close + 1);
                if (close + 1 < rest.size())
                    objects[id] = ObjectName(rest.substr(close + 2));
                object = objects[id];
            } else {
                object = ObjectName(rest);
            }
        } else if (line.rfind("calls=", 0) == 0) {
            callCost = true; // the next cost line is the call's, counted where it was spent
        } else if (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '+' || line[0] == '-' ||
                   line[0] == '*') {
            if (callCost) {
                callCost = false;
                continue;
            }
            const size_t space = line.find(' ');
            if (space == std::string::npos)
                continue;
            const int64_t cost = std::strtoll(line.c_str() + space + 1, nullptr, 10);
            p.byObject[object] += cost;
            p.total += cost;
        } else if (line.rfind("cob=", 0) == 0) {
            const std::string rest = line.substr(4);
            if (rest[0] == '(') {
                const size_t close = rest.find(')');
                if (close + 1 < rest.size())
                    objects[rest.substr(0, close + 1)] = ObjectName(rest.substr(close + 2));
            }
        }
    }
    return p;
}

// One callgrind run to the first paint; an empty profile when valgrind is missing or it failed.
Profile Count(const std::string &program, const std::string &folder, int turn)
{
    const std::string out = folder + "/callgrind." + std::to_string(turn);
    RunToFirstPaint(program, {"valgrind", "--tool=callgrind", "-q", "--callgrind-out-file=" + out});
    Profile p = ReadProfile(out);
    unlink(out.c_str());
    return p;
}

// An Xvfb of our own when there is no display; its number comes back through -displayfd.
pid_t StartDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (n <= 0) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    number[std::strcspn(number, "\n")] = 0;
    setenv("DISPLAY", (std::string(":") + number).c_str(), 1);
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    const std::string here = Dirname(self);
    const std::string lab = Dirname(here) + "/lab2", fair = here + "/fair_reference", bare = here + "/bare_window";
    g_hook = here + "/libpainthook.so";
    for (const std::string &p : {lab, fair, bare})
        if (!Executable(p)) {
            std::fprintf(stderr, "bench_startup: %s is missing\n", p.c_str());
            return 1;
        }
    const int pairs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 25;

    // A new user's surroundings, the same for every program.
    char home[] = "/tmp/lab2-bench-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    setenv("HOME", home, 1);
    setenv("XDG_RUNTIME_DIR", home, 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("QT_QPA_PLATFORM");
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8")) {
        setenv("LANG", "ru_RU.UTF-8", 1);
        setenv("LC_ALL", "ru_RU.UTF-8", 1);
    }
    std::setlocale(LC_ALL, "C"); // its own figures keep the full stop, for scripts
    pid_t xvfb = 0;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        xvfb = StartDisplay();
        if (xvfb < 0) {
            std::fprintf(stderr, "bench_startup: no display, and Xvfb did not start\n");
            return 1;
        }
    }

    Series bareS, fairS, labS;
    RunToFirstPaint(lab); // a first run of each fills the file caches
    RunToFirstPaint(fair);
    RunToFirstPaint(bare);
    for (int i = 0; i < pairs; ++i) {
        // Alternating, so a change of the machine's load falls on both sides alike.
        if (i % 2 == 0) {
            labS.add(RunToFirstPaint(lab));
            fairS.add(RunToFirstPaint(fair));
        } else {
            fairS.add(RunToFirstPaint(fair));
            labS.add(RunToFirstPaint(lab));
        }
        bareS.add(RunToFirstPaint(bare));
    }

    // Instructions: three alternating turns each; the counts barely move, the median is shown.
    std::vector<Profile> labP, fairP, bareP;
    for (int i = 0; i < 3; ++i) {
        labP.push_back(Count(lab, home, 3 * i));
        fairP.push_back(Count(fair, home, 3 * i + 1));
        bareP.push_back(Count(bare, home, 3 * i + 2));
    }
    const auto median = [](std::vector<Profile> &v) -> const Profile & {
        std::sort(v.begin(), v.end(), [](const Profile &a, const Profile &b) { return a.total < b.total; });
        return v[v.size() / 2];
    };
    const auto spread = [](const std::vector<Profile> &v) { return double(v.back().total - v.front().total) / 1e6; };
    const Profile &labM = median(labP), &fairM = median(fairP), &bareM = median(bareP);

    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    rmdir(home);

    const char *display = std::getenv("DISPLAY");
    std::printf("start-up to the first paint handed to the X server (display %s%s), medians of %d alternating "
                "runs\n",
                display, xvfb > 0 ? ", an Xvfb of its own" : "", pairs);
    const auto row = [](const char *name, const Series &s, const Profile &p) {
        std::printf("  %-15s %6.1f ms, %6.1f M instructions, peak memory %5.1f MB%s\n", name, Median(s.paint),
                    double(p.total) / 1e6, double(s.rssKb) / 1024.0, s.missed ? " (some runs never painted)" : "");
    };
    row("bare window:", bareS, bareM);
    row("fair reference:", fairS, fairM);
    row("lab2:", labS, labM);
    std::printf("  instructions of three runs each spread over %.2f M (lab2), %.2f M (fair), %.2f M (bare)\n",
                spread(labP), spread(fairP), spread(bareP));

    // Where lab2's instructions go beyond the fair reference's, the largest differences first.
    std::set<std::string> names;
    for (const auto &[name, cost] : labM.byObject)
        names.insert(name);
    for (const auto &[name, cost] : fairM.byObject)
        names.insert(name);
    std::vector<std::pair<int64_t, std::string>> deltas;
    for (const std::string &name : names) {
        const auto cost = [&name](const Profile &p) {
            const auto it = p.byObject.find(name);
            return it == p.byObject.end() ? int64_t(0) : it->second;
        };
        deltas.emplace_back(cost(labM) - cost(fairM), name);
    }
    std::sort(deltas.begin(), deltas.end(),
              [](const auto &a, const auto &b) { return std::llabs(a.first) > std::llabs(b.first); });
    std::printf("  beyond the fair reference, by object file (M instructions):");
    for (size_t i = 0; i < deltas.size() && i < 10; ++i)
        std::printf("%s %s %+.2f", i ? "," : "", deltas[i].second.empty() ? "?" : deltas[i].second.c_str(),
                    double(deltas[i].first) / 1e6);
    std::printf("\n  targets: <= 1.10 x the fair reference by time and by instructions\n");

    const double labMs = Median(labS.paint), fairMs = Median(fairS.paint);
    std::printf("first paint: %.1f ms / fair %.1f ms = %.2f x\n", labMs, fairMs, labMs / fairMs);
    if (labM.total > 0 && fairM.total > 0)
        std::printf("first paint instructions: %.1f M / fair %.1f M = %.3f x\n", double(labM.total) / 1e6,
                    double(fairM.total) / 1e6, double(labM.total) / double(fairM.total));
    else
        std::printf("first paint instructions: not counted (valgrind is missing)\n");
    return labS.missed || fairS.missed ? 1 : 0;
}
