/*
 * Builds a navy, always-on-top screen, adds one navigation button wired to Image1Click, and hands
 * all painting to PaintBorderStep.
 */
#include "calcscreens/grafUnit.h"

#include "app/frame.h"
#include "lab/Unit4.h"

// Stays null until assigned from outside; the constructor does not set it.
TgrafForm *grafForm = nullptr;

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

TgrafForm::TgrafForm() : ScreenForm(ScreenOptions())
{
    Image1 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    connect(Image1, &PictureControl::clicked, this, &TgrafForm::Image1Click);
}

void TgrafForm::FormPaint(Canvas &c)
{
    PaintBorderStep(c);
}

void TgrafForm::Image1Click()
{
}

void TgrafForm::ResetForNewRun()
{
}
