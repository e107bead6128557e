// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGHUP (a logout, a shutdown) end the program the way its own exit does, so a report being
// written is finished or removed before it goes: the handler only writes the signal's number into a
// pipe, and the event loop hears it.
#pragma once

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Catches the signals from now on; one object per program (a later call returns the same one).
    static QuitSignals *Install();

signals:
    void received(int signalNumber);

private:
    QuitSignals();
    void readPipe();
    QSocketNotifier *notifier_ = nullptr;
};
