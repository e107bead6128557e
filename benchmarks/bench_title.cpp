// SPDX-License-Identifier: GPL-3.0-or-later
// Title strip: the share of one core the rolling-ball strip of the title screen takes while it runs, in
// real time from a real start-up (getrusage, user + system time of the whole process), and how fast the
// program ends when closed in the middle of it. Runs offscreen unless a platform is set or a display is at
// hand; under xvfb-run it measures the real window-system path.
//   bench_title [seconds]
#include "app/screenset.h"
#include "app/startup.h"
#include "benchmarks/benchcommon.h"
#include "screens/info/Unit1.h"
#include "toolkit/pauses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {
constexpr double kBoundPercent = 5.0; // of one core, while the strip runs
constexpr double kMinFrameMs = 5.0;   // a frame lasts at least this long

} // namespace

int main(int argc, char **argv)
{
    bench::ChoosePlatform();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 5.0;
    PrepareApplication();
    CreateScreens();

    // Measured from the first frame on, so the start-up and the half-second start delay are left out.
    int frames = 0, framesMeasured = 0;
    int lastStep = -1;
    bool stepsInOrder = true;
    double cpuStart = 0, cpuUsed = 0, wallUsed = 0;
    QElapsedTimer wall, ending;
    bool stripWasRunning = false;
    QObject::connect(Form1, &TForm1::stripFramePut, [&](int step) {
        if (lastStep >= 0 && step != (lastStep + 1) % TForm1::kStripSteps)
            stepsInOrder = false;
        lastStep = step;
        if (frames++ > 0)
            return;
        cpuStart = bench::CpuSeconds();
        wall.start();
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, [&] {
            cpuUsed = bench::CpuSeconds() - cpuStart;
            wallUsed = double(wall.nsecsElapsed()) / 1e9;
            framesMeasured = frames - 1; // frame periods between the first frame and now
            stripWasRunning = Form1->stripRunning();
            ending.start();
            Form1->CloseScreen(); // what Esc and "выход" do
        });
    });
    // Give up if the strip never starts.
    QTimer::singleShot(int(seconds * 1000) + 5000, [] { TerminateApplication(); });

    Form1->ShowScreen();
    const int code = ApplicationTerminating() ? 0 : app.exec();
    const double endingMs = ending.isValid() ? double(ending.nsecsElapsed()) / 1e6 : -1;
    const bool stripStopped = !Form1->stripRunning();
    DestroyScreens();

    const QString platform = QGuiApplication::platformName();
    if (framesMeasured < 1 || wallUsed <= 0) {
        std::printf("title strip (platform %s): the strip did not run\n", qPrintable(platform));
        return 1;
    }
    const double percent = 100.0 * cpuUsed / wallUsed;
    const double frameMs = 1000.0 * wallUsed / framesMeasured;
    std::printf("title strip (platform %s): %.2f s wall, %d frames of %.1f ms, CPU %.3f s = %.1f %% of a core "
                "(bound %.0f %%)\n",
                qPrintable(platform), wallUsed, framesMeasured, frameMs, cpuUsed, percent, kBoundPercent);
    std::printf("closed during the strip (running: %s): program ended %.1f ms later, strip stopped: %s, "
                "positions in order: %s, exit code %d\n",
                stripWasRunning ? "yes" : "no", endingMs, stripStopped ? "yes" : "no", stepsInOrder ? "yes" : "no",
                code);
    const bool ok =
        percent < kBoundPercent && frameMs >= kMinFrameMs && stripWasRunning && stripStopped && stepsInOrder;
    return ok ? 0 : 1;
}
