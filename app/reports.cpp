#include "app/reports.h"

#include "core/decimalrule.h"
#include "screens/finale/finalUnit.h"
#include "core/labstate.h"
#include "core/ledger.h"

#include <QCoreApplication>

RunReporter::RunReporter(const QString &folder, TfinalForm *results, const ReportWriter::Options &options,
                         QObject *parent)
    : QObject(parent), writer_(folder, options)
{
    // Queued, so the results screen is up before the report is drawn.
    connect(results, &TfinalForm::completeRunShown, this, [this] { writer_.writeRun(CurrentRun(), DecimalSeparator()); },
            Qt::QueuedConnection);
    connect(&writer_, &ReportWriter::failed, results, &TfinalForm::ShowReportMessage);
}

RunRecord RunReporter::CurrentRun()
{
    RunRecord r;
    r.time = QDateTime::currentDateTime();
    r.computer = CurrentComputer();
    const Identity id = CurrentIdentity();
    r.login = id.login;
    r.user = id.fullName;
    r.startSpeed = labState.startSpeed;
    r.rows = RowsFromLedger(resultsLedger.lines(), DecimalSeparator());
    return r;
}

RunReporter *ConnectReports(const QString &folder)
{
    if (folder.isEmpty() || !finalForm)
        return nullptr;
    return new RunReporter(folder, finalForm, {}, QCoreApplication::instance());
}
