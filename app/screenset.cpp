// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenset.h"

#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/calculator/calcUnit.h"
#include "screens/finale/finalUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/shell/errUnit.h"
#include "screens/shell/nameUnit.h"
#include "screens/shell/programtitle.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/formtimer.h"
#include "toolkit/labwindow.h"

#include <type_traits>
#include <vector>

namespace {
bool g_linked = false;
std::vector<std::function<void(TfinalForm *)>> g_resultsUsers;
std::vector<std::function<void(TForm4 *)>> g_planUsers;
qint64 g_startedAt = 0; // the timers' clock at start-up, when every screen would have been created

template <typename T> RunResettable *IfCreated(ScreenSlot<T> &slot)
{
    return slot.ifCreated();
}

// Window lists and switchers show every screen and the message window under the program's window text
// (the screens are borderless, so only they show it); the calculator's caption stays empty.
template <typename T> void Titled(ScreenSlot<T> &slot, std::type_identity_t<std::function<void(T *)>> links = {})
{
    slot.onCreated([links = std::move(links)](T *screen) {
        screen->setWindowTitle(ProgramTitle());
        if (links)
            links(screen);
    });
}

void MakeLinks()
{
    g_startedAt = FormTimer::ClockMs();
    if (g_linked)
        return;
    g_linked = true;
    Titled(Form1, [](TForm1 *title) { title->setMainWindow(true); });
    Titled(Form2);
    Titled(Form3);
    // The links the screens cannot make themselves without including one another; each screen is
    // created when first asked for.
    Titled(Form4, [](TForm4 *plan) {
        plan->stageScreens = {[] { return stolForm.get(); }, [] { return stolForm.get(); },
                              [] { return skorForm.get(); }, [] { return grafForm.get(); },
                              [] { return voprForm.get(); }};
        plan->backScreen = [] { return oforForm.get(); };
        plan->runShares = {[] { return IfCreated(stolForm); }, [] { return IfCreated(skorForm); },
                           [] { return IfCreated(grafForm); }};
        for (const auto &use : g_planUsers)
            use(plan);
    });
    Titled(errForm);
    Titled(nameForm);
    Titled(stolForm);
    Titled(skorForm);
    Titled(grafForm);
    Titled(voprForm);
    Titled(finalForm, [](TfinalForm *results) {
        // The bounce is where it would be had it run since start-up.
        results->setBounceOrigin(g_startedAt);
        // The title screen lies beneath the results: after "заново" its strip is held and it is painted afresh.
        QObject::connect(results, &TfinalForm::backToTitle, Form1, &TForm1::HoldAndRepaint);
        for (const auto &use : g_resultsUsers)
            use(results);
    });
    Titled(oforForm);
}
} // namespace

void WhenResultsScreenExists(std::function<void(TfinalForm *)> use)
{
    if (TfinalForm *results = finalForm.ifCreated())
        use(results);
    g_resultsUsers.push_back(std::move(use)); // and every results screen created after a destroy
}

void WhenWorkPlanExists(std::function<void(TForm4 *)> use)
{
    if (TForm4 *plan = Form4.ifCreated())
        use(plan);
    g_planUsers.push_back(std::move(use));
}

void StartScreens()
{
    MakeLinks();
    Form1.get();
}

void CreateScreens()
{
    StartScreens();
    Form2.get();
    Form3.get();
    Form4.get();
    errForm.get();
    stolForm.get();
    calcForm.get();
    skorForm.get();
    grafForm.get();
    voprForm.get();
    finalForm.get();
    oforForm.get();
}

void DestroyScreens()
{
    nameForm.destroy();
    errForm.destroy();
    calcForm.destroy();
    oforForm.destroy();
    finalForm.destroy();
    voprForm.destroy();
    grafForm.destroy();
    skorForm.destroy();
    stolForm.destroy();
    Form4.destroy();
    Form3.destroy();
    Form2.destroy();
    Form1.destroy();
    LabWindow::Release();
}
