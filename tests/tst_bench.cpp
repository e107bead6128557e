// SPDX-License-Identifier: GPL-3.0-or-later
// The experiment bench: painting, chute placement, launches and what the pupil may do meanwhile, and
// the completion of stages 1 and 2.
#include "core/labstate.h"
#include "core/launchmath.h"
#include "core/ledger.h"
#include "screens/bench/stolUnit.h"
#include "screens/calculator/calcUnit.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/shell/errUnit.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"
#include "toolkit/colours.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/pictures.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <set>

using namespace labtest;

using Offsets = std::array<int, LabState::kLaunches>;
// The alias keeps the comma of std::array<int, N> out of this macro, which would otherwise see two
// arguments. The declaration lets stageTwoLedger_data() hand whole offset arrays to its test
// through QVariant.
Q_DECLARE_METATYPE(Offsets)

namespace {

const QColor kNavy = clr::navy;
const QColor kYellow = clr::yellow;
const QColor kBlack = clr::black;
constexpr std::uint32_t kSeed = 12345; // a clock that stands still: offsets 7, 5, 1, 11, 12, 6, 8, 0, 18, 19

void EnterStageOne()
{
    Form4->ShowScreen();
    Click(StageLink(1));
}

// Plays stage 1 for real instead of setting fields, so a stage 2 test starts with a fall height of
// 0.196 m, eight ledger lines and an emptied answer field. Tests that count ledger lines
// afterwards rely on those eight.
void EnterStageTwo()
{
    EnterStageOne();
    // Top edge 84 stands for 196 mm: the table top is at 476 and two pixels make a millimetre, so
    // (476 - 84) / 2 = 196.
    DragChuteTo(84);
    Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
    Click(Control<PictureControl>(stolForm, "Image1"));
    Click(StageLink(2));
}

// Ten launches made, with the given offsets, as the flights would have left them.
void PretendLaunches(const Offsets &offsets, int count = 10)
{
    // Sets only the shared state: no mark is drawn, the counter label keeps its text and the ball
    // stays where it is. The flag goes to true, which means the bench is ready and no ball is in
    // flight.
    labState.landingOffsets = offsets;
    // Slots from count onwards are freed whatever the caller passed, so PretendLaunches({0, ...,
    // 9}, 9) leaves the tenth slot free although a 9 was given for it.
    for (int i = count; i < LabState::kLaunches; ++i)
        labState.landingOffsets[size_t(i)] = LabState::kFreeSlot;
    labState.puskCount = count;
    labState.puskMode = true;
}

// Looser than a comparison with kYellow because smoothed letters blend into the background at
// their edges. Lines and frames are compared exactly, text goes through this.
bool IsYellow(const QColor &c)
{
    return c.red() > 180 && c.green() > 180 && c.blue() < 100;
}

// QRect's bottom() and right() are the last row and column inside the rectangle, hence the
// inclusive loops. QRect(300, 30, 300, 18) searches rows 30 to 47.
bool AnyYellow(const QImage &img, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsYellow(img.pixelColor(x, y)))
                return true;
    return false;
}

// Where the chute, the ball on it and the launch counter stand when the chute's top edge is at `top`.
QPoint ChuteAt(int top)
{
    return {launch::kChuteLeft, top};
}
// This is where a drag leaves the ball. After a reset or a finished launch the ball's top equals
// the chute's top exactly, so those checks spell out the point instead of calling this.
QPoint BallOnChuteAt(int top)
{
    return {launch::kBallLeft, top - stol_layout::kBallAboveChute};
}
QPoint CounterAt(int top)
{
    return {stol_layout::kCounterLeft, top - stol_layout::kCounterAboveChute};
}

QImage Shot()
{
    return stolForm->grab().toImage();
}

// Pictures are written only when LAB2_RENDER is set, so an ordinary run leaves no files behind.
void SaveShot(const char *name)
{
    if (qEnvironmentVariableIsSet("LAB2_RENDER"))
        Shot().save(QString::fromLatin1(name));
}

// Records every place the ball moves to; can run an action, as a posted event the next pause
// dispatches, when the ball reaches a given move.
class BallProbe : public QObject
{
public:
    // Create the probe after entering a stage: moves made by the preceding drag would otherwise be
    // recorded and shift the numbering that at() depends on.
    BallProbe() { Control<PictureControl>(stolForm, "sharImage")->installEventFilter(this); }
    ~BallProbe() override { Control<PictureControl>(stolForm, "sharImage")->removeEventFilter(this); }

    // Moves are numbered from 1, while the list is indexed from 0, so at(5, ...) runs after
    // moves[4] was recorded. A second action for the same number replaces the first.
    void at(int move, std::function<void()> action) { actions_[move] = std::move(action); }
    QList<QPoint> moves;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The control already stands at its new place when the move event arrives, so pos() is the
        // destination. Setting a position equal to the current one sends no event and is not
        // counted.
        if (watched == Control<PictureControl>(stolForm, "sharImage") && event->type() == QEvent::Move) {
            moves.append(Control<PictureControl>(stolForm, "sharImage")->pos());
            // Queuing keeps the action out of the ball's own move call; it runs when a pause of
            // the flight handles events, as a real click would. With the probe as context, an
            // action still queued when the probe dies is dropped.
            if (auto it = actions_.find(int(moves.size())); it != actions_.end())
                QMetaObject::invokeMethod(this, it->second, Qt::QueuedConnection);
        }
        // The event is only watched, so it goes on to the picture as usual.
        return false;
    }

private:
    std::map<int, std::function<void()>> actions_;
};

QPoint At(const launch::Frame &f)
{
    return {f.left, f.top};
}

// What a refused completion must leave untouched: the shared state, the ledger, the visible
// screens, the typed answer and the places of chute and ball. Take() copies it all, so one
// snapshot can be compared with a later one.
struct Snapshot
{
    LabState state;
    QStringList ledger;
    QStringList screens;
    QString answer;
    QPoint chute, ball;

    static Snapshot Take()
    {
        // Aggregate initialisation follows the order of the members, so a member added or moved
        // above needs the same change here.
        return {labState,
                resultsLedger.lines(),
                VisibleScreens(),
                Control<QLineEdit>(stolForm, "Edit1")->text(),
                Control<PictureControl>(stolForm, "lotokImage")->pos(),
                Control<PictureControl>(stolForm, "sharImage")->pos()};
    }
    bool operator==(const Snapshot &o) const
    {
        const LabState &a = state, &b = o.state;
        // The state is compared field by field, so a new LabState field goes unnoticed until it is
        // added here. Exact comparison of the doubles is intended, since a refusal should not
        // recompute them.
        return a.etapCount == b.etapCount && a.puskCount == b.puskCount && a.puskMode == b.puskMode &&
               a.fallHeight == b.fallHeight && a.fallTime == b.fallTime && a.meanRange == b.meanRange &&
               a.startSpeed == b.startSpeed && a.landingOffsets == b.landingOffsets && ledger == o.ledger &&
               screens == o.screens && answer == o.answer && chute == o.chute && ball == o.ball;
    }
};

} // namespace

// The screens, labState and resultsLedger are shared by all tests, so each test depends on init()
// putting them back. Most tests act through clicks, drags and typed text, then read the shared
// state, the controls' positions and a grabbed picture of the bench. Launches additionally run on
// FormTimer's clock, which the tests move forward themselves.
class TestBench : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitProgram(); }
    void init()
    {
        // Qt Test calls init() before every test function and before every data row, so no row
        // inherits the chute position or ledger of the one before.
        SetInstantPauses(true);
        BackToStart();
        // With a constant seed the launches of a test draw the offsets listed at kSeed in that
        // order, so the first launch lands at 7 and tests can name exact places.
        stolForm->launchRandom().setSeedSource([] { return kSeed; });
    }
    void cleanup() { SetInstantPauses(true); }

    // ------------------------------------------------------------ layout and painting

    void stageOnePainting()
    {
        EnterStageOne();
        QVERIFY(stolForm->isVisible());
        QCOMPARE(stolForm->size(), QSize(800, 600));
        SaveShot("/tmp/bench1.png");
        const QImage img = Shot();
        // The outermost pixels of an 800 by 600 screen are 0 and 799 across, 0 and 599 down.
        // Together with the navy pixel at (1, 1) this pins the border to a single pixel at the
        // corner.
        for (const QPoint p : {QPoint(0, 0), QPoint(799, 0), QPoint(0, 599), QPoint(799, 599), QPoint(400, 0)})
            QCOMPARE(img.pixelColor(p), kYellow);
        QCOMPARE(img.pixelColor(1, 1), kNavy);
        // The frame round the calculator link, right and bottom edges exclusive.
        const QRect frame = stol_layout::kCalculatorFrame;
        // Column 500 crosses the top and bottom edges of the frame, and the row 14 pixels down
        // crosses its sides, so each sample meets just one edge.
        const int frameX = 500, frameY = frame.top() + 14;
        for (const QPoint p : {QPoint(frame.left(), frameY), QPoint(frame.right(), frameY), QPoint(frameX, frame.top()),
                               QPoint(frameX, frame.bottom())})
            QCOMPARE(img.pixelColor(p), kYellow);
        QCOMPARE(img.pixelColor(frameX, frame.bottom() + 1), kNavy);
        QCOMPARE(img.pixelColor(frame.right() + 1, frameY), kNavy);
        // Instruction lines at their rows; line 10 ("t = ... сек") is never painted.
        QVERIFY(AnyYellow(img, QRect(300, 30, 300, 18)));
        QVERIFY(AnyYellow(img, QRect(300, 279, 300, 18)));
        QVERIFY(AnyYellow(img, QRect(300, 378, 300, 18)));
        // Rows 302 to 376, the gap between the instruction lines checked at 279 and at 378.
        QVERIFY(!AnyYellow(img, QRect(300, 302, 310, 75)));
        // Rows 10 to 28, just above the first instruction line, catch text painted one line too
        // high.
        QVERIFY(!AnyYellow(img, QRect(300, 10, 490, 19)));
        // No range table in stage 1.
        QCOMPARE(img.pixelColor(stol_layout::kRangeTable.left(), 200), kNavy);
        QCOMPARE(img.pixelColor(500, stol_layout::kRangeHeadLine), kNavy);
        // Pictures at their places: formula, sheet, box rim and front, rulers, the ball on the chute.
        QVERIFY(Control<PictureControl>(stolForm, "f1Image")->isVisible());
        // The launch button belongs to stage 2 and the formula to stage 1; stageTwoPainting()
        // checks the opposite pair.
        QVERIFY(!Control<QPushButton>(stolForm, "puskButton")->isVisible());
        const QImage f1 = Control<PictureControl>(stolForm, "f1Image")->picture();
        QCOMPARE(f1.size(), stol_layout::kFormula.size());
        // A pixel of the grabbed screen is compared with the same pixel of the picture itself,
        // shifted by the picture's place. With the size check before it, this catches a picture
        // that is misplaced, scaled or covered at that spot. The checks below work the same way.
        QCOMPARE(img.pixelColor(stol_layout::kFormula.topLeft() + QPoint(20, 17)), f1.pixelColor(20, 17));
        const QImage sheet = Control<PictureControl>(Form3, "listImage")->picture();
        QCOMPARE(img.pixelColor(stol_layout::kSheet.topLeft() + QPoint(60, 20)), sheet.pixelColor(60, 20));
        const QImage front = Control<PictureControl>(stolForm, "penalImage")->picture();
        QCOMPARE(front.size(), stol_layout::kBoxFront.size());
        QCOMPARE(img.pixelColor(stol_layout::kBoxFront.topLeft() + QPoint(65, 25)), front.pixelColor(65, 25));
        const QImage rim = Control<PictureControl>(stolForm, "Image2")->picture();
        QCOMPARE(rim.size(), stol_layout::kRim.size());
        QCOMPARE(img.pixelColor(stol_layout::kRim.topLeft() + QPoint(120, 8)), rim.pixelColor(120, 8));
        QCOMPARE(img.pixelColor(stol_layout::kVerticalRuler.topLeft() + QPoint(15, 200)),
                 Control<PictureControl>(Form3, "vlinImage")->picture().pixelColor(15, 200));
        QCOMPARE(img.pixelColor(stol_layout::kHorizontalRuler.topLeft() + QPoint(300, 5)),
                 Control<PictureControl>(Form3, "glinImage")->picture().pixelColor(300, 5));
        // Before any drag the ball's top is level with the chute's top, without the lift that
        // BallOnChuteAt() allows for. The sample is taken 16 pixels in from the ball's corner.
        QCOMPARE(img.pixelColor(launch::kBallLeft + 16, launch::kChuteTopMax + 16),
                 Control<PictureControl>(Form3, "sharImage")->picture().pixelColor(16, 16));
        QCOMPARE(Control<PictureControl>(stolForm, "tochImage")->picture().size(), stol_layout::kLandingMark.size());
        QCOMPARE(Control<PictureControl>(stolForm, "tolImage")->picture().size(), stol_layout::kRod.size());
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->text(), QStringLiteral("0"));
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->pos(), CounterAt(launch::kChuteTopMax));
    }

    void apparatusTakenOverOnce()
    {
        // The bench draws the equipment screen's pictures as that screen draws them, and takes them
        // over at every show without masking them again.
        EnterStageOne();
        for (const char *name : {"listImage", "sharImage", "lotokImage", "vlinImage", "glinImage"}) {
            const PictureControl *own = Control<PictureControl>(stolForm, name);
            const PictureControl *from = Control<PictureControl>(Form3, name);
            // The expected picture takes the same road as the bench's own: masked if the control
            // is transparent, otherwise turned into a pixmap, then back to an image. Comparing the
            // raw source could fail on the conversion alone.
            const QImage expected = own->isTransparent() ? MaskedByBottomLeft(from->picture()).toImage()
                                                         : QPixmap::fromImage(from->picture()).toImage();
            QCOMPARE(own->drawable().toImage(), expected);
        }
        // A pixmap's cache key changes when it is replaced or altered. Equal pixels would not
        // reveal that the masking was done again, but an equal key after the second show does.
        const qint64 sheet = Control<PictureControl>(stolForm, "listImage")->drawable().cacheKey();
        Form4->ShowScreen();
        stolForm->ShowScreen();
        QCOMPARE(Control<PictureControl>(stolForm, "listImage")->drawable().cacheKey(), sheet);
    }

    void stageTwoPainting()
    {
        EnterStageTwo();
        QVERIFY(stolForm->isVisible());
        QVERIFY(!Control<PictureControl>(stolForm, "f1Image")->isVisible());
        QVERIFY(Control<QPushButton>(stolForm, "puskButton")->isVisible());
        QCOMPARE(Control<QPushButton>(stolForm, "puskButton")->geometry(), stol_layout::kPuskButton);
        // The time answer typed in stage 1 must be gone, or it would pass for the mean range.
        QCOMPARE(Control<QLineEdit>(stolForm, "Edit1")->text(), QString());
        const QImage img = Shot();
        // The range table: outline, divider, eleven verticals, an empty value row.
        const QRect table = stol_layout::kRangeTable;
        // The columns are equally wide, so the first and tenth dividers stand at one and ten
        // widths from the left edge. The first ten cells take the launches and the last one the
        // mean.
        const int column = stol_layout::kRangeColumn;
        for (const QPoint p :
             {QPoint(table.left(), 200), QPoint(table.right(), 200), QPoint(500, table.top()),
              QPoint(500, table.bottom()), QPoint(500, stol_layout::kRangeHeadLine), QPoint(table.left() + column, 225),
              QPoint(table.left() + 10 * column, 225), table.topRight()})
            QCOMPARE(img.pixelColor(p), kYellow);
        // Row 225 lies in the value row. One sample is in a launch cell and one in the mean cell,
        // and both are bare while no launch has been made.
        QCOMPARE(img.pixelColor(500, 225), kNavy);
        QCOMPARE(img.pixelColor(720, 225), kNavy);
        QCOMPARE(img.pixelColor(table.right() + 1, 200), kNavy);
        QCOMPARE(img.pixelColor(500, table.bottom() + 1), kNavy);
        QVERIFY(AnyYellow(img, QRect(285, 185, 10, 20))); // "L" of the first cell
        QVERIFY(AnyYellow(img, QRect(712, 188, 24, 14))); // "ср,м"
        QVERIFY(AnyYellow(img, QRect(300, 30, 300, 18)));
        QVERIFY(AnyYellow(img, QRect(300, 273, 300, 18)));
        QVERIFY(!AnyYellow(img, QRect(300, 66, 400, 28))); // the empty line at 96 and the gap above it
        QCOMPARE(img.pixelColor(420, 258), kYellow);
    }

    void showingAgainRecopiesThePictures()
    {
        EnterStageOne();
        DragChuteTo(200);
        // Blanking the ball's picture makes the copying visible: if the next show did not fetch it
        // again from the equipment screen, the comparison below would meet an empty image.
        Control<PictureControl>(stolForm, "sharImage")->setPicture(QImage());
        stolForm->CloseScreen();
        stolForm->ShowScreen();
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->picture(),
                 Control<PictureControl>(Form3, "sharImage")->picture());
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->size(), stol_layout::kBall);
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->size(), stol_layout::kChute);
        // Fetching the pictures anew must not move them, so chute and ball stay where the drag to
        // 200 left them.
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->pos(), ChuteAt(200));
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(), BallOnChuteAt(200));
    }

    void calculatorLinkOpensAndReturns()
    {
        EnterStageOne();
        bool cameUp = false;
        // The click on the link returns only when the calculator has closed. The timer must
        // therefore be set before it and do the looking and closing from inside, otherwise the
        // click would never come back.
        QTimer::singleShot(20, [&] {
            cameUp = calcForm->isVisible();
            calcForm->CloseScreen();
        });
        Click(Control<TextLabel>(stolForm, "Label1"));
        QVERIFY(cameUp);
        QVERIFY(stolForm->isVisible());
        QVERIFY(!calcForm->isVisible());
    }

    // ------------------------------------------------------------ chute placement

    void drag_data()
    {
        // The height is half the distance to 476, with halves rounded to the even millimetre. Top
        // 83 gives 196.5 and top 85 gives 195.5, both 196; 473 gives 1.5 and 471 gives 2.5, both
        // 2; 475 gives 0.5, which becomes 0.
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("millimetres");
        QTest::newRow("84") << 84 << 84 << 196;
        QTest::newRow("83") << 83 << 83 << 196;
        QTest::newRow("85") << 85 << 85 << 196;
        QTest::newRow("475") << 475 << 475 << 0;
        QTest::newRow("473") << 473 << 473 << 2;
        QTest::newRow("471") << 471 << 471 << 2;
        QTest::newRow("10") << 10 << 10 << 233;
        QTest::newRow("476") << 476 << 476 << 0;
        // The pointer may go beyond the limits, but the chute stops at 10 above and at 476 on the
        // table, with the heights that belong to those places.
        QTest::newRow("past the top") << -200 << 10 << 233;
        QTest::newRow("past the table") << 700 << 476 << 0;
    }
    void drag()
    {
        QFETCH(int, target);
        QFETCH(int, top);
        QFETCH(int, millimetres);
        EnterStageOne();
        DragChuteTo(300); // from somewhere else, so the table's own 476 is a move too
        DragChuteTo(target);
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->pos(), ChuteAt(top));
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(), BallOnChuteAt(top));
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->pos(), CounterAt(top));
        // The shared state keeps metres, the table above millimetres.
        QCOMPARE(labState.fallHeight, millimetres / 1000.0);
        QVERIFY(!stolForm->dragActive());
        // The label counts launches, so it moves along with the chute but keeps its text.
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->text(), QStringLiteral("0"));
    }

    void dragFollowsThePointerInSteps()
    {
        EnterStageOne();
        PictureControl *chute = Control<PictureControl>(stolForm, "lotokImage");
        // The point where the chute is seized, 40 pixels below its top, is the reference for the
        // moves that follow.
        QTest::mousePress(chute, Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
        QTest::mouseMove(chute, QPoint(20, 40 - 100)); // leaves the picture: the chute still follows
        // The chute starts at 476 and the pointer rose 100 pixels from the seized point, so 476 -
        // 100 = 376.
        QCOMPARE(chute->y(), 376);
        // Mouse positions are relative to the picture, which has already moved. Being 50 above the
        // seized point therefore means 50 more pixels, from 376 to 326, and not 50 from the start.
        QTest::mouseMove(chute, QPoint(500, 40 - 50)); // sideways parts are ignored
        QCOMPARE(chute->pos(), ChuteAt(326));
        // Released at the seized point itself, so letting go adds no movement.
        QTest::mouseRelease(chute, Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
        QTest::mouseMove(chute, QPoint(20, 0)); // no button: no drag
        QCOMPARE(chute->y(), 326);
        // (476 - 326) / 2 = 75 mm.
        QCOMPARE(labState.fallHeight, 0.075);
    }

    void sidewaysMoveChangesNothing()
    {
        EnterStageOne();
        DragChuteTo(200);
        const double height = labState.fallHeight;
        // Same height as before, but with the pointer carried 300 sideways. Neither picture may
        // shift, and the height stays at (476 - 200) / 2 = 138 mm.
        DragChuteTo(200, 300);
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->pos(), ChuteAt(200));
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(), BallOnChuteAt(200));
        QCOMPARE(labState.fallHeight, height);
    }

    void stageTwoRefusesTheDrag()
    {
        EnterStageTwo();
        const QPoint chute = Control<PictureControl>(stolForm, "lotokImage")->pos(),
                     ball = Control<PictureControl>(stolForm, "sharImage")->pos();
        // The same gesture that works in stage 1 must have no effect here, because the height of
        // 196 mm is already entered in the ledger.
        DragChuteTo(300);
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->pos(), chute);
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(), ball);
        QCOMPARE(labState.fallHeight, 0.196);
    }

    // ------------------------------------------------------------ launches

    void oneLaunchFramesAndMark()
    {
        EnterStageTwo();
        QCOMPARE(labState.puskMode, true);
        // 50 marks a slot without a launch. Real offsets run from 0 to 19, so the two cannot be
        // confused.
        QCOMPARE(labState.landingOffsets, (Offsets{50, 50, 50, 50, 50, 50, 50, 50, 50, 50}));
        QList<int> rod;
        QList<QColor> rodTop, rodRight;
        // The slot runs directly inside the signal, so the grabbed picture shows precisely the
        // frame just put, before the next stroke replaces it.
        connect(stolForm, &TstolForm::rodFramePut, this, [&](int x) {
            rod << x;
            const QImage img = Shot();
            rodTop << img.pixelColor(x, 84 + 10);
            rodRight << img.pixelColor(x + 2, 84 + 12);
        });
        BallProbe probe;
        QString counterInFlight;
        bool readyInFlight = true;
        // By the third move the flight is under way: the counter already includes this launch,
        // while the ready flag is down until the ball has come to rest.
        probe.at(3, [&] {
            counterInFlight = Control<TextLabel>(stolForm, "Label2")->text();
            readyInFlight = labState.puskMode;
        });
        probe.at(20, [] { SaveShot("/tmp/bench3.png"); });
        QVERIFY(Launch());
        // The lambda writes to local lists of this test but hangs on the test object, which
        // outlives them, so the connection has to end before later launches emit the signal.
        disconnect(stolForm, &TstolForm::rodFramePut, this, nullptr);

        const std::vector<int> pusher = launch::PusherFrames();
        QCOMPARE(rod, QList<int>(pusher.begin(), pusher.end()));
        for (int i = 0; i < rod.size(); ++i) {
            QCOMPARE(rodTop[i], QColor(192, 192, 192)); // drawn over the chute's tube
            QCOMPARE(rodRight[i], kNavy);
        }
        QCOMPARE(counterInFlight, QStringLiteral("1"));
        QVERIFY(!readyInFlight);

        const int a = 7; // first draw of the seed
        QCOMPARE(labState.landingOffsets[0], a);
        QCOMPARE(labState.puskCount, 1);
        QVERIFY(labState.puskMode);
        // The whole path in order: the flight frames from the chute to the sheet, the landing
        // place, the bounces, and the return to the chute for the next launch. A skipped, repeated
        // or swapped frame breaks the comparison.
        QList<QPoint> expected;
        for (const launch::Frame &f : launch::FlightFrames(84, a))
            expected << At(f);
        expected << At(launch::LandingPlace(a));
        for (const launch::Frame &f : launch::BounceFrames(a))
            expected << At(f);
        expected << QPoint(launch::kBallLeft, 84);
        // The first frame takes the ball from where the drag left it (a pixel up) down onto the chute.
        QCOMPARE(probe.moves, expected);

        const QImage img = Shot();
        const launch::Frame mark = launch::LandingMarkPlace(a);
        // For offset 7 the mark begins at 540 + 28 = 568. The black samples are then at 569 in row
        // 505, and at 568 and 571 in row 506.
        QCOMPARE(mark.left, 540 + 4 * a);
        QCOMPARE(img.pixelColor(mark.left + 1, 505), kBlack);
        QCOMPARE(img.pixelColor(mark.left, 506), kBlack);
        QCOMPARE(img.pixelColor(mark.left + 3, 506), kBlack);
        QVERIFY(img.pixelColor(mark.left, 505) != kBlack); // the rounded corner shows the sheet
        // The keyboard focus is back in the answer field after the launch, so the pupil can type
        // without clicking there first.
        QCOMPARE(stolForm->focusWidget(), Control<QLineEdit>(stolForm, "Edit1"));
    }

    // The rod's frames lie on the screen until that part of it is next repainted; then the rod is hidden
    // under the tube again, as before the launch. The landing mark stays.
    void rodVanishesOnRepaint()
    {
        EnterStageTwo();
        const QRect rodArea(120, 84 + 10, 52, 15); // up to the ball's left edge
        const QImage before = Shot();
        QVERIFY(Launch());
        // Still drawn: grey up to the tube's mouth, navy past it (nothing has repainted the area yet).
        const QImage drawn = stolForm->transientImage();
        QCOMPARE(drawn.pixelColor(140, 94), QColor(192, 192, 192));
        QCOMPARE(drawn.pixelColor(156, 94), QColor(192, 192, 192));
        QCOMPARE(drawn.pixelColor(158, 94), kNavy);

        // update() only requests the painting; processEvents() carries it out before the next
        // picture is taken.
        stolForm->update(rodArea);
        QCoreApplication::processEvents();
        const QImage after = Shot();
        for (int y = rodArea.top(); y <= rodArea.bottom(); ++y)
            for (int x = rodArea.left(); x <= rodArea.right(); ++x)
                QCOMPARE(after.pixelColor(x, y), before.pixelColor(x, y));
        // The repaint covered only the rod's area. The mark lies outside it and must still be
        // there.
        const launch::Frame mark = launch::LandingMarkPlace(labState.landingOffsets[0]);
        QCOMPARE(after.pixelColor(mark.left + 1, 505), kBlack);
    }

    void tenLaunchesLeaveTenMarks()
    {
        EnterStageTwo();
        QVERIFY(Control<QLineEdit>(stolForm, "Edit1")->text().isEmpty());
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(Launch());
            QCOMPARE(labState.puskCount, i);
            // The counter is checked after each launch, not just at the end, so a count that lags
            // or jumps is caught at once.
            QCOMPARE(Control<TextLabel>(stolForm, "Label2")->text(), QString::number(i));
        }
        const Offsets offsets = labState.landingOffsets;
        QCOMPARE(offsets, (Offsets{7, 5, 1, 11, 12, 6, 8, 0, 18, 19}));
        // A set drops duplicates, so a size of ten proves that no two launches landed in the same
        // place.
        QCOMPARE(std::set<int>(offsets.begin(), offsets.end()).size(), size_t(10));
        // After the tenth the ball stays in the box.
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(), QPoint(670 + 4 * offsets[9], 468));
        stolForm->repaint(); // the marks are not part of the painting, and survive it
        SaveShot("/tmp/bench2.png");
        QImage img = Shot();
        // Goes through all twenty possible places, four pixels apart, and samples one pixel inside
        // each. Ten must be black and the other ten must not, so a stray mark fails as surely as a
        // lacking one.
        for (int a = 0; a < 20; ++a) {
            const bool made = std::find(offsets.begin(), offsets.end(), a) != offsets.end();
            QCOMPARE(img.pixelColor(541 + 4 * a, 506) == kBlack, made);
        }

        // The eleventh click does nothing at all.
        QSignalSpy rod(stolForm, &TstolForm::rodFramePut);
        Click(Control<QPushButton>(stolForm, "puskButton"));
        // Refusing the click before the pusher starts means no rod frame is put and no timer is
        // armed, so nothing can tick later.
        QCOMPARE(rod.count(), 0);
        QVERIFY(!Control<FormTimer>(stolForm, "Timer1")->isActive());
        QCOMPARE(labState.puskCount, 10);
        QCOMPARE(labState.landingOffsets, offsets);

        // A tick left over from an earlier request only says so.
        const QStringList said = MessageWatch::During([] { stolForm->Timer1Timer(); });
        // Calling the handler directly imitates such a late tick. It gives the message and leaves
        // the ready flag, the count and the offsets as they were.
        QCOMPARE(said, QStringList{QStringLiteral(u"Сделано 10 бросков")});
        QVERIFY(labState.puskMode);
        QCOMPARE(labState.puskCount, 10);
        QCOMPARE(labState.landingOffsets, offsets);

        // The marks go with the next preparation of the launches.
        stolForm->PrepareLaunches();
        // Lets the requested repaint happen before the picture is taken.
        QCoreApplication::processEvents();
        img = Shot();
        QVERIFY(img.pixelColor(541 + 4 * offsets[0], 506) != kBlack);
    }

    void aLowChuteRisesToTheSheet()
    {
        // Stage 1 is gone through by hand because EnterStageTwo() fixes the chute at 84. Top 470
        // means a height of (476 - 470) / 2 = 3 mm.
        EnterStageOne();
        DragChuteTo(470);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,05"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(2));
        BallProbe probe;
        QVERIFY(Launch());
        QCOMPARE(probe.moves.at(0), QPoint(launch::kBallLeft, 470));
        QCOMPARE(probe.moves.at(1), QPoint(launch::kBallLeft + 10, 470 + launch::FlightDrop(470, 7, 10)));
        // The ball advances ten pixels a frame, so move n, counted from 0, is 10 * n to the right,
        // and move 37 is at 370. The 7 is the first offset of the seed.
        QCOMPARE(probe.moves.at(37), QPoint(launch::kBallLeft + 370, 470 + launch::FlightDrop(470, 7, 370)));
        QVERIFY(probe.moves.at(37).y() < 470); // it has risen on its way to the sheet
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(), QPoint(launch::kBallLeft, 470));
    }

    void secondClickDuringAFlightIsDropped()
    {
        EnterStageTwo();
        QSignalSpy rod(stolForm, &TstolForm::rodFramePut);
        BallProbe probe;
        // The click plays the pusher again and arms the timer, but its tick arrives while the
        // first ball is still flying and the ready flag is down, so no launch follows.
        probe.at(5, [] { Click(Control<QPushButton>(stolForm, "puskButton")); });
        QVERIFY(Launch());
        // One pusher animation has 36 frames, so two give 72.
        QCOMPARE(rod.count(), 72); // both pusher animations played; the second's tick came in flight
        QCOMPARE(labState.puskCount, 1);
        QVERIFY(labState.puskMode);
        QVERIFY(!Control<FormTimer>(stolForm, "Timer1")->isActive());
        // The dropped request must not use up an offset or a slot.
        QCOMPARE(labState.landingOffsets[1], LabState::kFreeSlot);
    }

    void clickAfterTheFlightEndedStartsTheNext()
    {
        EnterStageTwo();
        // A delay longer than the flight, so the second request's tick finds the bench ready again.
        Control<FormTimer>(stolForm, "Timer1")->setInterval(1000);
        // The guard puts the usual 50 ms back even if a check fails and leaves the test early; the
        // timer is shared with the tests that follow.
        const auto restore = qScopeGuard([] { Control<FormTimer>(stolForm, "Timer1")->setInterval(50); });
        BallProbe probe;
        probe.at(5, [] { Click(Control<QPushButton>(stolForm, "puskButton")); });
        QSignalSpy ended(stolForm, &TstolForm::flightEnded);
        Click(Control<QPushButton>(stolForm, "puskButton"));
        // The first second brings the first launch's tick, and the flight runs inside it. The
        // click at the fifth move arms the timer again, and that tick is due only in the next
        // second.
        FormTimer::AdvanceClock(1000);
        QCOMPARE(ended.count(), 1);
        FormTimer::AdvanceClock(1000);
        QCOMPARE(ended.count(), 2);
        QCOMPARE(labState.puskCount, 2);
    }

    void secondClickDuringThePusherAnimation()
    {
        EnterStageTwo();
        QList<int> frames;
        bool clicked = false;
        connect(stolForm, &TstolForm::rodFramePut, this, [&](int x) {
            frames << x;
            if (frames.size() == 5 && !clicked) {
                clicked = true;
                // Queued, so the click arrives during the pause after the fifth stroke and not
                // inside the signal. The second animation then runs nested within the first.
                QMetaObject::invokeMethod(
                    stolForm, [] { Click(Control<QPushButton>(stolForm, "puskButton")); }, Qt::QueuedConnection);
            }
        });
        QSignalSpy ended(stolForm, &TstolForm::flightEnded);
        Click(Control<QPushButton>(stolForm, "puskButton"));
        disconnect(stolForm, &TstolForm::rodFramePut, this, nullptr);
        const std::vector<int> p = launch::PusherFrames();
        QList<int> expected(p.begin(), p.begin() + 5);
        // Five strokes of the first click, all 36 of the second, then the first's remaining 31.
        expected << QList<int>(p.begin(), p.end()) << QList<int>(p.begin() + 5, p.end());
        QCOMPARE(frames, expected); // the second runs whole at once, then the first resumes
        // The second armed the timer; its tick came while the first's 31 remaining strokes (62 ms) ran,
        // and that launch flew inside them. The first then armed the timer anew when it ended.
        QCOMPARE(ended.count(), 1);
        QVERIFY(Control<FormTimer>(stolForm, "Timer1")->isActive());
        // The timer armed by the first click is still running. Its 50 ms bring the second flight.
        FormTimer::AdvanceClock(50);
        QCOMPARE(ended.count(), 2);
        QCOMPARE(labState.puskCount, 2);
    }

    void daleeDuringAFlightIsIgnored()
    {
        EnterStageTwo();
        // Nine launches are pretended and 7 is left out, because the seed draws it first and the
        // tenth launch needs it free.
        PretendLaunches({0, 1, 2, 3, 4, 5, 6, 8, 9, 50}, 9);
        Control<QLineEdit>(stolForm, "Edit1")->setText(QStringLiteral("0,2"));
        BallProbe probe;
        QStringList inFlight;
        QStringList screensInFlight;
        int ledgerInFlight = -1;
        // The answer is already filled in and this is the tenth launch, so the only thing left to
        // hold the click back is the flight itself.
        probe.at(10, [&] {
            inFlight = MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); });
            screensInFlight = VisibleScreens();
            ledgerInFlight = resultsLedger.count();
        });
        QVERIFY(Launch()); // the tenth
        QCOMPARE(inFlight, QStringList());
        QVERIFY(screensInFlight.contains(QStringLiteral("stolForm")));
        // Still the eight lines of stage 1.
        QCOMPARE(ledgerInFlight, 8);
        QCOMPARE(labState.puskCount, 10);
        // The very same click now completes the stage: four lines are added, 8 + 4 = 12, and the
        // work plan comes back.
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }), QStringList());
        QCOMPARE(resultsLedger.count(), 12);
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
    }

    void typingDuringFlights()
    {
        EnterStageTwo();
        BallProbe probe;
        // Two bursts of typing at different moments of one flight must join into one answer, so
        // the moving ball may neither take the focus away nor clear the field.
        probe.at(4, [] { Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,")); });
        probe.at(30, [] { Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("21")); });
        QVERIFY(Launch());
        QCOMPARE(Control<QLineEdit>(stolForm, "Edit1")->text(), QStringLiteral("0,21"));
    }

    void calculatorHoldsTheFlight()
    {
        EnterStageTwo();
        BallProbe probe;
        int movesWhenOpened = -1, movesBeforeClose = -1;
        bool modal = false;
        probe.at(6, [&] {
            // Both timers are set before the click, which blocks while the calculator is open. One
            // looks soon after the opening, the other 70 ms later just before closing, and equal
            // counts show that the flight stood still in between.
            QTimer::singleShot(10, [&] {
                modal = calcForm->isVisible();
                movesWhenOpened = int(probe.moves.size());
            });
            QTimer::singleShot(80, [&] {
                movesBeforeClose = int(probe.moves.size());
                calcForm->CloseScreen();
            });
            Click(Control<TextLabel>(stolForm, "Label1"));
        });
        QVERIFY(Launch());
        QVERIFY(modal);
        QCOMPARE(movesWhenOpened, 6);
        QCOMPARE(movesBeforeClose, 6);    // nothing moved while the calculator was up
        QVERIFY(probe.moves.size() > 60); // and the flight went on to its end afterwards
        QCOMPARE(labState.puskCount, 1);
    }

    void resetDuringAFlightStopsIt()
    {
        EnterStageTwo();
        BallProbe probe;
        // The reset comes in the middle of the flight, which has to notice it at its next step and
        // give up without reporting an end.
        probe.at(8, [] { Form4->start_lb(); });
        QSignalSpy ended(stolForm, &TstolForm::flightEnded);
        Click(Control<QPushButton>(stolForm, "puskButton"));
        // Far more time than the timer's delay, so a flight or tick that survived the reset would
        // show itself here.
        FormTimer::AdvanceClock(2000);
        QCOMPARE(ended.count(), 0);
        QCOMPARE(probe.moves.size(), 9); // the reset's own move home, then nothing
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(),
                 QPoint(launch::kBallLeft, launch::kChuteTopMax));
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->pos(), ChuteAt(launch::kChuteTopMax));
        // After the reset the bench is in the condition for stage 1, where launches are not
        // enabled, so the flag stays down.
        QVERIFY(!labState.puskMode);
        QCOMPARE(labState.puskCount, 0);
        QVERIFY(!Control<QPushButton>(stolForm, "puskButton")->isVisible());
    }

    // ------------------------------------------------------------ stage completion

    void stageOneChecksInOrder()
    {
        EnterStageOne();
        // Both the answer and the chute are lacking here, yet only the answer is named: the checks
        // stop at the first one that fails.
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }),
                 QStringList{QStringLiteral(u"Не введено расчетное время падения")});
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }),
                 QStringList{QStringLiteral(u"Не установлен лоток с шариком")});
        // Top 475 is half a millimetre up, which rounds to a height of 0 and is treated like a
        // chute that was not moved.
        DragChuteTo(475); // half a millimetre is no height
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }),
                 QStringList{QStringLiteral(u"Не установлен лоток с шариком")});
        QCOMPARE(resultsLedger.count(), 0);
        QVERIFY(stolForm->isVisible());
    }

    void stageOneLedger_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // Each quantity takes four lines: name, computed value, error, and the pupil's answer. The
        // height has no answer, so its fourth line is empty. The time for 196 mm follows from the
        // square root of 2h/g, about 0.2 s, and numbers are written with a decimal comma.
        QTest::newRow("196 mm") << 84 << QStringLiteral("0,2")
                                << QStringList{u"высота падения шарика,м"_qs, "0,196", "0,001", "",
                                               u"время падения шарика,с"_qs,  "0,200", "0,020", "0,2"};
        QTest::newRow("highest") << 10 << QStringLiteral("0,22")
                                 << QStringList{u"высота падения шарика,м"_qs, "0,233", "0,001", "",
                                                u"время падения шарика,с"_qs,  "0,218", "0,022", "0,22"};
    }
    void stageOneLedger()
    {
        QFETCH(int, top);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        EnterStageOne();
        DragChuteTo(top);
        Type(Control<QLineEdit>(stolForm, "Edit1"), answer);
        // An empty list means the bench accepted the answer without a message. It then closes and
        // the work plan shows again.
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }), QStringList());
        QCOMPARE(resultsLedger.lines(), lines);
        QCOMPARE(labState.fallTime, launch::FallTimeSeconds(labState.fallHeight));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
    }

    void stageTwoChecksInOrder()
    {
        EnterStageTwo();
        PretendLaunches({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9);
        // Too few launches and no answer: the number of launches is named first. Filling in the
        // answer next must not change the message, which proves the order.
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }),
                 QStringList{QStringLiteral(u"Сделано менее 10 бросков")});
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }),
                 QStringList{QStringLiteral(u"Сделано менее 10 бросков")});
        Control<QLineEdit>(stolForm, "Edit1")->clear();
        // With ten launches the first check passes and the lack of an answer comes to light.
        PretendLaunches({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }),
                 QStringList{QStringLiteral(u"Не введена средняя дальность полета")});
        labState.puskMode = false; // a ball in flight: no message at all
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }), QStringList());
        // None of the refusals wrote anything beyond the eight lines of stage 1.
        QCOMPARE(resultsLedger.count(), 8);
        QVERIFY(stolForm->isVisible());
    }

    void stageTwoLedger_data()
    {
        QTest::addColumn<Offsets>("offsets");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        // The values fit 190 mm plus 2 mm for each step of the mean offset. A mean of 4.5 gives
        // 199 and 14.5 gives 219, while a sum of 46 gives 199.2, which is written as 199 as well.
        QTest::newRow("0 to 9") << Offsets{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << "0,199"
                                << "0,028";
        QTest::newRow("10 to 19") << Offsets{10, 11, 12, 13, 14, 15, 16, 17, 18, 19} << "0,219"
                                  << "0,031";
        QTest::newRow("sum 46") << Offsets{0, 1, 2, 3, 4, 5, 6, 7, 8, 10} << "0,199"
                                << "0,028";
    }
    void stageTwoLedger()
    {
        QFETCH(Offsets, offsets);
        QFETCH(QString, value);
        QFETCH(QString, error);
        EnterStageTwo();
        PretendLaunches(offsets);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,21"));
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }), QStringList());
        // Skips the eight lines of stage 1 and compares just the four that this stage added.
        QCOMPARE(resultsLedger.lines().mid(8),
                 (QStringList{u"средняя дальность полета,м"_qs, value, error, QStringLiteral("0,21")}));
        QCOMPARE(labState.meanRange, launch::MeanRangeMetres(offsets));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
    }

    void aRefusalChangesNothing()
    {
        EnterStageOne();
        DragChuteTo(84);
        // Taken after the drag and immediately before the click, so any difference found
        // afterwards comes from the refusal.
        Snapshot before = Snapshot::Take();
        MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }); // no answer
        QVERIFY(Snapshot::Take() == before);

        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(2));
        // Eight launches and an answer: the number of launches is the sole reason for refusal, a
        // different check from the one above.
        PretendLaunches({3, 1, 4, 15, 9, 2, 6, 5, 50, 50}, 8);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        before = Snapshot::Take();
        MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }); // eight launches
        QVERIFY(Snapshot::Take() == before);
    }

    void workPlanResetPutsTheBenchBack()
    {
        EnterStageTwo();
        QVERIFY(Launch());
        Form4->start_lb();
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->pos(), ChuteAt(launch::kChuteTopMax));
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(),
                 QPoint(launch::kBallLeft, launch::kChuteTopMax));
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->pos(), CounterAt(launch::kChuteTopMax));
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->text(), QStringLiteral("0"));
        // The reset leaves the work plan in front, so isVisible() would say false for everything
        // on the bench. isVisibleTo() tells whether a control would show once the bench does.
        QVERIFY(Control<QLineEdit>(stolForm, "Edit1")->isVisibleTo(stolForm));
        QVERIFY(Control<QLineEdit>(stolForm, "Edit1")->text().isEmpty());
        QVERIFY(!Control<QPushButton>(stolForm, "puskButton")->isVisibleTo(stolForm));
        QVERIFY(Control<PictureControl>(stolForm, "f1Image")->isVisibleTo(stolForm));
        QVERIFY(Control<TextLabel>(stolForm, "Label1")->isVisibleTo(stolForm));
        QCOMPARE(labState.landingOffsets[0], 7); // the reset leaves the offsets alone
        QCoreApplication::processEvents();
        // The grab paints the bench even while it is not shown. The mark of offset 7 would be
        // sampled at 541 + 28 = 569.
        QVERIFY(Shot().pixelColor(541 + 4 * 7, 506) != kBlack); // and takes the marks away
    }

    // ------------------------------------------------------------ a whole run of both stages

    void bothStagesByMouseAndKeys()
    {
        // The offsets now differ from run to run, so the checks below state what must hold for
        // every draw and name no exact place.
        stolForm->launchRandom().setSeedSource({}); // the real clock
        oforForm->ShowScreen();
        Click(Control<PictureControl>(oforForm, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        Click(StageLink(1));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "stolForm"}));
        DragChuteTo(84);
        Control<QLineEdit>(stolForm, "Edit1")->setFocus();
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0.2")); // a full stop arrives as the comma
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }), QStringList());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        QCOMPARE(resultsLedger.count(), 8);
        QCOMPARE(resultsLedger.line(7), QStringLiteral("0,2"));

        Click(StageLink(2));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "stolForm"}));
        for (int i = 0; i < 10; ++i)
            QVERIFY(Launch());
        const Offsets offsets = labState.landingOffsets;
        // Ten different values between 0 and 19, whatever the clock supplied.
        QCOMPARE(std::set<int>(offsets.begin(), offsets.end()).size(), size_t(10));
        QVERIFY(*std::max_element(offsets.begin(), offsets.end()) < 20);
        QVERIFY(*std::min_element(offsets.begin(), offsets.end()) >= 0);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,21"));
        QCOMPARE(MessageWatch::During([] { Click(Control<PictureControl>(stolForm, "Image1")); }), QStringList());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        QCOMPARE(resultsLedger.count(), 12);
        QCOMPARE(resultsLedger.line(8), QStringLiteral(u"средняя дальность полета,м"));
        const int mm = launch::MeanRangeMillimetres(offsets);
        // The smallest ten different offsets, 0 to 9, give 199 mm and the largest, 10 to 19, give
        // 219 mm, so each possible draw lies between.
        QVERIFY(mm >= 199 && mm <= 219);
        // Within those bounds the number has three digits, so putting it after "0," turns
        // millimetres into metres.
        QCOMPARE(resultsLedger.line(9), QStringLiteral("0,%1").arg(mm));
        QCOMPARE(resultsLedger.line(11), QStringLiteral("0,21"));
        QCOMPARE(labState.etapCount, 2);
    }
};

// Supplies main() with an application object and runs the test class. Because the class with
// Q_OBJECT is defined in a .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(TestBench)
#include "tst_bench.moc"
