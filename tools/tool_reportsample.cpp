// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a sample run report and a sample class table (PDF and CSV) for the README's gallery, and
// turns the first page of each PDF into a PNG picture with pdftoppm (poppler-utils). Runs without a
// display.
//
//     tool_reportsample [output-folder]      (default: docs/gallery)
#include "core/trajectory.h"
#include "core/ledger.h"
#include "app/reportpdf.h"
#include "core/runcsv.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace {

const QChar kComma(u',');

// A run as the bench could leave it, with the pupil's answers as typed.
RunRecord SampleRun(const QString &time, const QString &computer, const QString &login, const QString &user,
                    double height, double range, const QStringList &answers)
{
    RunRecord r;
    r.time = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.computer = computer;
    r.login = login;
    r.user = user;
    const double fallTime = std::sqrt(2 * height / 9.8);
    r.startSpeed = StartSpeed(range, fallTime);
    QStringList lines;
    auto group = [&](const QString &name, double value, const QString &error, const QString &answer) {
        lines << name << FormatLedgerValue(value, kComma) << error << answer;
    };
    group(QStringLiteral(u"высота падения шарика,м"), height, QStringLiteral("0,001"), QString());
    group(QStringLiteral(u"время падения шарика,с"), fallTime, FormatLedgerValue(fallTime / 50, kComma), answers.value(0));
    group(QStringLiteral(u"средняя дальность полета,м"), range, FormatLedgerValue(range / 20, kComma), answers.value(1));
    group(QStringLiteral(u"начальная скорость,м/с"), r.startSpeed, FormatLedgerValue(r.startSpeed / 10, kComma),
          answers.value(2));
    int k = 3;
    for (const CoordinateQuantity &q : CoordinateQuantities(r.startSpeed))
        group(q.name, q.value, FormatLedgerValue(q.error, kComma), answers.value(k++));
    r.rows = RowsFromLedger(lines, kComma);
    return r;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool Picture(const QString &pdf, const QString &pngWithoutSuffix)
{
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
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/gallery");
    QDir().mkpath(folder);

    const RunRecord ivanov =
        SampleRun(QStringLiteral("2026-12-20 10:42:07"), QStringLiteral("pc12"), QStringLiteral("ivanov"),
                  QStringLiteral(u"Иванов Иван"), 0.196, 0.205,
                  {"0,2", "0,21", "1,05", "0", "0", "0,05", "0,012", "0,1", "0,049", "0,15", "0,11", "0,2", "0,196"});
    ClassTable table;
    QString reason;
    AddToClassTable(&table, ivanov, &reason);
    AddToClassTable(&table, SampleRun(QStringLiteral("2026-12-20 10:44:31"), QStringLiteral("pc03"), QStringLiteral("petrova"),
                                      QStringLiteral(u"Петрова Анна"), 0.197, 0.212,
                                      {"0,2", "0,212", "1,06", "0", "0", "0,053", "0,012", "0,106", "0,049", "0,159",
                                       "0,11", "0,212", "0,196"}),
                    &reason);
    AddToClassTable(&table, SampleRun(QStringLiteral("2026-12-20 10:47:55"), QStringLiteral("pc07"), QStringLiteral("sidorov"),
                                      QStringLiteral(u"Сидоров Петр"), 0.190, 0.199,
                                      {"0,19", "0,2", "1", "0", "0", "0,05", "0,01", "0,1", "0,04", "0,15", "0,09", "0,2",
                                       "0,16"}),
                    &reason);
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
