// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a completed run's PDF report and CSV file into the reports folder, off the interface thread
// and within a bounded time. The interface hears back once per run: saved, or failed with a plain
// Russian sentence for the message window.
#pragma once

#include "core/runrecord.h"
#include "core/savefiles.h"

#include <QObject>
#include <QString>
#include <memory>

class ReportWriter : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int timeoutMs = 20000;   // a share that has not finished by then counts as failed
        SaveFaultHook faultHook; // tests: simulated faults, slow or vanishing folders
    };

    explicit ReportWriter(const QString &folder, QObject *parent = nullptr);
    ReportWriter(const QString &folder, const Options &options, QObject *parent = nullptr);
    ~ReportWriter() override;

    QString folder() const { return folder_; }
    // Writes are still running on their threads (a timed-out one too, until its system call returns).
    int runningWrites() const { return running_; }

    // Renders the run's files here and writes them on a thread of their own; returns the write's number,
    // which its outcome carries, so a failure is told only with the run it belongs to.
    quint64 writeRun(const RunRecord &record, QChar separator);

    // At exit: runs events until every write has been told as saved or failed, which its time bound
    // limits, so a report shown as complete is not cut off by the program ending.
    void finishPending();

    // Why the report could not be saved, as a sentence.
    static QString FailureMessage(const QString &reason);
    // What the pupil is told to do then; short enough for the message window.
    static QString WhatToDo();

signals:
    void saved(const QString &pdfPath, const QString &csvPath, quint64 write);
    void failed(const QString &message, quint64 write);
    void writeEnded(); // a write's thread has finished, whether its outcome was still awaited or not

private:
    struct Job;
    void jobDone(const std::shared_ptr<Job> &job, const SaveOutcome &outcome);
    void jobTimedOut(const std::shared_ptr<Job> &job);

    QString folder_;
    Options options_;
    int running_ = 0;
    quint64 lastWrite_ = 0;
    int unsettled_ = 0;
};
