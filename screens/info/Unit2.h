// SPDX-License-Identifier: GPL-3.0-or-later
// The goals of the work.
#pragma once

#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"

class TForm2 : public ScreenForm
{
    Q_OBJECT
public:
    TForm2();

    void Image1Click();
    void Image2Click();

protected:
    void FormPaint(Canvas &canvas) override;

private:
    // Each control's object name is its member's name.
    PictureControl *Image1; // "назад"
    PictureControl *Image2; // "далее"
};

extern ScreenSlot<TForm2> Form2;
