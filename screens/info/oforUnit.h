// SPDX-License-Identifier: GPL-3.0-or-later
// The required layout of the pupil's written report.
#pragma once

#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"

#include <QStringList>

class ToforForm : public ScreenForm
{
    Q_OBJECT
public:
    ToforForm();

    const QStringList Memo1; // the report list, painted line by line; its tests read it

    void Image1Click();
    void Image2Click();

protected:
    void FormPaint(Canvas &canvas) override;

private:
    // Each control's object name is its member's name.
    PictureControl *Image1; // "назад"
    PictureControl *Image2; // "далее": starts the work over and opens the work plan
};

extern ScreenSlot<ToforForm> oforForm;
