// SPDX-License-Identifier: GPL-3.0-or-later
// The work plan: its layout, the stage gating in every state, the reset of the run, the preparation of
// the launches, and its own "далее" and "назад".
#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"
#include "toolkit/screenform.h"
#include "toolkit/textlabel.h"

#include <QLineEdit>
#include <QtTest>
#include <functional>

using namespace labtest;

namespace {

// The link texts and messages are compared whole, so the space before each exclamation mark
// counts. Links() and LinksFor() join the first two with a colour.
const QString kOpen = QStringLiteral(u"выполнить");
const QString kDone = QStringLiteral(u"готово");
const QString kPreviousOpen = QStringLiteral(u"Не выполнен предыдущий этап !");
const QString kAlreadyDone = QStringLiteral(u"Этот этап уже выполнен !");
const QString kNotAll = QStringLiteral(u"Не все этапы выполнены");

// Stages 1 and 2 share stolForm, so the visible screen alone cannot tell which of them was
// entered; the tests also look at etapCount and the links. Any number outside 1 to 4 gives
// voprForm, without a range check.
ScreenForm *StageScreen(int stage)
{
    switch (stage) {
    case 1:
    case 2: return stolForm;
    case 3: return skorForm;
    case 4: return grafForm;
    default: return voprForm;
    }
}

// Runs `probe` when `screen` is shown, before anything else sees it.
class ShowProbe : public QObject
{
public:
    // The probe watches from construction until it is destroyed, so the tests put it in a block of
    // its own around a single click. The screen must outlive it, as must whatever the lambda
    // captures by reference.
    ShowProbe(QWidget *screen, std::function<void()> probe) : screen_(screen), probe_(std::move(probe))
    {
        screen_->installEventFilter(this);
    }
    ~ShowProbe() override { screen_->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt delivers the Show event while the click's handler is still running, so the probe sees
        // the state in the middle of the transition, not its final outcome.
        if (watched == screen_ && event->type() == QEvent::Show)
            probe_();
        // False lets the event travel on to the screen, which therefore shows just as it would
        // without a probe.
        return false;
    }

private:
    QWidget *screen_;
    std::function<void()> probe_;
};

// "text/colour" of every link, in stage order.
QStringList Links()
{
    QStringList out;
    for (int n = 1; n <= TForm4::kStages; ++n) {
        const TextLabel *link = StageLink(n);
        // The colour comes from the palette and name() writes it as lower-case #rrggbb, so an open
        // link reads "выполнить/#00ff00". Whether that colour is really painted is tested
        // separately on grabbed images.
        out.append(link->text() + QLatin1Char('/') + link->palette().color(QPalette::WindowText).name());
    }
    return out;
}

// The list Links() should give after `done` stages. For done = 2 the first two entries are
// "готово/#ff00ff" and the rest "выполнить/#00ff00"; for 0 they are all open.
QStringList LinksFor(int done)
{
    QStringList out;
    for (int n = 1; n <= TForm4::kStages; ++n)
        out.append(n <= done ? kDone + QStringLiteral("/#ff00ff") : kOpen + QStringLiteral("/#00ff00"));
    return out;
}

// The plan shown with stages 1 .. k entered, each by its link, and the plan shown again in between.
void ReachState(int k)
{
    // The plan has to be up before its links can be clicked, and entering a stage closes it, hence
    // the second ShowScreen() inside the loop. With k = 0 the loop is skipped and only the
    // untouched plan is checked, which relies on init() having put the program back to its start.
    Form4->ShowScreen();
    for (int n = 1; n <= k; ++n) {
        Click(StageLink(n));
        Form4->ShowScreen();
        // The stage's screen is closed only after the plan is up again, leaving just the title and
        // the plan for the check below.
        StageScreen(n)->CloseScreen();
    }
    // Count, links and visible screens are all confirmed here, so a test that builds on this state
    // does not start from a half-reached one.
    QCOMPARE(labState.etapCount, k);
    QCOMPARE(Links(), LinksFor(k));
    QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
}

// Counts pixels of exactly `colour` inside `area` of `image`.
int CountColour(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=: a rectangle 10
    // wide and 2 high is scanned as 20 pixels. Only an exact colour match counts, so blended
    // pixels at the edges of smoothed glyphs are left out and the callers ask for a modest
    // minimum.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

} // namespace

// Qt Test runs the private slots in order, and a slot with a matching _data slot once per row. The
// forms, labState and resultsLedger are globals shared by all of them, so each test depends on
// init() for a fresh start.
class TestWorkPlan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        InitProgram();
        // The title's strip would run for ever with instant pauses: one frame, then it stops.
        connect(Form1, &TForm1::stripFramePut, this, [] { Form1->ballRolling = false; });
    }
    void init()
    {
        // This runs before every data row as well as before every plain test, so no row inherits
        // stages or ledger entries from the one before.
        BackToStart();
        // With the title's timer stopped here, nextOfThePlan can take a running timer as proof
        // that the title was shown again.
        Control<FormTimer>(Form1, "Timer1")->stop();
    }

    void layoutOfThePlan()
    {
        Form4->ShowScreen();
        const QStringList texts = {
            QStringLiteral(u"- Собрать установку;"),
            QStringLiteral(u"- Провести 10 пусков шарика"),
            QStringLiteral(u"   и определить дальность полета;"),
            QStringLiteral(u"- Вычислить начальную скорость;"),
            QStringLiteral(u"- Построить траекторию движения;"),
            QStringLiteral(u"- Ответить на контрольные вопросы;"),
        };
        // The order must follow `texts`, since both are read with the same index. The second item
        // takes two lines, Label2 and Label3, which is why there are six rows.
        const TextLabel *rows[] = {Control<TextLabel>(Form4, "Label1"), Control<TextLabel>(Form4, "Label2"),
                                   Control<TextLabel>(Form4, "Label3"), Control<TextLabel>(Form4, "Label4"),
                                   Control<TextLabel>(Form4, "Label5"), Control<TextLabel>(Form4, "Label6")};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(rows[i]->text(), texts.at(i));
            // Rows are evenly spaced: row 0 sits at kRowTop and row 5 at kRowTop + 5 * kRowStep.
            QCOMPARE(rows[i]->pos(), QPoint(plan_layout::kRowLeft, plan_layout::kRowTop + plan_layout::kRowStep * i));
            QCOMPARE(rows[i]->font().pixelSize(), 32);
            QCOMPARE(rows[i]->palette().color(QPalette::WindowText), clr::aqua);
        }
        for (int n = 1; n <= TForm4::kStages; ++n) {
            const TextLabel *link = StageLink(n);
            // Stages count from 1 and the table of tops from 0, so stage 1 reads kLinkTops[0].
            QCOMPARE(link->pos(), QPoint(plan_layout::kLinkLeft, plan_layout::kLinkTops[size_t(n - 1)]));
            QCOMPARE(link->font().pixelSize(), 13);
            QVERIFY(link->font().bold());
            QCOMPARE(CursorOver(const_cast<TextLabel *>(link)), Qt::PointingHandCursor);
        }
        QCOMPARE(Links(), LinksFor(0));
        QCOMPARE(Control<TextLabel>(Form4, "startLabel")->text(), QStringLiteral(u"начать сначала"));
        QCOMPARE(Control<TextLabel>(Form4, "startLabel")->pos(), plan_layout::kStartLink);
        QCOMPARE(Control<TextLabel>(Form4, "startLabel")->font().pixelSize(), 16);
        QCOMPARE(Control<TextLabel>(Form4, "startLabel")->palette().color(QPalette::WindowText), clr::lime);
        QCOMPARE(Control<TextLabel>(Form4, "Label7")->text(),
                 QStringLiteral(u"Если Вы сомневаетесь в правильности предыдущих шагов,  можно начать работу заново"));
        QCOMPARE(Control<TextLabel>(Form4, "Label7")->pos(), plan_layout::kNote);
        QCOMPARE(Control<TextLabel>(Form4, "Label7")->palette().color(QPalette::WindowText), clr::yellow);
        QCOMPARE(Control<PictureControl>(Form4, "Image1")->geometry(), QRect(plan_layout::kBack, QSize(99, 22)));
        QCOMPARE(Control<PictureControl>(Form4, "Image2")->geometry(), QRect(plan_layout::kDalee, QSize(99, 22)));

        // From here on the painted picture is examined, which also covers the heading and the
        // warning, for which no label is looked up.
        const QImage shot = Form4->grab().toImage();
        // "План работы:" in yellow at (100, 100), the warning in white at (100, 165).
        QVERIFY(CountColour(shot, QRect(plan_layout::kHeadingAt, QSize(250, 48)), clr::yellow) > 200);
        const QRect warning(plan_layout::kWarningAt, QSize(600, 27));
        QVERIFY(CountColour(shot, warning, clr::white) > 200);
        QCOMPARE(CountColour(shot, warning, clr::yellow), 0);
        // The links in lime; row texts in aqua.
        for (int n = 1; n <= TForm4::kStages; ++n)
            QVERIFY(CountColour(shot, StageLink(n)->geometry(), clr::lime) > 10);
        QVERIFY(CountColour(shot, Control<TextLabel>(Form4, "Label3")->geometry(), clr::aqua) > 50);
        QCOMPARE(shot.pixelColor(0, 0), clr::yellow);
        QCOMPARE(shot.pixelColor(799, 599), clr::yellow);
    }

    void framesAroundTheLinks()
    {
        Form4->ShowScreen();
        const QImage shot = Form4->grab().toImage();
        // These are text rows, not stage numbers: stage 1 has the frame of row 0, stage 2 that of
        // row 2, and from there on the two numbers agree.
        for (int row : {0, 2, 3, 4, 5}) {
            const QRect frame = plan_layout::LinkFrame(row);
            const int top = frame.top(), bottom = frame.bottom(), left = frame.left(), right = frame.right();
            // The samples are taken 50 pixels along the top and bottom edges and halfway down the
            // sides, clear of the rounded corners.
            const int mid = (top + bottom) / 2, x = left + 50;
            QCOMPARE(shot.pixelColor(x, top), clr::yellow);     // top edge
            QCOMPARE(shot.pixelColor(x, bottom), clr::yellow);  // bottom edge, right/bottom exclusive
            QCOMPARE(shot.pixelColor(left, mid), clr::yellow);  // left edge
            QCOMPARE(shot.pixelColor(right, mid), clr::yellow); // right edge
            // The pixel just outside must not be yellow, so a frame drawn one pixel too large
            // fails here even though its edges might still look right.
            QVERIFY(shot.pixelColor(x, bottom + 1) != clr::yellow);
            QVERIFY(shot.pixelColor(right + 1, mid) != clr::yellow);
            QVERIFY(shot.pixelColor(left, top) != clr::yellow); // the corner is rounded off
        }
        // Row 1, level with "- Провести 10 пусков шарика", has no frame: nothing yellow between the
        // frame of row 0 and the frame of row 2.
        QCOMPARE(CountColour(shot, QRect(615, 250, 120, 38), clr::yellow), 0);
        // The link of stage 2 sits in the frame of row 2, level with the second line of its item.
        const QRect frame2 = plan_layout::LinkFrame(2);
        QVERIFY(frame2.contains(StageLink(2)->geometry()));
        // The point takes its height from the middle of the link and its x from within the text,
        // so this holds only if link and second line are level.
        QVERIFY(Control<TextLabel>(Form4, "Label3")
                    ->geometry()
                    .contains(QPoint(96, StageLink(2)->geometry().center().y())));
        // The frame around "начать сначала".
        const QRect start = plan_layout::kStartFrame;
        QCOMPARE(shot.pixelColor(390, start.top()), clr::yellow);
        QCOMPARE(shot.pixelColor(390, start.bottom()), clr::yellow);
        QCOMPARE(shot.pixelColor(start.left(), 505), clr::yellow);
        QCOMPARE(shot.pixelColor(start.right(), 505), clr::yellow);
        QVERIFY(start.contains(Control<TextLabel>(Form4, "startLabel")->geometry()));
    }

    void gating_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("message");
        for (int k = 0; k <= TForm4::kStages; ++k)
            for (int n = 1; n <= TForm4::kStages; ++n) {
                // For k = 2, link 3 is the next stage and gets an empty message, links 1 and 2 are
                // already done, and 4 and 5 come too early. With every stage done no link is next,
                // so all are refused as done.
                const QString message = n == k + 1 ? QString() : n <= k ? kAlreadyDone : kPreviousOpen;
                QTest::addRow("%d done, link %d", k, n) << k << n << message;
            }
    }

    void gating()
    {
        QFETCH(int, done);
        QFETCH(int, stage);
        QFETCH(QString, message);
        ReachState(done);
        // One marker entry, added after the stages were walked through, shows that neither a
        // refused nor an accepted click clears or extends the ledger.
        resultsLedger.append(QStringLiteral("x"));
        const QStringList messages = MessageWatch::During([&] { Click(StageLink(stage)); });
        // An empty expected message marks the row whose click must be accepted.
        if (!message.isEmpty()) {
            // Refused: the message, and nothing changed.
            QCOMPARE(messages, QStringList{message});
            QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
            QCOMPARE(labState.etapCount, done);
            QCOMPARE(Links(), LinksFor(done));
            QCOMPARE(resultsLedger.count(), 1);
            return;
        }
        QVERIFY(messages.isEmpty());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", StageScreen(stage)->objectName()}));
        QCOMPARE(labState.etapCount, done + 1);
        QCOMPARE(Links(), LinksFor(done + 1));
        QVERIFY(Form4->etapDone(stage));
        QCOMPARE(resultsLedger.count(), 1);
    }

    void stageIsCountedAndMarkedBeforeItsScreenShows_data()
    {
        QTest::addColumn<int>("stage");
        for (int n = 1; n <= TForm4::kStages; ++n)
            QTest::addRow("stage %d", n) << n;
    }

    void stageIsCountedAndMarkedBeforeItsScreenShows()
    {
        QFETCH(int, stage);
        ReachState(stage - 1);
        // No real count is -1, so the comparison with `stage` also fails if the screen never
        // received a Show event.
        int countAtShow = -1;
        QString linkAtShow;
        bool plan = true;
        {
            ShowProbe probe(StageScreen(stage), [&] {
                countAtShow = labState.etapCount;
                linkAtShow = StageLink(stage)->text();
                plan = Form4->isVisible(); // shown first, the plan closed after
            });
            Click(StageLink(stage));
        }
        QCOMPARE(countAtShow, stage);
        QCOMPARE(linkAtShow, kDone);
        QVERIFY(plan);
        QVERIFY(!Form4->isVisible());
    }

    void enteringStage2PreparesTheLaunches()
    {
        ReachState(1);
        // Both values are set to the opposite of what is expected, so the checks can pass only if
        // entering stage 2 writes them.
        labState.landingOffsets.fill(3);
        labState.puskMode = false;
        bool readyAtShow = false;
        std::array<int, LabState::kLaunches> offsetsAtShow{};
        {
            ShowProbe probe(stolForm, [&] {
                readyAtShow = labState.puskMode;
                offsetsAtShow = labState.landingOffsets;
            });
            Click(StageLink(2));
        }
        QVERIFY(readyAtShow);
        std::array<int, LabState::kLaunches> free{};
        free.fill(LabState::kFreeSlot);
        // The offsets are compared at the moment of showing and again after the click: the
        // launches must be ready before the screen appears and still be so afterwards.
        QCOMPARE(offsetsAtShow, free);
        QCOMPARE(labState.landingOffsets, free);
        QVERIFY(labState.puskMode);
    }

    void otherStagesLeaveTheLaunchesAlone()
    {
        labState.landingOffsets.fill(3);
        ReachState(1);
        Click(StageLink(2));
        Form4->ShowScreen();
        stolForm->CloseScreen();
        // Stage 3 opens only after stage 2, whose entry prepares the launches itself. The marks
        // are therefore set after it, or they would be overwritten before the click under test.
        labState.landingOffsets.fill(7);
        labState.puskMode = false;
        Click(StageLink(3));
        QCOMPARE(labState.landingOffsets[0], 7);
        QVERIFY(!labState.puskMode);
    }

    void resetOfTheRun_data()
    {
        QTest::addColumn<bool>("fromReportLayout");
        QTest::newRow("начать сначала") << false;
        QTest::newRow("report layout's далее") << true;
    }

    void resetOfTheRun()
    {
        QFETCH(bool, fromReportLayout);
        ReachState(3);
        // Each field gets a value other than its reset value, so one that the reset forgets shows
        // up below.
        labState.puskCount = 7;
        labState.puskMode = true;
        labState.fallHeight = 0.196;
        labState.fallTime = 0.2;
        labState.meanRange = 0.19;
        labState.startSpeed = 0.95;
        // Every slot gets its own number, so the later comparison with the copy would notice even
        // a single changed or swapped slot.
        for (int i = 0; i < LabState::kLaunches; ++i)
            labState.landingOffsets[size_t(i)] = i;
        const auto offsets = labState.landingOffsets;
        resultsLedger.appendGroup(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString());
        Control<QLineEdit>(skorForm, "Edit1")->setText(QStringLiteral("0,95"));
        for (int n = 1; n <= TgrafForm::kFields; ++n)
            grafForm->EditN(n)->setText(QString::number(n));

        int countAtShow = -1;
        if (fromReportLayout) {
            // The longer way round: back from the plan to the report layout, then forward again,
            // where the reset belongs to the second step.
            Click(Control<PictureControl>(Form4, "Image1"));
            QCOMPARE(VisibleScreens(), (QStringList{"Form1", "oforForm"}));
            QCOMPARE(labState.etapCount, 3); // going back alone resets nothing
            ShowProbe probe(Form4, [&] { countAtShow = labState.etapCount; });
            Click(Control<PictureControl>(oforForm, "Image2"));
            QCOMPARE(countAtShow, 0); // the reset comes before the plan shows
        } else {
            Click(Control<TextLabel>(Form4, "startLabel"));
        }
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        QCOMPARE(Links(), LinksFor(0));
        for (int n = 1; n <= TForm4::kStages; ++n)
            QVERIFY(!Form4->etapDone(n));
        QCOMPARE(labState.etapCount, 0);
        QCOMPARE(labState.puskCount, 0);
        QVERIFY(!labState.puskMode);
        QCOMPARE(labState.fallHeight, 0.0);
        QCOMPARE(labState.fallTime, 0.0);
        QCOMPARE(labState.meanRange, 0.0);
        QCOMPARE(labState.startSpeed, 0.0);
        QCOMPARE(resultsLedger.count(), 0);
        QVERIFY(Control<QLineEdit>(skorForm, "Edit1")->text().isEmpty());
        for (int n = 1; n <= TgrafForm::kFields; ++n)
            QVERIFY(grafForm->EditN(n)->text().isEmpty());
        QCOMPARE(labState.landingOffsets, offsets); // left for the next preparation of stage 2

        // The links are painted afresh: lime again where fuchsia was.
        const QImage shot = Form4->grab().toImage();
        for (int n = 1; n <= TForm4::kStages; ++n) {
            QVERIFY(CountColour(shot, StageLink(n)->geometry(), clr::lime) > 10);
            QCOMPARE(CountColour(shot, StageLink(n)->geometry(), clr::fuchsia), 0);
        }
        // And stage 1 can be entered again.
        Click(StageLink(1));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "stolForm"}));
    }

    void doneLinksArePaintedFuchsia()
    {
        ReachState(2);
        const QImage shot = Form4->grab().toImage();
        for (int n = 1; n <= TForm4::kStages; ++n) {
            const QRect area = StageLink(n)->geometry();
            // Two truths are compared, so this fails both when a done link lacks fuchsia and when
            // an open one has it. For n = 3 both sides must be false.
            QCOMPARE(CountColour(shot, area, clr::fuchsia) > 10, n <= 2);
            QCOMPARE(CountColour(shot, area, clr::lime) > 10, n > 2);
        }
    }

    void nextOfThePlan_data()
    {
        QTest::addColumn<int>("done");
        for (int k = 0; k <= TForm4::kStages; ++k)
            QTest::addRow("%d done", k) << k;
    }

    void nextOfThePlan()
    {
        QFETCH(int, done);
        ReachState(done);
        const QStringList messages = MessageWatch::During([] { Click(Control<PictureControl>(Form4, "Image2")); });
        QCOMPARE(labState.etapCount, done);
        QCOMPARE(Links(), LinksFor(done));
        if (done < TForm4::kStages) {
            QCOMPARE(messages, QStringList{kNotAll});
            QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
            return;
        }
        // Five stages started: the plan only closes, and the title beneath shows again.
        QVERIFY(messages.isEmpty());
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        // init() stopped this timer, so it can be active only because closing the plan started it
        // again. It is stopped once more so that it does not tick on after the test.
        QVERIFY(Control<FormTimer>(Form1, "Timer1")->isActive());
        Control<FormTimer>(Form1, "Timer1")->stop();
    }

    void backOfThePlan()
    {
        ReachState(2);
        Click(Control<PictureControl>(Form4, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "oforForm"}));
        // Leaving by "назад" keeps the progress; resetOfTheRun covers the return from the report
        // layout, which clears it.
        QCOMPARE(labState.etapCount, 2);
        QCOMPARE(Links(), LinksFor(2));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestWorkPlan)
#include "tst_workplan.moc"
