// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/workplan/Unit4.h"

#include "core/labstate.h"
#include "core/ledger.h"
#include "core/stagerules.h"
#include "screens/shell/errUnit.h"
#include "screens/shell/frame.h"
#include "screens/shell/runresettable.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"

#include <QApplication>

// Shows the five stages as links and lets a stage open only when the core's rules allow it. A
// link's click reaches etapClick, which asks EnterStage, then either shows the refusal or marks
// the link, opens the stage's screen and closes the plan. The stage screen later reports through
// StageEnded, which brings the plan back. Progress is held in etapState_ and in the shared
// labState and resultsLedger; start_lb resets these along with the screens in runShares. The
// stageScreens and backScreen hooks are called unchecked, so they must be wired before the clicks
// that use them.
ScreenSlot<TForm4> Form4;

namespace {
ScreenForm::Options PlanOptions()
{
    ScreenForm::Options o;
    o.formColor = QApplication::palette().color(QPalette::Button); // covered by the painting
    o.paintingCoversClient = true;
    o.focusColor = clr::white; // the links' own frames are yellow
    return o;
}

const QString kOpenText = QStringLiteral(u"выполнить");
const QString kDoneText = QStringLiteral(u"готово");
const QString kHeading = QStringLiteral(u"План работы:");
const QString kWarning = QStringLiteral(u"(Будьте внимательны! Работа выполняется по этапам.)");
// What each stage's link is for, as a screen reader says it beside the link's own word.
const char16_t *const kStageNames[TForm4::kStages] = {
    u"этап 1: собрать установку",
    u"этап 2: провести 10 пусков шарика и определить дальность полета",
    u"этап 3: вычислить начальную скорость",
    u"этап 4: построить траекторию движения",
    u"этап 5: ответить на контрольные вопросы",
};
} // namespace

TForm4::TForm4() : ScreenForm(PlanOptions())
{
    using namespace plan_layout;
    Image1 = MakeNavButton(this, NavWord::Nazad, kBack.x(), kBack.y());
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TForm4::Image1Click);

    const QFont planFont = MakeFont(QStringLiteral("Times New Roman"), 24);
    // Addresses of the members, so one loop can create all six labels. Row i stands at 216 + 32 *
    // i, which puts Label3 (i = 2) at 280. The captions stay empty until FormShow.
    TextLabel **rows[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 6; ++i) {
        *rows[i] = new TextLabel(this, kRowLeft, kRowTop + kRowStep * i, QString(), planFont, clr::aqua);
        (*rows[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    }

    const QFont linkFont = MakeFont(QStringLiteral("MS Sans Serif"), 10, true);
    for (int n = 1; n <= kStages; ++n) {
        // Stage n uses index n - 1. The tops jump from 228 to 292 because stage 2 takes two text
        // rows and its link stands beside the second.
        auto *link = new TextLabel(this, kLinkLeft, kLinkTops[size_t(n - 1)], kOpenText, linkFont, clr::lime);
        link->setObjectName(QStringLiteral("etap%1").arg(n));
        link->setHandCursor(true);
        link->setLink(QString::fromUtf16(kStageNames[n - 1]));
        // n is captured by value, so each link keeps its own stage number after the loop has moved
        // on.
        connect(link, &TextLabel::clicked, this, [this, n] { etapClick(n); });
        etap[size_t(n - 1)] = link;
    }

    startLabel = new TextLabel(this, kStartLink.x(), kStartLink.y(), QStringLiteral(u"начать сначала"),
                               MakeFont(QStringLiteral("MS Sans Serif"), 12, true), clr::lime);
    startLabel->setObjectName(QStringLiteral("startLabel"));
    startLabel->setHandCursor(true);
    startLabel->setLink();
    connect(startLabel, &TextLabel::clicked, this, &TForm4::startLabelClick);

    Label7 = new TextLabel(this, kNote.x(), kNote.y(),
                           QStringLiteral(u"Если Вы сомневаетесь в правильности предыдущих шагов,  "
                                          u"можно начать работу заново"),
                           MakeFont(QStringLiteral("MS Sans Serif"), 10, true), clr::yellow);

    Label7->setObjectName(QStringLiteral("Label7"));

    Image2 = MakeNavButton(this, NavWord::Dalee, kDalee.x(), kDalee.y());
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &PictureControl::clicked, this, &TForm4::Image2Click);

    setAccessibleName(QStringLiteral(u"План работы"));
    // The heading and the warning are painted by FormPaint, not held in labels. These entries
    // repeat its fonts, places and texts, so a change there must be made here too.
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 36),
                          {{kHeadingAt.x(), kHeadingAt.y(), kHeading}});
    PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 20),
                          {{kWarningAt.x(), kWarningAt.y(), kWarning}});
}

void TForm4::FormShow()
{
    Label1->setCaption(QStringLiteral(u"- Собрать установку;"));
    Label2->setCaption(QStringLiteral(u"- Провести 10 пусков шарика"));
    Label3->setCaption(QStringLiteral(u"   и определить дальность полета;"));
    Label4->setCaption(QStringLiteral(u"- Вычислить начальную скорость;"));
    Label5->setCaption(QStringLiteral(u"- Построить траекторию движения;"));
    Label6->setCaption(QStringLiteral(u"- Ответить на контрольные вопросы;"));
}

void TForm4::FormPaint(Canvas &c)
{
    PaintScreenFrame::BackgroundStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 36, clr::yellow);
    c.textOut(plan_layout::kHeadingAt.x(), plan_layout::kHeadingAt.y(), kHeading);
    c.setFont(QStringLiteral("Times New Roman"), 20, clr::white);
    c.textOut(plan_layout::kWarningAt.x(), plan_layout::kWarningAt.y(), kWarning);
    c.setPen(clr::yellow);
    // Frames around the five links; row 1, the first line of stage 2, has none.
    // roundRect takes the right and bottom past the last pixel.
    for (int i : {0, 2, 3, 4, 5}) {
        // QRect::right() is left + width - 1: for row 0 that is 624 + 100 - 1 = 723, so 724 is
        // passed; the bottom is 249 and 250 is passed.
        const QRect f = plan_layout::LinkFrame(i);
        c.roundRect(f.left(), f.top(), f.right() + 1, f.bottom() + 1, 5, 5);
    }
    const QRect f = plan_layout::kStartFrame;
    c.roundRect(f.left(), f.top(), f.right() + 1, f.bottom() + 1, 5, 5);
    PaintScreenFrame::BorderStep(c);
}

// Changes only the link's look; whether a stage counts as done is read from etapState_.
void TForm4::showDone(int stage)
{
    TextLabel *link = etap[size_t(stage - 1)];
    link->setCaption(kDoneText);
    link->setColor(clr::fuchsia);
}

void TForm4::etapClick(int stage)
{
    // Guards the array accesses below, which index with stage - 1.
    if (stage < 1 || stage > kStages)
        return;
    // The hook runs before EnterStage, so a false answer changes neither the stage marks nor the
    // lab state. Once stage 1 is done the hook is skipped and the click goes straight to
    // EnterStage.
    if (stage == 1 && !etapDone(1) && beforeFirstStage && !beforeFirstStage())
        return;
    // An empty optional means that the entry is granted; a text is the reason to show, and the
    // plan then stays open.
    if (const std::optional<QString> refusal = EnterStage(labState, etapState_, stage)) {
        ShowErr(*refusal);
        return;
    }
    showDone(stage);
    // The launches are prepared before the stage's screen is shown, so it opens in its prepared
    // state.
    if (stage == 2)
        start_bros();
    // The next screen is shown before the plan closes, so there is no moment between them without
    // an open screen.
    stageScreens[size_t(stage - 1)]()->ShowScreen();
    CloseScreen();
}

void TForm4::Image1Click()
{
    backScreen()->ShowScreen();
    CloseScreen();
}

void TForm4::Image2Click()
{
    if (const std::optional<QString> refusal = LeavePlanRefusal(labState)) {
        ShowErr(*refusal);
        return;
    }
    CloseScreen();
}

void TForm4::startLabelClick()
{
    start_lb();
    Repaint();
}

void TForm4::start_lb()
{
    // Every stage open again: all the texts first, then all the colours.
    etapState_.fill(false);
    for (TextLabel *link : etap)
        link->setCaption(kOpenText);
    for (TextLabel *link : etap)
        link->setColor(clr::lime);
    // The core state is reset before the screens, so each screen's ResetForNewRun runs against the
    // fresh run.
    ResetRunState(labState, resultsLedger);
    for (const auto &share : runShares)
        if (RunResettable *screen = share())
            screen->ResetForNewRun();
}

void TForm4::StageEnded(ScreenForm *stageScreen, const StageResult &result)
{
    // The message and the return are tested separately: ShowErr waits until the message is closed,
    // and only done() brings the plan back. An ignored click has neither and changes nothing.
    if (result.refusal)
        ShowErr(*result.refusal);
    if (!result.done())
        return;
    ShowScreen();
    stageScreen->CloseScreen();
}

void TForm4::start_bros()
{
    // Every share is offered the call; a screen that does not override PrepareLaunches does
    // nothing. The core's launch state comes last here, while start_lb resets the core first.
    for (const auto &share : runShares)
        if (RunResettable *screen = share())
            screen->PrepareLaunches();
    PrepareLaunchState(labState);
}
