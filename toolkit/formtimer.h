// SPDX-License-Identifier: GPL-3.0-or-later
// A screen's timer. In real time it is a QTimer. With instant pauses (tests, the gallery) it runs on a
// stepped clock instead: pauses and AdvanceClock move that clock forward and fire the timers that come
// due on the way, so what fires in which order never depends on how fast the machine is.
#pragma once

#include <QObject>

class QTimer;

class FormTimer : public QObject
{
    Q_OBJECT
public:
    FormTimer(QObject *parent, int intervalMs, bool singleShot);
    ~FormTimer() override;

    void start(); // (re)starts the interval from now
    // Starts with a first tick after `firstMs`, then one every interval: a cycle resumed in its phase.
    void start(int firstMs);
    void stop();
    bool isActive() const;
    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool isSingleShot() const { return singleShot_; }

    // Stepped clock only: moves the clock on by the given milliseconds, firing every timer that comes
    // due on the way in the order of its due time. A handler may itself move the clock on (a pause).
    static void AdvanceClock(int milliseconds);
    // Milliseconds on the clock the timers run on now (the stepped one, or a monotonic real clock).
    static qint64 ClockMs();
    // The pause's switch changed: active timers continue on the other clock, their interval anew.
    static void ClockModeChanged();

signals:
    void timeout();

private:
    void fire();
    void startOnClock(int firstMs);

    QTimer *real_ = nullptr; // real time; null until first needed
    int interval_;
    bool singleShot_;
    bool steppedActive_ = false;
    bool firstShortened_ = false; // the real timer's interval is the first tick's; restored on firing
    qint64 due_ = 0;              // stepped clock time of the next tick
    qint64 armedOrder_ = 0;       // raised by every start; ties of due time fire in start order
    qint64 firingArming_ = 0;     // the arming whose handler runs now, if any
};
