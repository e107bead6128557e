// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/handcursor.h"

#include <QEvent>
#include <QWidget>

// Puts the pointing hand on a control at once if the pointer is over it, and otherwise leaves a
// HandCursor child that filters the control's events until the first Enter. That child is also the
// mark that a hand is pending, so a control gets no second one.
void HandCursor::Set(QWidget *control, bool on)
{
    HandCursor *waiting = control->findChild<HandCursor *>(QString(), Qt::FindDirectChildrenOnly);
    if (!on) {
        delete waiting;
        control->unsetCursor();
        return;
    }
    if (control->testAttribute(Qt::WA_SetCursor) && control->cursor().shape() == Qt::PointingHandCursor)
        return; // the hand is there already
    if (control->underMouse())
        control->setCursor(Qt::PointingHandCursor);
    else if (!waiting)
        new HandCursor(control);
}

HandCursor::HandCursor(QWidget *control) : QObject(control)
{
    control->installEventFilter(this);
}

bool HandCursor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        // Set before the toolkit picks the cursor for the control just entered.
        static_cast<QWidget *>(watched)->setCursor(Qt::PointingHandCursor);
        // Deferred, because this object's own filter is still running.
        deleteLater();
        watched->removeEventFilter(this);
    }
    return false;
}
