// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/finale/finalUnit.h"

#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/shell/errUnit.h"
#include "screens/shell/frame.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"
#include "toolkit/pauses.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstring>

ScreenSlot<TfinalForm> finalForm;

namespace {
ScreenForm::Options FinalOptions()
{
    ScreenForm::Options o;
    o.formColor = clr::navy;
    o.paintingCoversClient = true;
    // Only the ball's column is drawn on the layer above the painting.
    o.drawingArea =
        QRect(TfinalForm::kColumnLeft, TfinalForm::kColumnTop, TfinalForm::kColumnWidth, TfinalForm::kColumnHeight);
    return o;
}

const QString kFace = QStringLiteral("Times New Roman");
const QString kHeading = QStringLiteral(u"Лабораторная работа завершена.");
const QString kSubheading = QStringLiteral(u"Сверьте ваши расчеты с истинными размерами:");
const QString kColumns[4] = {QStringLiteral(u"измеряемая величина"), QStringLiteral(u"размер"),
                             QStringLiteral(u"+/- погрешность"), QStringLiteral(u"ваши расчеты")};
} // namespace

TfinalForm::TfinalForm() : ScreenForm(FinalOptions())
{
    Image1 = new PictureControl(this, 112, 8, 160, 120);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPictureFile(QStringLiteral("final_boy.png"));
    Image1->hide();
    Image2 = new PictureControl(this, 80, 8, 90, 30);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPictureFile(QStringLiteral("final_balls.png"));
    Image2->hide();

    Image3 = new PictureControl(this, 8, 8, 33, 33);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setAutoSize(false);
    Image3->setTransparent(true);
    Image3->setHandCursor(true);
    connect(Image3, &PictureControl::clicked, this, &TfinalForm::Image3Click);
    Image4 = MakeNavButton(this, NavWord::Zanovo, 688, 24);
    Image4->setObjectName(QStringLiteral("Image4"));
    connect(Image4, &PictureControl::clicked, this, &TfinalForm::Image4Click);

    setAccessibleName(QStringLiteral(u"Результаты"));
    PaintedText::AddLines(this, MakeFont(kFace, 26), {{260, 80, kHeading}});
    PaintedText::AddLines(
        this, MakeFont(kFace, 14),
        {{260, 130, kSubheading},
         {100, 171, QStringList(std::begin(kColumns), std::end(kColumns)).join(QStringLiteral("; "))}});

    ReportNote = new TextLabel(this, 100, 500, QString(), MakeFont(QStringLiteral("Arial"), 12, true), clr::yellow);
    ReportNote->setObjectName(QStringLiteral("ReportNote"));
    ReportNote->setAutoSize(false);
    ReportNote->setWordWrap(true);
    ReportNote->setGeometry(100, 500, 600, 40);
    ReportNote->hide();

    Timer1 = new FormTimer(this, kTimerMs, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &FormTimer::timeout, this, &TfinalForm::Timer1Timer);

    FormCreate();
}

TfinalForm::~TfinalForm()
{
    FormDestroy();
}

void TfinalForm::FormCreate()
{
    bounce_ = BounceCycle();
    // Plain 32-bit pixels, so a tick composes the column by copying rows.
    finaleBack = QImage(kColumnWidth, kColumnHeight, QImage::Format_RGB32);
    finaleBuffer = QImage(kColumnWidth, kColumnHeight, QImage::Format_RGB32);
    finaleSprite = QImage(BounceCycle::kCellSize, BounceCycle::kCellSize, QImage::Format_RGB32);
    finaleBack.fill(clr::navy);
    {
        QPainter p(&finaleBack);
        p.drawImage(-kColumnSource, 0, Image1->picture());
    }
    // The cells are read row by row each tick: keep them in the same pixel format.
    if (Image2->picture().format() != QImage::Format_RGB32)
        Image2->setPicture(Image2->picture().convertToFormat(QImage::Format_RGB32));
    // The timer runs only while the screen is shown; the cycle still counts from here (ResumeBounce).
    bounceOrigin_ = FormTimer::ClockMs();
    ticksDrawn_ = 0;
}

void TfinalForm::setBounceOrigin(qint64 clockMs)
{
    bounceOrigin_ = clockMs;
    ticksDrawn_ = 0;
    bounce_ = BounceCycle();
}

void TfinalForm::FormHide()
{
    Timer1->stop(); // nobody sees the ball: no wake-ups until the screen is shown again
}

void TfinalForm::ResumeBounce()
{
    // Where a timer ticking every 80 ms since the origin would have left the cycle. Ticks with the screen
    // hidden only moved the cycle on and drew the column out of sight, so the missed ones are taken
    // silently (the cycle repeats every 19) and the last one is drawn, as it would be on the screen now.
    const qint64 elapsed = std::max<qint64>(0, FormTimer::ClockMs() - bounceOrigin_);
    const qint64 due = elapsed / kTimerMs;
    if (due > ticksDrawn_) {
        const qint64 silent = (due - ticksDrawn_ - 1) % BounceCycle::kSteps;
        for (qint64 i = 0; i < silent; ++i)
            bounce_.tick();
        ticksDrawn_ = due - 1;
        Timer1Timer();
    }
    Timer1->start(int(kTimerMs - elapsed % kTimerMs));
}

void TfinalForm::FormDestroy()
{
    Timer1->stop();
    finaleBack = QImage();
    finaleBuffer = QImage();
    finaleSprite = QImage();
}

void TfinalForm::FormShow()
{
    ResumeBounce();
    // The ledger changes only while the screen is hidden, in the stages before it.
    describeTable();
    if (labState.etapCount >= kCompleteRunStages && resultsLedger.count() >= kCompleteRunLines)
        emit completeRunShown();
    if (!pendingMessage_.isEmpty())
        QTimer::singleShot(0, this, [this] { ShowReportMessage(QString()); });
}

void TfinalForm::ShowReportMessage(const QString &text)
{
    if (!text.isEmpty())
        pendingMessage_ = text;
    if (pendingMessage_.isEmpty() || !isVisible())
        return;
    const QString message = pendingMessage_;
    pendingMessage_.clear();
    ShowErr(message);
}

void TfinalForm::ShowReportNote(const QString &text)
{
    ReportNote->setCaption(text);
    ReportNote->setVisible(!text.isEmpty());
}

void TfinalForm::describeTable()
{
    // The rows the painting shows with any text, each read as its four cells.
    QStringList rows;
    const int n = resultsLedger.count();
    for (int i = 0; 4 * i < n; ++i) {
        QStringList cells;
        for (int k = 0; k < 4; ++k)
            cells << resultsLedger.line(4 * i + k);
        rows << cells.join(QStringLiteral("; "));
    }
    while (rowTexts_.size() < rows.size()) {
        const int i = int(rowTexts_.size());
        auto *row =
            PaintedText::AddLines(this, MakeFont(kFace, 14), {{95, kFirstRowTop + kRowPitch * i, QStringLiteral("-")}})
                .first();
        rowTexts_ << row;
    }
    for (int i = 0; i < rowTexts_.size(); ++i) {
        rowTexts_[i]->setText(i < rows.size() ? rows.at(i) : QString());
        rowTexts_[i]->setVisible(i < rows.size());
    }
}

void TfinalForm::FormPaint(Canvas &c)
{
    // Texts are laid out only where the repaint reaches: the bounce repaints its column every 80 ms,
    // and that column touches neither the headings nor the table.
    QPainter &p = c.painter();
    const QRect dirty = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : rect();
    const bool headings = dirty.intersects(QRect(255, 75, screenWidth, 90));
    const bool table = dirty.bottom() >= 165;

    PaintScreenFrame::BackgroundStep(c);
    if (headings) {
        c.setFont(kFace, 26, clr::yellow);
        c.textOut(260, 80, kHeading);
        c.setFontSize(14);
        c.textOut(260, 130, kSubheading);
    }
    c.draw(kBoyLeft, kBoyTop, Image1->drawable());
    PaintScreenFrame::BorderStep(c);
    if (!table)
        return;

    c.setPen(clr::yellow);
    c.rectangle(90, 170, 740, 490);
    c.rectangle(90, 170, 740, 194);
    c.rectangle(338, 170, 428, 490);
    c.rectangle(570, 170, 740, 490);

    c.setFont(kFace, 14, clr::yellow);
    c.textOut(100, 171, kColumns[0]);
    c.textOut(345, 171, kColumns[1]);
    c.textOut(432, 171, kColumns[2]);
    c.textOut(575, 171, kColumns[3]);

    // Rows 0 .. N/4: a ledger of whole groups ends on a row of missing lines, which shows nothing, and a
    // group cut short shows its missing cells blank. Rows that start below the window cannot show.
    const int n = resultsLedger.count();
    for (int i = 0;; ++i) {
        const int y = kFirstRowTop + kRowPitch * i;
        if (y >= height())
            break;
        c.textOut(95, y, resultsLedger.line(4 * i));
        c.textOut(350, y, resultsLedger.line(4 * i + 1));
        c.textOut(440, y, resultsLedger.line(4 * i + 2));
        c.textOut(580, y, resultsLedger.line(4 * i + 3));
        if (4 * (i + 1) > n)
            break;
    }
}

void TfinalForm::Timer1Timer()
{
    const QImage &cells = Image2->picture();
    const int size = BounceCycle::kCellSize;
    if (finaleBack.isNull() || cells.width() < size * BounceCycle::kCells || cells.height() < size ||
        cells.format() != QImage::Format_RGB32)
        return;

    // The bare column, then the ball cell of this step over it with its navy left out.
    std::memcpy(finaleBuffer.bits(), finaleBack.constBits(), size_t(finaleBack.sizeInBytes()));
    bounce_.tick();
    ++ticksDrawn_;
    const int cellLeft = size * bounce_.finaleFrame;
    for (int y = 0; y < size; ++y)
        std::memcpy(finaleSprite.scanLine(y), cells.constScanLine(y) + cellLeft * 4, size_t(size) * 4);
    const QRgb key = finaleSprite.pixel(0, size - 1) & 0xffffff;
    for (int y = 0; y < size; ++y) {
        const int row = bounce_.finaleBallTop + y;
        if (row < 0 || row >= kColumnHeight)
            continue;
        const auto *src = reinterpret_cast<const QRgb *>(finaleSprite.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(finaleBuffer.scanLine(row));
        for (int x = 0; x < size; ++x)
            if ((src[x] & 0xffffff) != key)
                dst[x] = src[x];
    }
    PutColumnOnScreen();
}

void TfinalForm::PutColumnOnScreen()
{
    // One draw of the composed column straight onto the screen, so the picture does not flicker.
    QImage &screen = overlayImage();
    // The layer covers the column only (its drawing area).
    if (screen.devicePixelRatio() == 1.0 && screen.format() == QImage::Format_ARGB32_Premultiplied &&
        screen.size() == finaleBuffer.size()) {
        // Opaque 32-bit pixels are already premultiplied: the rows are copied as they are.
        for (int y = 0; y < kColumnHeight; ++y)
            std::memcpy(screen.scanLine(y), finaleBuffer.constScanLine(y), size_t(kColumnWidth) * 4);
    } else {
        QPainter p(&screen);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, finaleBuffer);
    }
    overlayChanged(QRect(kColumnLeft, kColumnTop, kColumnWidth, kColumnHeight));
}

void TfinalForm::Image3Click()
{
    TerminateApplication();
}

void TfinalForm::Image4Click()
{
    // The title screen lies beneath: it is what the pupil sees next, its strip held.
    ShowReportNote(QString());
    CloseScreen();
    emit backToTitle();
}
