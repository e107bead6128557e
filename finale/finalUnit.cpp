/*
 * Shows the closing screen, a navy form kept on top with painted background and border, whose
 * constructor wires two pictures to their click handlers: one ends the program, the other closes
 * this screen and has Form1 hold and repaint.
 */
#include "finale/finalUnit.h"

#include "app/frame.h"
#include "info/Unit1.h"

TfinalForm *finalForm = nullptr;

namespace {
ScreenForm::Options FinalOptions()
{
    ScreenForm::Options o;
    o.formColor = clr::navy;
    o.alwaysOnTop = true;
    return o;
}
} // namespace

TfinalForm::TfinalForm() : ScreenForm(FinalOptions())
{
    Image3 = new PictureControl(this, 8, 8, 33, 33);
    Image3->setAutoSize(false);
    Image3->setHandCursor(true);
    connect(Image3, &PictureControl::clicked, this, &TfinalForm::Image3Click);
    Image4 = MakeNavButton(this, NavWord::Zanovo, 688, 24);
    connect(Image4, &PictureControl::clicked, this, &TfinalForm::Image4Click);
}

void TfinalForm::FormPaint(Canvas &c)
{
    PaintBackgroundStep(c);
    PaintBorderStep(c);
}

void TfinalForm::Image3Click()
{
    TerminateApplication();
}

void TfinalForm::Image4Click()
{
    CloseScreen();
    Form1->HoldAndRepaint();
}
