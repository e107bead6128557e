// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reportwriter.h"

#include "app/reportpdf.h"
#include "core/runcsv.h"

#include <QDir>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <mutex>
#include <thread>

struct ReportWriter::Job
{
    QString folder;
    QString stem;
    quint64 number = 0;
    QVector<SaveItem> items;
    SaveFaultHook hook;
    std::atomic<SaveState> state{SaveState::Running};
    // Interface thread only:
    bool settled = false;    // the outcome has been told
    QTimer *timer = nullptr; // the time bound
};

namespace {
// The writers alive now. A finished write posts its outcome only to a writer still in this set; the
// lock keeps the writer from going away while it posts. Both are never destroyed, because a write
// stuck on a dead share may outlive everything else of the program.
std::mutex &LiveLock()
{
    static auto *m = new std::mutex;
    return *m;
}
QSet<ReportWriter *> &LiveWriters()
{
    static auto *s = new QSet<ReportWriter *>;
    return *s;
}
} // namespace

ReportWriter::ReportWriter(const QString &folder, QObject *parent) : ReportWriter(folder, Options(), parent)
{
}

ReportWriter::ReportWriter(const QString &folder, const Options &options, QObject *parent)
    : QObject(parent), folder_(folder), options_(options)
{
    std::lock_guard lock(LiveLock());
    LiveWriters().insert(this);
}

ReportWriter::~ReportWriter()
{
    std::lock_guard lock(LiveLock());
    LiveWriters().remove(this);
}

QString ReportWriter::FailureMessage(const QString &reason)
{
    return QStringLiteral(u"Отчет о работе не сохранен: %1.").arg(reason);
}

QString ReportWriter::WhatToDo()
{
    return QStringLiteral(u"Отчет не сохранен. Перепишите результаты в тетрадь и скажите учителю.");
}

quint64 ReportWriter::writeRun(const RunRecord &record, QChar separator)
{
    auto job = std::make_shared<Job>();
    job->number = ++lastWrite_;
    job->folder = folder_;
    job->stem = ReportFileStem(record);
    job->items = {{QStringLiteral("pdf"), RunReportPdf(record, separator)},
                  {QStringLiteral("csv"), RunCsvBytes(record)}};
    job->hook = options_.faultHook;

    ++running_;
    ++unsettled_;
    job->timer = new QTimer(this);
    job->timer->setSingleShot(true);
    connect(job->timer, &QTimer::timeout, this, [this, job] { jobTimedOut(job); });
    job->timer->start(options_.timeoutMs);

    ReportWriter *self = this;
    std::thread([job, self] {
        const SaveOutcome outcome = SaveFileSet(job->folder, job->stem, job->items, job->hook, &job->state);
        std::lock_guard lock(LiveLock());
        if (LiveWriters().contains(self))
            QMetaObject::invokeMethod(
                self, [self, job, outcome] { self->jobDone(job, outcome); }, Qt::QueuedConnection);
    }).detach();
    return job->number;
}

void ReportWriter::jobTimedOut(const std::shared_ptr<Job> &job)
{
    // A write that has committed its files by now is told as saved when its thread reports back.
    SaveState running = SaveState::Running;
    if (job->settled || !job->state.compare_exchange_strong(running, SaveState::Cancelled))
        return;
    job->settled = true; // the thread removes what it wrote as soon as its system call returns
    --unsettled_;
    const int seconds = std::max(1, (options_.timeoutMs + 999) / 1000);
    qWarning("lab2: the report was not saved in %s: no answer within %d s", qPrintable(job->folder), seconds);
    emit failed(FailureMessage(QStringLiteral(u"папка отчетов не ответила за %1 с").arg(seconds)), job->number);
}

void ReportWriter::jobDone(const std::shared_ptr<Job> &job, const SaveOutcome &outcome)
{
    --running_;
    delete job->timer;
    job->timer = nullptr;
    if (!job->settled) {
        job->settled = true;
        --unsettled_;
        if (outcome.ok)
            emit saved(outcome.paths.value(0), outcome.paths.value(1), job->number);
        else {
            qWarning("lab2: the report was not saved in %s", qPrintable(outcome.detail));
            emit failed(FailureMessage(outcome.reason), job->number);
        }
    }
    emit writeEnded();
}

void ReportWriter::finishPending()
{
    QEventLoop loop;
    connect(this, &ReportWriter::saved, &loop, &QEventLoop::quit);
    connect(this, &ReportWriter::failed, &loop, &QEventLoop::quit);
    while (unsettled_ > 0)
        loop.exec();
}
