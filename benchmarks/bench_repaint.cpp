// SPDX-License-Identifier: GPL-3.0-or-later
// Repaint: the CPU time of the painting thread for the lab window's paint right after each screen is
// shown, the screens made ahead as the program makes them, and for one full repaint of the shown screen
// over many repaints (the screen's painting and its controls, into the window's backing store, and its
// flush to the window system). CPU time, not wall time: waiting for the X server, and other programs on
// a loaded machine, do not count. Runs offscreen unless a platform is set.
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
} // namespace

int main(int argc, char **argv)
{
    bench::ChoosePlatform();
    QApplication app(argc, argv);
    PrepareApplication();
    StartScreens();
    Form1->ShowScreen();
    // The title's rolling ball would start half a second after it came up and run until "далее".
    Form1->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
    Form1->ballRolling = false;
    // Under a window server the window is mapped a little later; a repaint before that paints nothing.
    QWidget *lab = Form1->window();
    QElapsedTimer waiting;
    waiting.start();
    while (!(lab->windowHandle() && lab->windowHandle()->isExposed()) && waiting.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // As the program does after the title's first paint: the other screens made ahead.
    PrepareScreensAhead();
    while (!finalForm.created() && waiting.elapsed() < 10000)
        QCoreApplication::processEvents();
    // A full results table, as after a complete run.
    for (int i = 0; i < 14; ++i)
        resultsLedger.appendGroup(QStringLiteral(u"координата Х%1,м").arg(i), QStringLiteral("0,100"),
                                  QStringLiteral("0,010"), QStringLiteral("0,1"));
    const std::vector<std::pair<const char *, ScreenForm *>> screens{
        {"Form1", Form1},         {"Form2", Form2},       {"Form3", Form3},       {"Form4", Form4},
        {"stolForm", stolForm},   {"skorForm", skorForm}, {"grafForm", grafForm}, {"voprForm", voprForm},
        {"finalForm", finalForm}, {"oforForm", oforForm}};
    constexpr int kBatches = 10, kRepaintsPerBatch = 20;
    double worst = 0, worstChange = 0;
    std::printf("CPU time of the painting thread (platform %s): the window's paint right after the screen is\n"
                "shown, and a full repaint of the shown screen, median of %d means of %d\n",
                qPrintable(QGuiApplication::platformName()), kBatches, kRepaintsPerBatch);
    for (const auto &[name, screen] : screens) {
        labState.etapCount = screen == stolForm ? 2 : 0;
        screen->ShowScreen();
        Form1->findChild<FormTimer *>(QStringLiteral("Timer1"))->stop();
        const double shown = ThreadCpuMs();
        lab->repaint();
        const double change = ThreadCpuMs() - shown;
        worstChange = std::max(worstChange, change);
        // The median of batch means: a batch that another process on the machine interrupted does not
        // move the figure.
        std::vector<double> batches;
        for (int b = 0; b < kBatches; ++b) {
            const double start = ThreadCpuMs();
            for (int i = 0; i < kRepaintsPerBatch; ++i)
                screen->repaint();
            batches.push_back((ThreadCpuMs() - start) / kRepaintsPerBatch);
        }
        std::sort(batches.begin(), batches.end());
        const double ms = (batches[kBatches / 2 - 1] + batches[kBatches / 2]) / 2;
        worst = std::max(worst, ms);
        std::printf("  %-10s shown %6.3f ms, repaint %6.3f ms\n", name, change, ms);
    }
    std::printf("  worst after a change %.3f ms (target <= 1.5 ms)\n", worstChange);
    std::printf("  worst %.3f ms (target <= 1.5 ms)\n", worst);
    DestroyScreens();
    return 0;
}
