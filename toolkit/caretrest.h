// SPDX-License-Identifier: GPL-3.0-or-later
// The entry boxes' caret stops blinking, and stays shown, after ten seconds without a key or a click,
// as desktops do; the next key or click sets it blinking again. So a screen that nobody touches does
// not keep waking the program to blink the caret.
#pragma once

#include <QObject>

class FormTimer;

class CaretRest : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRestAfterMs = 10000;

    // Once per application; every screen's constructor calls it.
    static void Install();
    // True while the caret rests.
    static bool Resting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CaretRest(QObject *application);
    void rest();
    void wake();

    FormTimer *timer_;
    int flashTimeMs_; // the desktop's blinking
    bool resting_ = false;
};
