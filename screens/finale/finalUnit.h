// The results screen and finale: the true value and permitted error of every measured quantity beside the
// pupil's own answer, under a boy in front of whom a ball keeps bouncing.
#pragma once

#include "core/bounce.h"
#include "toolkit/formtimer.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"

#include <QImage>
#include <QList>

class PaintedText;

class TfinalForm : public ScreenForm
{
    Q_OBJECT
public:
    TfinalForm();
    ~TfinalForm() override;

    PictureControl *Image1; // hidden holder of the boy picture, which the painting draws itself
    PictureControl *Image2; // hidden holder of the three ball cells
    PictureControl *Image3; // the invisible corner square that ends the program
    PictureControl *Image4; // "заново"
    FormTimer *Timer1;       // the bounce, every 80 ms from creation to exit

    void Image3Click();
    void Image4Click();
    void Timer1Timer();

    const BounceCycle &bounce() const { return bounce_; }

signals:
    // "заново" has closed the screen: the title beneath is what the pupil sees next.
    void backToTitle();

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
    void FormPaint(Canvas &canvas) override;

private:
    // The table's rows for screen readers, one text a row, as the ledger holds them now.
    void describeTable();
    QList<PaintedText *> rowTexts_;
    void FormCreate();
    void FormDestroy();
    void PutColumnOnScreen();

    BounceCycle bounce_;
    QImage finaleBack;   // columns 110 .. 139 of the boy picture, the bare background of the column
    QImage finaleBuffer; // where a frame of the column is composed
    QImage finaleSprite; // the current ball cell; its bottom-left colour is transparent
};

extern TfinalForm *finalForm;
