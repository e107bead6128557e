// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/info/Unit3.h"

#include "screens/info/Unit2.h"
#include "screens/info/oforUnit.h"
#include "screens/shell/frame.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"

#include <QApplication>

// Lists the equipment beside pictures of it, between the aims and the report layout. The
// constructor places the pictures and seven empty labels, and FormShow fills in the captions each
// time the screen is shown. FormPaint draws just the background, heading and border, because the
// list and the pictures are child controls. Either button opens the neighbouring screen and then
// closes this one.
ScreenSlot<TForm3> Form3;

namespace {
ScreenForm::Options EquipmentOptions()
{
    ScreenForm::Options o;
    o.formColor = QApplication::palette().color(QPalette::Button); // covered by the painting
    o.paintingCoversClient = true;
    return o;
}

// No width or height is passed, so a caller chooses just the position, the asset and whether the
// picture is transparent.
PictureControl *Picture(QWidget *parent, int left, int top, const char *asset, bool transparent)
{
    auto *pic = new PictureControl(parent, left, top);
    pic->setTransparent(transparent);
    pic->setPictureFile(QString::fromLatin1(asset));
    return pic;
}

const QString kHeading = QStringLiteral(u"Оборудование:");

// The label starts with an empty caption; FormShow supplies the text. Callers step the top by 32
// pixels a row, from 168 for Label1.
TextLabel *ListLabel(QWidget *parent, int top)
{
    return new TextLabel(parent, 96, top, QString(), MakeFont(QStringLiteral("Times New Roman"), 24), clr::aqua);
}
} // namespace

TForm3::TForm3() : ScreenForm(EquipmentOptions())
{
    // Creation order is stacking order: the ruler over the sheet, the box over the ruler and the
    // calculator, the chute over the ball.
    calcImage = Picture(this, 560, 304, "eq_calc.png", false);
    calcImage->setObjectName(QStringLiteral("calcImage"));
    listImage = Picture(this, 320, 480, "eq_list.png", true);
    listImage->setObjectName(QStringLiteral("listImage"));
    Image1 = MakeNavButton(this, NavWord::Nazad, 688, 24);
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TForm3::Image1Click);
    Image2 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &PictureControl::clicked, this, &TForm3::Image2Click);
    Label1 = ListLabel(this, 168);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = ListLabel(this, 200);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = ListLabel(this, 232);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = ListLabel(this, 264);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = ListLabel(this, 296);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 = ListLabel(this, 328);
    Label6->setObjectName(QStringLiteral("Label6"));
    vlinImage = Picture(this, 24, 56, "eq_vlin.png", false);
    vlinImage->setObjectName(QStringLiteral("vlinImage"));
    sharImage = Picture(this, 234, 416, "eq_shar.png", true);
    sharImage->setObjectName(QStringLiteral("sharImage"));
    lotokImage = Picture(this, 128, 416, "eq_lotok.png", true);
    lotokImage->setObjectName(QStringLiteral("lotokImage"));
    glinImage = Picture(this, 128, 520, "eq_glin.png", false);
    glinImage->setObjectName(QStringLiteral("glinImage"));
    // This picture and calcImage are left out of apparatus(). The other five equipment pictures
    // are handed to the bench through it, so a changed asset for one of those shows up there too.
    penalImage = Picture(this, 536, 480, "eq_penal.png", true);
    penalImage->setObjectName(QStringLiteral("penalImage"));
    // Made last, yet it continues the rows of the list: 168 + 32 * 6 = 360, one step below Label6
    // at 328. Being last also stacks it above the pictures.
    Label7 = ListLabel(this, 360);
    Label7->setObjectName(QStringLiteral("Label7"));

    setAccessibleName(QStringLiteral(u"Оборудование"));
    // The heading alone is registered here, as it is the one text this screen paints itself.
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 36), {{100, 100, kHeading}});
}

// Captions are set afresh on every show, so wording changed elsewhere would last just until the
// next one. Edit the list here and not in the constructor.
void TForm3::FormShow()
{
    Label1->setCaption(QStringLiteral(u"- линейка измерительная;"));
    Label2->setCaption(QStringLiteral(u"- лоток для пуска шарика с толкателем;"));
    Label3->setCaption(QStringLiteral(u"- шарик;"));
    Label4->setCaption(QStringLiteral(u"- лист бумаги 200 x 300 мм.;"));
    Label5->setCaption(QStringLiteral(u"- лист бумаги для фиксации падения шарика;"));
    Label6->setCaption(QStringLiteral(u"- пенал для приема шарика;"));
    Label7->setCaption(QStringLiteral(u"- калькулятор;"));
}

void TForm3::FormPaint(Canvas &c)
{
    // The background goes first, since it would cover a heading drawn before it.
    PaintScreenFrame::BackgroundStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 36, clr::yellow);
    c.textOut(100, 100, kHeading);
    PaintScreenFrame::BorderStep(c);
}

void TForm3::Image1Click()
{
    // The aims screen closed itself on the way here, so it has to be shown again and is not simply
    // uncovered.
    Form2->ShowScreen();
    CloseScreen();
}

void TForm3::Image2Click()
{
    oforForm->ShowScreen();
    CloseScreen();
}
