// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a sample run report and a sample class table (PDF and CSV) for the README's gallery, and
// turns the first page of each PDF into a PNG picture with pdftoppm (poppler-utils). Runs without a
// display.
//
//     tool_reportsample [output-folder]      (default: docs/gallery)
#include "app/reportpdf.h"
#include "core/labstate.h"
#include "core/ledger.h"
#include "core/runcsv.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace {

// Builds three made-up runs, writes the first as a single-run report and all three as a class
// table, each in PDF and CSV, then has an external program turn the two PDFs into pictures.
// SampleRun passes typed answers through the ledger into a RunRecord, and the table gathers those
// records. The PDFs must be on disk before Picture reads them, so writing comes first, and any
// failed step skips the later ones and makes the exit code 1.
const QChar kComma(u',');

// A run as the stages leave it: the chute at `height` metres, ten launches landing at `offsets`, and
// the pupil's thirteen answers as typed, put through the same stage rules as the screens.
RunRecord SampleRun(const QString &time, const QString &computer, const QString &login, const QString &pupil,
                    const QString &schoolClass, double height, const std::array<int, LabState::kLaunches> &offsets,
                    const QStringList &answers)
{
    RunRecord r;
    // The call also fills r.startSpeed through the pointer, so that field comes from the ledger
    // calculation and not from the pupil's typed speed.
    const QStringList ledger = CompleteRunLedger(height, offsets, answers, &r.startSpeed);
    r.time = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.computer = computer;
    r.login = login;
    r.user = login;
    r.pupil = pupil;
    r.schoolClass = schoolClass;
    // The separator has to match the decimal mark in the ledger text, which follows the default
    // locale set in main.
    r.rows = RowsFromLedger(ledger, kComma);
    return r;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, and flush pushes out buffered bytes here, so a full disk is
    // reported instead of being lost when the file closes.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool Picture(const QString &pdf, const QString &pngWithoutSuffix)
{
    // Waits for the program to end. A negative code means it could not start or crashed, so the
    // test for zero covers a missing program too. With -singlefile only the first page is drawn
    // and the name gets .png but no page number.
    const int code = QProcess::execute(QStringLiteral("pdftoppm"),
                                       {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                        QStringLiteral("-singlefile"), pdf, pngWithoutSuffix});
    if (code != 0)
        std::fprintf(stderr, "pdftoppm failed on %s (is poppler-utils installed?)\n", qPrintable(pdf));
    return code == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must run before QGuiApplication is constructed, because the constructor picks the platform
    // plugin. A platform already chosen by the caller is kept.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); // the ledger's decimal comma
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/gallery");
    // The result is not tested here: if the folder cannot be made, the first Write fails and
    // reports it.
    QDir().mkpath(folder);

    // The answers are fall time, mean range and speed, then five pairs of distance and drop. They
    // fit together: a 0.196 m fall takes sqrt(2 * 0.196 / 9.8) = 0.2 s, and 0.21 / 0.2 gives 1.05
    // m/s.
    const RunRecord ivanov =
        SampleRun(QStringLiteral("2026-12-20 10:42:07"), QStringLiteral("pc12"), QStringLiteral("ivanov"),
                  QStringLiteral(u"Иванов Иван"), QStringLiteral(u"9Б"), 0.196, {7, 5, 1, 11, 12, 6, 8, 0, 18, 19},
                  {"0,2", "0,21", "1,05", "0", "0", "0,05", "0,012", "0,1", "0,049", "0,15", "0,11", "0,2", "0,196"});
    ClassTable table;
    QString reason;
    AddToClassTable(&table, ivanov, &reason);
    AddToClassTable(&table,
                    SampleRun(QStringLiteral("2026-12-20 10:44:31"), QStringLiteral("pc03"), QStringLiteral("petrova"),
                              QStringLiteral(u"Петрова Анна"), QStringLiteral(u"9Б"), 0.197,
                              {3, 14, 9, 17, 2, 10, 16, 4, 13, 15},
                              {"0,2", "0,212", "1,06", "0", "0", "0,053", "0,012", "0,106", "0,049", "0,159", "0,11",
                               "0,212", "0,196"}),
                    &reason);
    AddToClassTable(
        &table,
        SampleRun(QStringLiteral("2026-12-20 10:47:55"), QStringLiteral("pc07"), QStringLiteral("sidorov"),
                  QStringLiteral(u"Константинопольский-Преображенский Александр-Максимилиан"), QStringLiteral(u"9Б"),
                  0.190, {1, 0, 6, 2, 9, 4, 12, 3, 7, 5},
                  {"0,19", "0,2", "1", "0", "0", "0,05", "0,01", "0,1", "0,04", "0,15", "0,09", "0,2", "0,16"}),
        &reason);
    // Sorted before either export, so the PDF and the CSV list the pupils in the same order.
    SortClassTable(&table);

    const QString report = QDir(folder).filePath(QStringLiteral("sample-report.pdf"));
    const QString classPdf = QDir(folder).filePath(QStringLiteral("sample-class-table.pdf"));
    bool ok = Write(report, RunReportPdf(ivanov, kComma)) && Write(classPdf, ClassTablePdf(table, kComma)) &&
              Write(QDir(folder).filePath(QStringLiteral("sample-report.csv")), RunCsvBytes(ivanov)) &&
              Write(QDir(folder).filePath(QStringLiteral("sample-class-table.csv")), ClassTableCsvBytes(table));
    ok = ok && Picture(report, QDir(folder).filePath(QStringLiteral("14-report")));
    ok = ok && Picture(classPdf, QDir(folder).filePath(QStringLiteral("15-class-table")));
    return ok ? 0 : 1;
}
