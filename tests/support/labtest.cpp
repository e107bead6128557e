// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/labtest.h"

#include "app/screenset.h"
#include "app/startup.h"
#include "core/keychars.h"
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
#include "screens/workplan/Unit4.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace labtest {

namespace {
// Raised by the terminate hook set in InitProgram, zeroed by BackToStart and read through
// TerminateRequests.
int g_terminates = 0;
bool g_created = false;
int g_stripFrames = 0;
// Without real waiting the title's strip never ends; a test that waits in real time while the title
// is beneath (a launch's timer, a signal) would start it and never come back. After a few passes the
// fixture lets it end, as "далее" would.
constexpr int kStripFrameLimit = 3 * TForm1::kStripSteps;

// The order must match names[] in InitProgram, which gives out the object names by position.
QList<ScreenForm *> AllScreens()
{
    return {Form1, Form2, Form3, Form4, errForm, stolForm, calcForm, skorForm, grafForm, voprForm, finalForm, oforForm};
}
} // namespace

// The offscreen platform tells about every raise and size hint it cannot honour; that is noise here.
QtMessageHandler g_previousHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void InitProgram()
{
    // The program is created once per process; BackToStart calls this before every reset, and
    // later calls return here.
    if (g_created)
        return;
    // Installed before the application is prepared, so messages from creating the screens are
    // filtered too.
    g_previousHandler = qInstallMessageHandler(QuietHandler);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    PrepareApplication();
    // Instant pauses and the terminate hook are set before any screen is shown, so the title does
    // not wait in real time and a request to quit is only counted.
    SetInstantPauses(true);
    SetTerminateHook([] { ++g_terminates; });
    CreateScreens();
    const char *names[] = {"Form1",    "Form2",    "Form3",    "Form4",    "errForm",   "stolForm",
                           "calcForm", "skorForm", "grafForm", "voprForm", "finalForm", "oforForm"};
    int i = 0;
    // Pairs screens and names by position, so a new screen needs an entry in both lists.
    // VisibleScreens reports these names.
    for (ScreenForm *s : AllScreens())
        s->setObjectName(QString::fromLatin1(names[i++]));
    g_created = true;
    QObject::connect(Form1, &TForm1::stripFramePut, [](int) {
        // Counts only while pauses are instant; under real pauses the strip runs its own course.
        // BackToStart zeroes the count, giving each test the full allowance.
        if (InstantPauses() && ++g_stripFrames >= kStripFrameLimit)
            Form1->ballRolling = false;
    });
    ShowTitleScreen();
}

void BackToStart()
{
    InitProgram();
    // Form1 is left out because it is shown again below.
    for (ScreenForm *s : AllScreens())
        if (s != Form1 && s->isOpen())
            s->CloseScreen();
    Form4->start_lb();
    ResetTerminating();
    // Zeroed after the screens are closed and the run is reset, so a test starts from 0 whatever
    // the clean-up caused.
    g_terminates = 0;
    g_stripFrames = 0;
    Form1->ballRolling = false;
    // A timer still running from the previous test could otherwise fire in the middle of the next
    // one.
    Control<FormTimer>(Form1, "Timer1")->stop();
    Form1->ShowScreen();
    QCoreApplication::processEvents();
}

int TerminateRequests()
{
    return g_terminates;
}

void Click(QWidget *control)
{
    Click(control, control->rect().center());
}

void Click(QWidget *control, QPoint pos)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, pos);
}

Qt::CursorShape CursorOver(QWidget *control)
{
    // The enter event the toolkit sends when the pointer comes over the control (the offscreen
    // platform moves its pointer over the first window that holds the point, not the topmost).
    const QPointF centre = QRectF(control->rect()).center();
    // The event carries one point in three systems: the control's, its window's and the screen's.
    QEnterEvent enter(centre, control->mapTo(control->window(), centre), control->mapToGlobal(centre));
    QCoreApplication::sendEvent(control, &enter);
    return control->cursor().shape();
}

void Type(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // A digit maps to its own key, so "7" gives Qt::Key_7. Other characters, such as letters,
        // keep key 0 and arrive only as the event's text.
        int key = 0;
        if (c == kBackspaceChar)
            key = Qt::Key_Backspace;
        else if (c.isDigit())
            key = Qt::Key_0 + c.digitValue();
        else if (c == QLatin1Char(','))
            key = Qt::Key_Comma;
        else if (c == QLatin1Char('.'))
            key = Qt::Key_Period;
        // The events go straight to `target`, whether or not it has the focus.
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}

void SendKey(QWidget *target, Qt::Key key, const QString &text)
{
    QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::NoModifier);
}

QList<EditingKey> EditingKeys()
{
    // The last value of each row fits a field holding "12,5" with the cursor after "12", where the
    // key is pressed and then "7" is typed. Delete removes the comma and gives "1275"; Left gives
    // "172,5"; a key that edits nothing gives "127,5".
    const QList<EditingKey> x11 = {
        {QStringLiteral("Delete"), Qt::Key_Delete, QStringLiteral("\x7f"), QStringLiteral("1275")},
        {QStringLiteral("Backspace"), Qt::Key_Backspace, QStringLiteral("\b"), QStringLiteral("17,5")},
        {QStringLiteral("Home"), Qt::Key_Home, QString(), QStringLiteral("712,5")},
        {QStringLiteral("End"), Qt::Key_End, QString(), QStringLiteral("12,57")},
        {QStringLiteral("Left"), Qt::Key_Left, QString(), QStringLiteral("172,5")},
        {QStringLiteral("Right"), Qt::Key_Right, QString(), QStringLiteral("12,75")},
        {QStringLiteral("Up"), Qt::Key_Up, QString(), QStringLiteral("127,5")},
        {QStringLiteral("Down"), Qt::Key_Down, QString(), QStringLiteral("127,5")},
        {QStringLiteral("Tab"), Qt::Key_Tab, QStringLiteral("\t"), QStringLiteral("127,5")},
        {QStringLiteral("Return"), Qt::Key_Return, QStringLiteral("\r"), QStringLiteral("127,5")},
        {QStringLiteral("Enter"), Qt::Key_Enter, QStringLiteral("\r"), QStringLiteral("127,5")},
        {QStringLiteral("Esc"), Qt::Key_Escape, QStringLiteral("\x1b"), QStringLiteral("127,5")},
    };
    QList<EditingKey> keys;
    for (const EditingKey &k : x11) {
        keys << EditingKey{k.name + QStringLiteral(" as X11 sends it"), k.key, k.text, k.after};
        // A key that carries text is tried a second time without it. Six of the twelve rows have
        // text, so the list holds 18 cases.
        if (!k.text.isEmpty())
            keys << EditingKey{k.name + QStringLiteral(" without text"), k.key, QString(), k.after};
    }
    return keys;
}

// Must start from the title screen, as BackToStart leaves it; each click relies on the one before
// having opened the next screen.
void WalkToThePlan()
{
    Click(Control<PictureControl>(Form1, "Image1"));
    Click(Control<PictureControl>(Form2, "Image2"));
    Click(Control<PictureControl>(Form3, "Image2"));
    Click(Control<PictureControl>(oforForm, "Image2"));
}

void DragChuteTo(int top, int sideways)
{
    PictureControl *chute = Control<PictureControl>(stolForm, "lotokImage");
    const QPoint grab(70, 30);
    QTest::mousePress(chute, Qt::LeftButton, Qt::NoModifier, grab);
    // Positions are relative to the chute, so the move is the distance still to go: with the chute
    // at 200 and `top` 150 the pointer moves up by 50. The release names the grab point again,
    // since the chute is expected to have followed the pointer.
    QTest::mouseMove(chute, grab + QPoint(sideways, top - chute->y()));
    QTest::mouseRelease(chute, Qt::LeftButton, Qt::NoModifier, grab);
}

QColor Pixel(QWidget *screen, int x, int y)
{
    // x and y count pixels of the grabbed image, which match client coordinates when the pixel
    // ratio is 1.
    return screen->grab().toImage().pixelColor(x, y);
}

QColor Pixel(QWidget *screen, QPoint p)
{
    return Pixel(screen, p.x(), p.y());
}

MessageWatch::MessageWatch()
{
    timer_.setInterval(5);
    // ShowErr does not return until its window closes, so the test cannot close it in the next
    // statement. The timer fires inside that modal loop, notes the text and presses "далее".
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (errForm && errForm->isVisible()) {
            messages_.append(Control<TextLabel>(errForm, "Label1")->text());
            QTest::mouseClick(Control<PictureControl>(errForm, "Image2"), Qt::LeftButton);
        }
    });
    timer_.start();
}

MessageWatch::~MessageWatch() = default;

QStringList MessageWatch::During(const std::function<void()> &action)
{
    // The watch lives only during this call, so a message that appears after `action` returns is
    // neither noted nor closed.
    MessageWatch watch;
    action();
    return watch.messages();
}

QStringList VisibleScreens()
{
    QStringList names;
    for (ScreenForm *s : AllScreens())
        if (s->isOpen())
            names.append(s->objectName());
    return names;
}

bool Launch()
{
    // The spy is set up before the click, so a signal sent at once is caught as well.
    QSignalSpy ended(stolForm, &TstolForm::flightEnded);
    Click(Control<QPushButton>(stolForm, "puskButton"));
    // One interval of the timer passes on the toolkit's clock instead of in real time; false means
    // no flight ended within it.
    FormTimer::AdvanceClock(Control<FormTimer>(stolForm, "Timer1")->interval());
    return !ended.isEmpty();
}

TextLabel *StageLink(int n)
{
    // The joined name is a temporary that lives until the end of this full expression, so its
    // pointer stays valid during the call.
    return Control<TextLabel>(Form4, (QByteArrayLiteral("etap") + QByteArray::number(n)).constData());
}

void MissingControl(const QWidget *screen, const char *name)
{
    const QByteArray message = QByteArrayLiteral("no control ") + name + " on the screen " +
                               (screen ? screen->objectName().toUtf8() : QByteArrayLiteral("(none)"));
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    // qFail only records the failure; qFatal then ends the process, so no caller goes on with a
    // missing control.
    qFatal("%s", message.constData());
}

void OpenStage(int stage)
{
    for (int n = 1; n <= stage; ++n) {
        // The plan takes stages in order, so stage 3 is reached by clicking links 1, 2 and 3.
        // Screens are closed only between the clicks, which leaves the last one opened in place.
        Form4->ShowScreen();
        Click(StageLink(n));
        if (n < stage)
            for (ScreenForm *s : QList<ScreenForm *>{stolForm, skorForm, grafForm})
                s->CloseScreen();
    }
}

} // namespace labtest
