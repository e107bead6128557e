#include "screens/workplan/Unit4.h"

#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/shell/errUnit.h"
#include "screens/shell/frame.h"
#include "screens/shell/runresettable.h"
#include "toolkit/fonts.h"

#include <QApplication>

ScreenSlot<TForm4> Form4;

namespace {
ScreenForm::Options PlanOptions()
{
    ScreenForm::Options o;
    o.formColor = QApplication::palette().color(QPalette::Button); // covered by the painting
    o.paintingCoversClient = true;
    o.alwaysOnTop = true;
    return o;
}

const QString kOpenText = QStringLiteral(u"выполнить");
const QString kDoneText = QStringLiteral(u"готово");
} // namespace

TForm4::TForm4() : ScreenForm(PlanOptions())
{
    Image1 = MakeNavButton(this, NavWord::Nazad, 688, 24);
    connect(Image1, &PictureControl::clicked, this, &TForm4::Image1Click);

    const QFont planFont = MakeFont(QStringLiteral("Times New Roman"), 24);
    TextLabel **rows[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 6; ++i)
        *rows[i] = new TextLabel(this, 96, 216 + 32 * i, QString(), planFont, clr::aqua);

    const QFont linkFont = MakeFont(QStringLiteral("MS Sans Serif"), 10, true);
    const int linkTops[kStages] = {228, 292, 324, 356, 388};
    for (int n = 1; n <= kStages; ++n) {
        auto *link = new TextLabel(this, 632, linkTops[n - 1], kOpenText, linkFont, clr::lime);
        link->setHandCursor(true);
        connect(link, &TextLabel::clicked, this, [this, n] { etapClick(n); });
        etap[size_t(n - 1)] = link;
    }

    startLabel = new TextLabel(this, 324, 494, QStringLiteral(u"начать сначала"),
                               MakeFont(QStringLiteral("MS Sans Serif"), 12, true), clr::lime);
    startLabel->setHandCursor(true);
    connect(startLabel, &TextLabel::clicked, this, &TForm4::startLabelClick);

    Label7 = new TextLabel(this, 56, 464,
                           QStringLiteral(u"Если Вы сомневаетесь в правильности предыдущих шагов,  "
                                          u"можно начать работу заново"),
                           MakeFont(QStringLiteral("MS Sans Serif"), 10, true), clr::yellow);

    Image2 = MakeNavButton(this, NavWord::Dalee, 688, 536);
    connect(Image2, &PictureControl::clicked, this, &TForm4::Image2Click);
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
    c.textOut(100, 100, QStringLiteral(u"План работы:"));
    c.setFont(QStringLiteral("Times New Roman"), 20, clr::white);
    c.textOut(100, 165, QStringLiteral(u"(Будьте внимательны! Работа выполняется по этапам.)"));
    c.setPen(clr::yellow);
    // Frames around the five links; row 1, the first line of stage 2, has none.
    for (int i : {0, 2, 3, 4, 5})
        c.roundRect(624, 224 + 32 * i, 724, 250 + 32 * i, 5, 5);
    c.roundRect(315, 490, 465, 520, 5, 5);
    PaintScreenFrame::BorderStep(c);
}

void TForm4::markDone(int stage)
{
    etapState_[size_t(stage - 1)] = true;
    TextLabel *link = etap[size_t(stage - 1)];
    link->setCaption(kDoneText);
    link->setColor(clr::fuchsia);
}

void TForm4::etapClick(int stage)
{
    if (stage < 1 || stage > kStages)
        return;
    if (stage >= 2 && !etapDone(stage - 1)) {
        ShowErr(QStringLiteral(u"Не выполнен предыдущий этап !"));
        return;
    }
    if (etapDone(stage)) {
        ShowErr(QStringLiteral(u"Этот этап уже выполнен !"));
        return;
    }
    ++labState.etapCount;
    markDone(stage);
    if (stage == 2)
        start_bros();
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
    if (labState.etapCount >= kStages) {
        CloseScreen();
        return;
    }
    ShowErr(QStringLiteral(u"Не все этапы выполнены"));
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
    labState.etapCount = 0;
    labState.puskCount = 0;
    labState.fallHeight = labState.fallTime = labState.meanRange = labState.startSpeed = 0;
    labState.puskMode = false;
    resultsLedger.clear();
    for (const auto &share : runShares)
        if (RunResettable *screen = share())
            screen->ResetForNewRun();
}

void TForm4::start_bros()
{
    for (const auto &share : runShares)
        if (RunResettable *screen = share())
            screen->PrepareLaunches();
    labState.puskMode = true;
    labState.landingOffsets.fill(LabState::kFreeSlot);
}
