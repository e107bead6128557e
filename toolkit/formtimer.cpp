// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/formtimer.h"

#include "toolkit/pauses.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <limits>

namespace {
qint64 g_now = 0;        // the stepped clock, in milliseconds
qint64 g_armCounter = 0; // start order, for timers due at the same time
QVector<FormTimer *> &Timers()
{
    static QVector<FormTimer *> timers;
    return timers;
}
} // namespace

FormTimer::FormTimer(QObject *parent, int intervalMs, bool singleShot)
    : QObject(parent), interval_(intervalMs), singleShot_(singleShot)
{
    Timers().append(this);
}

FormTimer::~FormTimer()
{
    Timers().removeAll(this);
}

void FormTimer::start()
{
    start(interval_);
}

void FormTimer::start(int firstMs)
{
    armedOrder_ = ++g_armCounter; // a new arming: it may fire even inside the handler of the last one
    if (InstantPauses()) {
        if (real_)
            real_->stop();
        startOnClock(firstMs);
        return;
    }
    steppedActive_ = false;
    if (!real_) {
        real_ = new QTimer(this);
        real_->setSingleShot(singleShot_);
        connect(real_, &QTimer::timeout, this, &FormTimer::fire);
    }
    firstShortened_ = firstMs != interval_;
    real_->start(firstMs);
}

void FormTimer::startOnClock(int firstMs)
{
    steppedActive_ = true;
    due_ = g_now + std::max(0, firstMs);
}

qint64 FormTimer::ClockMs()
{
    if (InstantPauses())
        return g_now;
    static QElapsedTimer real;
    if (!real.isValid())
        real.start();
    return real.elapsed();
}

void FormTimer::stop()
{
    steppedActive_ = false;
    if (real_)
        real_->stop();
}

bool FormTimer::isActive() const
{
    return steppedActive_ || (real_ && real_->isActive());
}

void FormTimer::setInterval(int milliseconds)
{
    interval_ = milliseconds;
    firstShortened_ = false;
    if (real_)
        real_->setInterval(milliseconds);
}

void FormTimer::fire()
{
    // Like Qt's own timers: one arming never fires again from inside its own handler.
    const qint64 arming = armedOrder_;
    if (firingArming_ == arming)
        return;
    firingArming_ = arming;
    if (firstShortened_ && real_) {
        firstShortened_ = false;
        real_->setInterval(interval_); // restarts it: the next tick one whole interval from now
    }
    emit timeout();
    if (firingArming_ == arming)
        firingArming_ = 0;
}

void FormTimer::AdvanceClock(int milliseconds)
{
    const qint64 target = g_now + std::max(0, milliseconds);
    for (;;) {
        FormTimer *next = nullptr;
        for (FormTimer *t : Timers()) {
            if (!t->steppedActive_ || t->firingArming_ == t->armedOrder_ || t->due_ > target)
                continue;
            if (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->armedOrder_ < next->armedOrder_))
                next = t;
        }
        if (!next)
            break;
        g_now = std::max(g_now, next->due_);
        if (next->singleShot_)
            next->steppedActive_ = false;
        else
            next->startOnClock(next->interval_);
        next->fire(); // may move the clock past the target (a flight inside a pause)
    }
    g_now = std::max(g_now, target);
}

void FormTimer::ClockModeChanged()
{
    for (FormTimer *t : Timers())
        if (t->isActive())
            t->start();
}
