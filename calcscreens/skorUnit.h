// The initial-speed screen of stage 3.
#pragma once

#include "app/toolkit.h"

class TskorForm : public ScreenForm
{
    Q_OBJECT
public:
    TskorForm();

    PictureControl *Image1; // "далее"

    void Image1Click();

    // This screen's share of the reset of the run: its entry fields emptied.
    void ResetForNewRun();

protected:
    void FormPaint(Canvas &canvas) override;
};

extern TskorForm *skorForm;
