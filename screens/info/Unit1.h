// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen and main window: the name of the work, its topic, and a ball rolling along the heading.
#pragma once

#include "toolkit/formtimer.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"

#include <QPoint>
#include <QRect>

class StripLayer;

// Where the title's controls stand, in client pixels; the screen and its tests share it.
namespace title_layout {
inline constexpr QRect kBackgroundHolder{320, 240, 73, 57}; // fonImage, hidden
inline constexpr QRect kBallHolder{224, 288, 35, 35};       // shImage, hidden
inline constexpr QPoint kDalee{688, 536};                   // Image1
inline constexpr QPoint kVyhod{688, 24};                    // Image2
} // namespace title_layout

class TForm1 : public ScreenForm
{
    Q_OBJECT
public:
    TForm1();

    // The strip should run; set on activation, cleared by "далее" (and by whoever holds the strip).
    bool ballRolling = false;

    void Image1Click();
    void Image2Click();
    void Timer1Timer();
    void RollBallStrip();

    // "заново" of the results screen: the strip is held and the screen painted afresh.
    void HoldAndRepaint();

    bool stripRunning() const { return stripRunning_; }
    int stripStep() const { return stripStep_; }

    static constexpr int kStripLeft = 100, kStripTop = 115, kStripWidth = 600, kStripHeight = 35;
    static constexpr int kStripSteps = 161; // ball left edge at 100 + 3 * step, step 0 .. 160
    // One frame lasts at least 5 ms by the tick counter; the counter the work was designed on ticks
    // every 15.6 ms, so a frame took 16 ms and the ball crosses the heading in about 2.6 s.
    static constexpr int kStripFrameMs = 16;

signals:
    // A frame of the strip has just been put on the screen, the ball at 100 + 3 * step.
    void stripFramePut(int step);

protected:
    void FormShow() override;
    void FormPaint(Canvas &canvas) override;
    void FormActivate() override;
    void FormKeyPress(QChar &key) override;

private:
    // Removes the strip's last frame from the screen, as a fresh painting of the screen does.
    void clearStrip();

    // Each control's object name is its member's name.
    PictureControl *fonImage; // hidden holder of the background picture of all picture-frame screens
    PictureControl *shImage;  // hidden holder of the rolling ball
    PictureControl *Image1;   // "далее"
    PictureControl *Image2;   // "выход"
    FormTimer *Timer1;        // starts the strip 500 ms after activation

    StripLayer *stripLayer_ = nullptr; // where the strip's frames are put, above everything else
    bool stripRunning_ = false;
    int stripStep_ = 0;
};

extern ScreenSlot<TForm1> Form1;
