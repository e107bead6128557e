// SPDX-License-Identifier: GPL-3.0-or-later
// The initial-speed screen of stage 3.
#pragma once

#include <QPoint>
#include <QRect>

#include "screens/shell/runresettable.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <QStringList>

class QLineEdit;

// Where the speed screen's controls stand, in client pixels; the screen and its tests share it.
namespace skor_layout {
inline constexpr QPoint kDalee{688, 536};            // Image1
inline constexpr QPoint kCalculatorLink{400, 280};   // Label1
inline constexpr QRect kFormulas{328, 136, 381, 40}; // Image2
inline constexpr QRect kScene{40, 192, 199, 360};    // Image3
inline constexpr QRect kEdit1{456, 240, 49, 21};
} // namespace skor_layout

class TskorForm : public ScreenForm, public RunResettable
{
    Q_OBJECT
public:
    TskorForm();

    void Image1Click();
    void Label1Click();

    // This screen's share of the reset of the run: its entry fields emptied.
    void ResetForNewRun() override;

protected:
    void FormShow() override;
    void FormPaint(Canvas &canvas) override;

private:
    // Each control's object name is its member's name.
    PictureControl *Image1;  // "далее"
    TextLabel *Label1;       // "вызов калькулятора"
    PictureControl *Image2;  // the formulas (2) and (3)
    PictureControl *Image3;  // the illustration
    const QStringList Memo1; // the instruction, painted line by line
    QLineEdit *Edit1;        // the pupil's mean initial speed
};

extern ScreenSlot<TskorForm> skorForm;
