// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the teacher's reports: a complete run's PDF and CSV in the folder, a new pair for every run,
// every fault (missing, not writable, full, vanishing, too slow) told once with nothing left behind,
// the results screen's hook, and the class-table command with its damaged files.
#include "app/classtablecommand.h"
#include "app/quitsignals.h"
#include "app/reports.h"
#include "app/reportwriter.h"
#include "core/labstate.h"
#include "core/ledger.h"
#include "core/runcsv.h"
#include "screens/finale/finalUnit.h"
#include "screens/shell/nameUnit.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"

#include <QLineEdit>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace labtest;

namespace {

// The decimal separator of the sample values such as "0,100". It is passed explicitly wherever
// rows are parsed, reports written or class tables built, so these tests use one separator
// throughout.
const QChar kComma(u',');
constexpr int kWait = 10000; // generous: only a broken program takes this long

// Builds the same complete run on each call, so a test can compare what it reads back with a fresh
// SampleRun(). The time must be in the form "yyyy-MM-dd HH:mm:ss", since any other text gives an
// invalid QDateTime. Tests that need distinct runs pass distinct times.
RunRecord SampleRun(const QString &time = QStringLiteral("2026-12-20 10:42:07"))
{
    QStringList lines;
    // The ledger is one flat list with four strings for each quantity: name, value, error, answer.
    // For i = 3 the last three are "0,103", "0,010" and "0,103". The first quantity gets a null
    // answer, so the rows cover a missing answer too.
    for (int i = 0; i < kCompleteRunQuantities; ++i)
        lines << RunQuantityNames().at(i) << QStringLiteral("0,%1").arg(100 + i) << QStringLiteral("0,010")
              << (i ? QStringLiteral("0,%1").arg(100 + i) : QString());
    RunRecord r;
    r.time = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.computer = QStringLiteral("pc12");
    r.login = QStringLiteral("ivanov");
    r.user = QStringLiteral(u"Иванов Иван");
    r.pupil = r.user; // as where the name is not asked
    r.startSpeed = 1.0;
    r.rows = RowsFromLedger(lines, kComma);
    return r;
}

// Why the report was not saved, as the writer tells it.
QString Told(const QString &reason)
{
    // Tests compare this whole sentence for equality, so a change to the writer's wording must be
    // made here as well.
    return QStringLiteral(u"Отчет о работе не сохранен: %1.").arg(reason);
}

// Everything in the folder, hidden files included.
QStringList Entries(const QString &folder)
{
    // Hidden files are included so that a forgotten temporary file makes the exact comparisons
    // fail, and System brings in entries such as FIFOs and broken links. Subfolders are not
    // listed. The result is sorted by name, so expected lists have to be in that order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A file that cannot be opened reads as empty, the same as an empty file. Callers expect
// particular contents, so a missing file still fails their check.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the file or replaces what it held. A failed QVERIFY here marks the test as failed but
// returns only from this helper, so the caller runs on.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Types text as key events (QTest's own key clicks know ASCII only).
void TypeText(QWidget *target, const QString &text)
{
    // The character travels in the event's text, which is what a line edit inserts, so the key
    // code may stay unknown for Cyrillic. sendEvent delivers before it returns, which is why the
    // events can live on the stack.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

// Runs `act` once the pupil's name window is up (it is modal: the caller's click waits in its loop).
void OnNameWindow(QTimer *watch, const std::function<void()> &act)
{
    // One timer serves several windows in a test, so the action of the window before must be
    // dropped or it would run again.
    watch->disconnect();
    // The action is captured by copy: the std::function built from the caller's lambda is gone by
    // the time the timer fires.
    QObject::connect(watch, &QTimer::timeout, [watch, act] {
        // Up and active: the keys go where the pupil's would.
        if (!nameForm.created() || !nameForm->isVisible() || QApplication::activeWindow() != nameForm)
            return;
        // Stopped before the action runs, because the action sends input and may close the window.
        // A timer still running at interval 0 could otherwise start the action a second time.
        watch->stop();
        act();
    });
    // At interval 0 the check repeats whenever the event loop turns, the modal window's own loop
    // included. So this function has to be called before the click that opens the window, as that
    // click does not return until the window closes.
    watch->start(0);
}

// Waits for a writer's thread to end, its outcome awaited or not.
bool WaitEnded(ReportWriter &writer)
{
    // The spy is attached before the count is read, so an end cannot slip between the two. With
    // nothing running it returns at once. The first writeEnded finishes the wait, so it suits
    // tests with one write under way at a time.
    QSignalSpy ended(&writer, &ReportWriter::writeEnded);
    return writer.runningWrites() == 0 || ended.wait(kWait);
}

// The pupil's answers that the full-run test types, in ledger order after the height.
void FillCompleteRun()
{
    // Cleared first because appendGroup adds to what is there: a second call would otherwise leave
    // two runs in the ledger.
    resultsLedger.clear();
    const RunRecord r = SampleRun();
    for (const ResultRow &row : r.rows)
        resultsLedger.appendGroup(row.name, row.value, row.error, row.answer);
    // The stage count is what marks the run as complete for the results screen. resultsScreenHook
    // sets 4 instead and expects no report.
    labState.etapCount = TfinalForm::kCompleteRunStages;
    labState.startSpeed = 1.0;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. They all share one process, with its screens,
// labState and resultsLedger, so the tests that walk through the screens begin and end with
// BackToStart.
class TestReportWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        InitProgram();
        // Stays stopped for the whole set of tests, so nothing this timer drives can happen
        // between two steps of a test. cleanupTestCase starts it again.
        Control<FormTimer>(finalForm, "Timer1")->stop();
    }
    void cleanupTestCase() { Control<FormTimer>(finalForm, "Timer1")->start(); }

    void writesPdfAndCsv()
    {
        QTemporaryDir dir;
        ReportWriter writer(dir.path());
        // Both spies are attached before writeRun, as the outcome comes only as a signal. The
        // failure spy also shows that a saved run is not reported as failed too.
        QSignalSpy saved(&writer, &ReportWriter::saved), failed(&writer, &ReportWriter::failed);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(saved.wait(kWait));
        // saved tells the outcome, while writeEnded tells that the writing is over. The folder is
        // examined only after the second.
        QVERIFY(WaitEnded(writer));
        QCOMPARE(failed.count(), 0);
        // The stem is the run's time, computer and login joined by underscores, with "10:42:07"
        // turned into "10-42-07" so that the name holds no colon.
        const QString stem = dir.filePath("2026-12-20_10-42-07_pc12_ivanov");
        QCOMPARE(saved.at(0).at(0).toString(), stem + ".pdf");
        QCOMPARE(saved.at(0).at(1).toString(), stem + ".csv");
        // The exact list proves more than the presence of the pair: no temporary file may remain
        // beside it.
        QCOMPARE(Entries(dir.path()),
                 QStringList({"2026-12-20_10-42-07_pc12_ivanov.csv", "2026-12-20_10-42-07_pc12_ivanov.pdf"}));
        const QByteArray pdf = Read(stem + ".pdf");
        QVERIFY(pdf.startsWith("%PDF-"));
        // Trimmed because a line break may follow the end marker. Together with the header check
        // this shows that the PDF was not cut short.
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        RunRecord back;
        QString reason;
        QVERIFY2(ReadRunCsv(Read(stem + ".csv"), &back, &reason), qPrintable(reason));
        // The rows go through the CSV and back, so this fails if writing or reading loses a digit,
        // an error or an empty answer.
        QCOMPARE(back.rows, SampleRun().rows);
    }

    void neverOverwrites()
    {
        // Another file already has the name (same second, same computer): this run gets a suffix, and a
        // name taken by only one of the pair moves the whole pair on.
        QTemporaryDir dir;
        const QString stem = dir.filePath("2026-12-20_10-42-07_pc12_ivanov");
        // Without a suffix the PDF's name is taken, with _2 the CSV's name is taken, and _3 is the
        // first suffix free for both. Hence the pair expected below is _3, even though _2.pdf was
        // free.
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
        // The two files that were there before and the new pair, with no leftovers from the names
        // that were tried and given up.
        QCOMPARE(Entries(dir.path()).size(), 4);
    }

    void thirtyWritersOfOneNameKeepThirtyPairs()
    {
        // A class finishing in the same second under one login: every pair is kept, each whole.
        QTemporaryDir dir;
        constexpr int kWriters = 30;
        QSemaphore go;
        std::vector<std::thread> writers;
        // Sized in advance, so each thread fills its own element and needs no lock. The checks
        // wait until after the joins, because a failing QVERIFY inside a thread would return only
        // from that thread's lambda.
        std::vector<SaveOutcome> outcomes(kWriters);
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] {
                const QByteArray mine = QByteArray::number(i);
                // All the threads wait here until the single release of 30 below, which makes them
                // compete for the name "same" at nearly the same moment instead of one after
                // another.
                go.acquire();
                outcomes[size_t(i)] = SaveFileSet(dir.path(), "same", {{"pdf", mine}, {"csv", mine}});
            });
        go.release(kWriters);
        for (std::thread &t : writers)
            t.join();
        QSet<QByteArray> contents;
        for (const SaveOutcome &o : outcomes) {
            QVERIFY2(o.ok, qPrintable(o.detail));
            // Without the last three characters, "pdf" and "csv", the two paths must be equal:
            // both files of a pair carry the same suffix.
            QCOMPARE(o.paths.at(0).chopped(3), o.paths.at(1).chopped(3));
            const QByteArray pdf = Read(o.paths.at(0));
            // Each writer puts its own number in both of its files, so unequal contents would mean
            // a pair mixed from two writers.
            QCOMPARE(Read(o.paths.at(1)), pdf);
            contents.insert(pdf);
        }
        // Thirty different contents show that no writer's pair was replaced by another's.
        QCOMPARE(contents.size(), kWriters);
        QCOMPARE(Entries(dir.path()).size(), 2 * kWriters);
    }

    void claimLostToAnotherWriterMovesOn()
    {
        // Another writer creates the name between this set's look and its claim: that file stays whole.
        QTemporaryDir dir;
        const QString taken = dir.filePath("run.csv");
        // The hook is called with the step about to be taken and its path. It returns 0 to let the
        // step go on or an errno value to make it fail. Here it only plants the rival file, and
        // the existence check keeps it from doing so twice.
        const SaveFaultHook other = [&](SaveStep s, const QString &path) {
            if (s == SaveStep::Claim && path == taken && !QFileInfo::exists(taken))
                Write(taken, "the other writer's");
            return 0;
        };
        const SaveOutcome o = SaveFileSet(dir.path(), "run", {{"pdf", "pdf"}, {"csv", "csv"}}, other);
        QVERIFY2(o.ok, qPrintable(o.detail));
        // Losing only the CSV's name moves the PDF on as well, and the listing below shows that no
        // run.pdf stays behind from the first attempt.
        QCOMPARE(o.paths, QStringList({dir.filePath("run_2.pdf"), dir.filePath("run_2.csv")}));
        QCOMPARE(Read(taken), QByteArray("the other writer's"));
        QCOMPARE(Entries(dir.path()), QStringList({"run.csv", "run_2.csv", "run_2.pdf"}));
    }

    void readableByOthersWhateverTheUmask()
    {
        QTemporaryDir dir;
        // With this mask a newly created file would normally come out as 0600, unreadable for the
        // teacher's account. The mask belongs to the whole process, so it is put back right after
        // the save, before any check can leave the function early.
        const mode_t old = ::umask(077);
        const SaveOutcome o = SaveFileSet(dir.path(), "run", {{"pdf", "pdf"}, {"csv", "csv"}});
        ::umask(old);
        QVERIFY(o.ok);
        for (const QString &path : o.paths) {
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            // The mask drops the file type bits of st_mode and leaves the permissions: the owner
            // writes, everyone reads.
            QCOMPARE(st.st_mode & 0777, mode_t(0644));
        }
    }

    void staleTemporaryFilesOfThisUserGo()
    {
        // A writer killed with -9 leaves its temporary file; the next write removes it, and only files
        // of this computer and user whose process is gone.
        QTemporaryDir dir;
        // The child exists only to lend a real process number that is later known to be dead. It
        // leaves through _exit so that it runs none of the parent's cleanup, such as removing the
        // temporary folder. The waitpid after the kill matters too: a killed child that is not yet
        // collected still counts as an existing process.
        const pid_t child = ::fork();
        if (child == 0) {
            ::pause();
            ::_exit(0);
        }
        QVERIFY(child > 0);
        const QString killed = TemporaryFileName("csv", 1, child);
        Write(dir.filePath(killed), "half");
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // This process is alive, so a file bearing its number may belong to a write under way and
        // has to stay.
        const QString live = TemporaryFileName("csv", 2, ::getpid());
        QString otherHost = TemporaryFileName("csv", 3, child);
        // The number of a dead process says nothing about another computer. Split at the dots, a
        // name that starts ".lab2.pc12." has the sections "", "lab2" and "pc12", so section 2 is
        // the computer's part, which is replaced here.
        otherHost.replace(QStringLiteral(".lab2.%1.").arg(otherHost.section('.', 2, 2)), ".lab2.otherpc.");
        QString otherUser = TemporaryFileName("csv", 4, child);
        // The user's number stands just before the process number in the name. Only the user is
        // changed, so this file differs from the removable one in that respect and in its counter.
        otherUser.replace(QStringLiteral(".%1.%2.").arg(::getuid()).arg(child),
                          QStringLiteral(".%1.%2.").arg(::getuid() + 1).arg(child));
        for (const QString &name : {live, otherHost, otherUser})
            Write(dir.filePath(name), "not ours to remove");
        QVERIFY(SaveFileSet(dir.path(), "run", {{"csv", "csv"}}).ok);
        QStringList kept{live, otherHost, otherUser, "run.csv"};
        // Entries lists by name, so the expected names must be in the same order whatever this
        // computer is called.
        kept.sort();
        QCOMPARE(Entries(dir.path()), kept);
    }

    void faults_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("step"); // SaveStep, or -1 for none
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        const int none = -1;
        // This row needs no simulated fault: the test simply does not create the folder.
        QTest::newRow("folder missing") << false << none << 0 << QStringLiteral(u"папка отчетов не найдена");
        // EACCES and EROFS, in this row and the next, must lead to the same sentence, and so must
        // ENOSPC and EDQUOT further down. What is told depends on what the teacher can do about
        // it, not on the exact code.
        QTest::newRow("not writable") << true << int(SaveStep::OpenTemporary) << EACCES
                                      << QStringLiteral(u"нет права записи в папку отчетов");
        QTest::newRow("read-only share") << true << int(SaveStep::OpenTemporary) << EROFS
                                         << QStringLiteral(u"нет права записи в папку отчетов");
        QTest::newRow("disk full mid-write")
            << true << int(SaveStep::Write) << ENOSPC << QStringLiteral(u"на диске нет места");
        // Some file systems report a full quota only when the file is closed, so a close that
        // fails has to count as a failed write.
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
        // Matches anywhere in the path, so the test does not depend on where ".csv" stands in a
        // temporary file's name. The hook runs while the write is under way and refers to this
        // function's variables, so they are declared before the writer and must outlive the write.
        o.faultHook = [&](SaveStep s, const QString &path) {
            return int(s) == step && path.contains(".csv") ? error : 0;
        };
        ReportWriter writer(folder, o);
        QSignalSpy saved(&writer, &ReportWriter::saved), failed(&writer, &ReportWriter::failed);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(WaitEnded(writer));
        // Delivers whatever is still queued after the write has ended. Without it a second failure
        // signal could go unseen and the count of one would prove less.
        QCoreApplication::processEvents();
        QCOMPARE(saved.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), Told(reason));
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
        // The hook removes the folder but reports no error itself: the failure has to come from
        // the real file operations that follow, unlike in the simulated rows of faults().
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
        // Reading and entering the folder stay allowed, so it is found and can be listed, but no
        // file can be created in it.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        ReportWriter writer(dir.path());
        QSignalSpy failed(&writer, &ReportWriter::failed);
        writer.writeRun(SampleRun(), kComma);
        QVERIFY(failed.wait(kWait));
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral(u"нет права записи")));
        // Write permission is put back so that QTemporaryDir can remove whatever the folder holds.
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
        // Runs in the writer's thread. It first tells the test that the last rename is reached,
        // then blocks there until the test lets it answer, so the order of events does not depend
        // on the machine's speed.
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
        // A semaphore wait blocks this thread without running its events, so the 1 ms timer cannot
        // be handled yet. The folder can therefore be listed below in its half-finished state
        // before the failure is told.
        QVERIFY(reached.tryAcquire(1, kWait));
        QCOMPARE(Entries(dir.path()).size(), 3); // the named PDF, the CSV's claimed name and its temporary file
        QVERIFY(failed.wait(kWait));
        // A bound of 1 ms is told as 1 s: the message speaks in whole seconds and does not name
        // zero.
        QCOMPARE(failed.at(0).at(0).toString(), Told(QStringLiteral(u"папка отчетов не ответила за 1 с")));
        // Telling the pupil does not stop the write. It still counts as running, because its
        // thread is held in the hook.
        QCOMPARE(writer.runningWrites(), 1);
        answer.release();
        QVERIFY(ended.wait(kWait));
        // The late result must change nothing that was told: still one failure, no saved signal,
        // and no files in the folder.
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
        // Unlike in slowShareTimesOut the path is not looked at, so the renames of both the PDF
        // and the CSV wait. That is why two permits are released below; with one, the second
        // rename would stay blocked.
        o.faultHook = [&](SaveStep s, const QString &) {
            if (s == SaveStep::Rename)
                answer.acquire();
            return 0;
        };
        ReportWriter writer(dir.path(), o);
        QSignalSpy saved(&writer, &ReportWriter::saved);
        writer.writeRun(SampleRun(), kComma);
        // This timer fires only when the thread runs events, so the write can go on only if
        // finishPending handles events while it waits. A plain blocking wait there would hold up
        // the very release it needs.
        QTimer::singleShot(0, [&] { answer.release(2); });
        writer.finishPending();
        // Checked without any waiting: the outcome must have been delivered by the time
        // finishPending returns.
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
        // A write starts from the event loop, not inside ShowScreen. Running the events gives a
        // wrongly started one its chance, so the zero checked below means something.
        QCoreApplication::processEvents();
        finalForm->Image4Click();
        QCOMPARE(reporter.writer()->runningWrites(), 0);

        for (int run = 1; run <= 2; ++run) {
            FillCompleteRun();
            finalForm->ShowScreen();
            QVERIFY(saved.wait(kWait));
            QVERIFY(WaitEnded(*reporter.writer()));
            // Pressing this between the rounds makes the next showing a new run. After it the
            // count of saved pairs must still equal the number of runs.
            finalForm->Image4Click();
            QCOMPARE(saved.count(), run);
            QCOMPARE(Entries(dir.path()).size(), 2 * run);
        }
        // Both runs may finish within the same second, so the names have to differ by a suffix if
        // not by the time.
        QVERIFY(saved.at(0).at(1) != saved.at(1).at(1));
        RunRecord back;
        QString reason;
        QVERIFY(ReadRunCsv(Read(saved.at(1).at(1).toString()), &back, &reason));
        QCOMPARE(back.rows, RowsFromLedger(resultsLedger.lines(), kComma));
        // The name and computer come from the account the tests run under, not from the fixed
        // "ivanov" and "pc12" of SampleRun.
        QCOMPARE(back.user, CurrentIdentity().fullName);
        QCOMPARE(back.computer, CurrentComputer());
        BackToStart();
    }

    void resultsScreenShowsFailureOnce()
    {
        BackToStart();
        QTemporaryDir parent;
        // Never created, so the write fails with the plain "not found" reason and needs no fault
        // hook.
        const QString folder = parent.filePath("missing");
        RunReporter reporter(folder, finalForm);
        QSignalSpy failed(reporter.writer(), &ReportWriter::failed);
        MessageWatch watch;
        FillCompleteRun();
        // Kept for comparison after the failure: an unsaved report must leave the results on
        // screen, since the pupil is told to copy them by hand.
        const QStringList ledger = resultsLedger.lines();
        finalForm->ShowScreen();
        QVERIFY(failed.wait(kWait));
        QVERIFY(WaitEnded(*reporter.writer()));
        QCoreApplication::processEvents();
        // The pupil is told what to do; why stays under the table until "заново".
        QCOMPARE(watch.messages(),
                 QStringList(QStringLiteral(u"Отчет не сохранен. Перепишите результаты в тетрадь и скажите учителю.")));
        auto *note = Control<TextLabel>(finalForm, "ReportNote");
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), Told(QStringLiteral(u"папка отчетов не найдена")));
        // The run goes on unchanged: same screen, same results.
        QCOMPARE(VisibleScreens(), QStringList({"Form1", "finalForm"}));
        QCOMPARE(resultsLedger.lines(), ledger);
        finalForm->Image4Click();
        QVERIFY(note->isHidden());
        BackToStart();
    }

    void failureAfterLeavingWaitsForTheScreen()
    {
        BackToStart();
        TfinalForm &screen = *finalForm;
        MessageWatch watch;
        // The screen is hidden at this moment, and no reporter exists in this test, so the one
        // message that can appear later is this one.
        screen.ShowReportMessage(QStringLiteral(u"Отчет о работе не сохранен: тест."));
        QCOMPARE(watch.messages(), QStringList()); // hidden: nothing pops up over another screen
        labState.etapCount = 0;
        screen.ShowScreen();
        QTRY_COMPARE_WITH_TIMEOUT(watch.messages().size(), 1, kWait);
        // Leaving and showing the screen again must not repeat the message: once told, it is no
        // longer waiting.
        screen.Image4Click();
        screen.ShowScreen();
        QCoreApplication::processEvents();
        QCOMPARE(watch.messages().size(), 1);
        BackToStart();
    }

    void pupilNamesTheRun()
    {
        // Reports on: the name window comes before stage 1; both fields are required, Esc leaves the
        // plan as it was, Tab and Enter go on; the run's files carry the name and class; the next run
        // offers them again.
        BackToStart();
        QTemporaryDir dir;
        RunReporter reporter(dir.path(), finalForm);
        reporter.askPupilBeforeEachRun();
        QSignalSpy saved(reporter.writer(), &ReportWriter::saved);
        Form4->ShowScreen();
        QTimer watch;
        // The actions only record what they see, and the checks are made after the click returns.
        // A failing QCOMPARE inside the lambda would return from the lambda alone and leave the
        // modal window open, with the click still waiting.
        QStringList told;
        OnNameWindow(&watch, [&] {
            auto *name = Control<QLineEdit>(nameForm, "Edit1");
            told << QString::number(QApplication::focusWidget() == name);
            // Two spaces inside and one at the end, typed on purpose: the name kept and written
            // must be "Иванов Иван" with a single space.
            TypeText(name, QStringLiteral(u"Иванов  Иван "));
            // Enter with the class still empty must not close the window. It shows what is missing
            // and moves the focus to the class field, which the next line records.
            QTest::keyClick(name, Qt::Key_Return);
            told << Control<TextLabel>(nameForm, "Label3")->text() << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        Form4->etapClick(1);
        QCOMPARE(told, QStringList({"1", QStringLiteral(u"Введите класс, например 9Б."), "Edit2"}));
        QVERIFY(!nameForm->isVisible());
        QVERIFY(!Form4->etapDone(1));
        QCOMPARE(VisibleScreens(), QStringList({"Form1", "Form4"}));

        OnNameWindow(&watch, [&] {
            auto *name = Control<QLineEdit>(nameForm, "Edit1");
            TypeText(name, QStringLiteral(u"Иванов  Иван "));
            QTest::keyClick(name, Qt::Key_Tab);
            told << QApplication::focusWidget()->objectName();
            TypeText(QApplication::focusWidget(), QStringLiteral(u"9Б"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        Form4->etapClick(1);
        QCOMPARE(told.last(), "Edit2");
        QVERIFY(Form4->etapDone(1));
        QCOMPARE(reporter.pupil().name, QStringLiteral(u"Иванов Иван"));
        QCOMPARE(reporter.pupil().schoolClass, QStringLiteral(u"9Б"));

        FillCompleteRun();
        finalForm->ShowScreen();
        QVERIFY(saved.wait(kWait));
        QVERIFY(WaitEnded(*reporter.writer()));
        const QString csv = saved.at(0).at(1).toString();
        // File names use Latin letters and no spaces: "9Б" becomes "9B" and "Иванов Иван" becomes
        // "Ivanov-Ivan". The CSV's contents keep the Cyrillic, as the checks below show.
        QVERIFY2(csv.endsWith("_9B_Ivanov-Ivan.csv"), qPrintable(csv));
        RunRecord back;
        QString reason;
        QVERIFY(ReadRunCsv(Read(csv), &back, &reason));
        QCOMPARE(back.pupil, QStringLiteral(u"Иванов Иван"));
        QCOMPARE(back.schoolClass, QStringLiteral(u"9Б"));
        // The typed name does not replace the account's name: the report keeps both, so a run can
        // still be traced to the login used.
        QCOMPARE(back.user, CurrentIdentity().fullName);

        // The next run: "начать сначала" reset the plan; the window comes again, filled in.
        finalForm->Image4Click();
        BackToStart();
        Form4->ShowScreen();
        QStringList offered;
        // Nothing is typed this time. The recorded texts are what the window offered, and the
        // click accepts them as they are.
        OnNameWindow(&watch, [&] {
            offered << Control<QLineEdit>(nameForm, "Edit1")->text() << Control<QLineEdit>(nameForm, "Edit2")->text();
            Click(Control<PictureControl>(nameForm, "Image2"));
        });
        Form4->etapClick(1);
        QCOMPARE(offered, QStringList({QStringLiteral(u"Иванов Иван"), QStringLiteral(u"9Б")}));
        QVERIFY(Form4->etapDone(1));
        BackToStart();
    }

    void nameWindowIsNamedForScreenReaders_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("window") << "" << QStringLiteral(u"Ученик");
        QTest::newRow("name") << "Edit1" << QStringLiteral(u"Фамилия и имя");
        QTest::newRow("class") << "Edit2" << QStringLiteral(u"Класс");
        QTest::newRow("далее") << "Image2" << QStringLiteral(u"далее");
    }
    void nameWindowIsNamedForScreenReaders()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        // The empty control name stands for the window itself. It must be a dialog for a screen
        // reader, while the controls inside it must be reachable with Tab.
        QWidget *w = control.isEmpty() ? static_cast<QWidget *>(nameForm) : nameForm->findChild<QWidget *>(control);
        QVERIFY(w);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
        if (control.isEmpty())
            QCOMPARE(a->role(), QAccessible::Dialog);
        else
            QVERIFY(w->focusPolicy() & Qt::TabFocus);
    }

    void withoutTheNameTheFlowIsAsAlways()
    {
        // Reports on with the name not asked (Reports/AskName=false): stage 1 opens at once, and the
        // account's full name stands for the pupil.
        BackToStart();
        QTemporaryDir dir;
        RunReporter reporter(dir.path(), finalForm);
        // When this test runs alone the name window may not have been created at all. Then there
        // is nothing that could be visible, and the check below does not touch it.
        const bool hadWindow = nameForm.created();
        Form4->ShowScreen();
        Form4->etapClick(1);
        QVERIFY(Form4->etapDone(1));
        QVERIFY(!hadWindow || !nameForm->isVisible());
        QCOMPARE(reporter.CurrentRun().pupil, CurrentIdentity().fullName);
        QCOMPARE(reporter.CurrentRun().schoolClass, QString());
        BackToStart();
    }

    void lateFailureIsNotToldToTheNextPupil()
    {
        // The first run's write hangs; the pupil presses "заново" and the next pupil finishes a run whose
        // report is saved. The first run's failure, coming now, goes to standard error only.
        BackToStart();
        QTemporaryDir dir;
        QSemaphore answer;
        // Atomic because the hook raises it during a write while the test reads it from its own
        // thread.
        std::atomic<int> writes{0};
        ReportWriter::Options o;
        o.faultHook = [&](SaveStep s, const QString &) {
            // The folder check counts the writes. The first one waits for the semaphore and then
            // fails with EIO, and the later one passes straight through, so the second pupil's
            // report is saved.
            if (s != SaveStep::CheckFolder)
                return 0;
            if (++writes > 1)
                return 0;
            answer.acquire();
            return EIO;
        };
        RunReporter reporter(dir.path(), finalForm, o);
        QSignalSpy saved(reporter.writer(), &ReportWriter::saved), failed(reporter.writer(), &ReportWriter::failed);
        MessageWatch watch;
        FillCompleteRun();
        finalForm->ShowScreen();
        QTRY_COMPARE_WITH_TIMEOUT(writes.load(), 1, kWait); // the write starts from the event loop
        finalForm->Image4Click();
        // Qt Test fails the test if this warning does not appear, so the line checks that the
        // failure was logged as well as keeping the output short.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the pupil was not told, because the run had ended"));
        answer.release();
        // The writer still emits its signal. What must not happen is a message on the screen, and
        // that is checked only after the second run is saved and its events are handled.
        QVERIFY(failed.wait(kWait));
        FillCompleteRun();
        finalForm->ShowScreen();
        QVERIFY(saved.wait(kWait));
        QVERIFY(WaitEnded(*reporter.writer()));
        QCoreApplication::processEvents();
        QCOMPARE(watch.messages(), QStringList());
        BackToStart();
    }

    void logoutSignalsReachTheEventLoop_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void logoutSignalsReachTheEventLoop()
    {
        // The process lives on: the program ends through its own exit, which waits for a write under way.
        QFETCH(int, number);
        // Install must come before the raise, since the default action of either signal would end
        // the test program. It runs once for each row, so calling it again has to work.
        QSignalSpy received(QuitSignals::Install(), &QuitSignals::received);
        ::raise(number);
        QVERIFY(received.wait(kWait));
        QCOMPARE(received.at(0).at(0).toInt(), number);
    }

    void programEndsCleanlyOnSigterm()
    {
        const QString program = QCoreApplication::applicationDirPath() + "/../lab2";
        if (!QFileInfo::exists(program))
            QSKIP("the lab2 program is not built beside the tests");
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, {"--results-dir", dir.path()});
        QVERIFY(p.waitForStarted(kWait));
        // The kernel says when the program catches both signals, so the signal never comes too early.
        const auto catches = [&] {
            // Linux only: this reads the process's status from /proc. Should the file not open,
            // the answer is "not yet" and the check is tried again until the time runs out.
            QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
            if (!status.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("SigCgt:")) {
                    // The mask is hexadecimal, and signal n has bit n - 1. SIGHUP is 1 and SIGTERM
                    // is 15, so a program catching just these two shows 4001.
                    const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
                    return (mask >> (SIGTERM - 1) & 1) && (mask >> (SIGHUP - 1) & 1);
                }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(catches(), kWait);
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(60000));
        // A process killed by the signal itself would count as a crash here, so a normal exit with
        // code 0 means that the program caught it and left through its own exit.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    void classTableCommand()
    {
        QTemporaryDir dir;
        // The file with the later run is written first, so the order of the rows checked below
        // cannot come from the order of creation.
        Write(dir.filePath("b.csv"), RunCsvBytes(SampleRun("2026-12-20 10:50:00")));
        Write(dir.filePath("a.csv"), RunCsvBytes(SampleRun("2026-12-20 10:42:07")));
        // A well-formed table with a byte order mark, but not a run. It must be refused for what
        // it holds, not for how it is encoded.
        Write(dir.filePath("marks.csv"), "\xEF\xBB\xBFname;mark\r\nivanov;5\r\n");
        QByteArray cut = RunCsvBytes(SampleRun("2026-12-20 10:55:00"));
        // The loss is at the end, as after an interrupted copy, so the beginning still looks like
        // a proper run.
        cut.chop(200);
        Write(dir.filePath("cut.csv"), cut);
        Write(dir.filePath("notes.txt"), "not a CSV at all");

        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // Damaged files do not make the command fail: it exits with 0 as long as there are runs to
        // tabulate, and names each skipped file on the error stream.
        QCOMPARE(RunClassTableCommand(dir.path(), out, err, kComma), 0);
        QVERIFY2(errText.contains(QStringLiteral(u"Пропущен файл «marks.csv»: это не файл результатов")),
                 qPrintable(errText));
        QVERIFY2(errText.contains(QStringLiteral(u"Пропущен файл «cut.csv»:")), qPrintable(errText));
        // One line for each of the two damaged files. The text file gives no line, because only
        // CSV files are considered.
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
        QCOMPARE(rows.size(), 1 + 2 + 1); // the header, two runs, the shares
        QCOMPARE(rows.at(1).at(0), "2026-12-20 10:42:07");
        QCOMPARE(rows.at(2).at(0), "2026-12-20 10:50:00");

        // A second table in the same folder leaves the first one out of its reading, and alone.
        outText.clear();
        errText.clear();
        QCOMPARE(RunClassTableCommand(dir.path(), out, err, kComma), 0);
        // Still two messages: the first table's own CSV now lies in the folder too, and a third
        // line would mean that it had been read as a damaged run.
        QCOMPARE(errText.count('\n'), 2);
    }

    void classTableForTheTeacher()
    {
        // Written where --output says, the source left as it was; one class, from one day on; a copied
        // run counted once and named.
        QTemporaryDir dir, out;
        RunRecord a = SampleRun("2026-12-20 10:42:07");
        a.schoolClass = QStringLiteral(u"9Б");
        RunRecord c = SampleRun("2026-12-20 10:50:00");
        // Written with a space and a small letter on purpose: it must count as the same class as
        // the "9Б" asked for below.
        c.schoolClass = QStringLiteral(u"9 б");
        c.pupil = QStringLiteral(u"Петрова Анна");
        RunRecord otherClass = SampleRun("2026-12-20 10:51:00");
        otherClass.schoolClass = QStringLiteral(u"10А");
        RunRecord yesterday = SampleRun("2026-12-19 10:42:07");
        yesterday.schoolClass = QStringLiteral(u"9Б");
        Write(dir.filePath("a.csv"), RunCsvBytes(a));
        Write(dir.filePath("a-copy.csv"), RunCsvBytes(a));
        Write(dir.filePath("c.csv"), RunCsvBytes(c));
        Write(dir.filePath("d.csv"), RunCsvBytes(otherClass));
        Write(dir.filePath("e.csv"), RunCsvBytes(yesterday));
        const QStringList source = Entries(dir.path());

        QString outText, errText;
        QTextStream o(&outText), e(&errText);
        // In order: the folder to read, the folder to write to, the class and the first day
        // wanted.
        const ClassTableRequest request{dir.path(), out.path(), QStringLiteral(u"9Б"), QDate(2026, 12, 20)};
        QCOMPARE(RunClassTableCommand(request, o, e, kComma), 0);
        // The hyphen sorts before the dot, so a-copy.csv comes first by name and a.csv is the one
        // told as the copy, although its name suggests the opposite.
        QCOMPARE(errText, QStringLiteral(u"Файл «a.csv» — копия файла «a-copy.csv»: запуск учтен один раз.\n"));
        // Of the five files, a and c are counted, one is a copy, d belongs to another class and e
        // to the day before: 2 + 1 + 2 = 5.
        QVERIFY2(outText.contains(QStringLiteral(u"запусков 2, пропущено файлов 0, копий 1, других классов и дат 2")),
                 qPrintable(outText));
        QCOMPARE(Entries(dir.path()), source);
        const QStringList written = Entries(out.path());
        QCOMPARE(written.size(), 2);
        // The CSV sorts before the PDF, so it is the first entry. The class asked for becomes part
        // of the name in Latin letters.
        QVERIFY2(written.at(0).endsWith("_9B.csv"), qPrintable(written.at(0)));
        QVector<QStringList> rows;
        QString reason;
        QVERIFY(ParseCsv(Read(out.filePath(written.at(0))), &rows, &reason));
        QCOMPARE(rows.size(), 1 + 2 + 1);
        // Column 3 holds the pupil. The rows follow the time of the runs, so 10:42:07 comes before
        // 10:50:00.
        QCOMPARE(rows.at(1).at(3), a.pupil);
        QCOMPARE(rows.at(2).at(3), c.pupil);
    }

    void classTableTellsProgressOnLongFolders()
    {
        QTemporaryDir dir;
        const QDateTime start(QDate(2026, 12, 20), QTime(8, 0));
        // Exactly one step's worth of files, so a single progress line is due. Each run starts a
        // second after the one before, or they would be taken for copies and counted once.
        for (int i = 0; i < kClassTableProgressStep; ++i)
            Write(dir.filePath(QStringLiteral("run%1.csv").arg(i, 4, 10, QChar('0'))),
                  RunCsvBytes(SampleRun(CsvTimeText(start.addSecs(i)))));
        QString outText, errText;
        QTextStream o(&outText), e(&errText);
        QCOMPARE(RunClassTableCommand(dir.path(), o, e, kComma), 0);
        QCOMPARE(errText, QStringLiteral(u"Прочитано файлов: %1 из %1.\n").arg(kClassTableProgressStep));
        QVERIFY(outText.contains(QStringLiteral(u"запусков %1,").arg(kClassTableProgressStep)));
    }

    void classTableSkipsWhatIsNotARunFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString special = QStringLiteral(u"это не обычный файл (канал, устройство или ссылка на них)");
        QTest::newRow("link to /dev/zero") << "zero" << special;
        QTest::newRow("FIFO") << "fifo" << special;
        QTest::newRow("link to a FIFO") << "fifo link" << special;
        QTest::newRow("dangling link") << "dangling" << QStringLiteral(u"ссылка никуда не ведет");
        QTest::newRow("too big") << "big" << QStringLiteral(u"файл слишком велик для файла результатов");
        QTest::newRow("unreadable") << "unreadable" << QStringLiteral(u"нет права читать файл");
    }
    void classTableSkipsWhatIsNotARunFile()
    {
        // Each is named with its reason, none is read beyond the limit, none blocks; the real run counts.
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        if (kind == "unreadable" && geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        Write(dir.filePath("a.csv"), RunCsvBytes(SampleRun()));
        const QByteArray bad = QFile::encodeName(dir.filePath("bad.csv"));
        const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
        if (kind == "zero")
            QCOMPARE(::symlink("/dev/zero", bad.constData()), 0);
        // Opening a FIFO for reading normally blocks until someone writes to it, so the command
        // has to look at the file's kind before opening it.
        if (kind == "fifo")
            QCOMPARE(::mkfifo(bad.constData(), 0644), 0);
        if (kind == "fifo link") {
            QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
            QCOMPARE(::symlink(fifo.constData(), bad.constData()), 0);
        }
        if (kind == "dangling")
            QCOMPARE(::symlink("/nonexistent/run.csv", bad.constData()), 0);
        // A valid run followed by as many line breaks as the limit allows bytes, so the size
        // exceeds the limit by the length of the run itself. Size has to be the reason given, not
        // bad contents.
        if (kind == "big")
            Write(bad, RunCsvBytes(SampleRun()) + QByteArray(kMaxRunCsvBytes, '\n'));
        if (kind == "unreadable") {
            // The time differs from a.csv's, so this file is not also a copy of that run.
            Write(bad, RunCsvBytes(SampleRun("2026-12-20 10:50:00")));
            QVERIFY(QFile::setPermissions(bad, QFile::WriteOwner));
        }
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QCOMPARE(RunClassTableCommand(dir.path(), out, err, kComma), 0);
        QCOMPARE(errText, QStringLiteral(u"Пропущен файл «bad.csv»: %1.\n").arg(reason));
        QVERIFY2(outText.contains(QStringLiteral(u"запусков 1, пропущено файлов 1")), qPrintable(outText));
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
        // The row's keyword doubles as the name of the path. For "missing" nothing is created
        // there.
        const QString path = parent.filePath(what);
        if (what == "file")
            Write(path, "x");
        if (what == "empty")
            QVERIFY(QDir().mkdir(path));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // Code 1 stands for a request that cannot be met, unlike the skipped files above, which
        // leave it at 0. Standard output stays empty, so a script reading it finds no paths.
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
        // In these rows "@" stands for the test's temporary folder, which is known only when the
        // test runs. The test replaces it in the arguments and in the expected output.
        const QString table = "@/" + ClassTableFilePrefix();
        QTest::newRow("class table, no display") << QStringList{"--class-table", "@"} << 0 << "" << table;
        QTest::newRow("Qt's own option too")
            << QStringList{"-platform", "offscreen", "--class-table=@"} << 0 << "" << table;
        QTest::newRow("help") << QStringList{"--help"} << 0 << ""
                              << "--results-dir";
        // Wrong usage ends with 2, as does a missing display below, while a folder that is not
        // found ends with 1.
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
        // Without these variables the program finds no display, even when the tests run in a
        // desktop session. The class table has to work so, while the lab itself must refuse with a
        // message.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString errText = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == exitCode, qPrintable(errText));
        // An empty expectation means that standard error is not checked in that row.
        if (!stderrText.isEmpty())
            QVERIFY2(errText.contains(stderrText), qPrintable(errText));
        const QString outText = QString::fromUtf8(p.readAllStandardOutput());
        stdoutText.replace("@", dir.path());
        QVERIFY2(outText.contains(stdoutText), qPrintable(outText));
        // Every text contains the empty string, so the check above passes by itself when nothing
        // is expected. This one makes sure that nothing was printed.
        if (stdoutText.isEmpty())
            QCOMPARE(outText, QString());
    }
};

// Creates the application object and runs the slots. The moc output is included after it because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestReportWriter)
#include "tst_reportwriter.moc"
