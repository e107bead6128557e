/*
 * Sets up a navy, always-on-top screen whose constructor adds a navigation button and connects it
 * to Image1Click; FormPaint draws through PaintBorderStep.
 */
#include "calcscreens/skorUnit.h"

#include "app/frame.h"
#include "lab/Unit4.h"

TskorForm *skorForm = nullptr;

namespace {
ScreenForm::Options ScreenOptions()
{
    ScreenForm::Options o;
    o.formColor = clr::navy;
    o.alwaysOnTop = true;
    o.keyPreview = true;
    return o;
}
} // namespace

// The base class takes the options, so they are complete before Image1 is created.
TskorForm::TskorForm() : ScreenForm(ScreenOptions())
{
    Image1 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    connect(Image1, &PictureControl::clicked, this, &TskorForm::Image1Click);
}

void TskorForm::FormPaint(Canvas &c)
{
    PaintBorderStep(c);
}

void TskorForm::Image1Click()
{
}

void TskorForm::ResetForNewRun()
{
}
