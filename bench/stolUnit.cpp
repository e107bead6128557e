/*
 * A navy screen whose one button, made in the constructor, leads the pupil on to Form4.
 */
#include "bench/stolUnit.h"

#include "app/frame.h"
#include "lab/Unit4.h"

// Null until assigned from outside; the constructor does not set it.
TstolForm *stolForm = nullptr;

namespace {
ScreenForm::Options BenchOptions()
{
    ScreenForm::Options o;
    o.formColor = clr::navy;
    o.keyPreview = true;
    o.caption = QStringLiteral("stolForm");
    return o;
}
} // namespace

TstolForm::TstolForm() : ScreenForm(BenchOptions())
{
    Image1 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    connect(Image1, &PictureControl::clicked, this, &TstolForm::Image1Click);
}

void TstolForm::FormPaint(Canvas &c)
{
    PaintBorderStep(c);
}

void TstolForm::Image1Click()
{
    // Form4 is called up while this screen is still open; closing comes last.
    Form4->ShowScreen();
    CloseScreen();
}

void TstolForm::ResetForNewRun()
{
}

void TstolForm::PrepareLaunches()
{
}
