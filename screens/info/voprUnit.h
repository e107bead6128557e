// SPDX-License-Identifier: GPL-3.0-or-later
// The control questions of stage 5.
#pragma once

#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"

#include <QStringList>

class TvoprForm : public ScreenForm
{
    Q_OBJECT
public:
    TvoprForm();

    const QStringList Memo1; // the questions, painted line by line; its tests read it

    void Image1Click();

protected:
    void FormPaint(Canvas &canvas) override;

private:
    // Each control's object name is its member's name.
    PictureControl *Image1; // "далее"
    PictureControl *Image2; // the silhouette picture
};

extern ScreenSlot<TvoprForm> voprForm;
