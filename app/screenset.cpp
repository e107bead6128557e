// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenset.h"

#include "core/labstate.h"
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
#include "toolkit/picturecontrol.h"
#include "toolkit/textink.h"

#include <QAccessible>
#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QTimer>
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

namespace {
// The screens in the order a run meets them; the message window is left to its first use.
const std::vector<std::function<ScreenForm *()>> &AheadOrder()
{
    static const std::vector<std::function<ScreenForm *()>> order{
        [] { return Form2.get(); },    [] { return Form3.get(); },    [] { return oforForm.get(); },
        [] { return Form4.get(); },    [] { return stolForm.get(); }, [] { return calcForm.get(); },
        [] { return skorForm.get(); }, [] { return grafForm.get(); }, [] { return voprForm.get(); },
        [] { return finalForm.get(); }};
    return order;
}

// Bands start this many rows apart and are twice as high, so that every line of text lies whole in one.
constexpr int kBand = 60;
constexpr int kBandHeight = 2 * kBand;

// Paints a screen once off the screen at its shown size, in bands of a few rows (a whole screen would
// hold 1.9 MB for a moment), so every glyph of its texts is drawn once into the glyph caches, every
// line laid out and what each line leaves kept. Text that the paint leaves out, as outside what is
// drawn, is not.
void PaintInBands(QWidget *screen)
{
    const TextInk::Ahead ahead;
    QImage band(screen->width(), kBandHeight, QImage::Format_RGB32);
    for (int top = 0; top < screen->height(); top += kBand)
        screen->render(&band, QPoint(), QRegion(0, top, screen->width(), kBandHeight));
}

// The results follow only from the questions of stage 5, and while those are shown the pupil's figures
// are known and stay as they are: the results' own painting, with their table, is done once after the
// questions' first paint. Only the screen itself is painted, not its controls: they were painted ahead
// at start-up, and its drawing layer keeps track of what it has shown.
class ResultsAhead : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            armed_ = true;
        } else if (event->type() == QEvent::Paint && armed_) {
            armed_ = false;
            // The paint runs after this filter; two turns of the loop put the work behind it.
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { paintFrom(0); }); });
        }
        return false;
    }

private:
    // One band of rows per turn of the loop, while the questions are still what the pupil sees.
    void paintFrom(int top)
    {
        TfinalForm *results = finalForm.ifCreated();
        TvoprForm *questions = voprForm.ifCreated();
        if (!results || results->isVisible() || !questions || !questions->isVisible() || QAccessible::isActive() ||
            top >= results->height())
            return;
        const TextInk::Ahead ahead;
        QImage band(results->width(), kBandHeight, QImage::Format_RGB32);
        results->render(&band, QPoint(), QRegion(0, top, results->width(), kBandHeight), QWidget::DrawWindowBackground);
        QTimer::singleShot(0, this, [this, top] { paintFrom(top + kBand); });
    }

    bool armed_ = false;
};

void PrepareFrom(size_t next)
{
    if (next >= AheadOrder().size() || !Form1.created())
        return;
    ScreenForm *screen = AheadOrder()[next]();
    // Decoded now, their pixels are ready for the screen's first paint.
    for (PictureControl *picture : screen->findChildren<PictureControl *>())
        picture->drawable();
    // A page takes its window's size when first shown; it is painted at that size now.
    if (!screen->isWindow())
        screen->resize(screen->window()->size());
    if (screen == stolForm.ifCreated()) {
        // The bench draws its texts by the stage, in sizes no other screen uses, and is shown only in
        // its two stages: painted in each of them, the stage put back before anything else runs.
        const int stage = labState.etapCount;
        for (const int shown : {1, 2}) {
            labState.etapCount = shown;
            PaintInBands(screen);
        }
        labState.etapCount = stage;
    } else {
        PaintInBands(screen);
    }
    if (screen == voprForm.ifCreated())
        screen->installEventFilter(new ResultsAhead(screen));
    // A button shown only in a later stage, as the bench's launch button, is drawn once as well.
    QImage band(screen->width(), kBand, QImage::Format_RGB32);
    for (QPushButton *button : screen->findChildren<QPushButton *>())
        if (button->isHidden())
            button->render(&band);
    QTimer::singleShot(0, Form1.get(), [next] { PrepareFrom(next + 1); });
}
} // namespace

void PrepareScreensAhead()
{
    QTimer::singleShot(0, Form1.get(), [] { PrepareFrom(0); });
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
