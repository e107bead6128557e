// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/info/Unit2.h"

#include "screens/info/Unit3.h"
#include "screens/shell/frame.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"

#include <QApplication>
#include <iterator>

// Shows the aims of the work as a heading and six lines of text, with one button back and one
// onward. The constructor makes the buttons and hands the texts to PaintedText, while FormPaint
// draws the same texts from the same constants. Both must keep the same positions and fonts, or
// the two sets of text drift apart.
ScreenSlot<TForm2> Form2;

namespace {
ScreenForm::Options GoalsOptions()
{
    ScreenForm::Options o;
    o.formColor = QApplication::palette().color(QPalette::Button); // covered by the painting
    o.paintingCoversClient = true;
    return o;
}

const QString kHeading = QStringLiteral(u"Цель работы:");
// Each entry is one screen line, wrapped by hand, since the painting does no wrapping. Two leading
// spaces mark the continuation of the aim above.
const char16_t *const kLines[] = {
    u"- Измерить начальную скорость тела,",  u"  брошенного горизонтально,",
    u"  при его движении под действием",     u"  силы тяжести;",
    u"- Построить траекторию движения тела", u"  по его координатам",
};
constexpr int kFirstLineTop = 240, kLinePitch = 40;
} // namespace

TForm2::TForm2() : ScreenForm(GoalsOptions())
{
    Image1 = MakeNavButton(this, NavWord::Nazad, 688, 24);
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TForm2::Image1Click);
    Image2 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &PictureControl::clicked, this, &TForm2::Image2Click);

    setAccessibleName(QStringLiteral(u"Цели работы"));
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 36), {{100, 100, kHeading}});
    QList<PaintedText::Line> lines;
    for (int i = 0; i < int(std::size(kLines)); ++i)
        lines.append({100, kFirstLineTop + kLinePitch * i, QString::fromUtf16(kLines[i])});
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 24), lines);
}

void TForm2::FormPaint(Canvas &c)
{
    PaintScreenFrame::BackgroundStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 36, clr::yellow);
    c.textOut(100, 100, kHeading);
    c.setFont(QStringLiteral("Times New Roman"), 24, clr::aqua);
    // Steps through the same rows as the constructor's formula: 240, 280 and so on to 240 + 40 * 5
    // = 440 for the sixth line.
    int y = kFirstLineTop;
    for (const char16_t *line : kLines) {
        c.textOut(100, y, QString::fromUtf16(line));
        y += kLinePitch;
    }
    PaintScreenFrame::BorderStep(c);
}

void TForm2::Image1Click()
{
    // No screen is shown here because the title does not close itself when it opens this one.
    CloseScreen();
}

void TForm2::Image2Click()
{
    // The next screen is shown before this one closes, so the title beneath is not left bare
    // between the two calls.
    Form3->ShowScreen();
    CloseScreen();
}
