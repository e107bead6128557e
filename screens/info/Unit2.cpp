#include "screens/info/Unit2.h"

#include "screens/info/Unit3.h"
#include "screens/shell/frame.h"

#include <QApplication>

ScreenSlot<TForm2> Form2;

namespace {
ScreenForm::Options GoalsOptions()
{
    ScreenForm::Options o;
    o.formColor = QApplication::palette().color(QPalette::Button); // covered by the painting
    o.paintingCoversClient = true;
    return o;
}
} // namespace

TForm2::TForm2() : ScreenForm(GoalsOptions())
{
    Image1 = MakeNavButton(this, NavWord::Nazad, 688, 24);
    connect(Image1, &PictureControl::clicked, this, &TForm2::Image1Click);
    Image2 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    connect(Image2, &PictureControl::clicked, this, &TForm2::Image2Click);
}

void TForm2::FormPaint(Canvas &c)
{
    PaintScreenFrame::BackgroundStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 36, clr::yellow);
    c.textOut(100, 100, QStringLiteral(u"Цель работы:"));
    c.setFont(QStringLiteral("Times New Roman"), 24, clr::aqua);
    static const char16_t *const lines[] = {
        u"- Измерить начальную скорость тела,",
        u"  брошенного горизонтально,",
        u"  при его движении под действием",
        u"  силы тяжести;",
        u"- Построить траекторию движения тела",
        u"  по его координатам",
    };
    int y = 240;
    for (const char16_t *line : lines) {
        c.textOut(100, y, QString::fromUtf16(line));
        y += 40;
    }
    PaintScreenFrame::BorderStep(c);
}

void TForm2::Image1Click()
{
    CloseScreen();
}

void TForm2::Image2Click()
{
    Form3->ShowScreen();
    CloseScreen();
}
