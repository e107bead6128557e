// The trajectory screen of stage 4.
#pragma once

#include "app/toolkit.h"

class TgrafForm : public ScreenForm
{
    Q_OBJECT
public:
    TgrafForm();

    PictureControl *Image1; // "далее"

    void Image1Click();

    // This screen's share of the reset of the run: its entry fields emptied.
    void ResetForNewRun();

protected:
    void FormPaint(Canvas &canvas) override;
};

extern TgrafForm *grafForm;
