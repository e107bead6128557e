// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/calcscreens/skorUnit.h"

#include "core/labstate.h"
#include "core/ledger.h"
#include "core/stagerules.h"
#include "screens/calculator/calcUnit.h"
#include "screens/shell/frame.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/decimalkeyfilter.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"

#include <QLineEdit>

// Builds and runs the screen where the pupil enters the mean initial speed. The constructor places
// the controls, using the shared layout constants, and FormPaint draws the border, the instruction
// and the box around the calculator link. The entry is not parsed here: a click on Image1 hands
// its raw text to the stage rule together with the shared labState and resultsLedger, and the
// outcome goes on to Form4. The entry field is emptied on each showing and on a reset of the run.
ScreenSlot<TskorForm> skorForm;

namespace {
ScreenForm::Options ScreenOptions()
{
    ScreenForm::Options o;
    o.formColor = clr::navy;
    o.keyPreview = true;
    return o;
}

int LineTop(int line)
{
    return 18 * line + (line < 5 ? 30 : 90);
}

QStringList InstructionLines()
{
    return {
        QStringLiteral(u"   1.По полученным значениям средней дальности"),
        QStringLiteral(u"полета и времени падения шарика,  расчитайте"),
        QStringLiteral(u"средний модуль начальной скорости."),
        QStringLiteral(u"   Для этого можно использовать формулы"),
        QStringLiteral(u"(2) или (3)."),
        QStringLiteral(u"   2.Полученное значение модуля средней"),
        QStringLiteral(u"скорости введите в поле ввода."),
    };
}
} // namespace

TskorForm::TskorForm() : ScreenForm(ScreenOptions()), Memo1(InstructionLines())
{
    using namespace skor_layout;
    Image1 = MakeNavButton(this, NavWord::Dalee, kDalee.x(), kDalee.y());
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TskorForm::Image1Click);

    Label1 = MakeCalculatorLink(this, kCalculatorLink.x(), kCalculatorLink.y(), false);
    Label1->setObjectName(QStringLiteral("Label1"));
    connect(Label1, &TextLabel::clicked, this, &TskorForm::Label1Click);

    // Both pictures are opaque: the formulas are drawn on the form's own navy.
    Image2 = new PictureControl(this, kFormulas.left(), kFormulas.top(), kFormulas.width(), kFormulas.height());
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPictureFile(QStringLiteral("skor_formulas.png"));
    Image2->setAccessibleName(QStringLiteral(u"формула 2: v нулевое среднее равно L среднее, делённое на t; "
                                             u"формула 3: v нулевое среднее равно L среднее, умноженное на "
                                             u"корень квадратный из g, делённого на 2 h"));
    Image3 = new PictureControl(this, kScene.left(), kScene.top(), kScene.width(), kScene.height());
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPictureFile(QStringLiteral("skor_scene.png"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(kEdit1);
    DecimalKeyFilterAttachment::AttachTo(Edit1);

    // Reading order: the entry, the calculator link, "далее".
    setTabRound({Edit1, Label1, Image1});
    setAccessibleName(QStringLiteral(u"Этап 3: начальная скорость"));
    Edit1->setAccessibleName(QStringLiteral(u"средний модуль начальной скорости, м/с"));
    QList<PaintedText::Line> lines;
    for (int i = 0; i < Memo1.size(); ++i)
        lines.append({300, LineTop(i), Memo1.at(i)});
    // Font, left edge and line tops repeat those in FormPaint, so a change to one must be made in
    // the other.
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 14), lines);
}

void TskorForm::FormShow()
{
    Edit1->clear();
}

void TskorForm::FormPaint(Canvas &c)
{
    c.setBrushClear();
    PaintScreenFrame::BorderStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 14, clr::yellow);
    for (int i = 0; i < Memo1.size(); ++i)
        c.textOut(300, LineTop(i), Memo1.at(i));
    c.setPen(clr::yellow);
    // Frames the calculator link, whose corner at (400, 280) lies 10 pixels right of and 5 below
    // the box's own; moving kCalculatorLink means moving this too.
    c.rectangle(390, 275, 572, 303);
}

void TskorForm::Image1Click()
{
    // CompleteSpeedStage runs first, as the argument, so StageEnded receives a finished result.
    Form4->StageEnded(this, CompleteSpeedStage(labState, resultsLedger, Edit1->text()));
}

void TskorForm::Label1Click()
{
    // Nothing comes back from the calculator: the pupil types the result into Edit1.
    ShowCalculator();
}

void TskorForm::ResetForNewRun()
{
    // Works without the screen being shown, so no old answer remains in the field until the next
    // FormShow.
    Edit1->clear();
}
