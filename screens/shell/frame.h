// SPDX-License-Identifier: GPL-3.0-or-later
// What every full screen shares: the common painting (background and border steps) and the picture
// buttons.
#pragma once

#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/textlabel.h"

// PaintScreenFrame: the common painting of a full screen, in the two steps its paint handler calls.
namespace PaintScreenFrame {
// Background step: the background picture stretched over the whole screen; the brush is clear after it.
void BackgroundStep(Canvas &canvas);
// Border step: a yellow one-pixel outline of the client area (its outermost ring of pixels).
void BorderStep(Canvas &canvas, int clientWidth = screenWidth, int clientHeight = screenHeight);
} // namespace PaintScreenFrame

// The background picture of the picture-frame screens, scaled once to the screen size.
const QPixmap &ScreenBackground();
// Uses the given picture (the title screen's hidden holder) as the background from now on.
void SetScreenBackgroundPicture(const QImage &picture);

// The "вызов калькулятора" link of the computing screens: aqua "Times New Roman" 14 points in a 161×21
// label with the hand cursor, on the form's navy when `opaque`, else on a clear background.
TextLabel *MakeCalculatorLink(QWidget *parent, int left, int top, bool opaque);

enum class NavWord { Dalee, Nazad, Vyhod, Zanovo };
QImage NavButtonPicture(NavWord word);
// The word the button's picture shows.
QString NavButtonText(NavWord word);
// A picture button: the word's bitmap, transparent, with the hand cursor, at its place; for the
// keyboard and screen readers a push button named by its word.
PictureControl *MakeNavButton(QWidget *parent, NavWord word, int left, int top);
