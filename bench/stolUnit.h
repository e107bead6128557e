// The experiment bench of stages 1 and 2.
#pragma once

#include "app/toolkit.h"

class TstolForm : public ScreenForm
{
    Q_OBJECT
public:
    TstolForm();

    PictureControl *Image1; // "далее"

    void Image1Click();

    // The bench's share of the reset of the run: the apparatus back at its start, entries emptied.
    void ResetForNewRun();
    // The bench's share of preparing stage 2.
    void PrepareLaunches();

protected:
    void FormPaint(Canvas &canvas) override;
};

extern TstolForm *stolForm;
