#include "app/screenset.h"

#include "app/errUnit.h"
#include "bench/stolUnit.h"
#include "calcscreens/grafUnit.h"
#include "calcscreens/skorUnit.h"
#include "calculator/calcUnit.h"
#include "finale/finalUnit.h"
#include "info/Unit1.h"
#include "info/Unit2.h"
#include "info/Unit3.h"
#include "info/oforUnit.h"
#include "info/voprUnit.h"
#include "lab/Unit4.h"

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
