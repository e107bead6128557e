// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's name window: before the first stage of a run, when reports are on, the pupil types a
// surname and name and a class, so the teacher's report names who did the work even where one account
// serves the whole room. Shown modally, like the message window.
#pragma once

#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

class QLineEdit;

struct PupilName
{
    QString name;        // surname and name, blanks tidied
    QString schoolClass; // "9Б"
};

class TnameForm : public ScreenForm
{
    Q_OBJECT
public:
    TnameForm();

    static constexpr int kNameLength = 60, kClassLength = 6;

    // Shows the window modally with `pupil` filled in; true when the pupil has gone on with both fields
    // filled (`pupil` then holds them), false when the window was closed with Esc (`pupil` unchanged).
    bool Ask(PupilName *pupil);

    // "далее": goes on when both fields are filled, else says which one is missing and stays.
    void Image2Click();

protected:
    void FormPaint(Canvas &canvas) override;
    void FormKeyPress(QChar &key) override;

private:
    void say(const QString &text);

    // Each control's object name is its member's name.
    TextLabel *Label1;      // "Фамилия и имя:"
    QLineEdit *Edit1;       // the name
    TextLabel *Label2;      // "Класс:"
    QLineEdit *Edit2;       // the class
    TextLabel *Label3;      // what is missing
    PictureControl *Image2; // "далее"
    bool accepted_ = false;
};

extern ScreenSlot<TnameForm> nameForm;
