// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/bench/stolUnit.h"

#include "core/labstate.h"
#include "core/ledger.h"
#include "core/stagerules.h"
#include "screens/calculator/calcUnit.h"
#include "screens/info/Unit3.h"
#include "screens/shell/errUnit.h"
#include "screens/shell/frame.h"
#include "screens/workplan/Unit4.h"
#include "toolkit/accessibility.h"
#include "toolkit/decimalkeyfilter.h"
#include "toolkit/fonts.h"
#include "toolkit/formtimer.h"
#include "toolkit/paintedtext.h"
#include "toolkit/pauses.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

ScreenSlot<TstolForm> stolForm;

namespace {
ScreenForm::Options BenchOptions()
{
    ScreenForm::Options o;
    o.formColor = clr::navy;
    o.keyPreview = true;
    return o;
}

QStringList StageOneLines()
{
    return {
        QStringLiteral(u"   1.Захватите левой кнопкой лоток для запуска шарика "),
        QStringLiteral(u"и установите его на  высоте h, равной приблизительно"),
        QStringLiteral(u"196 мм над столом."),
        QStringLiteral(u"   Эта высота удобна тем, что легко подсчитывается "),
        QStringLiteral(u"время падения тела.  См. формулу (1). "),
        QStringLiteral(u"   2.Рассчитайте предполагаемое время падения"),
        QStringLiteral(u"шарика с этой высоты (можете использовать для"),
        QStringLiteral(u"этого калькулятор)."),
        QStringLiteral(u"   3.Введите полученный результат в окно ввода."),
        QStringLiteral(u"   "),
        QStringLiteral(u"                             t =             сек"),
        QStringLiteral(u"   4.Сделайте схематический рисунок установки."),
    };
}

QStringList StageTwoLines()
{
    return {
        QStringLiteral(u"   1.Сделайте 10 пусков шарика, нажимая кнопку "),
        QStringLiteral(u"\"ПУСК\"."),
        QString(),
        QStringLiteral(u"   2.Определите расстояние до каждой точки"),
        QStringLiteral(u"падения и вычислите среднюю дальность полета."),
        QString(),
        QStringLiteral(u"   3.Введите полученный результат в окно ввода. "),
    };
}

// Where each instruction line is painted: 18 px a line, the groups pushed apart; -1 is never painted.
int StageOneOffset(int line)
{
    if (line <= 4)
        return 30;
    if (line <= 7)
        return 90;
    if (line <= 9)
        return 135;
    if (line == 11)
        return 180;
    return -1;
}

int StageTwoOffset(int line)
{
    if (line <= 1)
        return 30;
    if (line <= 5)
        return 60;
    return 165;
}

// An entry box that keeps the caret where it was when entered by Tab, instead of selecting everything.
class EntryBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
            event->reason() == Qt::ShortcutFocusReason)
            deselect();
    }
};

PictureControl *Holder(QWidget *parent, const char *name, QRect place, bool transparent)
{
    auto *pic = new PictureControl(parent, place.left(), place.top(), place.width(), place.height());
    pic->setObjectName(QLatin1String(name));
    pic->setTransparent(transparent);
    return pic;
}
} // namespace

static_assert(stol_layout::kHorizontalRuler.left() + 3 == launch::kRulerZeroX, "the ruler's zero lies on its column 3");

TstolForm::TstolForm() : ScreenForm(BenchOptions()), Memo1(StageOneLines()), Memo2(StageTwoLines())
{
    // Creation order is stacking order: the ball flies in front of the box's back rim and behind its
    // front, and hides behind the chute where the two overlap.
    Image2 = Holder(this, "Image2", stol_layout::kRim, true);
    Image2->setPictureFile(QStringLiteral("bench_rim.png"));
    sharImage =
        Holder(this, "sharImage", QRect(QPoint(launch::kBallLeft, launch::kChuteTopMax), stol_layout::kBall), true);
    listImage = Holder(this, "listImage", stol_layout::kSheet, true);
    listImage->hide();
    lotokImage =
        Holder(this, "lotokImage", QRect(QPoint(launch::kChuteLeft, launch::kChuteTopMax), stol_layout::kChute), true);
    lotokImage->setHandCursor(true);
    connect(lotokImage, &PictureControl::mouseDown, this, &TstolForm::lotokImageMouseDown);
    connect(lotokImage, &PictureControl::mouseMove, this,
            [this](Qt::MouseButtons, QPoint pos) { lotokImageMouseMove(pos); });
    connect(lotokImage, &PictureControl::mouseUp, this, &TstolForm::lotokImageMouseUp);
    // Its value is the height of fall in millimetres, 2 px to the millimetre.
    lotokImage->setSlider(QStringLiteral(u"лоток с шариком: высота над столом"), 0,
                          (launch::kChuteTopMax - launch::kChuteTopMin) / 2);
    connect(lotokImage, &PictureControl::keyDown, this, &TstolForm::lotokImageKeyDown);
    vlinImage = Holder(this, "vlinImage", stol_layout::kVerticalRuler, false);
    glinImage = Holder(this, "glinImage", stol_layout::kHorizontalRuler, false);
    f1Image = Holder(this, "f1Image", stol_layout::kFormula, false);
    f1Image->setPictureFile(QStringLiteral("bench_f1.png"));
    f1Image->setAccessibleName(QStringLiteral(u"формула 1: t равно корень квадратный из 2 h, делённого на g"));

    Label1 = MakeCalculatorLink(this, stol_layout::kCalculatorLink.x(), stol_layout::kCalculatorLink.y(), true);
    Label1->setObjectName(QStringLiteral("Label1"));
    connect(Label1, &TextLabel::clicked, this, &TstolForm::Label1Click);

    Label2 = new TextLabel(this, stol_layout::kCounterLeft, launch::kChuteTopMax - stol_layout::kCounterAboveChute,
                           QStringLiteral("0"), ScreenFont(), clr::white);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBackground(clr::navy);

    tochImage = Holder(this, "tochImage", stol_layout::kLandingMark, true);
    tochImage->setPictureFile(QStringLiteral("bench_toch.png"));
    tochImage->hide();
    penalImage = Holder(this, "penalImage", stol_layout::kBoxFront, true);
    penalImage->setPictureFile(QStringLiteral("bench_front.png"));
    tolImage = Holder(this, "tolImage", stol_layout::kRod, false);
    tolImage->setPictureFile(QStringLiteral("bench_tol.png"));
    tolImage->hide();

    Image1 = MakeNavButton(this, NavWord::Dalee, stol_layout::kDalee.x(), stol_layout::kDalee.y());
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TstolForm::Image1Click);

    Edit1 = new EntryBox(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(stol_layout::kEdit1);
    DecimalKeyFilterAttachment::AttachTo(Edit1);

    puskButton = new QPushButton(QStringLiteral(u"ПУСК"), this);
    puskButton->setObjectName(QStringLiteral("puskButton"));
    puskButton->setGeometry(stol_layout::kPuskButton);
    puskButton->hide();
    connect(puskButton, &QPushButton::clicked, this, &TstolForm::puskButtonClick);
    // Reading order: the apparatus at the left, then the right column from the top; the entry field
    // still takes the focus first on every showing and at every launch.
    setTabRound({lotokImage, puskButton, Label1, Edit1, Image1});
    Label2->setAccessibleDescription(QStringLiteral(u"число пусков"));
    tellChuteHeight();

    Timer1 = new FormTimer(this, 50, true);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &FormTimer::timeout, this, &TstolForm::Timer1Timer);

    // The layer for the rod and the landing marks, above the pictures and below the entry box and button.
    overlayWidget();
}

int TstolForm::chuteTop() const
{
    return lotokImage->y();
}

void TstolForm::FormShow()
{
    // The apparatus is the equipment screen's: its pictures are taken over at every show.
    if (Form3) {
        const TForm3::Apparatus from = Form3->apparatus();
        vlinImage->copyPictureFrom(from.vlinImage);
        listImage->copyPictureFrom(from.listImage);
        glinImage->copyPictureFrom(from.glinImage);
        lotokImage->copyPictureFrom(from.lotokImage);
        sharImage->copyPictureFrom(from.sharImage);
    }
    describeStage();
}

void TstolForm::describeStage()
{
    const int stage = labState.etapCount;
    setAccessibleName(stage == 2 ? QStringLiteral(u"Этап 2: пуски шарика")
                                 : QStringLiteral(u"Этап 1: установка лотка"));
    Edit1->setAccessibleName(stage == 2 ? QStringLiteral(u"средняя дальность полета, м")
                                        : QStringLiteral(u"время падения шарика, с"));
    // The chute moves in stage 1 only; then it is no stop of Tab's round.
    lotokImage->setTabStop(stage == 1);

    // The lines the painting shows in this stage, at their places.
    QList<PaintedText::Line> lines;
    if (stage == 1) {
        for (int i = 0; i < Memo1.size(); ++i)
            if (const int d = StageOneOffset(i); d >= 0)
                lines.append({stol_layout::kInstructionLeft, stol_layout::kLineStep * i + d, Memo1.at(i)});
    } else if (stage == 2) {
        for (int i = 0; i < Memo2.size(); ++i)
            lines.append({stol_layout::kInstructionLeft, stol_layout::kLineStep * i + StageTwoOffset(i), Memo2.at(i)});
        QStringList heads;
        for (int i = 1; i <= 10; ++i)
            heads << QStringLiteral(u"L%1,м").arg(i);
        heads << QStringLiteral(u"Lср,м");
        QString table = QStringLiteral(u"таблица дальностей: ") + heads.join(QStringLiteral(u"; "));
        if (!readings_.isEmpty())
            table += QStringLiteral(u". Отметки на линейке: ") + readings_.join(QStringLiteral(u"; "));
        lines.append({stol_layout::kRangeTable.left() + 5, stol_layout::kRangeTable.top() + 7, table});
    }
    lines.removeIf([](const PaintedText::Line &l) { return l.text.trimmed().isEmpty(); });
    if (texts_.isEmpty()) {
        // Made once, as many as the longer stage needs.
        QList<PaintedText::Line> places;
        for (int i = 0; i < Memo1.size(); ++i)
            places.append({stol_layout::kInstructionLeft, 0, QStringLiteral("-")});
        texts_ = PaintedText::AddLines(this, MakeFont(QStringLiteral("Times New Roman"), 14), places);
    }
    for (int i = 0; i < texts_.size(); ++i) {
        const bool used = i < lines.size();
        if (used) {
            texts_[i]->move(lines.at(i).left, lines.at(i).top);
            texts_[i]->setText(lines.at(i).text);
        }
        texts_[i]->setVisible(used);
    }
}

void TstolForm::tellChuteHeight()
{
    const int mm = int(std::lround(launch::FallHeightMetres(chuteTop()) * 1000));
    lotokImage->setSliderValue(mm, QStringLiteral(u"%1 мм").arg(mm));
}

void TstolForm::tellMarkReading(int offset)
{
    // The mark is pixels only: a pupil who cannot see it hears where it lies on the ruler, as it is read
    // there, and finds the readings so far on the range table.
    const QString reading = QStringLiteral(u"%1 мм").arg(launch::MarkReadingMillimetres(offset));
    readings_ << reading;
    describeStage();
    QString said = QStringLiteral(u"пуск %1: отметка на %2").arg(labState.puskCount).arg(reading);
    if (labState.puskCount >= LabState::kLaunches)
        said += QStringLiteral(u". Сделано 10 пусков, больше «ПУСК» ничего не делает");
    Announce(said);
}

void TstolForm::FormPaint(Canvas &c)
{
    PaintScreenFrame::BorderStep(c, width(), height()); // clear brush, yellow pen
    c.setFont(QStringLiteral("Times New Roman"), 14, clr::yellow);
    if (labState.etapCount == 1) {
        for (int i = 0; i < Memo1.size(); ++i)
            if (const int d = StageOneOffset(i); d >= 0)
                c.textOut(stol_layout::kInstructionLeft, stol_layout::kLineStep * i + d, Memo1.at(i));
    } else if (labState.etapCount == 2) {
        for (int i = 0; i < Memo2.size(); ++i)
            c.textOut(stol_layout::kInstructionLeft, stol_layout::kLineStep * i + StageTwoOffset(i), Memo2.at(i));
        DrawRangeTable(c);
    }
    c.drawTransparent(stol_layout::kSheet.left(), stol_layout::kSheet.top(), listImage->drawable());
    // The rod at rest, hidden under the chute's tube.
    c.draw(launch::kPusherRestLeft, chuteTop() + 10, tolImage->drawable());
    c.setPen(clr::yellow);
    // The rectangle's right and bottom are past its last pixel.
    const QRect frame = stol_layout::kCalculatorFrame;
    c.rectangle(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1);
}

void TstolForm::DrawRangeTable(Canvas &c)
{
    using namespace stol_layout;
    const int left = kRangeTable.left(), top = kRangeTable.top(), right = kRangeTable.right(),
              bottom = kRangeTable.bottom();
    c.moveTo(left, top);
    c.lineTo(right, top);
    c.lineTo(right, bottom);
    c.lineTo(left, bottom);
    c.lineTo(left, top);
    c.lineTo(left, kRangeHeadLine);
    c.lineTo(right, kRangeHeadLine);
    for (int i = 0; i <= 10; ++i) {
        const int x = left + kRangeColumn * i;
        c.line(x, top, x, bottom);
        c.setFontSize(14);
        c.textOut(x + 5, top + 7, QStringLiteral("L"));
        c.setFontSize(9);
        c.textOut(x + 17, top + 12, i < 10 ? QStringLiteral(u"%1,м").arg(i + 1) : QStringLiteral(u"ср,м"));
    }
    c.setFontSize(14);
}

void TstolForm::Label1Click()
{
    ShowCalculator();
}

// ---------------------------------------------------------------- chute placement

void TstolForm::lotokImageMouseDown(Qt::MouseButton, QPoint pos)
{
    dragActive_ = true;
    dragStartY_ = pos.y();
}

void TstolForm::lotokImageMouseMove(QPoint pos)
{
    if (labState.etapCount != 1 || !dragActive_)
        return;
    // Keeps the grabbed point of the chute under the pointer.
    setChuteTop(launch::ClampChuteTop(chuteTop() + (pos.y() - dragStartY_)));
}

void TstolForm::lotokImageMouseUp(Qt::MouseButton, QPoint)
{
    dragActive_ = false;
}

void TstolForm::lotokImageKeyDown(int key)
{
    if (labState.etapCount != 1)
        return;
    // The chute's top edge: 2 px to the millimetre, up is higher.
    int step = 0;
    switch (key) {
    case Qt::Key_Up: step = -2; break;
    case Qt::Key_Down: step = 2; break;
    case Qt::Key_PageUp: step = -20; break;
    case Qt::Key_PageDown: step = 20; break;
    default: return;
    }
    setChuteTop(launch::ClampChuteTop(chuteTop() + step));
}

void TstolForm::setChuteTop(int top)
{
    const int old = chuteTop();
    if (top != old) {
        lotokImage->move(launch::kChuteLeft, top);
        // The resting rod is part of the painting and moves with the chute.
        update(QRect(launch::kPusherRestLeft, old + 10, 4, 15));
        update(QRect(launch::kPusherRestLeft, top + 10, 4, 15));
    }
    sharImage->move(launch::kBallLeft, top - stol_layout::kBallAboveChute);
    labState.fallHeight = launch::FallHeightMetres(top);
    Label2->move(stol_layout::kCounterLeft, top - stol_layout::kCounterAboveChute);
    tellChuteHeight();
}

// ---------------------------------------------------------------- launches

bool TstolForm::animationCancelled(unsigned run) const
{
    return run != run_ || ApplicationTerminating();
}

void TstolForm::moveBall(int left, int top)
{
    sharImage->move(left, top);
}

void TstolForm::putOnScreen(int left, int top, const QPixmap &picture, Drawing kind)
{
    const QRect area(QPoint(left, top), picture.size() / picture.devicePixelRatio());
    QPainter p(kind == Drawing::Lasting ? &overlayImage() : &transientImage());
    p.drawPixmap(left, top, picture);
    p.end();
    if (kind == Drawing::Lasting)
        overlayChanged(area);
    else
        transientChanged(area);
}

void TstolForm::puskButtonClick()
{
    if (labState.puskCount >= LabState::kLaunches) {
        Announce(QStringLiteral(u"Сделано 10 пусков, «ПУСК» больше ничего не делает"));
        return;
    }
    const unsigned run = run_;
    const int top = chuteTop() + 10;
    const QPixmap rod = tolImage->drawable();
    // Nothing is erased between frames: the rod's navy right half covers the grey of a step back.
    for (const int x : launch::PusherFrames()) {
        PauseWithMessages(2);
        if (animationCancelled(run))
            return;
        putOnScreen(x, top, rod, Drawing::UntilRepaint);
        emit rodFramePut(x);
    }
    if (!Timer1->isActive())
        Timer1->start();
}

void TstolForm::Timer1Timer()
{
    Timer1->stop();
    // A tick that outlives the bench (the pupil has finished the stage meanwhile) starts nothing.
    if (!isVisible())
        return;
    if (!labState.puskMode)
        return; // a flight is under way: the request is dropped
    labState.puskMode = false;
    flightX_ = 0;
    flightY_ = 0;
    if (labState.puskCount >= LabState::kLaunches) {
        ShowErr(QStringLiteral(u"Сделано 10 бросков"));
        labState.puskMode = true;
        return;
    }
    ++labState.puskCount;
    Label2->setCaption(QString::number(labState.puskCount));
    Edit1->setFocus();
    polet();
}

void TstolForm::polet()
{
    random_.reseed();
    if (labState.puskMode)
        return;
    const unsigned run = run_;
    const int a = launch::DrawLandingOffset(random_, labState.landingOffsets);
    if (a < 0) {
        labState.puskMode = true; // every slot taken: nothing to fly
        return;
    }
    const int chute = chuteTop();

    // Along the parabola: a constant step across, a drop growing with its square.
    for (const launch::Frame &f : launch::FlightFrames(chute, a)) {
        flightX_ = f.left - launch::kBallLeft;
        flightY_ = f.top - chute;
        moveBall(f.left, f.top);
        PauseWithMessages(10);
        if (animationCancelled(run))
            return;
    }

    const launch::Frame landing = launch::LandingPlace(a);
    moveBall(landing.left, landing.top);
    ProcessMessages();
    if (animationCancelled(run))
        return;
    const launch::Frame mark = launch::LandingMarkPlace(a);
    putOnScreen(mark.left, mark.top, tochImage->drawable(), Drawing::Lasting);
    tellMarkReading(a);

    // The bounce into the box: each frame's place is taken after its pause.
    for (const launch::Frame &f : launch::BounceFrames(a)) {
        flightX_ = f.left - landing.left - 60;
        flightY_ = landing.top - f.top;
        PauseWithMessages(10);
        if (animationCancelled(run))
            return;
        moveBall(f.left, f.top);
    }

    ProcessMessages();
    if (animationCancelled(run))
        return;
    if (labState.puskCount < LabState::kLaunches)
        moveBall(launch::kBallLeft, chute);
    labState.puskMode = true;
    emit flightEnded();
}

// ---------------------------------------------------------------- stage completion

void TstolForm::Image1Click()
{
    // In stage 2 the click is ignored while a ball is in flight.
    Form4->StageEnded(this, CompleteBenchStage(labState, resultsLedger, Edit1->text()));
}

// ---------------------------------------------------------------- the work plan's share

void TstolForm::ResetForNewRun()
{
    ++run_; // a launch still animating belongs to the old run and stops
    Timer1->stop();
    dragActive_ = false;
    flightX_ = 0;
    flightY_ = 0;
    lotokImage->move(launch::kChuteLeft, launch::kChuteTopMax);
    sharImage->move(launch::kBallLeft, launch::kChuteTopMax);
    Edit1->setVisible(true);
    Edit1->clear();
    Label2->move(stol_layout::kCounterLeft, launch::kChuteTopMax - stol_layout::kCounterAboveChute);
    Label2->setCaption(QStringLiteral("0"));
    tellChuteHeight();
    puskButton->hide();
    readings_.clear();
    describeStage();
    f1Image->show();
    Label1->show();
    clearOverlay();
    Repaint();
}

void TstolForm::PrepareLaunches()
{
    Edit1->clear();
    f1Image->hide();
    puskButton->show();
    readings_.clear();
    describeStage();
    clearOverlay(); // the marks of an earlier run
}
