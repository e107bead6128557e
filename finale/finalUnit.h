// The results table and the finale.
#pragma once

#include "app/toolkit.h"

class TfinalForm : public ScreenForm
{
    Q_OBJECT
public:
    TfinalForm();

    PictureControl *Image3; // the invisible corner square that ends the program
    PictureControl *Image4; // "заново"

    void Image3Click();
    void Image4Click();

protected:
    void FormPaint(Canvas &canvas) override;
};

extern TfinalForm *finalForm;
