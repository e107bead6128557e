// SPDX-License-Identifier: GPL-3.0-or-later
// The information screens: the walk from the title to the work plan and back by their picture buttons,
// what each screen paints where, the apparatus pictures, the title's rolling-ball strip, and the ways
// the title ends the program.
#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/shell/frame.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/pictures.h"
#include "toolkit/screenform.h"
#include "toolkit/textlabel.h"

#include <QtTest>
#include <functional>
#include <vector>

using namespace labtest;

namespace {

// One line of text as Expected draws it: x and y go to textOut, points to setFont. At 96 dots per
// inch 36 points come to 48 pixels and 24 points to 32, the heights of the bands in which the
// tests look for such texts.
struct TextAt
{
    int x, y, points;
    QColor colour;
    QString text;
};

// grab() paints the screen together with its child controls. The conversion to RGB32 gives each
// pixel a full alpha byte, so raw pixel values can be compared with those of an image drawn by
// Expected.
QImage Shot(QWidget *screen)
{
    return screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a screen should look like, drawn here from its list of texts: the background picture (or the
// plain navy), the texts at their places, the border.
QImage Expected(bool picture, const std::vector<TextAt> &texts, bool borderFirst = false)
{
    QImage img(screenWidth, screenHeight, QImage::Format_RGB32);
    img.fill(clr::navy);
    Canvas c(&img);
    if (picture)
        PaintScreenFrame::BackgroundStep(c);
    // Needed for a screen that frames itself before writing: smoothed glyph edges blend with
    // whatever already lies beneath them, so the order of painting can change pixels.
    if (borderFirst)
        PaintScreenFrame::BorderStep(c);
    for (const TextAt &t : texts) {
        c.setFont(QStringLiteral("Times New Roman"), t.points, t.colour);
        c.textOut(t.x, t.y, t.text);
    }
    // The border goes on after the texts even when borderFirst has drawn it already, so where a
    // glyph reaches the frame, the frame ends up on top.
    PaintScreenFrame::BorderStep(c);
    return img;
}

// Number of pixels that differ between the two images outside the given rectangles (the controls).
int Differences(const QImage &a, const QImage &b, const std::vector<QRect> &skip)
{
    // The size is taken from a alone, so b must be at least as large. Controls have to be skipped
    // because Expected does not draw them; a pixel inside several rectangles is simply skipped
    // once.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool skipped = false;
            for (const QRect &r : skip)
                skipped = skipped || r.contains(x, y);
            if (!skipped && a.pixel(x, y) != b.pixel(x, y))
                ++n;
        }
    return n;
}

// Counts exact matches only: a smoothed glyph edge is a blend and does not count, which is why the
// tests ask for a modest minimum and not for an exact number. QRect's right() and bottom() are the
// last column and row inside, hence the <= in the loops; a width of 560 from 100 ends at 659. The
// area must lie within the image.
int CountColour(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

// Leftmost column of `colour` inside `area`, or -1.
int LeftmostOf(const QImage &image, const QRect &area, const QColor &colour)
{
    // Columns are the outer loop, so the first hit is already the leftmost one and no minimum has
    // to be kept. The -1 for no hit is smaller than any real column, so a test asking for "further
    // right than" fails when the text is absent.
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixelColor(x, y) == colour)
                return x;
    return -1;
}

// The band as it should look with the ball in it. x counts from the left edge of the band, not of
// the screen, and the ball sits at the band's top. The painter works on a detached image, so the
// caller's background can be used again for the next frame.
QImage Compose(const QImage &background, const QPixmap &ball, int x)
{
    QImage out = background.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.drawPixmap(x, 0, ball);
    return out;
}

// The strip's rectangle in the title's own coordinates. The tests cut it out to look at the ball,
// and skip it to prove that the rest of the screen stays still.
const QRect kBand(TForm1::kStripLeft, TForm1::kStripTop, TForm1::kStripWidth, TForm1::kStripHeight);

// Runs `onFrame` on every frame the strip puts on the screen, while the watcher lives.
class StripWatch
{
public:
    // The connection calls straight into this object from inside the signal, so the strip's loop
    // waits while onFrame runs, and a callback can stop it by clearing ballRolling. The lambda
    // holds `this`, so a watcher must stay where it was built. The step is stored before the call,
    // which makes the first frame number 0.
    explicit StripWatch(std::function<void(int frame, int step)> onFrame) : onFrame_(std::move(onFrame))
    {
        connection_ = QObject::connect(Form1, &TForm1::stripFramePut, [this](int step) {
            steps.push_back(step);
            onFrame_(int(steps.size()) - 1, step);
            if (steps.size() >= kRunaway) // a strip that does not stop fails the test instead of hanging it
                Form1->ballRolling = false;
        });
    }
    // Without this the title, which outlives the watcher, would call a dead object at its next
    // frame.
    ~StripWatch() { QObject::disconnect(connection_); }
    // Far above the 171 frames of the longest run watched here, so a strip that is stopped as
    // planned does not come near it. When it is reached, the test's own check of the steps reports
    // the failure.
    static constexpr size_t kRunaway = 2000;
    // The step numbers in order of arrival; the index is the frame number. The two part after one
    // pass: frame 161 carries step 0 again.
    std::vector<int> steps;

private:
    std::function<void(int, int)> onFrame_;
    QMetaObject::Connection connection_;
};

// The title shown again as the pupil would come back to it: activated, its timer armed.
void ActivateTitle()
{
    // The way out and back is needed because init() has stopped the timer: leaving clears
    // ballRolling, and coming back from Form2 sets it again, arms the timer and paints the title
    // without a ball.
    Click(Control<PictureControl>(Form1, "Image1"));
    Click(Control<PictureControl>(Form2, "Image1"));
    // Let the window system's own activation notices arrive while the title is on top, as they do
    // long before a person's next click.
    QCoreApplication::processEvents();
    // A failed QCOMPARE returns from this helper only. The test is marked as failed, but the
    // caller still runs on.
    QCOMPARE(VisibleScreens(), QStringList{"Form1"});
}

} // namespace

// The cases share the one set of global screens, so none may count on what another left behind:
// init() goes back to the start before each case and each data row. A case that drives the strip
// stops the timer, sets watching_, and calls Timer1Timer() itself, which returns once the strip
// has ended.
class TestInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Comes first, because the connection below needs Form1 to exist.
        InitProgram();
        // Unless a test watches it, a strip started by the title's timer stops after its first frame: with
        // instant pauses it would otherwise never end.
        connect(Form1, &TForm1::stripFramePut, this, [this] {
            // Read at the moment of each frame, not at connection, so a case can switch the
            // automatic stop off at any time before it starts the strip.
            if (!watching_)
                Form1->ballRolling = false;
        });
    }
    void init()
    {
        // Cleared before going back, so that a strip starting on the way still stops after one
        // frame. The timer is stopped last, so one armed while the title is shown does not fire
        // into the coming case.
        watching_ = false;
        BackToStart();
        Control<FormTimer>(Form1, "Timer1")->stop();
    }

    void walkThroughByClicks()
    {
        // Planted traces of work: with a count of 0 and an empty ledger, neither "nothing changed"
        // nor "a fresh run" below could be told apart from doing nothing.
        labState.etapCount = 2;
        resultsLedger.append(QStringLiteral("kept"));
        Click(Control<PictureControl>(Form1, "Image1"));
        // The title stays visible beneath the later screens, so each list holds Form1 and the one
        // screen on top of it.
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        Click(Control<PictureControl>(Form2, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form3"}));
        Click(Control<PictureControl>(Form3, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        Click(Control<PictureControl>(Form2, "Image2"));
        Click(Control<PictureControl>(Form3, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "oforForm"}));
        // Back and forth in front of the plan changes nothing of the work.
        QCOMPARE(labState.etapCount, 2);
        QCOMPARE(resultsLedger.count(), 1);
        Click(Control<PictureControl>(oforForm, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form3"}));
        Click(Control<PictureControl>(Form3, "Image2"));
        // The step from here onto the plan is the point where the run is reset; the earlier steps
        // between the screens must leave both values alone.
        Click(Control<PictureControl>(oforForm, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        QCOMPARE(labState.etapCount, 0); // a fresh run
        QCOMPARE(resultsLedger.count(), 0);
        // Back the whole way to the title.
        Click(Control<PictureControl>(Form4, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "oforForm"}));
        Click(Control<PictureControl>(oforForm, "Image1"));
        Click(Control<PictureControl>(Form3, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        Click(Control<PictureControl>(Form2, "Image1"));
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        QVERIFY(Control<FormTimer>(Form1, "Timer1")->isActive()); // the strip starts again half a second later
        QVERIFY(Form1->ballRolling);
        // The walk back ends on the title, not in a request to quit.
        QCOMPARE(TerminateRequests(), 0);
    }

    void walkOnFromThePlanToTheResultsAndTheTitle()
    {
        // Shown directly, since the walk up to here has its own case. Its "Image2" must still be
        // clicked, as that click resets the run and opens the plan.
        oforForm->ShowScreen();
        Click(Control<PictureControl>(oforForm, "Image2"));
        // Stages 1 to 4, each screen left for the plan as its own "далее" would.
        ScreenForm *const stages[] = {stolForm, stolForm, skorForm, grafForm};
        // stolForm stands in the list twice because stages 1 and 2 share that screen; stage n is
        // at index n - 1.
        for (int n = 1; n <= 4; ++n) {
            Click(StageLink(n));
            QVERIFY(stages[n - 1]->isVisible());
            Form4->ShowScreen();
            // Closed only after the plan is up, so the next StageLink click finds the plan on top.
            stages[n - 1]->CloseScreen();
        }
        // No answer was typed anywhere: entering the four stages is enough to bring the count to
        // 4.
        QCOMPARE(labState.etapCount, 4);
        Click(StageLink(5));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "voprForm"}));
        Click(Control<PictureControl>(voprForm, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "finalForm"}));
        Click(Control<PictureControl>(finalForm, "Image4"));
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        QVERIFY(!Control<FormTimer>(Form1, "Timer1")->isActive()); // held: the heading stays still
        QCOMPARE(TerminateRequests(), 0);
    }

    // Compares the whole screen with a picture drawn from the list of texts, leaving out the two
    // buttons, which are checked by their geometry. Expected uses the shared background and border
    // steps, so a mistake in those would appear on both sides; the colour samples afterwards are
    // there to catch it.
    void titlePainting()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral(u"Лабораторная работа №2"));
        const QImage shot = Shot(Form1);
        const QImage expected =
            Expected(true, {
                               {100, 100, 36, clr::yellow, QStringLiteral(u"Лабораторная работа №2")},
                               {100, 180, 24, clr::white, QStringLiteral(u"Тема:")},
                               {100, 240, 36, clr::aqua, QStringLiteral(u"\" Изучение движения тела,")},
                               {100, 280, 36, clr::aqua, QStringLiteral(u"  брошенного горизонтально\".")},
                               {450, 440, 20, clr::yellow, QStringLiteral(u"учитель Ундрин Е.П.")},
                           });
        QCOMPARE(Differences(shot, expected,
                             {Control<PictureControl>(Form1, "Image1")->geometry(),
                              Control<PictureControl>(Form1, "Image2")->geometry()}),
                 0);
        // A few samples that do not lean on the drawing above.
        QVERIFY(CountColour(shot, QRect(100, 100, 560, 48), clr::yellow) > 500);
        QVERIFY(CountColour(shot, QRect(100, 180, 100, 32), clr::white) > 50);
        QVERIFY(CountColour(shot, QRect(100, 240, 600, 88), clr::aqua) > 1000);
        QVERIFY(CountColour(shot, QRect(450, 440, 300, 27), clr::yellow) > 100);
        // The rectangle covers columns 1 to 798 and rows 1 to 98. It leaves out the yellow border
        // at column 0, column 799 and row 0, and ends just above the heading, which starts at y =
        // 100.
        QCOMPARE(CountColour(shot, QRect(1, 1, 798, 98), clr::yellow), 0); // nothing above the heading
        QCOMPARE(shot.pixelColor(0, 0), clr::yellow);
        QCOMPARE(shot.pixelColor(799, 599), clr::yellow);
        // Controls: the picture buttons, and the two hidden picture holders.
        QCOMPARE(Control<PictureControl>(Form1, "Image1")->geometry(), QRect(title_layout::kDalee, QSize(99, 22)));
        QCOMPARE(Control<PictureControl>(Form1, "Image2")->geometry(), QRect(title_layout::kVyhod, QSize(99, 22)));
        QVERIFY(Control<PictureControl>(Form1, "fonImage")->isHidden());
        QCOMPARE(Control<PictureControl>(Form1, "fonImage")->geometry(), title_layout::kBackgroundHolder);
        QCOMPARE(Control<PictureControl>(Form1, "fonImage")->picture().size(), QSize(452, 340));
        QVERIFY(Control<PictureControl>(Form1, "shImage")->isHidden());
        QCOMPARE(Control<PictureControl>(Form1, "shImage")->geometry(), title_layout::kBallHolder);
        QVERIFY(Control<PictureControl>(Form1, "shImage")->isTransparent());
        const QImage ball = Control<PictureControl>(Form1, "shImage")->picture();
        // In a picture 35 pixels high, row 34 is the last, so this is the bottom-left pixel, the
        // one whose colour counts as see-through.
        QCOMPARE(ball.pixelColor(0, 34), clr::red);
        QCOMPARE(ball.pixelColor(0, 0), clr::red); // the one-pixel margin
        // The timer case relies on this number when it advances the clock by 499 and then by 1.
        QCOMPARE(Control<FormTimer>(Form1, "Timer1")->interval(), 500);
    }

    void goalsPainting()
    {
        Click(Control<PictureControl>(Form1, "Image1"));
        const QImage shot = Shot(Form2);
        const QColor a = clr::aqua;
        const QImage expected =
            Expected(true, {
                               {100, 100, 36, clr::yellow, QStringLiteral(u"Цель работы:")},
                               {100, 240, 24, a, QStringLiteral(u"- Измерить начальную скорость тела,")},
                               {100, 280, 24, a, QStringLiteral(u"  брошенного горизонтально,")},
                               {100, 320, 24, a, QStringLiteral(u"  при его движении под действием")},
                               {100, 360, 24, a, QStringLiteral(u"  силы тяжести;")},
                               {100, 400, 24, a, QStringLiteral(u"- Построить траекторию движения тела")},
                               {100, 440, 24, a, QStringLiteral(u"  по его координатам")},
                           });
        QCOMPARE(Differences(shot, expected,
                             {Control<PictureControl>(Form2, "Image1")->geometry(),
                              Control<PictureControl>(Form2, "Image2")->geometry()}),
                 0);
        // Taken from the screen alone, so it holds even if Expected and the screen went wrong in
        // the same way.
        QVERIFY(CountColour(shot, QRect(100, 100, 300, 48), clr::yellow) > 300);
        // The continuation lines are indented by their two blanks.
        QVERIFY(LeftmostOf(shot, QRect(100, 280, 100, 32), a) > LeftmostOf(shot, QRect(100, 240, 100, 32), a) + 5);
        QCOMPARE(Control<PictureControl>(Form2, "Image1")->geometry(), QRect(688, 24, 99, 22));
        QCOMPARE(Control<PictureControl>(Form2, "Image2")->geometry(), QRect(688, 536, 99, 22));
    }

    // Goes from the plain to the layered: the labels' properties, the heading by pixels, the table
    // of pictures, the creation order, and finally single pixels where pictures overlap, which
    // show that the order really has its effect on the screen.
    void equipmentScreen()
    {
        Click(Control<PictureControl>(Form1, "Image1"));
        Click(Control<PictureControl>(Form2, "Image2"));
        const QStringList texts = {
            QStringLiteral(u"- линейка измерительная;"),
            QStringLiteral(u"- лоток для пуска шарика с толкателем;"),
            QStringLiteral(u"- шарик;"),
            QStringLiteral(u"- лист бумаги 200 x 300 мм.;"),
            QStringLiteral(u"- лист бумаги для фиксации падения шарика;"),
            QStringLiteral(u"- пенал для приема шарика;"),
            QStringLiteral(u"- калькулятор;"),
        };
        const TextLabel *labels[] = {Control<TextLabel>(Form3, "Label1"), Control<TextLabel>(Form3, "Label2"),
                                     Control<TextLabel>(Form3, "Label3"), Control<TextLabel>(Form3, "Label4"),
                                     Control<TextLabel>(Form3, "Label5"), Control<TextLabel>(Form3, "Label6"),
                                     Control<TextLabel>(Form3, "Label7")};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(labels[i]->text(), texts.at(i));
            // The step equals the font's pixel size, so the lines stand directly under one
            // another: Label1 at y = 168, Label7 at 360.
            QCOMPARE(labels[i]->pos(), QPoint(96, 168 + 32 * i));
            QCOMPARE(labels[i]->font().pixelSize(), 32);
            QCOMPARE(labels[i]->palette().color(QPalette::WindowText), clr::aqua);
        }
        const QImage shot = Shot(Form3);
        // The heading, and the border drawn after it.
        const QImage expected = Expected(true, {{100, 100, 36, clr::yellow, QStringLiteral(u"Оборудование:")}});
        // Only the top 160 rows are compared, since the labels start at y = 168 and Expected does
        // not know them. Of the controls, the upper button and the tall ruler, which starts at y =
        // 56, reach into that part and are skipped.
        QCOMPARE(Differences(shot.copy(0, 0, 800, 160), expected.copy(0, 0, 800, 160),
                             {Control<PictureControl>(Form3, "Image1")->geometry(),
                              Control<PictureControl>(Form3, "vlinImage")->geometry()}),
                 0);
        QVERIFY(CountColour(shot, Control<TextLabel>(Form3, "Label5")->geometry(), clr::aqua) > 200);

        // The still life: places, sizes, transparency (by the bottom-left pixel's colour).
        struct Pic
        {
            PictureControl *control;
            QRect place;
            bool transparent;
            // The colour expected at the bottom-left pixel. It is looked at only for transparent
            // pictures, so the opaque ones leave it empty.
            QColor key;
        };
        const Pic pics[] = {
            {Control<PictureControl>(Form3, "calcImage"), {560, 304, 194, 219}, false, {}},
            {Control<PictureControl>(Form3, "listImage"), {320, 480, 139, 87}, true, clr::black},
            {Control<PictureControl>(Form3, "vlinImage"), {24, 56, 30, 500}, false, {}},
            {Control<PictureControl>(Form3, "sharImage"), {234, 416, 33, 33}, true, clr::red},
            {Control<PictureControl>(Form3, "lotokImage"), {128, 416, 140, 59}, true, clr::black},
            {Control<PictureControl>(Form3, "glinImage"), {128, 520, 512, 30}, false, {}},
            {Control<PictureControl>(Form3, "penalImage"), {536, 480, 130, 58}, true, clr::red},
        };
        for (const Pic &p : pics) {
            QCOMPARE(p.control->geometry(), p.place);
            // Equal sizes mean the picture is shown unscaled, and the overlap checks below depend
            // on that: they find a picture's pixel by subtracting its position from the screen's.
            QCOMPARE(p.control->picture().size(), p.place.size());
            QCOMPARE(p.control->isTransparent(), p.transparent);
            if (p.transparent)
                QCOMPARE(p.control->picture().pixelColor(0, p.place.height() - 1), p.key);
        }
        // Creation order is drawing order.
        const QObjectList kids = Form3->children();
        const QObject *order[] = {
            Control<PictureControl>(Form3, "calcImage"),  Control<PictureControl>(Form3, "listImage"),
            Control<PictureControl>(Form3, "Image1"),     Control<PictureControl>(Form3, "Image2"),
            Control<TextLabel>(Form3, "Label1"),          Control<TextLabel>(Form3, "Label6"),
            Control<PictureControl>(Form3, "vlinImage"),  Control<PictureControl>(Form3, "sharImage"),
            Control<PictureControl>(Form3, "lotokImage"), Control<PictureControl>(Form3, "glinImage"),
            Control<PictureControl>(Form3, "penalImage"), Control<TextLabel>(Form3, "Label7")};
        // Comparing neighbours is enough, as the order of the whole list follows from its pairs.
        // Qt paints sibling widgets in this order, so a control created later covers an earlier
        // one.
        for (size_t i = 1; i < std::size(order); ++i)
            QVERIFY(kids.indexOf(order[i - 1]) < kids.indexOf(order[i]));
        // The ruler lies over the sheet; the box over the calculator; the chute over the ball.
        const QImage glin =
            Control<PictureControl>(Form3, "glinImage")->picture().convertToFormat(QImage::Format_RGB32);
        // The ruler starts at (128, 520), so screen pixel (400, 530) is its pixel (272, 10). The
        // sheet spans columns 320 to 458 and rows 480 to 566 and covers the same spot.
        QCOMPARE(shot.pixel(400, 530), glin.pixel(400 - 128, 10));
        const QImage penal =
            Control<PictureControl>(Form3, "penalImage")->picture().convertToFormat(QImage::Format_RGB32);
        const QImage lotok =
            Control<PictureControl>(Form3, "lotokImage")->picture().convertToFormat(QImage::Format_RGB32);
        const QImage shar =
            Control<PictureControl>(Form3, "sharImage")->picture().convertToFormat(QImage::Format_RGB32);
        // The comparisons below run only for pixels that are not see-through. The counters prove
        // that enough of them took place; a wholly see-through picture would otherwise pass
        // without one check.
        int boxOverCalc = 0, chuteOverBall = 0, ballShows = 0;
        // The part shared by the box (columns 536 to 665, rows 480 to 537) and the calculator
        // (columns 560 to 753, rows 304 to 522). The box's red pixels let the calculator through
        // and are not compared.
        for (int y = 480; y < 523; ++y)
            for (int x = 560; x < 666; ++x)
                if (QColor(penal.pixel(x - 536, y - 480)) != clr::red) {
                    QCOMPARE(shot.pixel(x, y), penal.pixel(x - 536, y - 480));
                    ++boxOverCalc;
                }
        // The ball's 33 by 33 square lies wholly inside the chute's rectangle. For each pixel the
        // chute wins unless it is black there, then the ball unless it is red; where both are
        // see-through, nothing is compared.
        for (int y = 416; y < 449; ++y)
            for (int x = 234; x < 267; ++x) {
                const QRgb chute = lotok.pixel(x - 128, y - 416);
                const QRgb ball = shar.pixel(x - 234, y - 416);
                if (QColor(chute) != clr::black) {
                    QCOMPARE(shot.pixel(x, y), chute);
                    ++chuteOverBall;
                } else if (QColor(ball) != clr::red) {
                    QCOMPARE(shot.pixel(x, y), ball);
                    ++ballShows;
                }
            }
        QVERIFY(boxOverCalc > 100);
        QVERIFY(chuteOverBall + ballShows > 500); // the ball rests on the free end of the shelf
        QVERIFY(ballShows > 500);
    }

    void theBallIsTheTitleBallWithoutItsMargin()
    {
        const QImage title = Control<PictureControl>(Form1, "shImage")->picture().convertToFormat(QImage::Format_RGB32);
        const QImage shar =
            Control<PictureControl>(Form3, "sharImage")->picture().convertToFormat(QImage::Format_RGB32);
        // Columns and rows 1 to 33 of 0 to 34, which drops one pixel on each side.
        QCOMPARE(shar, title.copy(1, 1, 33, 33));
    }

    void rulersHaveMillimetreTicks()
    {
        // Horizontal: a tick every 2 pixels from column 3 hanging from the top edge, longer every half
        // centimetre, longest every centimetre (20 pixels).
        const QImage glin =
            Control<PictureControl>(Form3, "glinImage")->picture().convertToFormat(QImage::Format_RGB32);
        // The colour is read from the first tick, so the test fixes only that ticks are dark and
        // alike, not an exact shade. The vertical ruler is measured with the same colour.
        const QRgb tick = glin.pixel(3, 0);
        QVERIFY(qGray(tick) < 80);
        // Length of the unbroken run of tick colour from the top edge; 0 means there is no tick in
        // that column.
        auto down = [&](int col) {
            int n = 0;
            while (n < glin.height() && glin.pixel(col, n) == tick)
                ++n;
            return n;
        };
        // Ends at mm = 254, which is column 511, the last one of the ruler.
        for (int mm = 0; 3 + 2 * mm < 512; ++mm) {
            const int col = 3 + 2 * mm, len = down(col);
            QVERIFY2(len > 0, qPrintable(QStringLiteral("mm %1").arg(mm)));
            // Each tick is held against the first of its kind: column 3 for 0 mm, column 13 for 5
            // mm, column 5 for 1 mm. Tens must be asked for first, because they divide by 5 as
            // well.
            const int expected = mm % 10 == 0 ? down(3) : mm % 5 == 0 ? down(13) : down(5);
            QCOMPARE(len, expected);
            // The column between two ticks must be bare at the edge. The last tick stands in the
            // last column and has no neighbour to look at.
            if (col + 1 < glin.width())
                QCOMPARE(down(col + 1), 0);
        }
        QVERIFY(down(3) > down(13) && down(13) > down(5));
        // Vertical: ticks along the right edge every 2 rows up from the bottom row.
        const QImage vlin =
            Control<PictureControl>(Form3, "vlinImage")->picture().convertToFormat(QImage::Format_RGB32);
        // The same measure turned sideways: from column 29, the right edge of a picture 30 wide,
        // towards the left.
        auto left = [&](int row) {
            int n = 0;
            while (n < vlin.width() && vlin.pixel(29 - n, row) == tick)
                ++n;
            return n;
        };
        // 250 ticks at 2 rows each fill the 500 rows: 0 mm is row 499, 5 mm row 489, and 249 mm
        // row 1, whose bare neighbour is row 0.
        for (int mm = 0; mm < 250; ++mm) {
            const int row = 499 - 2 * mm, len = left(row);
            const int expected = mm % 10 == 0 ? left(499) : mm % 5 == 0 ? left(489) : left(497);
            QCOMPARE(len, expected);
            QVERIFY(len > 0);
            if (row > 0)
                QCOMPARE(left(row - 1), 0);
        }
        // Both rulers use the same three lengths.
        QCOMPARE(left(499), down(3));
        QCOMPARE(left(489), down(13));
        QCOMPARE(left(497), down(5));
    }

    void reportLayoutPainting()
    {
        oforForm->ShowScreen();
        std::vector<TextAt> texts{{100, 100, 36, clr::yellow, QStringLiteral(u"Оформление работы :")}};
        const QImage shot = Shot(oforForm);
        const QStringList lines = {
            QStringLiteral(u"В отчетном листе должно быть "),
            QStringLiteral(u"отражено следующее :"),
            QString(),
            QStringLiteral(u"-Фамилия и имя ученика"),
            QStringLiteral(u"-Класс"),
            QStringLiteral(u"-Дата"),
            QStringLiteral(u"-Лабораторная работа № ..."),
            QStringLiteral(u"-Тема :  \" ... \""),
            QStringLiteral(u"-Цель работы:"),
            QStringLiteral(u"-Оборудование:"),
            QStringLiteral(u"-Ход работы"),
            QStringLiteral(u"      -схематический рисунок установки;"),
            QStringLiteral(u"      -используемые формулы;"),
            QStringLiteral(u"      -таблицы с результатами измерений;"),
            QStringLiteral(u"      -таблицы с расчетными данными;"),
            QStringLiteral(u"      -раздел - Вычисления;"),
            QStringLiteral(u"      -графики и диаграммы;"),
            QStringLiteral(u"-Результат"),
            QStringLiteral(u"-Ответы на контрольные вопросы"),
        };
        // The texts are compared first, so a wrong or missing line is reported as such and not as
        // a number of differing pixels.
        QCOMPARE(oforForm->Memo1, lines);
        for (int i = 0; i < lines.size(); ++i)
            texts.push_back({220, 170 + 20 * i, 16, clr::yellow, lines.at(i)});
        const QImage expected = Expected(true, texts);
        QCOMPARE(Differences(shot, expected,
                             {Control<PictureControl>(oforForm, "Image1")->geometry(),
                              Control<PictureControl>(oforForm, "Image2")->geometry()}),
                 0);
        auto lineBand = [](int i) { return QRect(220, 170 + 20 * i, 450, 20); };
        // Line 2 is an empty gap (below the descenders of line 1); the six items under "-Ход работы" are
        // indented by their blanks.
        QCOMPARE(CountColour(shot, lineBand(2).adjusted(0, 2, 0, 0), clr::yellow), 0);
        QVERIFY(CountColour(shot, lineBand(1), clr::yellow) > 50);
        QVERIFY(CountColour(shot, lineBand(18), clr::yellow) > 50); // the last line, at y = 530
        // The first inked column of "-Ход работы", the unindented line that the items below it are
        // measured against. The last check allows it a few pixels after x = 220, since a glyph
        // need not start exactly at its origin.
        const int itemLeft = LeftmostOf(shot, lineBand(10), clr::yellow);
        for (int i = 11; i <= 16; ++i)
            QVERIFY(LeftmostOf(shot, lineBand(i), clr::yellow) > itemLeft + 15);
        QVERIFY(itemLeft >= 220 && itemLeft < 226);
    }

    void controlQuestionsScreen()
    {
        voprForm->ShowScreen();
        const QStringList lines = {
            QStringLiteral(u"Контрольные вопросы :"),
            QString(),
            QStringLiteral(u"1. Какое движение называют баллистическим?"),
            QStringLiteral(u"2. Почему при баллистическом движении тело"),
            QStringLiteral(u"   движется по горизонтали равномерно,  "),
            QStringLiteral(u"   а по вертикали равнопеременно?"),
            QStringLiteral(u"3. Как сила сопротивления воздуха влияет"),
            QStringLiteral(u"   на баллистическое движение "),
            QStringLiteral(u"   и на максимальную дальность полета "),
            QStringLiteral(u"   снарядов и пуль?"),
        };
        QCOMPARE(voprForm->Memo1, lines);
        std::vector<TextAt> texts;
        for (int i = 0; i < lines.size(); ++i)
            texts.push_back({220, 30 + 35 * i, 20, clr::yellow, lines.at(i)});
        const QImage shot = Shot(voprForm);
        // No background picture, and the border drawn both before and after the texts.
        const QImage expected = Expected(false, texts, true);
        QCOMPARE(Differences(shot, expected,
                             {Control<PictureControl>(voprForm, "Image1")->geometry(),
                              Control<PictureControl>(voprForm, "Image2")->geometry()}),
                 0);
        // Navy, not the background picture; the yellow border; the silhouette at its place.
        QCOMPARE(shot.pixelColor(400, 500), clr::navy);
        QCOMPARE(shot.pixelColor(5, 5), clr::navy);
        QCOMPARE(shot.pixelColor(0, 300), clr::yellow);
        QCOMPARE(Control<PictureControl>(voprForm, "Image2")->geometry(), QRect(16, 192, 184, 374));
        QVERIFY(!Control<PictureControl>(voprForm, "Image2")->isTransparent());
        // A point near the bottom-left corner of the silhouette, which spans columns 16 to 199 and
        // rows 192 to 565. A dark colour other than navy shows that the picture's own background
        // is painted and not left see-through.
        const QColor corner = shot.pixelColor(18, 560);
        QVERIFY(corner != clr::navy && corner.red() < 60 && corner.blue() < 80);
        QCOMPARE(CountColour(shot, QRect(220, 65, 500, 35), clr::yellow), 0); // line 1 is empty
        const int number = LeftmostOf(shot, QRect(220, 100, 60, 35), clr::yellow);
        QVERIFY(LeftmostOf(shot, QRect(220, 135 + 35, 60, 35), clr::yellow) > number + 5); // indented
        QCOMPARE(Control<PictureControl>(voprForm, "Image1")->geometry(), QRect(688, 536, 99, 22));
        Click(Control<PictureControl>(voprForm, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "finalForm"}));
    }

    void stripStartsHalfASecondAfterActivation()
    {
        // watching_ stays false here and the clock is moved by hand, so the strip starts through
        // the timer itself and not by a direct call.
        ActivateTitle();
        QVERIFY(Control<FormTimer>(Form1, "Timer1")->isActive());
        QVERIFY(Form1->ballRolling);
        QVERIFY(!Form1->stripRunning());
        StripWatch watch([](int, int) {}); // the case's own watcher stops the strip after one frame
        FormTimer::AdvanceClock(499);
        QVERIFY(watch.steps.empty()); // still for the first half second
        FormTimer::AdvanceClock(1);
        QVERIFY(!watch.steps.empty());
        QCOMPARE(watch.steps.front(), 0);
        // The timer does not repeat: once it has started the strip it is off.
        QVERIFY(!Control<FormTimer>(Form1, "Timer1")->isActive());
    }

    void stripPositions()
    {
        ActivateTitle();
        Control<FormTimer>(Form1, "Timer1")->stop();
        // Taken before any frame, so it serves both as the clean band under the ball and as the
        // reference for the rest of the screen.
        const QImage before = Shot(Form1);
        const QImage background = before.copy(kBand);
        const QPixmap ball = MaskedByBottomLeft(LoadPicture(QStringLiteral("title_shar.png")));
        QCOMPARE(ball.size(), QSize(35, 35));
        // Without this the stop set up in initTestCase would end the strip after its first frame.
        watching_ = true;
        int checked = 0;
        StripWatch watch([&](int frame, int step) {
            // Grabbing the screen is costly, so only telling frames are checked: 0, 1, 40, 80, 120
            // and 160 of the first pass, then 161 and 162, where the ball is back at steps 0 and
            // 1. That makes the 8 asked for below.
            if (step % 40 == 0 || step == 1 || step == 160 || frame == 161 || frame == 162) {
                const QImage now = Shot(Form1);
                // The ball moves 3 pixels a step: step 160 puts it at 480 within the band, which
                // is x = 580 on the screen. A failed comparison leaves only this lambda, so that
                // frame is not counted as checked.
                QCOMPARE(now.copy(kBand), Compose(background, ball, 3 * step));
                // Nothing outside the band changes.
                QCOMPARE(Differences(now, before, {kBand}), 0);
                ++checked;
            }
            if (frame == 170)
                Form1->ballRolling = false;
        });
        Form1->Timer1Timer();
        QVERIFY(!Form1->stripRunning());
        // Frames 0 to 170: one full pass of 161 steps and ten more, so the last is step 9 with the
        // ball at 27 in the band.
        QCOMPARE(watch.steps.size(), size_t(171));
        for (size_t i = 0; i < watch.steps.size(); ++i)
            QCOMPARE(watch.steps[i], int(i % 161)); // x = 100 .. 580, then back to 100
        QVERIFY(checked >= 8);
        // The last frame stays until the screen is next shown afresh.
        QCOMPARE(Shot(Form1).copy(kBand), Compose(background, ball, 3 * 9));
        Click(Control<PictureControl>(Form1, "Image1"));
        Click(Control<PictureControl>(Form2, "Image1"));
        QCOMPARE(Shot(Form1).copy(kBand), background);
    }

    void nextStopsTheStrip()
    {
        ActivateTitle();
        Control<FormTimer>(Form1, "Timer1")->stop();
        watching_ = true;
        // The click arrives from inside the strip's own loop, as a pupil's click does while the
        // ball rolls. Clicking on frame 10 gives 11 frames, counted from 0.
        StripWatch watch([](int frame, int) {
            if (frame == 10)
                Click(Control<PictureControl>(Form1, "Image1"));
        });
        Form1->Timer1Timer();
        QCOMPARE(watch.steps.size(), size_t(11)); // the current frame finishes, no other follows
        QVERIFY(!Form1->stripRunning());
        QVERIFY(!Form1->ballRolling);
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        // Back on the title: the strip starts again from x = 100, over a freshly painted heading.
        Click(Control<PictureControl>(Form2, "Image1"));
        QVERIFY(Control<FormTimer>(Form1, "Timer1")->isActive());
        Control<FormTimer>(Form1, "Timer1")->stop();
        // The first watcher is still alive and goes on recording, but its frame 10 is past, so it
        // does not click again. The new one counts from 0.
        StripWatch again([](int frame, int) {
            if (frame == 2)
                Form1->ballRolling = false;
        });
        Form1->Timer1Timer();
        QCOMPARE(again.steps, (std::vector<int>{0, 1, 2}));
    }

    void nextWithinTheFirstHalfSecond()
    {
        ActivateTitle();
        QVERIFY(Control<FormTimer>(Form1, "Timer1")->isActive());
        // Clears ballRolling before the strip has begun. The strip looks at the flag only after
        // putting a frame, which is why one frame still appears below.
        Click(Control<PictureControl>(Form1, "Image1"));
        QVERIFY(Control<FormTimer>(Form1, "Timer1")->isActive()); // the timer still fires ...
        watching_ = true;
        StripWatch watch([](int, int) {});
        Form1->Timer1Timer();
        QCOMPARE(watch.steps, std::vector<int>{0}); // ... and the strip draws exactly one frame
        QVERIFY(!Form1->stripRunning());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
    }

    void oneStripAtATime()
    {
        ActivateTitle();
        Control<FormTimer>(Form1, "Timer1")->stop();
        watching_ = true;
        // The inner call comes from within a frame of the outer one and must return without
        // drawing. A second loop would show up as another 0 after step 3 in the recorded steps.
        StripWatch watch([](int frame, int) {
            if (frame == 3)
                Form1->Timer1Timer(); // a second start while the first runs: the first goes on
            if (frame == 6)
                Form1->ballRolling = false;
        });
        Form1->Timer1Timer();
        QCOMPARE(watch.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }

    void endingTheProgramDuringTheStrip_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("выход") << false;
    }

    void endingTheProgramDuringTheStrip()
    {
        QFETCH(bool, escape);
        ActivateTitle();
        Control<FormTimer>(Form1, "Timer1")->stop();
        watching_ = true;
        // Neither branch touches ballRolling from the test: the strip has to stop through the
        // ending of the program. Frame 5 is the sixth, hence the count below.
        StripWatch watch([escape](int frame, int) {
            if (frame != 5)
                return;
            if (escape)
                QTest::keyClick(Form1, Qt::Key_Escape);
            else
                Click(Control<PictureControl>(Form1, "Image2"));
        });
        Form1->Timer1Timer();
        QCOMPARE(TerminateRequests(), 1);
        QCOMPARE(watch.steps.size(), size_t(6)); // the loop saw the program ending and left at once
        QVERIFY(!Form1->stripRunning());
        QVERIFY(ApplicationTerminating());
    }

    void escapeAndExitEndTheProgram()
    {
        QTest::keyClick(Form1, Qt::Key_Escape);
        QCOMPARE(TerminateRequests(), 1);
        // Starts the count of requests again from 0, so that the one from Esc is not mistaken for
        // an effect of the other keys or of the button.
        BackToStart();
        QTest::keyClick(Form1, Qt::Key_Space);
        QTest::keyClick(Form1, Qt::Key_Q);
        QCOMPARE(TerminateRequests(), 0);
        Click(Control<PictureControl>(Form1, "Image2"));
        QCOMPARE(TerminateRequests(), 1);
    }

    void againOnTheResultsHoldsTheTitle()
    {
        ActivateTitle();
        Control<FormTimer>(Form1, "Timer1")->stop();
        // The clean band, kept from before the ball has rolled.
        const QImage background = Shot(Form1).copy(kBand);
        watching_ = true;
        StripWatch watch([](int frame, int) {
            if (frame == 20)
                Form1->ballRolling = false;
        });
        Form1->Timer1Timer();
        // The premise of the check below: if the ball were not left standing in the band, finding
        // the background there would prove nothing.
        QVERIFY(Shot(Form1).copy(kBand) != background); // the last frame, with the ball
        finalForm->ShowScreen();
        Click(Control<PictureControl>(finalForm, "Image4"));
        QCOMPARE(VisibleScreens(), QStringList{"Form1"});
        // This return differs from the one by Form2, which arms the timer.
        QVERIFY(!Control<FormTimer>(Form1, "Timer1")->isActive());
        QCOMPARE(Shot(Form1).copy(kBand), background); // painted afresh, without the ball
        QVERIFY(watch.steps.size() == 21);
    }

private:
    // True while a case steers the strip itself; it must then also bring about the end of the
    // strip, since the automatic stop is off. init() sets it back.
    bool watching_ = false;
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_MAIN(TestInfo)
#include "tst_info.moc"
