// SPDX-License-Identifier: GPL-3.0-or-later
// Finale bounce: the share of one core the program takes while the results screen is up with a complete
// ledger and only its 80 ms bounce runs, from a real start-up; and the allocations one tick makes.
// Runs offscreen unless a platform is set or a display is at hand.  bench_bounce [seconds]
#include "app/screenset.h"
#include "app/startup.h"
#include "benchmarks/benchcommon.h"
#include "core/ledger.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/resource.h>

// Every allocation through operator new is counted, so a tick that allocates shows.
static std::atomic<long> g_allocations{0};

void *operator new(std::size_t size)
{
    ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {
constexpr double kBoundPercent = 5.0; // of one core, while the results screen is up

void FillCompleteLedger()
{
    resultsLedger.clear();
    for (int k = 0; k < 14; ++k)
        resultsLedger.appendGroup(QStringLiteral(u"координата Х%1,м").arg(k), FormatLedgerValue(0.05 * k),
                                  FormatLedgerValue(0.005 * k), QStringLiteral("0,%1").arg(k));
}
} // namespace

int main(int argc, char **argv)
{
    bench::ChoosePlatform();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5.0;
    PrepareApplication();
    CreateScreens();

    // Allocations of ticks drawn while the screen is hidden: what the tick itself asks for.
    finalForm->Timer1Timer();
    constexpr int kCountedTicks = 1000;
    const long allocBefore = g_allocations;
    for (int i = 0; i < kCountedTicks; ++i)
        finalForm->Timer1Timer();
    const double allocPerTick = double(g_allocations - allocBefore) / kCountedTicks;

    // The walk-through's end: the title beneath with its strip held, the results on top.
    FillCompleteLedger();
    Form1->ShowScreen();
    Form1->ballRolling = false;
    Form1->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
    finalForm->ShowScreen();

    int ticks = 0;
    bool measuring = false;
    QObject::connect(finalForm->findChild<FormTimer *>(QStringLiteral("Timer1")), &FormTimer::timeout, [&] {
        if (measuring)
            ++ticks;
    });
    // The same wake-ups with nothing to do, for comparison: what the event loop alone costs.
    QTimer idle;
    idle.setInterval(TfinalForm::kTimerMs);
    double cpuStart = 0, cpuUsed = 0, wallUsed = 0, idleCpu = 0, idleWall = 0;
    QElapsedTimer wall;
    const int ms = int(seconds * 1000);
    // Measured after a second of settling, so the start-up and the first painting are left out.
    QTimer::singleShot(1000, [&] {
        measuring = true;
        cpuStart = bench::CpuSeconds();
        wall.start();
        QTimer::singleShot(ms, Qt::PreciseTimer, [&] {
            cpuUsed = bench::CpuSeconds() - cpuStart;
            wallUsed = double(wall.nsecsElapsed()) / 1e9;
            measuring = false;
            finalForm->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
            idle.start();
            cpuStart = bench::CpuSeconds();
            wall.start();
            QTimer::singleShot(ms, Qt::PreciseTimer, [&] {
                idleCpu = bench::CpuSeconds() - cpuStart;
                idleWall = double(wall.nsecsElapsed()) / 1e9;
                idle.stop();
                finalForm->findChild<FormTimer *>(QStringLiteral("Timer1"))->start();
                finalForm->Image3Click(); // the corner square
            });
        });
    });
    // A frame of the title's strip while measuring would spoil the figures.
    bool stripSeen = false;
    QObject::connect(Form1, &TForm1::stripFramePut, [&](int) {
        if (measuring)
            stripSeen = true;
    });
    const int code = ApplicationTerminating() ? 0 : app.exec();
    const bool stripQuiet = !Form1->stripRunning() && !stripSeen;

    // One tick with the repaint it causes, done at once, many times over.
    constexpr int kTimedTicks = 500;
    finalForm->ShowScreen();
    const double tickStart = bench::CpuSeconds();
    for (int i = 0; i < kTimedTicks; ++i) {
        finalForm->Timer1Timer();
        finalForm->overlayWidget()->repaint(QRect(TfinalForm::kColumnLeft, TfinalForm::kColumnTop,
                                                  TfinalForm::kColumnWidth, TfinalForm::kColumnHeight));
    }
    const double tickUs = 1e6 * (bench::CpuSeconds() - tickStart) / kTimedTicks;
    DestroyScreens();

    const QString platform = QGuiApplication::platformName();
    if (ticks < 2 || wallUsed <= 0 || idleWall <= 0) {
        std::printf("finale bounce (platform %s): the bounce did not run\n", qPrintable(platform));
        return 1;
    }
    const double percent = 100.0 * cpuUsed / wallUsed;
    std::printf("finale bounce (platform %s): %.2f s wall, %d ticks of %.1f ms, CPU %.3f s = %.2f %% of a core "
                "(bound %.0f %%)\n",
                qPrintable(platform), wallUsed, ticks, 1000.0 * wallUsed / ticks, cpuUsed, percent, kBoundPercent);
    std::printf("  bare 80 ms wake-ups with the screen up: %.2f %% of a core\n", 100.0 * idleCpu / idleWall);
    std::printf("  one tick with its repaint: %.0f us of CPU\n", tickUs);
    std::printf("  allocations per tick (screen hidden): %.2f; title strip quiet: %s; exit code %d\n", allocPerTick,
                stripQuiet ? "yes" : "no", code);
    const bool ok = percent < kBoundPercent && allocPerTick == 0 && stripQuiet && code == 0;
    return ok ? 0 : 1;
}
