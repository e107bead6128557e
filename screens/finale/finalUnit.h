// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen and finale: the true value and permitted error of every measured quantity beside the
// pupil's own answer, under a boy in front of whom a ball keeps bouncing.
#pragma once

#include "core/bounce.h"
#include "toolkit/formtimer.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <QImage>
#include <QList>

class PaintedText;

class TfinalForm : public ScreenForm
{
    Q_OBJECT
public:
    TfinalForm();
    ~TfinalForm() override;

    void Image3Click();
    void Image4Click();
    void Timer1Timer();

    const BounceCycle &bounce() const { return bounce_; }
    // The timers' clock time from which the bounce counts its ticks (by default the screen's creation):
    // the cycle stands where an 80 ms timer running since then would have left it.
    // Set before the first tick; the cycle starts there afresh.
    void setBounceOrigin(qint64 clockMs);

    // A run reaches this screen complete when all five stages are done and its fourteen quantities
    // are in the ledger.
    static constexpr int kCompleteRunStages = 5, kCompleteRunLines = 56;
    // A message about the run's report for the message window: shown at once while this screen is up,
    // else the next time it shows.
    void ShowReportMessage(const QString &text);
    // A line under the table about the run's report (why it was not saved), for the teacher the pupil
    // calls over; empty hides it, and so does "заново".
    void ShowReportNote(const QString &text);

signals:
    // "заново" has closed the screen: the title beneath is what the pupil sees next.
    void backToTitle();
    // The screen has been shown after a complete run; it knows nothing of what listens.
    void completeRunShown();

public:
    static constexpr int kTimerMs = 80;
    // The boy is drawn at (90, 25); the ball bounces in its columns 110 .. 139, that is at x 200 .. 229.
    static constexpr int kBoyLeft = 90, kBoyTop = 25;
    static constexpr int kColumnSource = 110, kColumnWidth = 30, kColumnHeight = 120;
    static constexpr int kColumnLeft = kBoyLeft + kColumnSource, kColumnTop = kBoyTop;
    // Rows of the table: row i at y = kFirstRowTop + kRowPitch * i.
    static constexpr int kFirstRowTop = 195, kRowPitch = 18;

protected:
    void FormShow() override;
    void FormHide() override;
    void FormPaint(Canvas &canvas) override;

private:
    // Each control's object name is its member's name.
    PictureControl *Image1; // hidden holder of the boy picture, which the painting draws itself
    PictureControl *Image2; // hidden holder of the three ball cells
    PictureControl *Image3; // the invisible corner square that ends the program
    PictureControl *Image4; // "заново"
    FormTimer *Timer1;      // the bounce, every 80 ms while the screen is shown
    TextLabel *ReportNote;  // why the run's report was not saved, else hidden

    // The table's rows for screen readers, one text a row, as the ledger holds them now.
    void describeTable();
    QList<PaintedText *> rowTexts_;
    void FormCreate();
    void FormDestroy();
    void PutColumnOnScreen();
    void ResumeBounce();

    BounceCycle bounce_;
    QString pendingMessage_;
    qint64 bounceOrigin_ = 0;
    qint64 ticksDrawn_ = 0; // ticks since the origin that the cycle has taken
    QImage finaleBack;      // columns 110 .. 139 of the boy picture, the bare background of the column
    QImage finaleBuffer;    // where a frame of the column is composed
    QImage finaleSprite;    // the current ball cell; its bottom-left colour is transparent
};

extern ScreenSlot<TfinalForm> finalForm;
