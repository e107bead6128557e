// SPDX-License-Identifier: GPL-3.0-or-later
// Idle: the wake-ups per second and the share of one core the program takes while a static screen is up
// and nothing moves (the goals, the work plan, the bench of stage 1 while its caret blinks and once it
// rests), from a real start-up with the screens created on demand. A wake-up is a voluntary context
// switch of the main thread: each time its event loop comes back from waiting. Runs offscreen unless a platform is set
// or a display is at hand.  bench_idle [seconds per screen]
#include "app/screenset.h"
#include "app/startup.h"
#include "benchmarks/benchcommon.h"
#include "screens/bench/stolUnit.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/caretrest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

namespace {
long MainThreadWakeUps()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Runs the event loop for the given time; only the one timer that ends it wakes it on purpose.
void Idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
// A key pressed and let go on the screen just shown, as the pupil's last touch: it passes the
// application's event filters.
void Touch(QWidget *screen)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &press);
    QCoreApplication::sendEvent(screen, &release);
}
} // namespace

int main(int argc, char **argv)
{
    bench::ChoosePlatform();
    bench::QuietPlatformNoise();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    PrepareApplication();
    StartScreens();
    Form1->ShowScreen();
    Idle(300);

    struct Scene
    {
        const char *name;
        std::function<void()> enter;
        bool blinking = false; // the caret moves, so the screen is not static
    };
    const Scene scenes[] = {
        {"goals",
         [] {
             Form1->Image1Click();
             Touch(Form2);
         }},
        {"work plan",
         [] {
             Form2->Image2Click();
             Form3->Image2Click();
             oforForm->Image2Click();
             Touch(Form4);
         }},
        // Just after the pupil's last key or click the entry box's caret blinks; ten seconds later it rests.
        {"idle bench, caret blinking",
         [] {
             Form4->etapClick(1);
             Touch(stolForm);
         },
         true},
        {"idle bench, caret at rest",
         [] {
             QElapsedTimer waited;
             waited.start();
             while (!CaretRest::Resting() && waited.elapsed() < CaretRest::kRestAfterMs + 2000)
                 Idle(100);
         }},
    };
    std::printf("static screens, %.0f s each (platform %s)\n", seconds, qPrintable(QGuiApplication::platformName()));
    double worstRate = 0, worstShare = 0;
    for (const Scene &scene : scenes) {
        scene.enter();
        Idle(1000); // shown, mapped and painted
        const long wakeUps0 = MainThreadWakeUps();
        const double cpu0 = bench::CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        Idle(int(seconds * 1000));
        const double s = double(wall.nsecsElapsed()) / 1e9;
        // The loop's own ending timer is one wake-up.
        const double rate = double(MainThreadWakeUps() - wakeUps0 - 1) / s;
        const double share = 100.0 * (bench::CpuSeconds() - cpu0) / s;
        if (!scene.blinking) {
            worstRate = std::max(worstRate, rate);
            worstShare = std::max(worstShare, share);
        }
        std::printf("  %-27s %5.2f wake-ups a second, %.3f %% of a core\n", scene.name, rate, share);
    }
    std::printf("  worst while nothing moves %.2f wake-ups a second, %.3f %% of a core (target: it sleeps);\n"
                "  results screen's timer active while hidden: %s\n",
                worstRate, worstShare,
                finalForm.created() && finalForm->findChild<FormTimer *>(QStringLiteral("Timer1"))->isActive() ? "yes"
                                                                                                               : "no");
    DestroyScreens();
    return 0;
}
