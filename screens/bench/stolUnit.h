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

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

class QLineEdit;
class QPushButton;
class FormTimer;

// Where the bench's controls and paintings stand, in client pixels: the screen is built from this table
// and its tests sample the same places.
namespace stol_layout {
inline constexpr QRect kRim{652, 464, 130, 11};   // Image2, back rim of the catch box
inline constexpr QSize kBall{33, 33};             // sharImage
inline constexpr int kBallAboveChute = 1;         // the ball as the chute is placed
inline constexpr QRect kSheet{512, 472, 139, 87}; // listImage; the sheet is painted there
inline constexpr QSize kChute{140, 59};           // lotokImage
inline constexpr QRect kVerticalRuler{30, 10, 30, 500};
inline constexpr QRect kHorizontalRuler{200, 510, 512, 30};
inline constexpr QRect kFormula{456, 136, 106, 35};                          // f1Image
inline constexpr QPoint kCalculatorLink{432, 246};                           // Label1
inline constexpr QRect kCalculatorFrame{QPoint(420, 244), QPoint(601, 271)}; // painted round Label1
inline constexpr int kCounterLeft = 134;                                     // Label2, the launch counter
inline constexpr int kCounterAboveChute = 8;
inline constexpr QRect kLandingMark{88, 8, 4, 3};    // tochImage
inline constexpr QRect kBoxFront{652, 475, 130, 47}; // penalImage
inline constexpr QRect kRod{104, 8, 4, 15};          // tolImage
inline constexpr QPoint kDalee{688, 536};            // Image1
inline constexpr QRect kEdit1{616, 315, 49, 21};
inline constexpr QRect kPuskButton{604, 64, 73, 25};
inline constexpr int kInstructionLeft = 300; // Memo1 and Memo2, one line every kLineStep
inline constexpr int kLineStep = 18;
// The range table: its frame, the line under the heads and one column per launch and the mean.
inline constexpr QRect kRangeTable{QPoint(280, 175), QPoint(740, 235)};
inline constexpr int kRangeHeadLine = 215;
inline constexpr int kRangeColumn = 42;
} // namespace stol_layout

class TstolForm : public ScreenForm, public RunResettable
{
    Q_OBJECT
public:
    TstolForm();

    // The controls' handlers, also driven by the benchmarks and the gallery.
    void Image1Click();
    void Label1Click();
    void lotokImageMouseDown(Qt::MouseButton button, QPoint pos);
    void lotokImageMouseMove(QPoint pos);
    void lotokImageMouseUp(Qt::MouseButton button, QPoint pos);
    // Up and Down move the chute by 1 mm, Page Up and Page Down by 10 mm, as a drag would.
    void lotokImageKeyDown(int key);
    void puskButtonClick();
    // The launch delay's tick: counts the launch and runs the flight, polet.
    void Timer1Timer();
    void polet();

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
    void DrawRangeTable(Canvas &canvas);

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
    // Says where the launch's mark lies on the ruler and keeps the reading on the range table's text.
    void tellMarkReading(int offset);

    // In stacking order, bottom to top; each control's object name is its member's name.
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
    FormTimer *Timer1;          // one-shot launch delay

    bool dragActive_ = false;
    int dragStartY_ = 0;
    int flightX_ = 0;
    int flightY_ = 0;
    unsigned run_ = 0; // raised by every reset, so animations of an earlier run stop
    launch::LaunchRandom random_;
    QList<class PaintedText *> texts_; // the instruction lines and the range table, for screen readers
    QStringList readings_;             // the marks of this stage's launches as read on the ruler
};

extern ScreenSlot<TstolForm> stolForm;
