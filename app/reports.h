// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's reports in the running program: when the results screen shows a complete run, the
// run's record goes to the report writer; a failure comes back to the results screen as a message
// while that run is still shown, else it goes to standard error only.
#pragma once

#include "app/reportwriter.h"
#include "screens/shell/nameUnit.h"

#include <QObject>

class TfinalForm;

class RunReporter : public QObject
{
    Q_OBJECT
public:
    RunReporter(const QString &folder, TfinalForm *results, const ReportWriter::Options &options = {},
                QObject *parent = nullptr);
    // Listens to a results screen (one made after the reporter).
    void attach(TfinalForm *results);
    ReportWriter *writer() { return &writer_; }

    // From now on the pupil's name window comes before the first stage of every run (offered again,
    // filled in, for the next run); the name and class go into the run's record.
    void askPupilBeforeEachRun();
    // Shows the name window; false when the pupil closed it without going on.
    bool askPupil();
    const PupilName &pupil() const { return pupil_; }

    // The record of the run now in the lab state and the ledger, at this moment, on this computer: the
    // pupil as typed, or the account's full name when the name is not asked.
    RunRecord CurrentRun() const;

private:
    ReportWriter writer_;
    bool asking_ = false;
    PupilName pupil_;
    quint64 shownWrite_ = 0; // the write of the run the results screen shows, else 0
};

// Switches reports on when a folder is given: the reporter lives as long as the application object.
// With `askName`, the pupil's name window comes before each run's first stage.
RunReporter *ConnectReports(const QString &folder, bool askName = true);
