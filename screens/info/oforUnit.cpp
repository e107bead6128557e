// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/info/oforUnit.h"

#include "screens/info/Unit3.h"
#include "screens/shell/frame.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"

#include <QApplication>

// Shows what the pupil's written report must contain, as a heading and a list held in Memo1. The
// constructor passes the list to PaintedText and FormPaint draws it, both placing row i by the
// same formula. Going onward restarts the work before the work plan opens.
ScreenSlot<ToforForm> oforForm;

namespace {
ScreenForm::Options OforOptions()
{
    ScreenForm::Options o;
    o.formColor = QApplication::palette().color(QPalette::Button); // covered by the painting
    o.paintingCoversClient = true;
    return o;
}

const QString kHeading = QStringLiteral(u"Оформление работы :");
constexpr int kFirstLineTop = 170, kLinePitch = 20;

// The empty third entry still takes up a row, leaving a gap at y = 170 + 20 * 2 = 210. With
// nineteen entries the last row stands at 170 + 20 * 18 = 530, so added lines run further down the
// screen.
QStringList ReportLines()
{
    return {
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
}
} // namespace

ToforForm::ToforForm() : ScreenForm(OforOptions()), Memo1(ReportLines())
{
    Image1 = MakeNavButton(this, NavWord::Nazad, 688, 24);
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &ToforForm::Image1Click);
    Image2 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &PictureControl::clicked, this, &ToforForm::Image2Click);

    setAccessibleName(QStringLiteral(u"Оформление работы"));
    QList<PaintedText::Line> lines{{100, 100, kHeading}};
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 36), lines);
    // The list is reused, so the heading must be removed or it would be added a second time in the
    // smaller font.
    lines.clear();
    for (int i = 0; i < Memo1.size(); ++i)
        lines.append({220, kFirstLineTop + kLinePitch * i, Memo1.at(i)});
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 16), lines);
}

void ToforForm::FormPaint(Canvas &c)
{
    PaintScreenFrame::BackgroundStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 36, clr::yellow);
    c.textOut(100, 100, kHeading);
    PaintScreenFrame::BorderStep(c);
    // Just the size is set. Face and colour are whatever the canvas holds by then, so a change to
    // the heading's font or to the border step can alter the list as well.
    c.setFontSize(16);
    for (int i = 0; i < Memo1.size(); ++i)
        c.textOut(220, kFirstLineTop + kLinePitch * i, Memo1.at(i));
}

void ToforForm::Image1Click()
{
    Form3->ShowScreen();
    CloseScreen();
}

void ToforForm::Image2Click()
{
    // The restart comes before the plan is shown, so the plan opens on the new run. It happens on
    // every press, even when the pupil has merely stepped back to this screen and come forward
    // again.
    Form4->start_lb();
    Form4->ShowScreen();
    CloseScreen();
}
