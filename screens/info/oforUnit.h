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

    PictureControl *Image1; // "назад"
    PictureControl *Image2; // "далее": starts the work over and opens the work plan
    const QStringList Memo1; // the report list, painted line by line

    void Image1Click();
    void Image2Click();

protected:
    void FormPaint(Canvas &canvas) override;
};

extern ScreenSlot<ToforForm> oforForm;
