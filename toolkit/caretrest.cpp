// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/caretrest.h"

#include "toolkit/formtimer.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {
// Clears itself when the application deletes its child, so Resting() then answers false and
// Install() can make a new one.
QPointer<CaretRest> g_rest;
} // namespace

void CaretRest::Install()
{
    if (!g_rest && qApp)
        g_rest = new CaretRest(qApp);
}

bool CaretRest::Resting()
{
    return g_rest && g_rest->resting_;
}

CaretRest::CaretRest(QObject *application)
    : QObject(application),
      timer_(new FormTimer(this, kRestAfterMs, true)),
      flashTimeMs_(QApplication::cursorFlashTime())
{
    connect(timer_, &FormTimer::timeout, this, &CaretRest::rest);
    // A filter on the application sees the events of its widgets, so no box has to report its keys
    // or clicks.
    application->installEventFilter(this);
    timer_->start();
}

bool CaretRest::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin: wake(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest()
{
    // resting_ stays false here, so a later wake() leaves the flash time alone and only starts the
    // timer.
    if (resting_ || flashTimeMs_ <= 0)
        return; // the desktop does not blink the caret anyway
    resting_ = true;
    // No blinking: every box shows its caret steadily and stops its blink timer.
    QApplication::setCursorFlashTime(0);
}

void CaretRest::wake()
{
    // The saved flash time is put back only after a rest. One key can pass the filter several
    // times on its way through the widgets; the repeats find resting_ false and merely start the
    // timer again.
    if (resting_) {
        resting_ = false;
        QApplication::setCursorFlashTime(flashTimeMs_);
    }
    timer_->start();
}
