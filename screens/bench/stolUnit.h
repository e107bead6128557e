// SPDX-License-Identifier: GPL-3.0-or-later
// The experiment bench of stages 1 and 2: the chute placed beside the ruler, ten animated launches
// onto the sheet, and the completion of both stages.
#pragma once

#include "core/launchmath.h"
#include "screens/shell/runresettable.h"
#include "toolkit/formtimer.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <QStringList>

class QLineEdit;
class QPushButton;
class FormTimer;

class TstolForm : public ScreenForm, public RunResettable
{
    Q_OBJECT
public:
    TstolForm();

    // In stacking order, bottom to top.
    PictureControl *Image2;     // back rim of the catch box
    PictureControl *sharImage;  // the ball
    PictureControl *listImage;  // holder of the sheet picture, never shown
    PictureControl *lotokImage; // the chute
    PictureControl *vlinImage;  // vertical ruler
    PictureControl *glinImage;  // horizontal ruler
    PictureControl *f1Image;    // the fall-time formula
    TextLabel *Label1;          // "вызов калькулятора"
    TextLabel *Label2;          // the launch counter
    PictureControl *tochImage;  // holder of the landing-mark picture, never shown
    PictureControl *penalImage; // front of the catch box
    PictureControl *tolImage;   // holder of the pusher-rod picture, never shown
    PictureControl *Image1;     // "далее"
    const QStringList Memo1;    // the instruction of stage 1, painted line by line
    QLineEdit *Edit1;           // the pupil's answer
    const QStringList Memo2;    // the instruction of stage 2
    QPushButton *puskButton;    // "ПУСК"
    FormTimer *Timer1;           // one-shot launch delay

    void Image1Click();
    void Label1Click();
    void lotokImageMouseDown(Qt::MouseButton button, QPoint pos);
    void lotokImageMouseMove(QPoint pos);
    void lotokImageMouseUp(Qt::MouseButton button, QPoint pos);
    // Up and Down move the chute by 1 mm, Page Up and Page Down by 10 mm, as a drag would.
    void lotokImageKeyDown(int key);
    void puskButtonClick();
    void Timer1Timer();
    void polet();
    void DrawRangeTable(Canvas &canvas);

    // The bench's share of the reset of the run: the apparatus back at its start, entries emptied.
    void ResetForNewRun() override;
    // The bench's share of preparing stage 2.
    void PrepareLaunches() override;

    int chuteTop() const;
    bool dragActive() const { return dragActive_; }
    launch::LaunchRandom &launchRandom() { return random_; }

signals:
    void rodFramePut(int left); // one frame of the pusher animation is on the screen
    void flightEnded();         // a launch's ball has come to rest

protected:
    void FormShow() override;
    void FormPaint(Canvas &canvas) override;

private:
    void setChuteTop(int top);
    void moveBall(int left, int top);
    // The rod's frames vanish where the screen is next repainted; the landing marks stay until the reset.
    enum class Drawing { UntilRepaint, Lasting };
    void putOnScreen(int left, int top, const QPixmap &picture, Drawing kind);
    // True when the run the animation began in is gone (reset) or the program is ending.
    bool animationCancelled(unsigned run) const;
    // What screen readers are told of the stage: the window's and the entry's names, the texts.
    void describeStage();
    void tellChuteHeight();

    bool dragActive_ = false;
    int dragStartY_ = 0;
    int flightX_ = 0;
    int flightY_ = 0;
    unsigned run_ = 0; // raised by every reset, so animations of an earlier run stop
    launch::LaunchRandom random_;
    QList<class PaintedText *> texts_; // the instruction lines and the range table, for screen readers
};

extern ScreenSlot<TstolForm> stolForm;
