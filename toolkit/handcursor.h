// SPDX-License-Identifier: GPL-3.0-or-later
// The pointing hand over a control, put on the control the first time the pointer enters it: the
// window system's cursor is then made at the first hover, not while the screen is first shown.
#pragma once

#include <QObject>

class QWidget;

class HandCursor : public QObject
{
    Q_OBJECT
public:
    // Shows the hand over `control` from now on (on), or the parent's cursor again (off).
    static void Set(QWidget *control, bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HandCursor(QWidget *control);
};
