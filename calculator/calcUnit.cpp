/*
 * Configures a small tool window at a fixed position and runs it modally through the shared
 * calcForm pointer.
 */
#include "calculator/calcUnit.h"

TcalcForm *calcForm = nullptr;

namespace {
ScreenForm::Options CalcOptions()
{
    ScreenForm::Options o;
    o.clientSize = QSize(194, 219);
    o.formColor = QColor(240, 240, 240);
    o.toolWindow = true;
    o.keyPreview = true;
    o.centred = false;
    o.position = QPoint(232, 116);
    o.alwaysOnTop = true; // above the always-on-top screen that opened it
    return o;
}
} // namespace

TcalcForm::TcalcForm() : ScreenForm(CalcOptions())
{
}

void TcalcForm::FormPaint(Canvas &)
{
}

void ShowCalculator()
{
    // calcForm must already point to a form; none is created here.
    calcForm->ShowModal();
}
