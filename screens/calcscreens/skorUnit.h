// SPDX-License-Identifier: GPL-3.0-or-later
// The initial-speed screen of stage 3.
#pragma once

#include "screens/shell/runresettable.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <QStringList>

class QLineEdit;

class TskorForm : public ScreenForm, public RunResettable
{
    Q_OBJECT
public:
    TskorForm();

    PictureControl *Image1;  // "далее"
    TextLabel *Label1;       // "вызов калькулятора"
    PictureControl *Image2;  // the formulas (2) and (3)
    PictureControl *Image3;  // the illustration
    const QStringList Memo1; // the instruction, painted line by line
    QLineEdit *Edit1;        // the pupil's mean initial speed

    void Image1Click();
    void Label1Click();

    // This screen's share of the reset of the run: its entry fields emptied.
    void ResetForNewRun() override;

protected:
    void FormShow() override;
    void FormPaint(Canvas &canvas) override;
};

extern ScreenSlot<TskorForm> skorForm;
