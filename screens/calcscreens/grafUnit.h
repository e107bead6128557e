// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory screen of stage 4.
#pragma once

#include "core/stagerules.h"
#include "screens/shell/runresettable.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <QStringList>
#include <array>

class QLineEdit;

class TgrafForm : public ScreenForm, public RunResettable
{
    Q_OBJECT
public:
    TgrafForm();

    static constexpr int kFields = kCoordinateFields;

    // Edit1 .. Edit5: x at t = 0 .. 0,2 s; Edit6 .. Edit10: y at the same instants.
    QLineEdit *EditN(int n) const { return Edit.at(size_t(n - 1)); } // n = 1..10

    void Image1Click();
    void Label1Click();

    // This screen's share of the reset of the run: its entry fields emptied.
    void ResetForNewRun() override;

    // The entry fields' background: the light grey of an inactive caption's text on the classic
    // desktop scheme, for which there is no system colour here.
    static QColor FieldColor() { return {212, 208, 200}; }

protected:
    void FormPaint(Canvas &canvas) override;

private:
    void DrawAxes(Canvas &c);
    void DrawEntryTable(Canvas &c);

    // Each control's object name is its member's name; the fields are "Edit1" .. "Edit10".
    PictureControl *Image1;  // "далее"
    TextLabel *Label1;       // "вызов калькулятора"
    PictureControl *Image2;  // the formulas (4) and (5)
    PictureControl *Image3;  // hidden holder of the cannon, which the painting draws itself
    PictureControl *Image4;  // the ball at the end of the example curve
    const QStringList Memo1; // the instruction, painted line by line
    // Edit1 .. Edit5: x at t = 0 .. 0,2 s; Edit6 .. Edit10: y at the same instants.
    std::array<QLineEdit *, kFields> Edit{};
};

extern ScreenSlot<TgrafForm> grafForm;
