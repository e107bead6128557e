// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the program's real start-up (RunLabProgram: the command line, the settings, the single-copy
// check, the title created, its pictures loaded, painted once) beside the fair reference (one window
// painting the background picture scaled once and one line of Liberation Serif) and a bare 800x600
// window, each run as its own process from this same executable, in alternating turns. Each turn is
// timed from the exec to the first paint (the child writes the clock at its first paint into a pipe)
// and to the exit, and its peak memory read. A last pair of runs walks the whole work (both stages, the
// calculator, the results) for the program's peak memory, against the fair reference's. Runs offscreen
// unless a platform is set or a display is at hand.
//   bench_startup [PAIRS]
#include "app/screenset.h"
#include "app/startup.h"
#include "benchmarks/benchcommon.h"
#include "benchmarks/fairreference.h"
#include "core/labstate.h"
#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/calculator/calcUnit.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPaintFd = 3; // where a child writes the clock of its first paint
// Whether the parent's pipe is there: looked at before Qt opens any file, since a child run by hand
// would otherwise find its display connection at that number.
bool g_paintPipe = false;

qint64 MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Notes the first paint of a window (watched itself, or through the application) to the parent, then
// quits the application.
class QuitAfterPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window, or a full screen: the program's screens are pages of its one window, which they cover.
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            (static_cast<QWidget *>(watched)->isWindow() || watched->inherits("ScreenForm"))) {
            seen_ = true;
            // After the paint handler has run: the time is taken when the event loop comes back.
            QTimer::singleShot(0, qApp, [] {
                const qint64 now = MonotonicNs();
                if (g_paintPipe && write(kPaintFd, &now, sizeof now) < 0)
                    std::perror("bench_startup: the paint pipe");
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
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

int RunFair(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window(MakeFairReferenceWindow());
    QuitAfterPaint quit;
    window->installEventFilter(&quit);
    window->show();
    return app.exec();
}

// The program's own start-up, RunLabProgram itself with no arguments: the command line, the settings,
// the single-copy check, the title; the application quits after the title's first paint.
int RunLab(char *program)
{
    // Watches from the moment the program makes its application object.
    qAddPreRoutine([] { qApp->installEventFilter(new QuitAfterPaint(qApp)); });
    char *arguments[] = {program, nullptr};
    return RunLabProgram(1, arguments);
}

// Lets every screen shown so far be mapped and painted.
void Settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The whole work from the title to the results, by the screens' own handlers, each screen painted.
int RunWalk(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    bench::QuietPlatformNoise();
    PrepareApplication();
    SetInstantPauses(true); // the animations' frames are drawn, without their real pauses
    StartScreens();
    Form1->ShowScreen();
    Settle();
    Form1->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
    Form1->Image1Click();
    Settle();
    Form2->Image2Click();
    Settle();
    Form3->Image2Click();
    Settle();
    oforForm->Image2Click();
    Settle();
    Form4->etapClick(1);
    Settle();
    stolForm->lotokImageMouseDown(Qt::LeftButton, QPoint(70, 30));
    stolForm->lotokImageMouseMove(QPoint(70, 30 - (476 - 84)));
    stolForm->lotokImageMouseUp(Qt::LeftButton, QPoint(70, 30));
    stolForm->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("0,2"));
    // The calculator, opened from the bench and closed again.
    QTimer::singleShot(50, [] { calcForm->CloseScreen(); });
    stolForm->Label1Click();
    Settle();
    stolForm->Image1Click();
    Form4->etapClick(2);
    Settle();
    for (int i = 0; i < LabState::kLaunches; ++i) {
        stolForm->puskButtonClick();
        FormTimer::AdvanceClock(stolForm->findChild<FormTimer *>(QStringLiteral("Timer1"))->interval());
        Settle();
    }
    stolForm->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("0,2"));
    stolForm->Image1Click();
    Form4->etapClick(3);
    Settle();
    skorForm->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("1"));
    skorForm->Image1Click();
    Form4->etapClick(4);
    Settle();
    for (int n = 1; n <= TgrafForm::kFields; ++n)
        grafForm->EditN(n)->setText(QStringLiteral("0,1"));
    grafForm->Image1Click();
    Form4->etapClick(5);
    Settle();
    voprForm->Image1Click();
    Settle();
    FormTimer::AdvanceClock(400);
    Settle();
    const bool complete = finalForm->isVisible() && labState.etapCount == 5;
    DestroyScreens();
    return complete ? 0 : 1;
}

struct Sample
{
    double paintMs = -1; // exec to first paint
    double exitMs = 0;   // exec to exit
    long maxRssKb = 0;
    int status = 0;
};

Sample RunChild(const char *self, const char *mode)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const qint64 start = MonotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], kPaintFd);
        execl(self, self, mode, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    Sample s;
    qint64 painted = 0;
    if (read(fds[0], &painted, sizeof painted) == ssize_t(sizeof painted))
        s.paintMs = double(painted - start) / 1e6;
    close(fds[0]);
    rusage usage{};
    wait4(pid, &s.status, 0, &usage);
    s.exitMs = double(MonotonicNs() - start) / 1e6;
    s.maxRssKb = usage.ru_maxrss;
    return s;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series
{
    std::vector<double> paint, exit;
    long rssKb = 0;
    void add(const Sample &s)
    {
        paint.push_back(s.paintMs);
        exit.push_back(s.exitMs);
        rssKb = std::max(rssKb, s.maxRssKb);
    }
};

} // namespace

int main(int argc, char **argv)
{
    struct stat paintFd = {};
    g_paintPipe = fstat(kPaintFd, &paintFd) == 0 && S_ISFIFO(paintFd.st_mode);
    bench::ChoosePlatform();
    if (argc > 1) {
        if (std::strcmp(argv[1], "--bare") == 0)
            return RunBare(argc, argv);
        if (std::strcmp(argv[1], "--fair") == 0)
            return RunFair(argc, argv);
        if (std::strcmp(argv[1], "--lab") == 0)
            return RunLab(argv[0]);
        if (std::strcmp(argv[1], "--walk") == 0)
            return RunWalk(argc, argv);
    }

    const int pairs = argc > 1 ? std::max(20, std::atoi(argv[1])) : 25;
    Series bare, fair, lab;
    RunChild(argv[0], "--lab"); // a first run of each fills the file caches
    RunChild(argv[0], "--fair");
    for (int i = 0; i < pairs; ++i) {
        // Alternating, so a change of the machine's load falls on both sides alike.
        if (i % 2 == 0) {
            lab.add(RunChild(argv[0], "--lab"));
            fair.add(RunChild(argv[0], "--fair"));
        } else {
            fair.add(RunChild(argv[0], "--fair"));
            lab.add(RunChild(argv[0], "--lab"));
        }
        bare.add(RunChild(argv[0], "--bare"));
    }
    const Sample walk = RunChild(argv[0], "--walk");

    const double labPaint = Median(lab.paint), fairPaint = Median(fair.paint);
    std::printf("start-up, medians of %d alternating pairs (platform %s)\n", pairs,
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  bare 800x600 window: first paint %6.1f ms, exit %6.1f ms, peak memory %5.1f MB\n",
                Median(bare.paint), Median(bare.exit), bare.rssKb / 1024.0);
    std::printf("  fair reference:      first paint %6.1f ms, exit %6.1f ms, peak memory %5.1f MB\n", fairPaint,
                Median(fair.exit), fair.rssKb / 1024.0);
    std::printf("  lab2 start-up:       first paint %6.1f ms, exit %6.1f ms, peak memory %5.1f MB\n", labPaint,
                Median(lab.exit), lab.rssKb / 1024.0);
    std::printf("  exit: %.2f x the fair reference (target <= 1.10)\n", Median(lab.exit) / Median(fair.exit));
    std::printf("  peak memory of a whole run (both stages, the calculator, the results): %.1f MB, the fair "
                "reference's + %.1f MB (target <= + 15 MB)%s\n",
                walk.maxRssKb / 1024.0, (walk.maxRssKb - fair.rssKb) / 1024.0,
                walk.status == 0 ? "" : "; the walk did not reach the results");
    std::printf("first paint: %.1f ms / fair %.1f ms = %.2f x\n", labPaint, fairPaint, labPaint / fairPaint);
    return 0;
}
