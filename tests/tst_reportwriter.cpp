// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the teacher's reports: a complete run's PDF and CSV in the folder, a new pair for every run,
// every fault (missing, not writable, full, vanishing, too slow) told once with nothing left behind,
// the results screen's hook, and the class-table command with its damaged files.
#include "app/classtablecommand.h"
#include "app/reports.h"
#include "app/reportwriter.h"
#include "core/labstate.h"
#include "core/ledger.h"
#include "core/runcsv.h"
#include "screens/finale/finalUnit.h"
#include "support/labtest.h"

#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <unistd.h>

using namespace labtest;

namespace {

const QChar kComma(u',');
constexpr int kWait = 10000; // generous: only a broken program takes this long

RunRecord SampleRun(const QString &time = QStringLiteral("2026-12-20 10:42:07"))
{
    QStringList lines;
    for (int i = 0; i < kCompleteRunQuantities; ++i)
        lines << QStringLiteral(u"величина %1,м").arg(i) << QStringLiteral("0,%1").arg(100 + i)
              << QStringLiteral("0,010") << (i ? QStringLiteral("0,%1").arg(100 + i) : QString());
    RunRecord r;
    r.time = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.computer = QStringLiteral("pc12");
    r.login = QStringLiteral("ivanov");
    r.user = QStringLiteral(u"Иванов Иван");
    r.startSpeed = 1.0;
    r.rows = RowsFromLedger(lines, kComma);
    return r;
}

// Everything in the folder, hidden files included.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Waits for a writer's thread to end, its outcome awaited or not.
bool WaitEnded(ReportWriter &writer)
{
    QSignalSpy ended(&writer, &ReportWriter::writeEnded);
    return writer.runningWrites() == 0 || ended.wait(kWait);
}

// The pupil's answers that the full-run test types, in ledger order after the height.
void FillCompleteRun()
{
    resultsLedger.clear();
    const RunRecord r = SampleRun();
    for (const ResultRow &row : r.rows)
        resultsLedger.appendGroup(row.name, row.value, row.error, row.answer);
    labState.etapCount = TfinalForm::kCompleteRunStages;
    labState.startSpeed = 1.0;
}

} // namespace

class TestReportWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        InitProgram();
        Control<FormTimer>(finalForm, "Timer1")->stop();
    }
    void cleanupTestCase() { Control<FormTimer>(finalForm, "Timer1")->start(); }

    void writesPdfAndCsv()
    {
        QTemporaryDir dir;
        ReportWriter writer(dir.path());
        QSignalSpy saved(&writer, &ReportWriter::saved), failed(&writer, &ReportWriter::failed);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(saved.wait(kWait));
        QVERIFY(WaitEnded(writer));
        QCOMPARE(failed.count(), 0);
        const QString stem = dir.filePath("2026-12-20_10-42-07_pc12_ivanov");
        QCOMPARE(saved.at(0).at(0).toString(), stem + ".pdf");
        QCOMPARE(saved.at(0).at(1).toString(), stem + ".csv");
        QCOMPARE(Entries(dir.path()),
                 QStringList({"2026-12-20_10-42-07_pc12_ivanov.csv", "2026-12-20_10-42-07_pc12_ivanov.pdf"}));
        const QByteArray pdf = Read(stem + ".pdf");
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        RunRecord back;
        QString reason;
        QVERIFY2(ReadRunCsv(Read(stem + ".csv"), &back, &reason), qPrintable(reason));
        QCOMPARE(back.rows, SampleRun().rows);
    }

    void neverOverwrites()
    {
        // Another file already has the name (same second, same computer): this run gets a suffix, and a
        // name taken by only one of the pair moves the whole pair on.
        QTemporaryDir dir;
        const QString stem = dir.filePath("2026-12-20_10-42-07_pc12_ivanov");
        Write(stem + ".pdf", "someone else's");
        Write(stem + "_2.csv", "someone else's too");
        ReportWriter writer(dir.path());
        QSignalSpy saved(&writer, &ReportWriter::saved);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(saved.wait(kWait));
        QCOMPARE(saved.at(0).at(0).toString(), stem + "_3.pdf");
        QCOMPARE(saved.at(0).at(1).toString(), stem + "_3.csv");
        QCOMPARE(Read(stem + ".pdf"), QByteArray("someone else's"));
        QCOMPARE(Read(stem + "_2.csv"), QByteArray("someone else's too"));
        QVERIFY(WaitEnded(writer));
        QCOMPARE(Entries(dir.path()).size(), 4);
    }

    void faults_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("step"); // SaveStep, or -1 for none
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        const int none = -1;
        QTest::newRow("folder missing") << false << none << 0 << QStringLiteral(u"папка отчетов не найдена");
        QTest::newRow("not writable") << true << int(SaveStep::OpenTemporary) << EACCES
                                      << QStringLiteral(u"нет права записи в папку отчетов");
        QTest::newRow("read-only share") << true << int(SaveStep::OpenTemporary) << EROFS
                                         << QStringLiteral(u"нет права записи в папку отчетов");
        QTest::newRow("disk full mid-write")
            << true << int(SaveStep::Write) << ENOSPC << QStringLiteral(u"на диске нет места");
        QTest::newRow("quota at close") << true << int(SaveStep::Close) << EDQUOT
                                        << QStringLiteral(u"на диске нет места");
        QTest::newRow("share gone at rename")
            << true << int(SaveStep::Rename) << EIO << QStringLiteral(u"папка отчетов недоступна");
    }
    void faults()
    {
        QFETCH(bool, folderExists);
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, reason);
        QTemporaryDir parent;
        const QString folder = parent.filePath("reports");
        if (folderExists)
            QVERIFY(QDir().mkdir(folder));
        // The fault strikes the second file, the CSV, so the PDF written (or renamed) before it must go too.
        ReportWriter::Options o;
        o.faultHook = [&](SaveStep s, const QString &path) {
            return int(s) == step && path.contains(".csv") ? error : 0;
        };
        ReportWriter writer(folder, o);
        QSignalSpy saved(&writer, &ReportWriter::saved), failed(&writer, &ReportWriter::failed);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(WaitEnded(writer));
        QCoreApplication::processEvents();
        QCOMPARE(saved.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral(u"Отчет о работе не сохранен: %1.").arg(reason));
        if (folderExists)
            QCOMPARE(Entries(folder), QStringList());
    }

    void folderVanishesMidWrite()
    {
        // A share unmounted while the file is half written: the folder and the file are really gone.
        QTemporaryDir parent;
        const QString folder = parent.filePath("reports");
        QVERIFY(QDir().mkdir(folder));
        ReportWriter::Options o;
        o.faultHook = [&](SaveStep s, const QString &) {
            if (s == SaveStep::Write)
                QDir(folder).removeRecursively();
            return 0;
        };
        ReportWriter writer(folder, o);
        QSignalSpy failed(&writer, &ReportWriter::failed);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(WaitEnded(writer));
        QCoreApplication::processEvents();
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed.at(0).at(0).toString().contains(QStringLiteral(u"пропала во время записи")),
                 qPrintable(failed.at(0).at(0).toString()));
        QCOMPARE(Entries(parent.path()), QStringList());
    }

    void realReadOnlyFolder()
    {
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder; the simulated case above covers it");
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        ReportWriter writer(dir.path());
        QSignalSpy failed(&writer, &ReportWriter::failed);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(failed.wait(kWait));
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral(u"нет права записи")));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    void slowShareTimesOut()
    {
        // The share stops answering at the last rename, with the PDF already named; the bound passes
        // first, and when the rename finally returns, the pair is removed, so the folder matches what the
        // pupil was told.
        QTemporaryDir dir;
        QSemaphore reached, answer;
        ReportWriter::Options o;
        o.timeoutMs = 1; // its timer can only fire once this thread runs events again, below
        o.faultHook = [&](SaveStep s, const QString &path) {
            if (s == SaveStep::Rename && path.endsWith(".csv")) {
                reached.release();
                answer.acquire();
            }
            return 0;
        };
        ReportWriter writer(dir.path(), o);
        QSignalSpy saved(&writer, &ReportWriter::saved), failed(&writer, &ReportWriter::failed),
            ended(&writer, &ReportWriter::writeEnded);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(reached.tryAcquire(1, kWait));
        QCOMPARE(Entries(dir.path()).size(), 2); // the named PDF and the CSV's temporary file
        QVERIFY(failed.wait(kWait));
        QCOMPARE(failed.at(0).at(0).toString(),
                 QStringLiteral(u"Отчет о работе не сохранен: папка отчетов не ответила за 1 с."));
        QCOMPARE(writer.runningWrites(), 1);
        answer.release();
        QVERIFY(ended.wait(kWait));
        QCoreApplication::processEvents();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    void exitWaitsForAWriteUnderWay()
    {
        // The program ends while the share is still taking the files: it waits for them.
        QTemporaryDir dir;
        QSemaphore answer;
        ReportWriter::Options o;
        o.faultHook = [&](SaveStep s, const QString &) {
            if (s == SaveStep::Rename)
                answer.acquire();
            return 0;
        };
        ReportWriter writer(dir.path(), o);
        QSignalSpy saved(&writer, &ReportWriter::saved);
        writer.writeRun(SampleRun(), kComma);
        QTimer::singleShot(0, [&] { answer.release(2); });
        writer.finishPending();
        QCOMPARE(saved.count(), 1);
        QVERIFY(WaitEnded(writer));
        QCOMPARE(Entries(dir.path()).size(), 2);
        writer.finishPending(); // nothing under way: returns at once
    }

    void resultsScreenHook()
    {
        // A complete run shown on the results screen writes a pair; showing it again after a new walk
        // writes a new pair; a run that is not complete writes nothing.
        BackToStart();
        QTemporaryDir dir;
        RunReporter reporter(dir.path(), finalForm);
        QSignalSpy saved(reporter.writer(), &ReportWriter::saved);

        labState.etapCount = 4;
        finalForm->ShowScreen();
        QCoreApplication::processEvents();
        finalForm->Image4Click();
        QCOMPARE(reporter.writer()->runningWrites(), 0);

        for (int run = 1; run <= 2; ++run) {
            FillCompleteRun();
            finalForm->ShowScreen();
            QVERIFY(saved.wait(kWait));
            QVERIFY(WaitEnded(*reporter.writer()));
            finalForm->Image4Click();
            QCOMPARE(saved.count(), run);
            QCOMPARE(Entries(dir.path()).size(), 2 * run);
        }
        QVERIFY(saved.at(0).at(1) != saved.at(1).at(1));
        RunRecord back;
        QString reason;
        QVERIFY(ReadRunCsv(Read(saved.at(1).at(1).toString()), &back, &reason));
        QCOMPARE(back.rows, RowsFromLedger(resultsLedger.lines(), kComma));
        QCOMPARE(back.user, CurrentIdentity().fullName);
        QCOMPARE(back.computer, CurrentComputer());
        BackToStart();
    }

    void resultsScreenShowsFailureOnce()
    {
        BackToStart();
        QTemporaryDir parent;
        const QString folder = parent.filePath("missing");
        RunReporter reporter(folder, finalForm);
        QSignalSpy failed(reporter.writer(), &ReportWriter::failed);
        MessageWatch watch;
        FillCompleteRun();
        const QStringList ledger = resultsLedger.lines();
        finalForm->ShowScreen();
        QVERIFY(failed.wait(kWait));
        QVERIFY(WaitEnded(*reporter.writer()));
        QCoreApplication::processEvents();
        QCOMPARE(watch.messages(),
                 QStringList(QStringLiteral(u"Отчет о работе не сохранен: папка отчетов не найдена.")));
        // The run goes on unchanged: same screen, same results.
        QCOMPARE(VisibleScreens(), QStringList({"Form1", "finalForm"}));
        QCOMPARE(resultsLedger.lines(), ledger);
        BackToStart();
    }

    void failureAfterLeavingWaitsForTheScreen()
    {
        BackToStart();
        TfinalForm &screen = *finalForm;
        MessageWatch watch;
        screen.ShowReportMessage(QStringLiteral(u"Отчет о работе не сохранен: тест."));
        QCOMPARE(watch.messages(), QStringList()); // hidden: nothing pops up over another screen
        labState.etapCount = 0;
        screen.ShowScreen();
        QTRY_COMPARE_WITH_TIMEOUT(watch.messages().size(), 1, kWait);
        screen.Image4Click();
        screen.ShowScreen();
        QCoreApplication::processEvents();
        QCOMPARE(watch.messages().size(), 1);
        BackToStart();
    }

    void classTableCommand()
    {
        QTemporaryDir dir;
        Write(dir.filePath("b.csv"), RunCsvBytes(SampleRun("2026-12-20 10:50:00")));
        Write(dir.filePath("a.csv"), RunCsvBytes(SampleRun("2026-12-20 10:42:07")));
        Write(dir.filePath("marks.csv"), "\xEF\xBB\xBFname;mark\r\nivanov;5\r\n");
        QByteArray cut = RunCsvBytes(SampleRun("2026-12-20 10:55:00"));
        cut.chop(200);
        Write(dir.filePath("cut.csv"), cut);
        Write(dir.filePath("notes.txt"), "not a CSV at all");

        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunClassTableCommand(dir.path(), out, err, kComma), 0);
        QVERIFY2(errText.contains(QStringLiteral(u"Пропущен файл «marks.csv»: это не файл результатов")),
                 qPrintable(errText));
        QVERIFY2(errText.contains(QStringLiteral(u"Пропущен файл «cut.csv»:")), qPrintable(errText));
        QCOMPARE(errText.count('\n'), 2);
        const QStringList printed = outText.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), 3);
        QVERIFY(printed.at(0).contains(QStringLiteral(u"запусков 2, пропущено файлов 2")));
        QVERIFY(printed.at(1).endsWith(".csv") && printed.at(2).endsWith(".pdf"));
        QVERIFY(QFileInfo(printed.at(1)).fileName().startsWith(ClassTableFilePrefix()));
        QVERIFY(Read(printed.at(2)).startsWith("%PDF-"));
        QVector<QStringList> rows;
        QString reason;
        QVERIFY(ParseCsv(Read(printed.at(1)), &rows, &reason));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).at(0), "2026-12-20 10:42:07");
        QCOMPARE(rows.at(2).at(0), "2026-12-20 10:50:00");

        // A second table in the same folder leaves the first one out of its reading, and alone.
        outText.clear();
        errText.clear();
        QCOMPARE(RunClassTableCommand(dir.path(), out, err, kComma), 0);
        QCOMPARE(errText.count('\n'), 2);
    }

    void classTableCommandRefuses_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << QStringLiteral(u"Папка «%1» не найдена.");
        QTest::newRow("a file") << "file" << QStringLiteral(u"«%1» не является папкой.");
        QTest::newRow("no runs") << "empty" << QStringLiteral(u"В папке «%1» нет ни одного файла результатов");
    }
    void classTableCommandRefuses()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QTemporaryDir parent;
        const QString path = parent.filePath(what);
        if (what == "file")
            Write(path, "x");
        if (what == "empty")
            QVERIFY(QDir().mkdir(path));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunClassTableCommand(path, out, err, kComma), 1);
        QVERIFY2(errText.contains(message.arg(path)), qPrintable(errText));
        QCOMPARE(outText, QString());
        if (what == "empty")
            QCOMPARE(Entries(path), QStringList());
    }

    void programCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stderrText");
        QTest::addColumn<QString>("stdoutText");
        const QString table = "@/" + ClassTableFilePrefix();
        QTest::newRow("class table, no display") << QStringList{"--class-table", "@"} << 0 << "" << table;
        QTest::newRow("Qt's own option too")
            << QStringList{"-platform", "offscreen", "--class-table=@"} << 0 << "" << table;
        QTest::newRow("help") << QStringList{"--help"} << 0 << ""
                              << "--results-dir";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2
                                        << QStringLiteral(u"Неизвестный параметр «--bogus»") << "";
        QTest::newRow("missing folder") << QStringList{"--class-table", "@/none"} << 1 << QStringLiteral(u"не найдена")
                                        << "";
        QTest::newRow("no display, no class table")
            << QStringList{"--results-dir", "@"} << 2 << QStringLiteral(u"нужен графический сеанс") << "";
    }
    void programCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, stderrText);
        QFETCH(QString, stdoutText);
        const QString program = QCoreApplication::applicationDirPath() + "/../lab2";
        if (!QFileInfo::exists(program))
            QSKIP("the lab2 program is not built beside the tests");
        QTemporaryDir dir;
        Write(dir.filePath("a.csv"), RunCsvBytes(SampleRun()));
        for (QString &a : arguments)
            a.replace("@", dir.path());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString errText = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == exitCode, qPrintable(errText));
        if (!stderrText.isEmpty())
            QVERIFY2(errText.contains(stderrText), qPrintable(errText));
        const QString outText = QString::fromUtf8(p.readAllStandardOutput());
        stdoutText.replace("@", dir.path());
        QVERIFY2(outText.contains(stdoutText), qPrintable(outText));
        if (stdoutText.isEmpty())
            QCOMPARE(outText, QString());
    }
};

QTEST_MAIN(TestReportWriter)
#include "tst_reportwriter.moc"
