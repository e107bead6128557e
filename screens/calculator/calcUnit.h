// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen calculator window: the body picture, twenty picture keys, the display box.
#pragma once

#include "core/calcregisters.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>

class QPushButton;

// Where the calculator's controls stand, in client pixels; the window and its tests share it. The keys
// stand at TcalcForm::KeyPlace.
namespace calc_layout {
inline constexpr QSize kClient{194, 219};
inline constexpr QPoint kPosition{232, 116};       // from the title screen's client origin
inline constexpr QRect kDisplay{17, 33, 156, 17};  // Memo1
inline constexpr QRect kMaker{112, 192, 57, 13};   // Label1, "2005,Rulta"
inline constexpr QRect kNoneButton{16, 58, 25, 7}; // BitBtn_none
} // namespace calc_layout

// The display box: one right-aligned line whose typed characters pass through the window's key rule.
class CalcDisplayBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit CalcDisplayBox(QWidget *parent);
    // Decides on each typed character: kept, replaced, or dropped (set to the null character).
    std::function<void(QChar &)> keyPress;
    // Called after a key has changed the text.
    std::function<void()> edited;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TcalcForm : public ScreenForm
{
    Q_OBJECT
public:
    TcalcForm();

    static constexpr int kKeyWidth = 25;
    static constexpr int kKeyHeight = 18;
    static constexpr int kKeys = 20;
    // The place of key i (its normal face is i, its pressed face 20 + i).
    static QPoint KeyPlace(int i) { return QPoint(20 + 32 * (i % 5), 80 + 24 * (i / 5)); }

    // The object name of key i in face order: "Image_7" "Image_8" "Image_9" "Image_bk" "Image_ce" /
    // "Image_4" … "Image_kor" "Image_ob" / "Image_1" … "Image_pl" "Image_min" / "Image_0" "Image_zpt"
    // "Image_rav" "Image_um" "Image_del".
    static const char *KeyName(int i);

    // The registers belong to the program: they outlive every opening of the window.
    CalcRegisters &registers() { return registers_; }

    void CalcAddDigit(const QString &digit);
    void CalcOperate(CalcOperation code);
    // Draws face `face` of the key image list at (x, y), its corners masked.
    void CalcDrawKey(int x, int y, int face);
    int shownFace(int key) const { return shownFaces_[size_t(key)]; }

    void Image_zptClick();
    void Image_bkClick();
    void Image_ceClick();
    void Image_korClick();
    void Image_obClick();
    void Image_ravClick() { CalcOperate(CalcOperation::Equals); }
    void Image_plClick() { CalcOperate(CalcOperation::Plus); }
    void Image_minClick() { CalcOperate(CalcOperation::Minus); }
    void Image_umClick() { CalcOperate(CalcOperation::Times); }
    void Image_delClick() { CalcOperate(CalcOperation::Divide); }
    void Memo1KeyPress(QChar &key);

    // Refused operation keys since start-up (each one also sounds the system beep).
    int beepCount() const { return beeps_; }

protected:
    void FormShow() override;
    void FormHide() override;
    void FormPaint(Canvas &canvas) override;
    void FormKeyPress(QChar &key) override;

private:
    // Runs a key's rule on the registers: the box's text goes in (the keyboard may have edited it),
    // the display comes out.
    void runKey(const std::function<void()> &rule);
    void showDisplay();
    void tellDisplay();
    void beep();
    void rangeErrorBox(const QString &text);
    void failureReport(const QString &text);

    // Each control's object name is its member's name.
    CalcDisplayBox *Memo1 = nullptr;
    TextLabel *Label1 = nullptr;
    QPushButton *BitBtn_none = nullptr;
    // The key areas in face order: 7 8 9 Bk CE / 4 5 6 √ 1/x / 1 2 3 + − / 0 , = × :
    std::array<PictureControl *, kKeys> keys{};
    PictureControl *Image_7, *Image_8, *Image_9, *Image_bk, *Image_ce;
    PictureControl *Image_4, *Image_5, *Image_6, *Image_kor, *Image_ob;
    PictureControl *Image_1, *Image_2, *Image_3, *Image_pl, *Image_min;
    PictureControl *Image_0, *Image_zpt, *Image_rav, *Image_um, *Image_del;

    CalcRegisters registers_;
    // The 40 key faces: 0-19 normal, 20-39 pressed; decoded on the first painting.
    std::array<QPixmap, 2 * kKeys> ImageList1;
    QPixmap body_;
    std::array<int, kKeys> shownFaces_{};
    int beeps_ = 0;
};

extern ScreenSlot<TcalcForm> calcForm;

// "вызов калькулятора" of the computing screens: shows the calculator modally and returns when it closes.
void ShowCalculator();
