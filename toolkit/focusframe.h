// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's focus frame: a frame round the picture control or link that has the keyboard focus,
// in its screen's own colour, drawn only once the focus has been moved by the keyboard, so a pupil who
// uses the mouse alone sees every screen exactly as before.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

class FocusFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOutset = 2; // the frame's outer edge lies this far outside the control
    static constexpr int kWidth = 2;

    // Called by the controls that carry the frame when they gain and lose the focus.
    static void ControlFocusIn(QWidget *control, Qt::FocusReason reason);
    static void ControlFocusOut(QWidget *control);
    // True once Tab or Shift+Tab has moved the focus onto a control that carries the frame.
    static bool KeyboardUsed();
    static void ForgetKeyboardUse();
    // Enter, the keypad's Enter or Space, without Ctrl, Alt or Shift: what presses a focused control.
    static bool IsPressKey(const QKeyEvent *event);
    // False while a modal window other than the control's own is up: a screen reader's press then
    // reaches the control no more than a click does.
    static bool PressReaches(const QWidget *control);
    // The window property a screen sets to choose the frame's colour.
    static const char *ColourProperty() { return "focusFrameColour"; }

    QWidget *target() const { return target_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusFrame(QWidget *parent);
    void follow(QWidget *control);
    void place();
    QPointer<QWidget> target_;
};
