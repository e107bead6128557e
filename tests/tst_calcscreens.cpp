// SPDX-License-Identifier: GPL-3.0-or-later
// The computing screens: the initial speed (stage 3) and the trajectory (stage 4).
#include "core/labstate.h"
#include "core/ledger.h"
#include "core/trajectory.h"
#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/calculator/calcUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/shell/errUnit.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"
#include "toolkit/screenform.h"
#include "toolkit/textlabel.h"

#include <QLineEdit>
#include <QtTest>
#include <cmath>

using namespace labtest;

namespace {

// The plot and layout checks use this as the empty background, so a navy pixel next to a line
// shows that the line has ended.
const QColor kNavy = clr::navy;

// Puts texts[0] into Edit1, texts[1] into Edit2 and so on. A list that is too short, or empty,
// leaves the remaining fields empty, because value() gives an empty string past the end. The
// refusal test relies on this for its "all empty" row.
void FillCoordinates(const QStringList &texts)
{
    for (int n = 1; n <= TgrafForm::kFields; ++n) {
        // Typing adds to what a field already holds, and the coordinate fields keep their text
        // between showings, so each one is cleared first.
        grafForm->EditN(n)->clear();
        Type(grafForm->EditN(n), texts.value(n - 1));
    }
}

// Gives each field its own text, "1,1", "2,2", "3,0" up to "10,1", so an answer that lands in the
// wrong ledger line or field is noticed. Each text contains a comma, so the separator is carried
// through as well.
QStringList SampleAnswers()
{
    QStringList texts;
    for (int n = 1; n <= TgrafForm::kFields; ++n)
        texts << QStringLiteral("%1,%2").arg(n).arg(n % 3);
    return texts;
}

// Clicks the calculator link with a watcher that closes the calculator; true if it came up modally.
bool CalculatorCameUp(TextLabel *link)
{
    bool modal = false;
    // A modal calculator holds up Click(link) until it is closed, so the closing has to be
    // arranged beforehand. The timer ticks inside the calculator's own event loop.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Ticks that come before the window is up do nothing. Modality has to be read while the
        // window is shown, ahead of the closing.
        if (calcForm->isVisible()) {
            modal = calcForm->isModal();
            calcForm->CloseScreen();
        }
    });
    probe.start(5);
    Click(link);
    probe.stop();
    // Both halves are needed: the flag stays false if the calculator never appeared, and a window
    // that is still open would disturb the steps that follow.
    return modal && !calcForm->isVisible();
}

// The match is exact, with no tolerance, so sample points must lie on solid colour and not on a
// smoothed edge of a letter or line.
bool SameColor(const QImage &img, int x, int y, const QColor &c)
{
    return img.pixelColor(x, y) == c;
}

} // namespace

// Drives the real screens through clicks and keys, then reads back the shared labState,
// resultsLedger and the visible windows. Those are program-wide objects, so a test plants the
// values it depends on itself, and init() returns the program to its start before each test
// function and each data row. Slots ending in _data supply the rows for the slot of the same name.
class TestCalcScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitProgram(); }
    void init() { BackToStart(); }

    // ------------------------------------------------------------ initial speed

    void speedRefusesAnEmptyField()
    {
        // These values would give a speed of 0,2 / 0,2 = 1. A startSpeed of 0 after the click
        // therefore proves that the refusal comes before the computation, not that there was
        // nothing to compute.
        labState.meanRange = 0.2;
        labState.fallTime = 0.2;
        OpenStage(3);
        QVERIFY(skorForm->isVisible());
        // The lines are compared as a whole, so a group that was appended in part would be caught
        // too.
        const QStringList ledgerBefore = resultsLedger.lines();
        const QStringList messages = MessageWatch::During([] { Click(Control<PictureControl>(skorForm, "Image1")); });
        QCOMPARE(messages, QStringList{QStringLiteral(u"Не введена средняя скорость")});
        QCOMPARE(resultsLedger.lines(), ledgerBefore);
        QCOMPARE(labState.startSpeed, 0.0);
        QVERIFY(skorForm->isVisible());
        QVERIFY(!Form4->isVisible());
    }

    // The first three columns are the input. The others are the speed kept in labState and the
    // value, error and answer lines of the ledger. The error is a tenth of the speed, and both are
    // rounded to three decimals.
    void speedEntry_data()
    {
        QTest::addColumn<double>("meanRange");
        QTest::addColumn<double>("fallTime");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("answer");
        // 0,2 / 0,2 = 1, with an error of 0,1. The answer is typed with a full stop and is
        // expected in the ledger with a comma.
        QTest::newRow("chute at 196 mm") << 0.2 << 0.2 << "1.5" << 1.0 << "1,000"
                                         << "0,100"
                                         << "1,5";
        // The time is sqrt(2 * 0,233 / 9,8), about 0,21806 s, so the speed is 0,199 / 0,21806 =
        // 0,9126, shown as 0,913, with 0,091 as its error. A lone comma counts as an entry: the
        // screen refuses an empty field but does not judge the number.
        QTest::newRow("lone separator") << 0.199 << std::sqrt(2 * 0.233 / 9.8) << ","
                                        << 0.199 / std::sqrt(2 * 0.233 / 9.8) << "0,913"
                                        << "0,091"
                                        << ",";
        // Never reached from the work plan; a zero fall time must not put INF or NAN into the ledger.
        QTest::newRow("no fall time") << 0.2 << 0.0 << "0" << 0.0 << "0,000"
                                      << "0,000"
                                      << "0";
    }
    void speedEntry()
    {
        QFETCH(double, meanRange);
        QFETCH(double, fallTime);
        QFETCH(QString, typed);
        QFETCH(double, speed);
        // Range and time are results of the earlier stages and have no field on this screen, so
        // they are planted in labState.
        labState.meanRange = meanRange;
        labState.fallTime = fallTime;
        OpenStage(3);
        resultsLedger.append(QStringLiteral("earlier stage"));
        Type(Control<QLineEdit>(skorForm, "Edit1"), typed);
        QVERIFY(MessageWatch::During([] { Click(Control<PictureControl>(skorForm, "Image1")); }).isEmpty());
        // QCOMPARE allows doubles a tiny relative difference, which covers the rounding of the
        // division. Against an expected 0 that allowance vanishes, so the "no fall time" row needs
        // exactly 0.
        QCOMPARE(labState.startSpeed, speed);
        QTEST(resultsLedger.line(2), "value");
        QTEST(resultsLedger.line(3), "error");
        QTEST(resultsLedger.line(4), "answer");
        QCOMPARE(resultsLedger.count(), 5);
        QCOMPARE(resultsLedger.line(1), QStringLiteral(u"начальная скорость,м/с"));
        // Accepting the answer closes the speed screen and brings back the work plan over the main
        // window.
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
    }

    void speedFieldIsEmptiedOnShowAndByTheReset()
    {
        OpenStage(3);
        Type(Control<QLineEdit>(skorForm, "Edit1"), QStringLiteral("0,9"));
        QCOMPARE(Control<QLineEdit>(skorForm, "Edit1")->text(), QStringLiteral("0,9"));
        // Going to the calculator and back does not show the speed screen anew, so the
        // half-finished answer has to survive it.
        QVERIFY(CalculatorCameUp(Control<TextLabel>(skorForm, "Label1")));
        QCOMPARE(Control<QLineEdit>(skorForm, "Edit1")->text(), QStringLiteral("0,9"));
        // A real closing and showing, in contrast to the calculator visit above, empties the
        // field.
        skorForm->CloseScreen();
        skorForm->ShowScreen();
        QCOMPARE(Control<QLineEdit>(skorForm, "Edit1")->text(), QString());

        // The second half checks the reset on its own. The field is read without showing the speed
        // screen again, so the emptying on show cannot be what cleared it.
        Type(Control<QLineEdit>(skorForm, "Edit1"), QStringLiteral("7"));
        skorForm->CloseScreen();
        Form4->ShowScreen();
        Click(Control<TextLabel>(Form4, "startLabel"));
        QCOMPARE(Control<QLineEdit>(skorForm, "Edit1")->text(), QString());
    }

    void speedScreenLayout()
    {
        OpenStage(3);
        const QImage shot = skorForm->grab().toImage();
        // The later checks use absolute pixel positions, which hold only if the grab has the
        // screen's exact size. A display scale other than 1 would fail here first.
        QCOMPARE(shot.size(), QSize(screenWidth, screenHeight));
        QVERIFY(SameColor(shot, 0, 300, clr::yellow));
        QVERIFY(SameColor(shot, 799, 300, clr::yellow));
        QVERIFY(SameColor(shot, 280, 20, kNavy));
        // The calculator frame: columns 390 and 571, rows 275 and 302.
        QVERIFY(SameColor(shot, 390, 290, clr::yellow));
        QVERIFY(SameColor(shot, 571, 290, clr::yellow));
        // One column past the frame is background again, which fixes the frame's outer edge at
        // 571. Row 303 below does the same for the bottom edge at 302.
        QVERIFY(SameColor(shot, 572, 290, kNavy));
        QVERIFY(SameColor(shot, 480, 275, clr::yellow));
        QVERIFY(SameColor(shot, 480, 302, clr::yellow));
        QVERIFY(SameColor(shot, 480, 303, kNavy));
        // The illustration is opaque and fills its place.
        const QImage scene = Control<PictureControl>(skorForm, "Image3")->picture();
        QCOMPARE(scene.size(), QSize(199, 360));
        // The picture's corner is at 40, 192, so picture point (100, 300) appears at (140, 492) on
        // the screen. The next line takes column 0 of the last row, 359, which would show a
        // picture that is cut off or shifted.
        QCOMPARE(shot.pixelColor(40 + 100, 192 + 300), scene.pixelColor(100, 300));
        QCOMPARE(shot.pixelColor(40, 192 + 359), scene.pixelColor(0, 359));
        QCOMPARE(Control<PictureControl>(skorForm, "Image2")->geometry(), skor_layout::kFormulas);
        QCOMPARE(Control<QLineEdit>(skorForm, "Edit1")->geometry(), skor_layout::kEdit1);
        QCOMPARE(Control<TextLabel>(skorForm, "Label1")->geometry(),
                 QRect(skor_layout::kCalculatorLink, QSize(161, 21)));
        QCOMPARE(CursorOver(Control<TextLabel>(skorForm, "Label1")), Qt::PointingHandCursor);
        // The instruction lines: some yellow in the first line's row, none above it.
        auto yellowIn = [&](int top, int bottom) {
            // The bottom row is not included, so yellowIn(30, 48) looks at rows 30 to 47. The
            // columns start at 300, to the right of the illustration, which ends at 238. Pixels of
            // letters that are blended with the background do not count as yellow.
            for (int y = top; y < bottom; ++y)
                for (int x = 300; x < 760; ++x)
                    if (shot.pixelColor(x, y) == clr::yellow)
                        return true;
            return false;
        };
        QVERIFY(yellowIn(30, 48));
        QVERIFY(yellowIn(180, 198));
        QVERIFY(!yellowIn(2, 30));
    }

    // ------------------------------------------------------------ trajectory

    void coordinatesRefusedWhileAFieldIsEmpty_data()
    {
        QTest::addColumn<int>("emptyField"); // 0: all empty
        // The rows pick the last field, the first field and Edit6, the first of the y row, so a
        // check that stops early or looks at one row alone would let one of them through.
        QTest::newRow("Edit10 alone empty") << 10;
        QTest::newRow("Edit1 alone empty") << 1;
        QTest::newRow("Edit6 alone empty") << 6;
        QTest::newRow("all empty") << 0;
    }
    void coordinatesRefusedWhileAFieldIsEmpty()
    {
        QFETCH(int, emptyField);
        // A usable speed, so that the missing coordinates are the one reason left for the refusal.
        labState.startSpeed = 1;
        OpenStage(4);
        QVERIFY(grafForm->isVisible());
        // For field 0 the list stays empty, and FillCoordinates then leaves all ten fields empty.
        // Otherwise nine answers are good and one is removed.
        QStringList texts = emptyField ? SampleAnswers() : QStringList();
        if (emptyField)
            texts[emptyField - 1].clear();
        FillCoordinates(texts);
        const QStringList ledgerBefore = resultsLedger.lines();
        const QStringList messages = MessageWatch::During([] { Click(Control<PictureControl>(grafForm, "Image1")); });
        QCOMPARE(messages, QStringList{QStringLiteral(u"Не введены координаты")});
        // The refusal is all or nothing: nine good answers must not leave lines behind, or a
        // second attempt would record them twice.
        QCOMPARE(resultsLedger.lines(), ledgerBefore);
        QVERIFY(grafForm->isVisible());
        QVERIFY(!Form4->isVisible());
    }

    // x is the speed times 0, 0,05, 0,1, 0,15 and 0,2 s, and the error is a tenth of x.
    void coordinateLines_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("xError");
        QTest::newRow("1 m/s") << 1.0 << QStringList{"0,000", "0,050", "0,100", "0,150", "0,200"}
                               << QStringList{"0,000", "0,005", "0,010", "0,015", "0,020"};
        // The error comes from the full x and not from the rounded one. At 0,15 s x is 0,14478,
        // shown as 0,145. A tenth of it is 0,014478, shown as 0,014, while a tenth of the rounded
        // value would be 0,0145 and would round up to 0,015.
        QTest::newRow("0,96520 m/s") << 0.96520 << QStringList{"0,000", "0,048", "0,097", "0,145", "0,193"}
                                     << QStringList{"0,000", "0,005", "0,010", "0,014", "0,019"};
        // Halves round away from zero: x at 0,1 s is 0,1025.
        QTest::newRow("1,025 m/s") << 1.025 << QStringList{"0,000", "0,051", "0,103", "0,154", "0,205"}
                                   << QStringList{"0,000", "0,005", "0,010", "0,015", "0,021"};
    }
    void coordinateLines()
    {
        QFETCH(double, speed);
        QFETCH(QStringList, x);
        QFETCH(QStringList, xError);
        // y is 4,9 times the time squared and does not depend on the speed, so all rows share
        // these lines. At 0,15 s it is 4,9 * 0,0225 = 0,11025, shown as 0,110, with 0,011 as its
        // error.
        const QStringList y{"0,000", "0,012", "0,049", "0,110", "0,196"};
        const QStringList yError{"0,000", "0,001", "0,005", "0,011", "0,020"};

        labState.startSpeed = speed;
        OpenStage(4);
        for (int i = 0; i < 16; ++i)
            resultsLedger.append(QStringLiteral("stages 1 to 3"));
        const QStringList answers = SampleAnswers();
        FillCoordinates(answers);
        QVERIFY(MessageWatch::During([] { Click(Control<PictureControl>(grafForm, "Image1")); }).isEmpty());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        QCOMPARE(resultsLedger.count(), 16 + 40);

        QStringList expected;
        // The ledger alternates x and y for each moment, while the fields run along the x row and
        // then the y row. For k = 2 the x group takes its answer from Edit3 and the y group from
        // Edit8, five places further on.
        for (int k = 0; k < 5; ++k) {
            expected << QStringLiteral(u"координата Х%1,м").arg(k) << x[k] << xError[k] << answers[k];
            expected << QStringLiteral(u"координата Y%1,м").arg(k) << y[k] << yError[k] << answers[k + 5];
        }
        QCOMPARE(resultsLedger.lines().mid(16), expected);
        // Cyrillic Ha in the x names, Latin Y in the y names.
        QCOMPARE(resultsLedger.line(16).at(11), QChar(0x0425));
        QCOMPARE(resultsLedger.line(20).at(11), QLatin1Char('Y'));
    }

    void coordinateFieldsKeptOnShowEmptiedByTheReset()
    {
        OpenStage(4);
        FillCoordinates(SampleAnswers());
        QVERIFY(CalculatorCameUp(Control<TextLabel>(grafForm, "Label1")));
        grafForm->CloseScreen();
        // Unlike the speed screen, this one keeps its ten answers when it is closed and shown
        // again.
        grafForm->ShowScreen();
        for (int n = 1; n <= TgrafForm::kFields; ++n)
            QCOMPARE(grafForm->EditN(n)->text(), SampleAnswers().at(n - 1));
        grafForm->CloseScreen();
        Form4->ShowScreen();
        Click(Control<TextLabel>(Form4, "startLabel"));
        // Read with the screen still closed, so the emptying is the work of the reset on the plan.
        for (int n = 1; n <= TgrafForm::kFields; ++n)
            QCOMPARE(grafForm->EditN(n)->text(), QString());
    }

    void coordinateFieldsTakeFocusAlongTheXRowThenTheYRow()
    {
        OpenStage(4);
        grafForm->EditN(1)->setFocus();
        // Follows the focus chain by hand and does not press Tab, which the whole run does.
        QWidget *w = grafForm->EditN(1);
        for (int n = 2; n <= TgrafForm::kFields; ++n) {
            w = w->nextInFocusChain();
            // Widgets that take no focus also sit in the chain and are passed over. A focusable
            // widget between two fields would stop the loop and fail the comparison below.
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            QCOMPARE(w, static_cast<QWidget *>(grafForm->EditN(n)));
        }
        // Flat fields: a one-pixel black outline around the light field colour.
        const QImage shot = grafForm->grab().toImage();
        QCOMPARE(shot.pixelColor(155, 405), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(194, 405), TgrafForm::FieldColor());
        // The last two points are one step apart on the diagonal, at a field's lower right corner:
        // outline at (395, 446), field colour just inside it.
        QCOMPARE(shot.pixelColor(395, 446), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(394, 445), TgrafForm::FieldColor());
    }

    void scaleTexts_data()
    {
        // A tick is worth 0,005, so tick 10 reads 0,05. Trailing zeros are dropped: tick 20 gives
        // "0,1" and not "0,10".
        QTest::addColumn<int>("tick");
        QTest::addColumn<QString>("comma");
        QTest::addColumn<QString>("point");
        QTest::newRow("10") << 10 << "0,05"
                            << "0.05";
        QTest::newRow("20") << 20 << "0,1"
                            << "0.1";
        QTest::newRow("30") << 30 << "0,15"
                            << "0.15";
        QTest::newRow("40") << 40 << "0,2"
                            << "0.2";
        QTest::newRow("50") << 50 << "0,25"
                            << "0.25";
    }
    void scaleTexts()
    {
        QFETCH(int, tick);
        QTEST(ScaleText(0.005 * tick, QLatin1Char(',')), "comma");
        QTEST(ScaleText(0.005 * tick, QLatin1Char('.')), "point");
        QTEST(ScaleText(0.005 * tick), "comma"); // the Russian regional settings of the tests
    }

    void plotIsTheSameForEverySpeed()
    {
        OpenStage(4);
        // The speed changes while the screen is already open. Each grab paints the screen anew, so
        // a painting that used the speed would give two different pictures.
        labState.startSpeed = 0.5;
        const QImage slow = grafForm->grab().toImage();
        labState.startSpeed = 1.5;
        const QImage fast = grafForm->grab().toImage();
        QCOMPARE(slow, fast);
    }

    // The axes cross at (60, 50), with x to the right and y downwards, and ticks follow every 10
    // pixels. Many rows come in pairs, the last pixel of a shape and its neighbour outside, so a
    // length that is off by one pixel fails.
    void plotPixels_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("color");
        const QColor white = clr::white, yellow = clr::yellow, aqua = clr::aqua;
        QTest::newRow("x axis start") << QPoint(58, 50) << white;
        QTest::newRow("x axis end") << QPoint(609, 50) << white;
        QTest::newRow("past the x arrow") << QPoint(610, 50) << kNavy;
        QTest::newRow("x arrow barb") << QPoint(602, 47) << white;
        QTest::newRow("y axis end") << QPoint(60, 569) << white;
        QTest::newRow("past the y arrow") << QPoint(60, 570) << kNavy;
        QTest::newRow("y arrow barb") << QPoint(57, 562) << white;
        // Ticks sampled clear of the cannon (x 3..84, y 37..97) and of the example curve.
        QTest::newRow("odd x tick top") << QPoint(90, 48) << white;
        // Odd x ticks reach up to row 48 and even ones to row 46. Column 90 is the third tick, (90
        // - 60) / 10, so row 47 is still background there, while column 80, the second tick, is
        // white at row 46.
        QTest::newRow("above odd x tick") << QPoint(90, 47) << kNavy;
        QTest::newRow("even x tick top") << QPoint(80, 46) << white;
        QTest::newRow("x tick bottom") << QPoint(80, 51) << white;
        QTest::newRow("below x tick") << QPoint(100, 52) << kNavy;
        // Column 580 is tick 52 of the x axis. The last y tick below, at row 530, is tick 48. Both
        // are even and so have the longer mark.
        QTest::newRow("last x tick") << QPoint(580, 46) << white;
        QTest::newRow("odd y tick") << QPoint(58, 120) << white;
        QTest::newRow("left of odd y tick") << QPoint(57, 120) << kNavy;
        QTest::newRow("even y tick") << QPoint(56, 70) << white;
        QTest::newRow("last y tick") << QPoint(56, 530) << white;
        // Every tenth tick in yellow, two pixels wide over the white one.
        QTest::newRow("x tenth top") << QPoint(160, 46) << yellow;
        QTest::newRow("x tenth on axis") << QPoint(160, 50) << yellow;
        QTest::newRow("x tenth bottom") << QPoint(160, 51) << yellow;
        QTest::newRow("x tenth second column") << QPoint(161, 48) << yellow;
        QTest::newRow("x tenth ends") << QPoint(160, 52) << kNavy;
        QTest::newRow("y tenth left") << QPoint(56, 150) << yellow;
        QTest::newRow("y tenth on axis") << QPoint(60, 150) << yellow;
        QTest::newRow("y tenth second row") << QPoint(58, 151) << yellow;
        QTest::newRow("y tenth ends") << QPoint(62, 150) << kNavy;
        QTest::newRow("curve start") << QPoint(61, 51) << aqua;
        // The curve starts at (61, 51) and moves one column for each n, so n = 200 is column 261.
        QTest::newRow("curve middle") << QPoint(261, 143) << aqua; // n = 200: 51 + 92
        QTest::newRow("curve last pixel") << QPoint(461, 418) << aqua;
        // The drop grows with the square of n: 92 pixels at n = 200, four times that, 368, at n =
        // 400. The end is therefore (461, 51 + 368 = 419). The line stops short of its end point,
        // and row 418 is the last one coloured.
        QTest::newRow("curve end point left out") << QPoint(461, 419) << kNavy;
        QTest::newRow("table row line") << QPoint(100, 420) << yellow;
        QTest::newRow("table column line") << QPoint(400, 449) << yellow;
        QTest::newRow("calculator frame") << QPoint(94, 490) << yellow;
        QTest::newRow("calculator frame bottom") << QPoint(200, 506) << yellow;
    }
    void plotPixels()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, color);
        OpenStage(4);
        QCOMPARE(Pixel(grafForm, at), color);
    }

    void trajectoryPictures()
    {
        OpenStage(4);
        const QImage shot = grafForm->grab().toImage();
        // Image3 just holds the bitmap and is hidden. What the pupil sees is painted by the form
        // itself, so the cannon is compared with the grab of the form.
        QVERIFY(!Control<PictureControl>(grafForm, "Image3")->isVisible());
        // The cannon is drawn by the painting at (3, 37); a pixel of its carriage away from the axes.
        const QImage cannon = Control<PictureControl>(grafForm, "Image3")->picture();
        QCOMPARE(cannon.size(), QSize(82, 61));
        // The colour of the lower left corner serves as the key. Pixels of that colour are left
        // out of the comparison, since the screen may show something else there.
        const QColor key = cannon.pixelColor(0, 60);
        int compared = 0;
        // This part of the picture lands on columns 3 to 52 and rows 57 to 97 of the screen. That
        // keeps it more than 4 pixels from the axes at column 60 and row 50, and the ticks reach
        // no further than 4.
        for (int y = 20; y < 61; ++y)
            for (int x = 0; x < 50; ++x) {
                const QColor c = cannon.pixelColor(x, y);
                if (c != key && x + 3 != 60 && y + 37 != 50 && std::abs(y + 37 - 50) > 4 && std::abs(x + 3 - 60) > 4) {
                    QCOMPARE(shot.pixelColor(x + 3, y + 37), c);
                    ++compared;
                }
            }
        // Without this count the loop would also pass if it had skipped every pixel.
        QVERIFY(compared > 50);
        const QImage ball = Control<PictureControl>(grafForm, "Image4")->picture();
        // The ball stands at the end of the curve, just below its end point (461, 419). Its middle
        // pixel is compared next.
        QCOMPARE(Control<PictureControl>(grafForm, "Image4")->geometry(), QRect(458, 421, 12, 12));
        QCOMPARE(shot.pixelColor(458 + 6, 421 + 6), ball.pixelColor(6, 6));
        QCOMPARE(Control<PictureControl>(grafForm, "Image2")->geometry(), QRect(480, 176, 268, 45));
        QCOMPARE(shot.pixelColor(480 + 100, 176 + 20),
                 Control<PictureControl>(grafForm, "Image2")->picture().pixelColor(100, 20));
        QCOMPARE(Control<TextLabel>(grafForm, "Label1")->geometry(), QRect(104, 480, 161, 21));
        QCOMPARE(CursorOver(Control<TextLabel>(grafForm, "Label1")), Qt::PointingHandCursor);
    }

    // ------------------------------------------------------------ a whole run

    void wholeRunLeaves56LinesInOrder()
    {
        // Goes through the program's own windows in one run. Only the bench work of stages 1 and 2
        // is written in by hand, and the later stages must build on those values.
        WalkToThePlan();
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));

        // Stages 1 and 2 as the bench completes them: chute at 196 mm, ten launches at slots 0 to 9.
        Click(StageLink(1));
        QVERIFY(stolForm->isVisible());
        labState.fallHeight = 0.196;
        // sqrt(2 * 0,196 / 9,8) = sqrt(0,04) = 0,2 s, a round time that keeps the expected speed
        // and coordinates easy to follow.
        labState.fallTime = std::sqrt(2 * labState.fallHeight / 9.8);
        resultsLedger.appendGroup(QStringLiteral(u"высота падения шарика,м"), FormatLedgerValue(0.196),
                                  QStringLiteral("0,001"), QString());
        resultsLedger.appendGroup(QStringLiteral(u"время падения шарика,с"), FormatLedgerValue(labState.fallTime),
                                  FormatLedgerValue(labState.fallTime / 10), QStringLiteral("0,2"));
        Form4->ShowScreen();
        stolForm->CloseScreen();
        // Stages 1 and 2 share the bench window, so it has to be closed after the first one for
        // this check to mean that the link opened it.
        Click(StageLink(2));
        QVERIFY(stolForm->isVisible());
        labState.meanRange = 0.199;
        resultsLedger.appendGroup(QStringLiteral(u"средняя дальность полета,м"), FormatLedgerValue(0.199),
                                  FormatLedgerValue(0.199 / 7), QStringLiteral("0,199"));
        Form4->ShowScreen();
        stolForm->CloseScreen();

        // Stage 3, by clicks and keys.
        Click(StageLink(3));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "skorForm"}));
        Type(Control<QLineEdit>(skorForm, "Edit1"), QStringLiteral("1"));
        Click(Control<PictureControl>(skorForm, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));

        // Stage 4: typed along the tab order.
        Click(StageLink(4));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "grafForm"}));
        // Focus is set once. From then on Tab alone moves it, and the check at the top of the loop
        // proves that it reached field n before anything is typed there.
        grafForm->EditN(1)->setFocus();
        for (int n = 1; n <= TgrafForm::kFields; ++n) {
            QCOMPARE(grafForm->focusWidget(), static_cast<QWidget *>(grafForm->EditN(n)));
            Type(grafForm->EditN(n), QString::number(n));
            QTest::keyClick(grafForm->EditN(n), Qt::Key_Tab);
        }
        Click(Control<PictureControl>(grafForm, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        Click(StageLink(5));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "voprForm"}));

        // Four groups from stages 1 to 3 and ten coordinate groups, four lines each: 14 * 4 = 56.
        QCOMPARE(resultsLedger.count(), 56);
        QStringList names;
        // A group's name is its first line, so the names stand at 0, 4, 8 and so on up to 52.
        for (int g = 0; g < 14; ++g)
            names << resultsLedger.line(4 * g);
        QStringList expected{QStringLiteral(u"высота падения шарика,м"), QStringLiteral(u"время падения шарика,с"),
                             QStringLiteral(u"средняя дальность полета,м"), QStringLiteral(u"начальная скорость,м/с")};
        for (int k = 0; k < 5; ++k)
            expected << QStringLiteral(u"координата Х%1,м").arg(k) << QStringLiteral(u"координата Y%1,м").arg(k);
        QCOMPARE(names, expected);
        // The speed from the bench's values, and the coordinates from that speed (0,199 / 0,2 = 0,995).
        QCOMPARE(resultsLedger.line(13), QStringLiteral("0,995"));
        QCOMPARE(resultsLedger.line(15), QStringLiteral("1"));
        // Coordinate groups start at 4, with x at 4 + 2k and y at 5 + 2k. For k = 4 x is group 12,
        // and its value is 0,995 * 0,2 = 0,199.
        QCOMPARE(resultsLedger.line(4 * 12 + 1), QStringLiteral("0,199")); // x at 0,2 s
        QCOMPARE(resultsLedger.line(4 * 12 + 3), QStringLiteral("5"));     // typed into Edit5
        // y for k = 3 is group 5 + 6 = 11, and its answer comes from field 3 + 6 = 9.
        QCOMPARE(resultsLedger.line(4 * 11 + 3), QStringLiteral("9"));     // y at 0,15 s, Edit9
        QCOMPARE(resultsLedger.line(4 * 13 + 3), QStringLiteral("10"));
        // Asking for a line past the end gives an empty string, not a failure.
        QCOMPARE(resultsLedger.line(56), QString());
    }
};

// Supplies main() with the application object that the windows need. The .moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCalcScreens)
#include "tst_calcscreens.moc"
