// The on-screen calculator window.
#pragma once

#include "app/toolkit.h"

class TcalcForm : public ScreenForm
{
    Q_OBJECT
public:
    TcalcForm();

protected:
    void FormPaint(Canvas &canvas) override;
};

extern TcalcForm *calcForm;

// "вызов калькулятора" of the computing screens: shows the calculator modally and returns when it closes.
void ShowCalculator();
