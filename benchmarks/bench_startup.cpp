// Start-up: the program's real start-up (all twelve screens, pictures loaded, the title painted once)
// beside a bare Qt Widgets program that shows one empty 800x600 window, each run as its own process.
// Prints the median wall time and the peak memory of both. Runs offscreen unless a platform is set.
//   bench_startup [RUNS]
#include "app/screenset.h"
#include "app/startup.h"
#include "benchmarks/benchcommon.h"
#include "screens/info/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Quits the application right after the watched window has been painted once.
class QuitAfterPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

int RunBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    QuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}

// Where the lab's start-up time goes: each phase timed in one process (printed to stderr).
int RunPhases(int argc, char **argv)
{
    QElapsedTimer t;
    t.start();
    double last = 0;
    auto phase = [&](const char *name) {
        const double now = double(t.nsecsElapsed()) / 1e6;
        std::fprintf(stderr, "  %-22s %6.1f ms\n", name, now - last);
        last = now;
    };
    QApplication app(argc, argv);
    phase("application");
    PrepareApplication();
    phase("fonts, translations");
    CreateScreens();
    phase("twelve screens");
    QuitAfterPaint quit;
    Form1->installEventFilter(&quit);
    Form1->ShowScreen();
    phase("title shown");
    const int code = app.exec();
    phase("title painted");
    DestroyScreens();
    return code;
}

int RunLab(int argc, char **argv)
{
    QApplication app(argc, argv);
    PrepareApplication();
    CreateScreens();
    QuitAfterPaint quit;
    Form1->installEventFilter(&quit);
    Form1->ShowScreen();
    const int code = app.exec();
    DestroyScreens();
    return code;
}

struct Sample
{
    double ms;
    long maxRssKb;
};

Sample RunChild(const char *self, const char *mode)
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(self, self, mode, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {double(t.nsecsElapsed()) / 1e6, usage.ru_maxrss};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    bench::ChoosePlatform();
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--lab") == 0)
        return RunLab(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--phases") == 0)
        return RunPhases(argc, argv);

    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::vector<double> bare, lab;
    long bareRss = 0, labRss = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample b = RunChild(argv[0], "--bare");
        const Sample l = RunChild(argv[0], "--lab");
        bare.push_back(b.ms);
        lab.push_back(l.ms);
        bareRss = std::max(bareRss, b.maxRssKb);
        labRss = std::max(labRss, l.maxRssKb);
    }
    const double mb = Median(bare), ml = Median(lab);
    std::printf("start-up, median of %d runs (platform %s)\n", runs, qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  bare 800x600 window: %7.1f ms, peak memory %6.1f MB\n", mb, bareRss / 1024.0);
    std::printf("  lab2 start-up:       %7.1f ms, peak memory %6.1f MB\n", ml, labRss / 1024.0);
    std::printf("  ratio %.2f (target <= 1.30), extra memory %.1f MB (target <= 20)\n", ml / mb,
                (labRss - bareRss) / 1024.0);
    return 0;
}
