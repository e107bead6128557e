// SPDX-License-Identifier: GPL-3.0-or-later
// The equipment of the work, with a still life of the apparatus the bench uses.
#pragma once

#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

class TForm3 : public ScreenForm
{
    Q_OBJECT
public:
    TForm3();

    // The apparatus's pictures, which the bench takes over at every show.
    struct Apparatus
    {
        const PictureControl &vlinImage, &listImage, &glinImage, &lotokImage, &sharImage;
    };
    Apparatus apparatus() const { return {*vlinImage, *listImage, *glinImage, *lotokImage, *sharImage}; }

    void Image1Click();
    void Image2Click();

protected:
    void FormShow() override;
    void FormPaint(Canvas &canvas) override;

private:
    // Each control's object name is its member's name.
    PictureControl *calcImage;
    PictureControl *listImage;
    PictureControl *Image1; // "назад"
    PictureControl *Image2; // "далее"
    TextLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    PictureControl *vlinImage;
    PictureControl *sharImage;
    PictureControl *lotokImage;
    PictureControl *glinImage;
    PictureControl *penalImage;
    TextLabel *Label7;
};

extern ScreenSlot<TForm3> Form3;
