#include "app/screenset.h"

#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/calculator/calcUnit.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/oforUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/voprUnit.h"
#include "screens/shell/errUnit.h"
#include "screens/shell/programtitle.h"
#include "screens/workplan/Unit4.h"

void CreateScreens()
{
    Form1 = new TForm1;
    Form1->setMainWindow(true);
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    errForm = new TerrForm;
    stolForm = new TstolForm;
    calcForm = new TcalcForm;
    skorForm = new TskorForm;
    grafForm = new TgrafForm;
    voprForm = new TvoprForm;
    finalForm = new TfinalForm;
    oforForm = new ToforForm;

    // Window lists and switchers show every screen and the message window under the program's window
    // text (the screens are borderless, so only they show it); the calculator's caption stays empty.
    for (ScreenForm *s : std::initializer_list<ScreenForm *>{Form1, Form2, Form3, Form4, errForm, stolForm,
                                                             skorForm, grafForm, voprForm, finalForm, oforForm})
        s->setWindowTitle(ProgramTitle());

    // The links the screens cannot make themselves without including one another.
    Form4->stageScreens = {stolForm, stolForm, skorForm, grafForm, voprForm};
    Form4->backScreen = oforForm;
    Form4->runShares = {stolForm, skorForm, grafForm};
    // The title screen lies beneath the results: after "заново" its strip is held and it is painted afresh.
    QObject::connect(finalForm, &TfinalForm::backToTitle, Form1, &TForm1::HoldAndRepaint);
}

template <typename T> static void Destroy(T *&screen)
{
    delete screen;
    screen = nullptr;
}

void DestroyScreens()
{
    // Modal windows may have been parented to a screen; destroy them first.
    Destroy(errForm);
    Destroy(calcForm);
    Destroy(oforForm);
    Destroy(finalForm);
    Destroy(voprForm);
    Destroy(grafForm);
    Destroy(skorForm);
    Destroy(stolForm);
    Destroy(Form4);
    Destroy(Form3);
    Destroy(Form2);
    Destroy(Form1);
}
