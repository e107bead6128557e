// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/calcscreens/grafUnit.h"

#include "core/labstate.h"
#include "core/ledger.h"
#include "core/stagerules.h"
#include "core/trajectory.h"
#include "screens/calculator/calcUnit.h"
#include "screens/shell/frame.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/decimalkeyfilter.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"

#include <QLineEdit>

// Presents the trajectory stage: a fixed painting of axes, instruction and example curve, with ten
// entry boxes for the x and y coordinates at five instants. The constructor builds the controls
// and gives screen readers the instruction, while FormPaint draws the same lines on the canvas
// from the same positions. What the pupil types stays in the boxes until Image1Click hands the
// texts to CompleteTrajectoryStage and passes its result to Form4. A reset of the run only empties
// the boxes.
ScreenSlot<TgrafForm> grafForm;

namespace {
ScreenForm::Options ScreenOptions()
{
    ScreenForm::Options o;
    o.formColor = clr::navy;
    o.keyPreview = true;
    // This holds only while FormPaint reads nothing that varies, such as the entries or labState.
    o.paintingNeverChanges = true; // the same axes, texts and example curve in every run
    return o;
}

// Where instruction line i is painted: lines 0 to 5 on the right, the rest under the plot's middle.
int LineLeft(int line)
{
    return line <= 5 ? 400 : 100;
}

int LineTop(int line)
{
    return 18 * line + (line <= 5 ? 60 : 200);
}

// A line's index decides its place through LineLeft and LineTop, so a line inserted before the
// seventh pushes another one into the lower block.
QStringList InstructionLines()
{
    // Х, У, О in lines 2 and 3 and х, у in line 8 are Cyrillic; line 7 is Latin letters and digits.
    return {
        QStringLiteral(u"   Для построения траектории по результатам"),
        QStringLiteral(u"опыта на отчетном листе проводят   оси"),
        QStringLiteral(u"координат Х и У из точки О (конец лотка):"),
        QStringLiteral(u"ОХ - горизонтально, ОУ - вертикально вниз."),
        QStringLiteral(u"   В этой системе координаты определяются по "),
        QStringLiteral(u"формулам (4) и (5)."),
        QStringLiteral(u"   Удобно взять моменты времени"),
        QStringLiteral(u"t = 0;   0,05;   0,1;   0,15;   0,2 c."),
        QStringLiteral(u"   Для них вычисляют координаты х, у "),
        QStringLiteral(u"и строят траекторию.  "),
    };
}

const QString kXName = QStringLiteral(u"Х, м"); // Cyrillic Ha
const QString kYName = QStringLiteral(u"Y, м"); // Latin Y
} // namespace

TgrafForm::TgrafForm() : ScreenForm(ScreenOptions()), Memo1(InstructionLines())
{
    Image1 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TgrafForm::Image1Click);

    Label1 = MakeCalculatorLink(this, 104, 480, true);
    Label1->setObjectName(QStringLiteral("Label1"));
    connect(Label1, &TextLabel::clicked, this, &TgrafForm::Label1Click);

    Image2 = new PictureControl(this, 480, 176, 268, 45);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPictureFile(QStringLiteral("graf_formulas.png"));
    Image2->setAccessibleName(QStringLiteral(u"формула 4: x равно v нулевое среднее, умноженное на t; "
                                             u"формула 5: y равно g t в квадрате, делённое на 2"));
    Image3 = new PictureControl(this, 304, 224, 82, 61);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setTransparent(true);
    Image3->setPictureFile(QStringLiteral("graf_cannon.png"));
    // Only a holder for the picture: FormPaint draws it at (3, 37), so the position given above
    // does not affect the painting.
    Image3->hide();
    Image4 = new PictureControl(this, 458, 421, 12, 12);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setPictureFile(QStringLiteral("graf_ball.png"));

    // Flat one-pixel borders: this screen has no three-dimensional control borders.
    const QColor bg = FieldColor();
    const QString style = QStringLiteral("QLineEdit { background: rgb(%1, %2, %3); color: black;"
                                         " border: 1px solid black; padding: 0px; }")
                              .arg(bg.red())
                              .arg(bg.green())
                              .arg(bg.blue());
    // Created in tab order: along the x row, then along the y row.
    for (int n = 1; n <= kFields; ++n) {
        auto *box = new QLineEdit(this);
        // Both rows share the five columns: box 7 gets column 1, so it stands at x = 205 in the
        // lower row, directly under box 2.
        const int column = (n - 1) % 5;
        box->setGeometry(155 + 50 * column, n <= 5 ? 396 : 428, 41, 19);
        box->setObjectName(QStringLiteral("Edit%1").arg(n));
        box->setStyleSheet(style);
        DecimalKeyFilterAttachment::AttachTo(box);
        Edit[size_t(n - 1)] = box;
    }
    // The loop follows kFields, but the round below names ten boxes and the row tests assume five
    // per row, so a change of the count must reach all of them.
    for (int n = 1; n < kFields; ++n)
        setTabOrder(EditN(n), EditN(n + 1));
    // Then the calculator link and "далее", in reading order.
    setTabRound({EditN(1), EditN(2), EditN(3), EditN(4), EditN(5), EditN(6), EditN(7), EditN(8), EditN(9), EditN(10),
                 Label1, Image1});

    setAccessibleName(QStringLiteral(u"Этап 4: траектория"));
    // Must agree with the instants listed in the instruction. Box 8, for example, takes index 7 %
    // 5 = 2 and is announced as Y at 0,1 s.
    static const char16_t *const instants[] = {u"0", u"0,05", u"0,1", u"0,15", u"0,2"};
    for (int n = 1; n <= kFields; ++n) {
        const QString axis = n <= 5 ? QStringLiteral("X") : QStringLiteral("Y");
        EditN(n)->setAccessibleName(
            QStringLiteral(u"%1 при t = %2 с").arg(axis, QString::fromUtf16(instants[(n - 1) % 5])));
        EditN(n)->setAccessibleDescription(n <= 5 ? QStringLiteral(u"координата x, м")
                                                  : QStringLiteral(u"координата y, м"));
    }
    QList<PaintedText::Line> lines;
    for (int i = 0; i < Memo1.size(); ++i)
        lines.append({LineLeft(i), LineTop(i), Memo1.at(i)});
    // The font matches the one FormPaint uses for these lines; change both together.
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 14), lines);
}

void TgrafForm::FormPaint(Canvas &c)
{
    // Drawn first because the picture overlaps the origin at (60, 50), and the axes have to lie on
    // top of it.
    c.drawTransparent(3, 37, Image3->drawable());
    c.setBrushClear();
    DrawAxes(c);
    PaintScreenFrame::BorderStep(c);

    // DrawAxes leaves a 12-point font behind. DrawEntryTable sets none of its own, so its row
    // heads also depend on this call.
    c.setFont(QStringLiteral("Times New Roman"), 14, clr::yellow);
    c.textOut(615, 30, kXName);
    c.textOut(40, 575, kYName);
    for (int i = 0; i < Memo1.size(); ++i)
        c.textOut(LineLeft(i), LineTop(i), Memo1.at(i));
    DrawEntryTable(c);

    // The example trajectory: the same in every run, whatever the pupil's numbers.
    c.setPen(clr::aqua);
    const QPoint start = ExampleCurveStart();
    c.moveTo(start.x(), start.y());
    // The start is point 0, so the loop includes its upper bound and draws kExampleCurveSteps
    // segments.
    for (int n = 1; n <= kExampleCurveSteps; ++n) {
        const QPoint p = ExampleCurvePoint(n);
        c.lineTo(p.x(), p.y());
    }
}

void TgrafForm::DrawAxes(Canvas &c)
{
    c.setFont(QStringLiteral("Times New Roman"), 12, clr::yellow);
    c.setPen(clr::white);

    c.line(58, 50, 610, 50);
    c.moveTo(602, 47);
    c.lineTo(609, 50);
    c.lineTo(602, 53);

    c.line(60, 49, 60, 570);
    c.moveTo(57, 562);
    c.lineTo(60, 569);
    c.lineTo(63, 562);

    // Ticks every 0.005 m (10 px), long on even ones; every tenth is labelled and drawn again in yellow.
    for (int i = 0; i <= 52; ++i) {
        // The origin is at pixel (60, 50). Tick 30 falls at x = 360 and is labelled 0.005 * 30 =
        // 0.15 m; tick 0 gets no label.
        const int x = 60 + 10 * i;
        const int top = i % 2 == 0 ? 46 : 48;
        c.line(x, top, x, 52);
        if (i % 10 == 0 && i > 0) {
            c.textOut(10 * i + 50, 20, ScaleText(0.005 * i));
            c.setPen(clr::yellow, 2);
            c.line(x, top, x, 52);
            // Without this the following ticks would come out thick and yellow.
            c.setPen(clr::white);
        }
    }
    for (int i = 0; i <= 48; ++i) {
        // Values grow downwards, as the instruction defines the axis: tick 40 is at y = 450 and
        // stands for 0.2 m.
        const int y = 50 + 10 * i;
        const int left = i % 2 == 0 ? 56 : 58;
        c.line(left, y, 62, y);
        if (i % 10 == 0 && i > 0) {
            c.textOut(15, 10 * i + 40, ScaleText(0.005 * i));
            c.setPen(clr::yellow, 2);
            c.line(left, y, 62, y);
            c.setPen(clr::white);
        }
    }
}

void TgrafForm::DrawEntryTable(Canvas &c)
{
    c.line(100, 420, 400, 420);
    // Six lines bound five 50 px columns; each 41 px box starts 5 px inside its column, so these
    // numbers move together with the constructor's.
    for (int i = 0; i <= 5; ++i)
        c.line(150 + 50 * i, 390, 150 + 50 * i, 450);
    c.textOut(105, 396, kXName);
    c.textOut(105, 426, kYName);
    c.rectangle(94, 479, 276, 507);
}

void TgrafForm::Image1Click()
{
    // Keeps the box order, the x row before the y row. kCoordinateFields must not exceed kFields,
    // or EditN would be asked for a box that was never created.
    std::array<QString, kCoordinateFields> answers;
    for (int n = 1; n <= kCoordinateFields; ++n)
        answers[size_t(n - 1)] = EditN(n)->text();
    // The texts go over exactly as typed, empty ones included; nothing is parsed or checked here.
    Form4->StageEnded(this, CompleteTrajectoryStage(labState, resultsLedger, answers));
}

void TgrafForm::Label1Click()
{
    ShowCalculator();
}

void TgrafForm::ResetForNewRun()
{
    for (QLineEdit *box : Edit)
        box->clear();
}
