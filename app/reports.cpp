// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/reports.h"

#include "app/screenset.h"
#include "core/decimalrule.h"
#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/finale/finalUnit.h"
#include "screens/workplan/Unit4.h"

#include <QCoreApplication>
#include <QPointer>

RunReporter::RunReporter(const QString &folder, TfinalForm *results, const ReportWriter::Options &options,
                         QObject *parent)
    : QObject(parent), writer_(folder, options)
{
    if (results)
        attach(results);
}

void RunReporter::attach(TfinalForm *results)
{
    // Queued, so the results screen is up before the report is drawn.
    connect(
        results, &TfinalForm::completeRunShown, this,
        [this] { shownWrite_ = writer_.writeRun(CurrentRun(), QChar(kReportDecimal)); }, Qt::QueuedConnection);
    // "заново" ends the run: a failure that comes later belongs to nobody on the screen.
    connect(results, &TfinalForm::backToTitle, this, [this] { shownWrite_ = 0; });
    connect(&writer_, &ReportWriter::failed, results, [this, results](const QString &message, quint64 write) {
        if (write != 0 && write == shownWrite_) {
            // The pupil is told what to do; the reason stays under the table for the teacher.
            results->ShowReportNote(message);
            results->ShowReportMessage(ReportWriter::WhatToDo());
            return;
        }
        qWarning("lab2: the pupil was not told, because the run had ended: %s", qPrintable(message));
    });
}

void RunReporter::askPupilBeforeEachRun()
{
    asking_ = true;
    // A reporter gone (a test's) leaves the plan as it is without one.
    WhenWorkPlanExists([self = QPointer<RunReporter>(this)](TForm4 *plan) {
        plan->beforeFirstStage = [self] { return !self || self->askPupil(); };
    });
}

bool RunReporter::askPupil()
{
    return nameForm->Ask(&pupil_);
}

RunRecord RunReporter::CurrentRun() const
{
    RunRecord r;
    r.time = QDateTime::currentDateTime();
    r.computer = CurrentComputer();
    const Identity id = CurrentIdentity();
    r.login = id.login;
    r.user = id.fullName;
    r.pupil = asking_ ? pupil_.name : id.fullName;
    r.schoolClass = asking_ ? pupil_.schoolClass : QString();
    r.startSpeed = labState.startSpeed;
    r.rows = RowsFromLedger(resultsLedger.lines(), DecimalSeparator());
    return r;
}

RunReporter *ConnectReports(const QString &folder, bool askName)
{
    if (folder.isEmpty())
        return nullptr;
    auto *reporter = new RunReporter(folder, nullptr, {}, QCoreApplication::instance());
    if (askName)
        reporter->askPupilBeforeEachRun();
    // The results screen is made when first needed: the reporter listens to it from then on.
    WhenResultsScreenExists([reporter](TfinalForm *results) { reporter->attach(results); });
    return reporter;
}
