// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen and finale: the table drawn from the ledger, the bouncing ball, "заново" and the
// corner square that ends the program.
#include "app/startup.h"
#include "core/bounce.h"
#include "core/ledger.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "screens/shell/frame.h"
#include "support/labtest.h"
#include "toolkit/colours.h"
#include "toolkit/formtimer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace labtest;

namespace {

// The four cells of a row, as x ranges that stay clear of the column lines.
struct CellSpan
{
    int left, right;
};
const CellSpan kCells[4] = {{95, 330}, {350, 420}, {440, 560}, {580, 735}};

int RowTop(int row)
{
    return TfinalForm::kFirstRowTop + TfinalForm::kRowPitch * row;
}

// True when the band of the cell holds pixels that differ from the same band of `bare`. The band is the
// body of the lower-case letters and digits, clear of the descenders above and the capitals below.
bool CellDrawn(const QImage &shot, const QImage &bare, int row, int column)
{
    const int top = RowTop(row) + 6, bottom = std::min(RowTop(row) + 15, shot.height() - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = kCells[column].left; x <= kCells[column].right; ++x)
            if (shot.pixel(x, y) != bare.pixel(x, y))
                return true;
    return false;
}

QImage Shot()
{
    return finalForm->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the screen shows with nothing in the ledger.
QImage BareShot()
{
    const QStringList keep = resultsLedger.lines();
    resultsLedger.clear();
    const QImage bare = Shot();
    for (const QString &line : keep)
        resultsLedger.append(line);
    return bare;
}

// The ledger a complete run leaves: the chute at `heightMm`, ten landings in the slots `landing`, the pupil's answers
// as a careful pupil types them.
void FillCompleteRun(int heightMm, const int (&landing)[10])
{
    const double height = heightMm / 1000.0;
    const double time = std::sqrt(2 * height / 9.8);
    resultsLedger.appendGroup(QStringLiteral(u"высота падения шарика,м"), FormatLedgerValue(height),
                              QStringLiteral("0,001"), QString());
    resultsLedger.appendGroup(QStringLiteral(u"время падения шарика,с"), FormatLedgerValue(time),
                              FormatLedgerValue(time / 10), QStringLiteral("0,2"));
    int sum = 0;
    for (int s : landing)
        sum += 380 + 4 * s;
    const double range = std::nearbyint(sum / 20.0) / 1000.0;
    resultsLedger.appendGroup(QStringLiteral(u"средняя дальность полета,м"), FormatLedgerValue(range),
                              FormatLedgerValue(range / 7), QStringLiteral("0,21"));
    const double speed = range / time;
    resultsLedger.appendGroup(QStringLiteral(u"начальная скорость,м/с"), FormatLedgerValue(speed),
                              FormatLedgerValue(speed / 10), QStringLiteral("1,05"));
    const char *answersX[] = {"0", "0,052", "0,105", "0,157", "0,21"};
    const char *answersY[] = {"0", "0,012", "0,049", "0,11", "0,196"};
    for (int k = 0; k < 5; ++k) {
        const double t = 0.05 * k, x = speed * t, y = 4.9 * t * t;
        resultsLedger.appendGroup(QStringLiteral(u"координата Х%1,м").arg(k), FormatLedgerValue(x),
                                  FormatLedgerValue(x / 10), QString::fromLatin1(answersX[k]));
        resultsLedger.appendGroup(QStringLiteral(u"координата Y%1,м").arg(k), FormatLedgerValue(y),
                                  FormatLedgerValue(y / 10), QString::fromLatin1(answersY[k]));
    }
}

// True when the animated column shows exactly the boy's columns with the cycle's last ball cell over them.
bool BallInColumn(const QImage &shot, const BounceCycle &cycle)
{
    const QImage boy = Control<PictureControl>(finalForm, "Image1")->picture().convertToFormat(QImage::Format_RGB32);
    const QImage balls = Control<PictureControl>(finalForm, "Image2")->picture().convertToFormat(QImage::Format_RGB32);
    const QRgb navy = clr::navy.rgb();
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 30; ++x) {
            QRgb want = boy.pixel(110 + x, y);
            const int top = cycle.finaleBallTop;
            if (y >= top && y < top + 30 && balls.pixel(30 * cycle.finaleFrame + x, y - top) != navy)
                want = balls.pixel(30 * cycle.finaleFrame + x, y - top);
            if (shot.pixel(200 + x, 25 + y) != want)
                return false;
        }
    return true;
}

bool IsYellowish(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 110;
}

} // namespace

class TestFinale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitProgram();
        // Hidden, the bounce does not wake the program.
        QVERIFY(!Control<FormTimer>(finalForm, "Timer1")->isActive());
    }

    void init()
    {
        BackToStart();
        finalForm->ShowScreen();
        QCOMPARE(VisibleScreens(), QStringList({QStringLiteral("Form1"), QStringLiteral("finalForm")}));
        QVERIFY(Control<FormTimer>(finalForm, "Timer1")->isActive());
        QCOMPARE(Control<FormTimer>(finalForm, "Timer1")->interval(), 80);
        Control<FormTimer>(finalForm, "Timer1")->stop(); // the tests drive it tick by tick
    }

    // The timer runs only while the screen is shown, yet the ball stands where a timer running all along
    // since the origin would have left it, and the next tick comes on that timer's beat.
    void bounceResumesInItsPhase_data()
    {
        QTest::addColumn<int>("hiddenMs");
        QTest::addRow("no tick yet") << 79;
        QTest::addRow("one tick") << 80;
        QTest::addRow("mid cycle") << 23 * 80 + 30;
        QTest::addRow("many cycles") << 5 * 19 * 80 + 7 * 80 + 79;
    }

    void bounceResumesInItsPhase()
    {
        QFETCH(int, hiddenMs);
        Click(Control<PictureControl>(
            finalForm, "Image4")); // "заново": the title beneath, its strip held, so the clock moves only here
        finalForm->setBounceOrigin(FormTimer::ClockMs());
        FormTimer::AdvanceClock(hiddenMs);
        QVERIFY(!Control<FormTimer>(finalForm, "Timer1")->isActive());
        QCOMPARE(finalForm->bounce().finaleStep, 0); // nothing ran while hidden

        BounceCycle allAlong;
        for (int t = 0; t < hiddenMs / 80; ++t)
            allAlong.tick();
        finalForm->ShowScreen();
        QVERIFY(Control<FormTimer>(finalForm, "Timer1")->isActive());
        QCOMPARE(finalForm->bounce().finaleStep, allAlong.finaleStep);
        QCOMPARE(finalForm->bounce().finaleFall, allAlong.finaleFall);
        if (hiddenMs >= 80) {
            // The column on the screen is the one the last tick drew.
            QCOMPARE(finalForm->bounce().finaleFrame, allAlong.finaleFrame);
            QCOMPARE(finalForm->bounce().finaleBallTop, allAlong.finaleBallTop);
            QVERIFY(BallInColumn(Shot(), allAlong));
        }

        const int toNextTick = 80 - hiddenMs % 80;
        FormTimer::AdvanceClock(toNextTick - 1);
        QCOMPARE(finalForm->bounce().finaleStep, allAlong.finaleStep);
        FormTimer::AdvanceClock(1);
        allAlong.tick();
        QCOMPARE(finalForm->bounce().finaleStep, allAlong.finaleStep);
        FormTimer::AdvanceClock(80);
        allAlong.tick();
        QCOMPARE(finalForm->bounce().finaleStep, allAlong.finaleStep);
        QVERIFY(BallInColumn(Shot(), allAlong));
        Control<FormTimer>(finalForm, "Timer1")->stop();
    }

    void bounceCycle_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("offset");
        const int cells[19] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        const int offsets[19] = {1, 5, 11, 19, 30, 43, 59, 77, 77, 77, 77, 59, 43, 30, 19, 11, 5, 1, 0};
        for (int s = 0; s < 19; ++s)
            QTest::addRow("step %d", s) << s << cells[s] << offsets[s];
    }

    void bounceCycle()
    {
        QFETCH(int, step);
        BounceCycle cycle;
        // The same step of the first and of the second cycle.
        for (int round = 0; round < 2; ++round) {
            for (int t = 0; t <= step; ++t)
                cycle.tick();
            QTEST(cycle.finaleFrame, "cell");
            QTEST(cycle.finaleBallTop, "offset");
            QCOMPARE(cycle.finaleStep, (step + 1) % 19);
            for (int t = step + 1; t < 19; ++t)
                cycle.tick();
        }
    }

    void bounceWrapsAfterStep18()
    {
        BounceCycle cycle;
        for (int t = 0; t < 18; ++t)
            cycle.tick();
        QCOMPARE(cycle.finaleStep, 18);
        QCOMPARE(cycle.finaleFall, 1);
        cycle.tick(); // step 18: back at the top
        QCOMPARE(cycle.finaleBallTop, 0);
        QCOMPARE(cycle.finaleStep, 0);
        QCOMPARE(cycle.finaleFall, 0);
        cycle.tick(); // step 0 again
        QCOMPARE(cycle.finaleFrame, 0);
        QCOMPARE(cycle.finaleBallTop, 1);
    }

    void emptyLedgerDrawsHeaderAndFrame()
    {
        const QImage shot = Shot();
        const QImage bg = ScreenBackground().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb yellow = clr::yellow.rgb();
        // The frame, the header band and the two column bands.
        for (int y : {170, 300, 489}) {
            QCOMPARE(shot.pixel(90, y), yellow);
            QCOMPARE(shot.pixel(739, y), yellow);
        }
        for (int x : {338, 427, 570})
            QCOMPARE(shot.pixel(x, 300), yellow);
        QCOMPARE(shot.pixel(200, 193), yellow);
        QCOMPARE(shot.pixel(200, 194), bg.pixel(200, 194));
        // No lines between the rows and no text in them: the table shows the background.
        for (int y = 195; y < 489; ++y)
            for (int x : {95, 200, 330, 345, 400, 500, 600, 700})
                QCOMPARE(shot.pixel(x, y), bg.pixel(x, y));
        // The header texts, one in each column.
        for (const CellSpan &c : kCells) {
            bool ink = false;
            for (int y = 175; y < 190 && !ink; ++y)
                for (int x = c.left; x <= c.right && !ink; ++x)
                    ink = IsYellowish(shot.pixel(x, y)) && shot.pixel(x, y) != bg.pixel(x, y);
            QVERIFY2(ink, qPrintable(QStringLiteral("header text missing at x %1").arg(c.left)));
        }
    }

    void rowsFromLedger_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << 0;
        QTest::newRow("a group and a half") << 6;
        QTest::newRow("complete run") << 56;
        QTest::newRow("twenty groups") << 80;
    }

    void rowsFromLedger()
    {
        QFETCH(int, lines);
        for (int k = 0; k < lines; ++k) {
            switch (k % 4) {
            case 0: resultsLedger.append(QStringLiteral(u"величина %1").arg(k / 4)); break;
            case 1: resultsLedger.append(QStringLiteral("%1,000").arg(k / 4)); break;
            case 2: resultsLedger.append(QStringLiteral("0,0%1").arg(k / 4)); break;
            default: resultsLedger.append(QStringLiteral(u"ответ %1").arg(k / 4)); break;
            }
        }
        const QImage bare = BareShot();
        const QImage shot = Shot();
        // Rows whose letters lie wholly inside the window (row 21 at y = 573).
        for (int row = 0; row <= 21; ++row)
            for (int col = 0; col < 4; ++col) {
                const bool expected = 4 * row + col < lines;
                QVERIFY2(CellDrawn(shot, bare, row, col) == expected,
                         qPrintable(QStringLiteral("row %1 cell %2 should be %3")
                                        .arg(row)
                                        .arg(col)
                                        .arg(expected ? "drawn" : "blank")));
            }
        // Rows past the frame are drawn over the background, across its bottom line.
        if (lines == 80) {
            QCOMPARE(RowTop(16), 483);
            QCOMPARE(RowTop(19), 537);
            QVERIFY(CellDrawn(shot, bare, 19, 3));
        }
        QCOMPARE(resultsLedger.count(), lines); // drawing never changes the ledger
    }

    void longAnswerIsNotClipped()
    {
        resultsLedger.appendGroup(QStringLiteral(u"время падения шарика,с"), QStringLiteral("0,200"),
                                  QStringLiteral("0,020"), QStringLiteral(u"примерно ноль целых две десятых секунды"));
        const QImage bare = BareShot();
        const QImage shot = Shot();
        bool beyond = false;
        for (int y = RowTop(0) + 6; y <= RowTop(0) + 15 && !beyond; ++y)
            for (int x = 745; x < 799 && !beyond; ++x)
                beyond = shot.pixel(x, y) != bare.pixel(x, y);
        QVERIFY2(beyond, "the answer stops at the table's edge");
    }

    void tickDrawsOnlyTheColumn()
    {
        const QRect column(200, 25, 30, 120);
        finalForm->Timer1Timer(); // the first drawing of the column
        QRect changed;
        QImage before = Shot();
        for (int t = 0; t < 19; ++t) {
            finalForm->Timer1Timer();
            const QImage after = Shot();
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y))
                        changed |= QRect(x, y, 1, 1);
            before = after;
        }
        QVERIFY(!changed.isEmpty());
        QVERIFY2(column.contains(changed), qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                                                          .arg(changed.x())
                                                          .arg(changed.y())
                                                          .arg(changed.width())
                                                          .arg(changed.height())));
    }

    void columnShowsTheBallOverTheBoy()
    {
        const QImage boy =
            Control<PictureControl>(finalForm, "Image1")->picture().convertToFormat(QImage::Format_RGB32);
        const QImage balls =
            Control<PictureControl>(finalForm, "Image2")->picture().convertToFormat(QImage::Format_RGB32);
        const QRgb navy = clr::navy.rgb();
        // The ball must be seen in every step: its cell is not all navy.
        for (int t = 0; t < 20; ++t) {
            finalForm->Timer1Timer();
            const int cell = finalForm->bounce().finaleFrame, top = finalForm->bounce().finaleBallTop;
            const QImage shot = Shot();
            int ballPixels = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 30; ++x) {
                    QRgb want = boy.pixel(110 + x, y);
                    if (y >= top && y < top + 30) {
                        const QRgb b = balls.pixel(30 * cell + x, y - top);
                        if (b != navy) {
                            want = b;
                            ++ballPixels;
                        }
                    }
                    if (shot.pixel(200 + x, 25 + y) != want)
                        QFAIL(qPrintable(QStringLiteral("tick %1: pixel %2,%3 of the column").arg(t).arg(x).arg(y)));
                }
            QVERIFY(ballPixels > 300);
        }
    }

    void againLeavesLedgerAndShowsTitle()
    {
        const int landing[10] = {3, 7, 11, 0, 15, 9, 19, 5, 12, 1};
        FillCompleteRun(196, landing);
        const QStringList ledger = resultsLedger.lines();
        for (int t = 0; t < 5; ++t)
            finalForm->Timer1Timer();
        const int step = finalForm->bounce().finaleStep;

        Click(Control<PictureControl>(finalForm, "Image4"));
        QCOMPARE(VisibleScreens(), QStringList{QStringLiteral("Form1")});
        QCOMPARE(resultsLedger.lines(), ledger);
        QVERIFY(!Control<FormTimer>(Form1, "Timer1")->isActive()); // the title's strip is held
        QCOMPARE(finalForm->bounce().finaleStep, step);            // the bounce goes on from where it was
        // The heading of the title screen.
        const QImage title = Form1->grab().toImage();
        int ink = 0;
        for (int y = 110; y < 140; ++y)
            for (int x = 100; x < 500; ++x)
                ink += IsYellowish(title.pixel(x, y));
        QVERIFY(ink > 200);

        // Shown again, it draws what the ledger still holds.
        finalForm->ShowScreen();
        const QImage bare = BareShot();
        const QImage shot = Shot();
        QVERIFY(CellDrawn(shot, bare, 13, 0));
        QVERIFY(!CellDrawn(shot, bare, 14, 0));
    }

    void cornerSquareEndsTheProgram()
    {
        const QImage shot = Shot();
        const QImage bg = ScreenBackground().toImage().convertToFormat(QImage::Format_RGB32);
        // Nothing is drawn at its place, but the pointer shows it.
        for (int y = 8; y < 41; ++y)
            for (int x = 8; x < 41; ++x)
                QCOMPARE(shot.pixel(x, y), bg.pixel(x, y));
        QCOMPARE(Control<PictureControl>(finalForm, "Image3")->geometry(), QRect(8, 8, 33, 33));
        QCOMPARE(CursorOver(Control<PictureControl>(finalForm, "Image3")), Qt::PointingHandCursor);
        QCOMPARE(TerminateRequests(), 0);
        Click(Control<PictureControl>(finalForm, "Image3"), QPoint(2, 30));
        QCOMPARE(TerminateRequests(), 1);
    }

    void realProgramExitsThroughTheCorner()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--exit-through-corner")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("corner clicked"));
    }

    void completeRunReadsCleanly()
    {
        const int landing[10] = {3, 7, 11, 0, 15, 9, 19, 5, 12, 1};
        FillCompleteRun(196, landing);
        QCOMPARE(resultsLedger.count(), 56);
        finalForm->Timer1Timer();
        const QImage bare = BareShot();
        const QImage shot = Shot();
        for (int row = 0; row < 14; ++row)
            for (int col = 0; col < 4; ++col)
                QVERIFY(CellDrawn(shot, bare, row, col) == !(row == 0 && col == 3)); // the height has no answer
        for (int col = 0; col < 4; ++col)
            QVERIFY(!CellDrawn(shot, bare, 14, col));
        if (const QByteArray out = qgetenv("FINALE_SHOT"); !out.isEmpty())
            shot.save(QString::fromLocal8Bit(out));
    }
};

namespace {
// The real start-up, driven to the results screen and out through the corner square.
void ClickCornerSoon()
{
    QTimer::singleShot(300, qApp, [] {
        finalForm->ShowScreen();
        QTest::mouseClick(Control<PictureControl>(finalForm, "Image3"), Qt::LeftButton);
        std::printf("corner clicked\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(10000, qApp, [] { std::_Exit(3); }); // never hang the test
}
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--exit-through-corner") == 0) {
        qAddPreRoutine(ClickCornerSoon);
        return RunLabProgram(1, argv);
    }
    QApplication app(argc, argv);
    TestFinale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_finale.moc"
