// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/info/Unit1.h"

#include "core/keychars.h"
#include "screens/info/Unit2.h"
#include "screens/shell/frame.h"
#include "screens/shell/programtitle.h"
#include "toolkit/fonts.h"
#include "toolkit/paintedtext.h"
#include "toolkit/pauses.h"

ScreenSlot<TForm1> Form1;

namespace {
const QString kTopicLabel = QStringLiteral(u"Тема:");
const QString kTopic1 = QStringLiteral(u"\" Изучение движения тела,");
const QString kTopic2 = QStringLiteral(u"  брошенного горизонтально\".");
const QString kTeacher = QStringLiteral(u"учитель Ундрин Е.П.");

ScreenForm::Options TitleOptions()
{
    ScreenForm::Options o;
    o.formColor = QColor(58, 110, 165); // the desktop colour; covered by the painting
    o.paintingCoversClient = true;
    o.keyPreview = true;
    o.caption = ProgramTitle();
    return o;
}
} // namespace

// The band of the screen the strip draws on: it shows the last frame put there, over the screen's own
// painting, until the screen is shown afresh. It covers its whole area, so putting a frame repaints
// only the frame and not the heading beneath it.
class StripLayer : public QWidget
{
public:
    explicit StripLayer(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void put(const QPixmap &frame)
    {
        frame_ = frame;
        if (isHidden()) {
            show();
            raise();
        }
        update();
    }

    void clear()
    {
        hide();
        frame_ = QPixmap();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, frame_);
    }

private:
    QPixmap frame_;
};

TForm1::TForm1() : ScreenForm(TitleOptions())
{
    using namespace title_layout;
    fonImage = new PictureControl(this, kBackgroundHolder.left(), kBackgroundHolder.top(), kBackgroundHolder.width(),
                                  kBackgroundHolder.height());
    fonImage->setObjectName(QStringLiteral("fonImage"));
    fonImage->setAutoSize(false);
    fonImage->setPictureFile(QStringLiteral("fon.png"));
    fonImage->hide();
    SetScreenBackgroundPicture(fonImage->picture());

    shImage =
        new PictureControl(this, kBallHolder.left(), kBallHolder.top(), kBallHolder.width(), kBallHolder.height());
    shImage->setObjectName(QStringLiteral("shImage"));
    shImage->setTransparent(true);
    shImage->setPictureFile(QStringLiteral("title_shar.png"));
    shImage->hide();

    Image1 = MakeNavButton(this, NavWord::Dalee, kDalee.x(), kDalee.y());
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &PictureControl::clicked, this, &TForm1::Image1Click);
    Image2 = MakeNavButton(this, NavWord::Vyhod, kVyhod.x(), kVyhod.y());
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &PictureControl::clicked, this, &TForm1::Image2Click);

    stripLayer_ = new StripLayer(this);
    stripLayer_->setGeometry(kStripLeft, kStripTop, kStripWidth, kStripHeight);

    // Tab meets the buttons in reading order: "выход" at the top, "далее" at the bottom.
    setTabRound({Image2, Image1});
    setAccessibleName(ProgramTitle());
    const QString face = QStringLiteral("Times New Roman");
    PaintedText::AddLines(this, MakeFont(face, 36), {{100, 100, ProgramTitle()}});
    PaintedText::AddLines(this, MakeFont(face, 24), {{100, 180, kTopicLabel}});
    PaintedText::AddLines(this, MakeFont(face, 36), {{100, 240, kTopic1}, {100, 280, kTopic2}});
    PaintedText::AddLines(this, MakeFont(face, 20), {{450, 440, kTeacher}});

    Timer1 = new FormTimer(this, 500, false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &FormTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::FormShow()
{
    // The client size is set by the frame on every show.
}

void TForm1::FormPaint(Canvas &c)
{
    PaintScreenFrame::BackgroundStep(c);
    c.setFont(QStringLiteral("Times New Roman"), 36, clr::yellow);
    c.textOut(100, 100, QStringLiteral(u"Лабораторная работа №2"));
    c.setFont(QStringLiteral("Times New Roman"), 24, clr::white);
    c.textOut(100, 180, kTopicLabel);
    c.setFont(QStringLiteral("Times New Roman"), 36, clr::aqua);
    c.textOut(100, 240, kTopic1);
    c.textOut(100, 280, kTopic2);
    c.setFont(QStringLiteral("Times New Roman"), 20, clr::yellow);
    c.textOut(450, 440, kTeacher);
    PaintScreenFrame::BorderStep(c);
}

void TForm1::FormActivate()
{
    // Coming back to the title shows a freshly painted heading; the strip starts again half a second later.
    clearStrip();
    Timer1->start();
    ballRolling = true;
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    RollBallStrip();
}

void TForm1::RollBallStrip()
{
    if (stripRunning_)
        return; // one strip at a time: the running one goes on
    stripRunning_ = true;
    clearStrip();
    // The strip background: the band as the screen currently shows it, heading letters included.
    const QPixmap background = grab(QRect(kStripLeft, kStripTop, kStripWidth, kStripHeight));
    QPixmap frame(background.size()); // the frame buffer
    frame.setDevicePixelRatio(background.devicePixelRatio());
    const QPixmap &ball = shImage->drawable();
    stripStep_ = 0;
    for (;;) {
        {
            QPainter fp(&frame);
            fp.drawPixmap(0, 0, background);
            fp.drawPixmap(3 * stripStep_, 0, ball);
        }
        // The composed frame goes onto the screen in one draw, so the heading does not flicker.
        stripLayer_->put(frame);
        emit stripFramePut(stripStep_);
        PauseWithMessages(kStripFrameMs);
        if (ApplicationTerminating())
            break;
        ++stripStep_;
        if (stripStep_ >= kStripSteps)
            stripStep_ = 0;
        if (!ballRolling)
            break;
    }
    stripRunning_ = false;
}

void TForm1::clearStrip()
{
    stripLayer_->clear();
}

void TForm1::HoldAndRepaint()
{
    Timer1->stop();
    clearStrip();
    Repaint();
}

void TForm1::Image1Click()
{
    ballRolling = false;
    Form2->ShowScreen();
}

void TForm1::Image2Click()
{
    CloseScreen();
}

void TForm1::FormKeyPress(QChar &key)
{
    if (key == kEscapeChar)
        CloseScreen();
}
