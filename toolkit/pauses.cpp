// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pauses.h"

#include "toolkit/formtimer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <utility>

static bool g_instantPauses = false;
static bool g_terminating = false;

void SetInstantPauses(bool on)
{
    if (g_instantPauses == on)
        return;
    g_instantPauses = on;
    FormTimer::ClockModeChanged();
}

bool InstantPauses()
{
    return g_instantPauses;
}

void ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PauseWithMessages(int milliseconds)
{
    if (g_terminating)
        return;
    if (g_instantPauses) {
        // What is pending first, then the timers that come due while the pause would last.
        ProcessMessages();
        FormTimer::AdvanceClock(milliseconds);
        return;
    }
    // A nested loop ended by a precise one-shot timer: input and repaints are handled while the
    // animation waits, and the core sleeps in the event dispatcher instead of spinning.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(std::max(0, milliseconds));
    loop.exec();
}

static std::function<void()> g_terminateHook;

void SetTerminateHook(std::function<void()> hook)
{
    g_terminateHook = std::move(hook);
}

void TerminateApplication()
{
    g_terminating = true;
    if (g_terminateHook)
        g_terminateHook();
    else
        // exit, not quit: quit first asks every visible window to close, and the screens refuse a close
        // (they hide instead), which would cancel the request.
        QCoreApplication::exit(0);
}

bool ApplicationTerminating()
{
    return g_terminating;
}

void ResetTerminating()
{
    g_terminating = false;
}
