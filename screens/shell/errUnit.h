// SPDX-License-Identifier: GPL-3.0-or-later
// The message window: every refusal and notice of the lab work is shown here, modally.
#pragma once

#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

class TerrForm : public ScreenForm
{
    Q_OBJECT
public:
    TerrForm();

    // Puts the message into the window and shows it modally: ShowErr.
    void ShowMessage(const QString &text);

    void Image2Click();

protected:
    void FormPaint(Canvas &canvas) override;
    void FormKeyPress(QChar &key) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Each control's object name is its member's name.
    PictureControl *Image1; // the pen-nib picture
    TextLabel *Label1;      // the message, wrapped
    PictureControl *Image2; // "далее"
};

extern ScreenSlot<TerrForm> errForm;

// Puts the text into the message window and shows it modally; returns when the pupil has closed it.
// Called while the window is already up, it shows the newer text and returns with the same close.
void ShowErr(const QString &text);
