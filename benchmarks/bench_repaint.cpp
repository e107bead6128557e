// SPDX-License-Identifier: GPL-3.0-or-later
// Repaint: the time one full repaint of every screen takes (the screen's painting and its controls,
// into the window's backing store, and its flush to the window system), over many repaints; and the
// time of a screen change, goals to equipment and back, from the show and close to the new screen's
// paint handled, in wall-clock and in CPU time. Runs offscreen unless a platform is set.
#include "app/screenset.h"
#include "app/startup.h"
#include "benchmarks/benchcommon.h"
#include "core/labstate.h"
#include "core/ledger.h"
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
#include "screens/shell/errUnit.h"
#include "screens/workplan/Unit4.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Counts the paint events a screen receives.
class PaintCount : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    bench::ChoosePlatform();
    QApplication app(argc, argv);
    PrepareApplication();
    CreateScreens();
    Form1->ShowScreen();
    // The title's rolling ball would start half a second after it came up and run until "далее".
    Form1->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
    Form1->ballRolling = false;
    // A full results table, as after a complete run.
    for (int i = 0; i < 14; ++i)
        resultsLedger.appendGroup(QStringLiteral(u"координата Х%1,м").arg(i), QStringLiteral("0,100"),
                                  QStringLiteral("0,010"), QStringLiteral("0,1"));
    const std::vector<std::pair<const char *, ScreenForm *>> screens{
        {"Form1", Form1},         {"Form2", Form2},       {"Form3", Form3},       {"Form4", Form4},
        {"stolForm", stolForm},   {"skorForm", skorForm}, {"grafForm", grafForm}, {"voprForm", voprForm},
        {"finalForm", finalForm}, {"oforForm", oforForm}};
    constexpr int kBatches = 10, kRepaintsPerBatch = 20;
    double worst = 0;
    std::printf("full-screen repaint, median of %d means of %d (platform %s)\n", kBatches, kRepaintsPerBatch,
                qPrintable(QGuiApplication::platformName()));
    for (const auto &[name, screen] : screens) {
        labState.etapCount = screen == stolForm ? 2 : 0;
        screen->ShowScreen();
        // Under a window server the window is mapped a little later; a repaint before that paints nothing.
        QElapsedTimer mapping;
        mapping.start();
        const QWindow *window = screen->window()->windowHandle();
        while (!(window && window->isExposed()) && mapping.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        Form1->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
        screen->repaint(); // warm caches
        // The median of batch means: a batch that another process on the machine interrupted does not
        // move the figure.
        std::vector<double> batches;
        for (int b = 0; b < kBatches; ++b) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < kRepaintsPerBatch; ++i)
                screen->repaint();
            batches.push_back(double(t.nsecsElapsed()) / 1e6 / kRepaintsPerBatch);
        }
        std::sort(batches.begin(), batches.end());
        const double ms = (batches[kBatches / 2 - 1] + batches[kBatches / 2]) / 2;
        worst = std::max(worst, ms);
        std::printf("  %-10s %6.3f ms\n", name, ms);
        if (screen != Form1)
            screen->CloseScreen();
    }
    std::printf("  worst %.3f ms (target < 1.5 ms)\n", worst);

    // Screen changes as the pupil makes them: the target shown, the screen left closed, and the loop run
    // until the target's paint has been handled.
    PaintCount goals, equipment;
    Form2->installEventFilter(&goals);
    Form3->installEventFilter(&equipment);
    Form2->ShowScreen();
    QCoreApplication::processEvents();
    constexpr int kChanges = 40;
    std::vector<double> wall, cpu;
    for (int i = 0; i < kChanges; ++i) {
        ScreenForm *to = i % 2 ? static_cast<ScreenForm *>(Form2) : Form3;
        ScreenForm *from = i % 2 ? static_cast<ScreenForm *>(Form3) : Form2;
        const PaintCount &paints = i % 2 ? goals : equipment;
        const int before = paints.count;
        QElapsedTimer t;
        t.start();
        const double cpuStart = ThreadCpuMs();
        to->ShowScreen();
        from->CloseScreen();
        QTimer guard; // a paint that never comes ends the wait after two seconds
        guard.start(2000);
        while (paints.count == before && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cpu.push_back(ThreadCpuMs() - cpuStart);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("screen change, goals <-> equipment, median of %d: %.3f ms, CPU %.3f ms\n", kChanges, Median(wall),
                Median(cpu));
    Form2->CloseScreen();
    DestroyScreens();
    return 0;
}
