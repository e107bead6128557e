// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's report: how long the interface thread spends drawing a run's PDF and CSV before the
// write goes to its own thread, and how long the class table of a room takes.
//   bench_report [RUNS]
#include "app/reportpdf.h"
#include "benchmarks/benchcommon.h"
#include "core/runcsv.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The rows come as a flat list, four cells to a row, with decimal commas to match the separator
// given to RowsFromLedger. The last cell of row 0 stays empty; in the others n % 7 shifts it, so n
// = 8 and i = 3 gives 0,103 and then 0,104.
RunRecord SampleRun(int n)
{
    QStringList lines;
    for (int i = 0; i < 14; ++i)
        lines << QStringLiteral(u"координата Х%1,м").arg(i) << QStringLiteral("0,%1").arg(100 + i)
              << QStringLiteral("0,010") << (i ? QStringLiteral("0,%1").arg(100 + i + n % 7) : QString());
    RunRecord r;
    r.time = QDateTime(QDate(2026, 12, 20), QTime(10, 0).addSecs(60 * n));
    r.computer = QStringLiteral("pc%1").arg(n + 1);
    r.login = QStringLiteral("pupil%1").arg(n + 1);
    r.user = QStringLiteral(u"Ученик Номер %1").arg(n + 1);
    r.startSpeed = 1.0 + 0.01 * n;
    r.rows = RowsFromLedger(lines, QChar(u','));
    return r;
}

// Takes a copy, so sorting leaves the caller's order alone and report.front() is still the first
// run. The vector must not be empty; an even count gives the upper middle value, index 10 of 20.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the application object, which reads the platform variable when constructed.
    bench::ChoosePlatform();
    QGuiApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to one run, so Median and front() have a
    // value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    std::vector<double> report, table;
    qint64 pdfBytes = 0, tableBytes = 0;
    ClassTable room;
    QString reason;
    // Filled once, outside the timed loop.
    for (int n = 0; n < 30; ++n)
        AddToClassTable(&room, SampleRun(n), &reason);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const RunRecord r = SampleRun(i);
        pdfBytes = RunReportPdf(r, QChar(u',')).size() + RunCsvBytes(r).size();
        report.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        tableBytes = ClassTablePdf(room, QChar(u',')).size() + ClassTableCsvBytes(room).size();
        table.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("run report (PDF + CSV) on the interface thread: median %.1f ms, first %.1f ms, %lld bytes\n",
                Median(report), report.front(), static_cast<long long>(pdfBytes));
    std::printf("class table of 30 runs (PDF + CSV): median %.1f ms, %lld bytes\n", Median(table),
                static_cast<long long>(tableBytes));
    return 0;
}
