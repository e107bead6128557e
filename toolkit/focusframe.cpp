// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/focusframe.h"

#include "toolkit/colours.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {
// Shared by all windows: after one Tab anywhere, focus gained by a click is framed too, until
// ForgetKeyboardUse().
bool g_keyboardUsed = false;
} // namespace

FocusFrame::FocusFrame(QWidget *parent) : QWidget(parent)
{
    // The frame lies over the control it marks, so clicks must fall through to it; without a
    // system background its middle stays see-through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

bool FocusFrame::KeyboardUsed()
{
    return g_keyboardUsed;
}

void FocusFrame::ForgetKeyboardUse()
{
    g_keyboardUsed = false;
}

bool FocusFrame::IsPressKey(const QKeyEvent *event)
{
    // The keypad modifier is not in this mask, so the keypad's Enter still counts as a press.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
        return false;
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool FocusFrame::PressReaches(const QWidget *control)
{
    if (!control->isVisible() || !control->isEnabled())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    // While a modal window is open, only controls whose own window is that one can be pressed.
    return !modal || modal == control->window();
}

void FocusFrame::ControlFocusIn(QWidget *control, Qt::FocusReason reason)
{
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        g_keyboardUsed = true;
    QWidget *parent = control->parentWidget();
    if (!g_keyboardUsed || !parent)
        return;
    // One frame serves all controls of a parent. As their sibling it shares their coordinates and
    // can be raised above them.
    auto *frame = parent->findChild<FocusFrame *>(QString(), Qt::FindDirectChildrenOnly);
    if (!frame)
        frame = new FocusFrame(parent);
    frame->follow(control);
}

void FocusFrame::ControlFocusOut(QWidget *control)
{
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    // The target is compared because the frame may already have moved to another control, whose
    // frame a late focus-out must not hide.
    if (auto *frame = parent->findChild<FocusFrame *>(QString(), Qt::FindDirectChildrenOnly);
        frame && frame->target_ == control)
        frame->follow(nullptr);
}

void FocusFrame::follow(QWidget *control)
{
    // Without this the frame would go on receiving the events of the control it has left.
    if (target_)
        target_->removeEventFilter(this);
    target_ = control;
    if (!control) {
        hide();
        return;
    }
    control->installEventFilter(this);
    place();
}

void FocusFrame::place()
{
    // The target is kept while hidden, so its next Show event comes back here and brings the frame
    // up again.
    if (!target_ || !target_->isVisible()) {
        hide();
        return;
    }
    // With an outset of 2, a 50 by 20 control at (10, 10) gets a 54 by 24 frame at (8, 8).
    setGeometry(target_->geometry().adjusted(-kOutset, -kOutset, kOutset, kOutset));
    show();
    raise(); // above the screen's layers and every control
    update();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: place(); break;
        default: break;
        }
    }
    // The event is only observed and goes on to the control.
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QColor colour = clr::yellow;
    // A window can set its own colour through this property; an unset one reads as invalid and
    // leaves yellow.
    if (const QVariant v = window()->property(ColourProperty()); v.isValid())
        colour = v.value<QColor>();
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(0, 0, w, kWidth, colour);
    p.fillRect(0, h - kWidth, w, kWidth, colour);
    // The side bars leave out the rows of the top and bottom bars, so no pixel is painted twice,
    // which would show with a translucent colour.
    p.fillRect(0, kWidth, kWidth, h - 2 * kWidth, colour);
    p.fillRect(w - kWidth, kWidth, kWidth, h - 2 * kWidth, colour);
}
