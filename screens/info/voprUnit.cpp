// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/info/voprUnit.h"

#include "screens/finale/finalUnit.h"
#include "screens/shell/frame.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"

// Puts the control questions to the pupil as plain text beside a picture, with a single button
// leading to the results screen. No answers are taken here. The questions sit in Memo1, which the
// constructor gives to PaintedText and FormPaint draws at the same positions.
ScreenSlot<TvoprForm> voprForm;

namespace {
ScreenForm::Options VoprOptions()
{
    ScreenForm::Options o;
    // Unlike the other information screens, this one does not set paintingCoversClient and paints
    // no background picture, so the navy form colour is what lies behind the text.
    o.formColor = clr::navy;
    return o;
}

constexpr int kFirstLineTop = 30, kLinePitch = 35;

// The heading is simply the first entry, so it shares the questions' font and colour. The empty
// entry after it keeps the row at y = 65 blank, and the tenth entry lands at 30 + 35 * 9 = 345.
QStringList QuestionLines()
{
    return {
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
}
} // namespace

TvoprForm::TvoprForm() : ScreenForm(VoprOptions()), Memo1(QuestionLines())
{
    Image1 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TvoprForm::Image1Click);
    // The picture's box ends at x = 16 + 184 = 200, which leaves 20 pixels before the text at 220.
    Image2 = new PictureControl(this, 16, 192, 184, 374);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPictureFile(QStringLiteral("vopr_man.png"));

    setAccessibleName(QStringLiteral(u"Этап 5: контрольные вопросы"));
    QList<PaintedText::Line> lines;
    for (int i = 0; i < Memo1.size(); ++i)
        lines.append({220, kFirstLineTop + kLinePitch * i, Memo1.at(i)});
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 20), lines);
}

void TvoprForm::FormPaint(Canvas &c)
{
    PaintScreenFrame::BorderStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 20, clr::yellow);
    for (int i = 0; i < Memo1.size(); ++i)
        c.textOut(220, kFirstLineTop + kLinePitch * i, Memo1.at(i));
}

void TvoprForm::Image1Click()
{
    // The results screen is shown first and this one closed after it, the same order as on the
    // earlier screens.
    finalForm->ShowScreen();
    CloseScreen();
}
