// SPDX-License-Identifier: GPL-3.0-or-later
// Launches: ten launches of stage 2 in real time (the pusher, the 50 ms delay, the flight and the
// bounce with their real pauses), measuring the processor time the process spends against the wall
// time. The pauses must sleep, not spin. Runs offscreen unless a platform is set.
//   bench_launches [RUNS]
#include "app/screenset.h"
#include "app/startup.h"
#include "benchmarks/benchcommon.h"
#include "core/labstate.h"
#include "screens/bench/stolUnit.h"
#include "screens/info/Unit1.h"
#include "screens/workplan/Unit4.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// Stage 1 done with the chute at 196 mm, stage 2 open: as the pupil leaves it.
void OpenLaunches()
{
    Form4->start_lb();
    Form4->ShowScreen();
    Form4->etapClick(1);
    stolForm->lotokImageMouseDown(Qt::LeftButton, QPoint(70, 30));
    stolForm->lotokImageMouseMove(QPoint(70, 30 - (476 - 84)));
    stolForm->lotokImageMouseUp(Qt::LeftButton, QPoint(70, 30));
    stolForm->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("0,2"));
    stolForm->Image1Click();
    Form4->etapClick(2);
}

} // namespace

int main(int argc, char **argv)
{
    bench::ChoosePlatform();
    bench::QuietPlatformNoise();
    QApplication app(argc, argv);
    PrepareApplication();
    CreateScreens();
    Form1->ShowScreen();
    Form1->ballRolling = false; // the title's strip is not what is measured here
    QCoreApplication::processEvents();

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("ten launches in real time, %d runs (platform %s)\n", runs,
                qPrintable(QGuiApplication::platformName()));
    double worstShare = 0;
    for (int run = 0; run < runs; ++run) {
        OpenLaunches();
        QCoreApplication::processEvents();
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = bench::CpuSeconds();
        for (int i = 0; i < LabState::kLaunches; ++i) {
            QEventLoop landed;
            QObject::connect(stolForm, &TstolForm::flightEnded, &landed, &QEventLoop::quit);
            stolForm->puskButtonClick(); // the pusher; its tick starts the flight inside the loop below
            landed.exec();
        }
        const double cpu = bench::CpuSeconds() - cpu0;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double share = cpu / seconds;
        worstShare = std::max(worstShare, share);
        std::printf("  run %d: %2d launches in %6.2f s wall (%.3f s each), %5.3f s processor: %4.1f %% of a core\n",
                    run + 1, labState.puskCount, seconds, seconds / LabState::kLaunches, cpu, share * 100);
    }
    std::printf("  worst %.1f %% of a core (target < 20 %%), one launch about 0.7 s or more\n", worstShare * 100);
    DestroyScreens();
    return 0;
}
