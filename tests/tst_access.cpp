// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and screen readers: Tab's round, Enter and Space on buttons and links, the focus frame,
// the chute's keys, the message window's and the calculator's keys, and what QAccessible tells.
#include "core/labstate.h"
#include "core/launchmath.h"
#include "core/ledger.h"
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
#include "support/labtest.h"
#include "toolkit/accessibility.h"
#include "toolkit/focusframe.h"
#include "toolkit/lineeditaccessible.h"
#include "toolkit/paintedtext.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace labtest;

namespace {

// Offscreen, a shown window is not always the active one; keys and focus need it to be.
void Activate(QWidget *screen)
{
    // The guard keeps a screen that is already active untouched. activateWindow only asks the
    // window system, which may answer later, so setActiveWindow changes Qt's own record at once
    // and the very next key finds the screen active.
    if (QApplication::activeWindow() != screen) {
        screen->activateWindow();
        QApplication::setActiveWindow(screen);
    }
}

QAccessibleInterface *Acc(QObject *o)
{
    // The interface belongs to Qt's own cache, so callers must not delete it. An object without an
    // interface gives null, and Name and the tests below use the result without a check, so pass
    // only objects that have one.
    return QAccessible::queryAccessibleInterface(o);
}

QString Name(QObject *o)
{
    return Acc(o)->text(QAccessible::Name);
}

// The names of a screen's painted texts in use, in the order a screen reader meets them.
QStringList PaintedTexts(QWidget *screen)
{
    QStringList texts;
    // Only the direct children are walked, in child order, which is the order the tests expect of
    // the texts. Screens that are not open are read this way too, so the filter asks whether the
    // text itself is hidden and not whether its screen is visible.
    QAccessibleInterface *s = Acc(screen);
    for (int i = 0; i < s->childCount(); ++i) {
        QAccessibleInterface *c = s->child(i);
        auto *text = qobject_cast<PaintedText *>(c->object());
        if (text && c->role() == QAccessible::StaticText && !text->isHidden())
            texts << c->text(QAccessible::Name);
    }
    return texts;
}

void Press(QObject *control)
{
    // A failed QVERIFY in a helper leaves just the helper: the failure is recorded and doAction is
    // skipped, but the calling test goes on with its next line.
    QAccessibleActionInterface *a = Acc(control)->actionInterface();
    QVERIFY(a);
    QVERIFY(a->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents(); // the press is queued, so the caller's call returns at once
}

void Key(QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The press and release go straight to `target`, whether or not it holds the focus.
    // chuteStaysInStageTwo relies on that to reach a control that takes no focus; a test about
    // focus must pass the focused control itself.
    QTest::keyClick(target, key, mods);
}

// Tab on the screen, made the active window; returns the control that has the focus afterwards.
QWidget *Tab(QWidget *screen, bool back = false)
{
    Activate(screen);
    // With no focused child the screen itself gets the key, which is how the first Tab on a fresh
    // screen is sent. Backwards, the key is Backtab together with Shift, the pair that a real
    // Shift+Tab gives. The result can be null or the screen itself, so callers compare it with the
    // control they expect.
    QWidget *from = screen->focusWidget() ? screen->focusWidget() : screen;
    Key(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    return screen->focusWidget();
}

// Counts the pixels of the frame's colour in the ring round a control, where the frame lies.
int FrameRingPixels(QWidget *control, QColor colour)
{
    // The whole window is grabbed because the frame lies outside the control's own rectangle.
    // geometry() is in the parent's coordinates and the picture in the window's, so the two agree
    // only for a control that is a direct child of its window.
    const QImage img = control->window()->grab().toImage();
    const QRect outer = control->geometry().adjusted(-FocusFrame::kOutset, -FocusFrame::kOutset, FocusFrame::kOutset,
                                                     FocusFrame::kOutset);
    int n = 0;
    // Just the top and bottom rows are counted, corners included, and not the two sides. A control
    // 100 pixels wide with an outset of 2 has rows of 104, so a whole frame gives 208. Background
    // pixels of exactly that colour count as well.
    for (int x = outer.left(); x <= outer.right(); ++x)
        for (int y : {outer.top(), outer.bottom()})
            n += img.pixelColor(x, y) == colour;
    return n;
}

// What the program says to the pupil through the focused control, while it lives.
struct Spoken
{
    Spoken()
    {
        // The watcher holds this object's address, so the object has to stay where it was made and
        // the destructor has to take the watcher away before the lists die. Both lists grow
        // together: to[i] is the control through which said[i] was spoken.
        SetAnnouncementWatcher([this](QWidget *control, const QString &text) {
            said << text;
            to << control;
        });
    }
    ~Spoken() { SetAnnouncementWatcher({}); }
    QStringList said;
    QList<QWidget *> to;
};

// Ends the test program when the calls inside its life do not return in time: a loop inside a screen
// reader's call would hang the run instead of failing it. `step` names what is being asked.
class Watchdog
{
public:
    // The thread starts here, in the initialiser list, and runs for the whole life of the object.
    // The time is one allowance for everything asked in that life; setting `step` does not start
    // it afresh.
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              // The predicate form of wait_for ignores false wake-ups and also sees a done_ that
              // was set before the thread came to wait. It gives false only when the time has run
              // out with done_ still unset.
              if (!done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  std::fprintf(stderr, "FAIL: no answer within %d s to %s\n", seconds, step.load());
                  // _Exit ends the process at once, with no destructors and no exit handlers. The
                  // main thread is presumably still inside the call that did not return, so an
                  // orderly end could not wait for it; the exit code 1 marks the run as failed.
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // done_ changes under the mutex so that the change cannot slip in between the thread's
            // check and its wait. The inner block frees the mutex before join: the thread needs it
            // to wake, and joining with it held would block both for good.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_one();
        thread_.join();
    }
    // Written by the test's thread and read by the watchdog's, hence atomic. Only the pointer is
    // stored, so it has to name text that outlives the watchdog, such as the string literals used
    // below.
    std::atomic<const char *> step{""};

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    // Has to stay the last member. Members are built in the order of declaration, and the thread
    // uses the mutex, the condition, the flag and `step` as soon as it starts.
    std::thread thread_;
};

// The way to a stage's screen from the title.
void EnterStage(int stage)
{
    // The walk begins at the title, so this works from the state that init() leaves and not from
    // the middle of another stage. OpenStage then passes through the earlier stages, because a
    // stage's link is refused while the one before it is not done.
    WalkToThePlan();
    OpenStage(stage);
}

} // namespace

// Tests of what a keyboard or screen reader user meets, run against the one set of screens that
// initTestCase creates. Qt Test calls a test's _data slot once, before init() and the first row,
// so those slots may name controls but must not depend on which screen is open. The screens live
// through all tests, so pointers kept in the rows stay good, while anything a test leaves behind
// in shared state has to be undone by init() or by the test.
class TestAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitProgram(); }
    void init()
    {
        // The keyboard flag is cleared as well as the screens. Without that, a Tab in one test
        // would let the focus frame appear in the next one, and focusFrameOnlyAfterTheKeyboard
        // would no longer begin with the mouse alone.
        BackToStart();
        FocusFrame::ForgetKeyboardUse();
        // Every screen as at start-up: no control holds its focus.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (QWidget *f = w->focusWidget(); f && f != w)
                f->clearFocus();
    }

    void windowsAreNamed_data()
    {
        // A value put in a row must have exactly the column's type. The screens are of different
        // classes, so each is cast to QObject * first.
        QTest::addColumn<QObject *>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        const int window = QAccessible::Window, dialog = QAccessible::Dialog;
        QTest::newRow("title") << (QObject *)Form1 << QStringLiteral(u"Лабораторная работа №2") << window;
        QTest::newRow("goals") << (QObject *)Form2 << QStringLiteral(u"Цели работы") << window;
        QTest::newRow("equipment") << (QObject *)Form3 << QStringLiteral(u"Оборудование") << window;
        QTest::newRow("report") << (QObject *)oforForm << QStringLiteral(u"Оформление работы") << window;
        QTest::newRow("plan") << (QObject *)Form4 << QStringLiteral(u"План работы") << window;
        QTest::newRow("speed") << (QObject *)skorForm << QStringLiteral(u"Этап 3: начальная скорость") << window;
        QTest::newRow("trajectory") << (QObject *)grafForm << QStringLiteral(u"Этап 4: траектория") << window;
        QTest::newRow("questions") << (QObject *)voprForm << QStringLiteral(u"Этап 5: контрольные вопросы") << window;
        QTest::newRow("results") << (QObject *)finalForm << QStringLiteral(u"Результаты") << window;
        QTest::newRow("calculator") << (QObject *)calcForm << QStringLiteral(u"Калькулятор") << dialog;
        QTest::newRow("message") << (QObject *)errForm << QStringLiteral(u"Сообщение") << dialog;
    }
    void windowsAreNamed()
    {
        QFETCH(QObject *, screen);
        QFETCH(QString, name);
        QFETCH(int, role);
        QCOMPARE(Name(screen), name);
        QCOMPARE(int(Acc(screen)->role()), role);
    }

    void benchIsNamedByItsStage()
    {
        // Stages 1 and 2 share the one bench screen, so its name, its entry's name and the set of
        // painted texts in use all have to change with the stage. The test reads them in stage 1,
        // completes the stage and reads the same objects again.
        EnterStage(1);
        QCOMPARE(Name(stolForm), QStringLiteral(u"Этап 1: установка лотка"));
        QCOMPARE(Name(Control<QLineEdit>(stolForm, "Edit1")), QStringLiteral(u"время падения шарика, с"));
        QVERIFY(PaintedTexts(stolForm).contains(QStringLiteral(u"196 мм над столом.")));
        // Top 84 is 392 pixels above the table position 476, and at 2 pixels to the millimetre
        // that is 196 mm, the height the task asks for. The fall time is then the root of 2 *
        // 0.196 / 9.8, which is 0.2 s, the answer typed next.
        DragChuteTo(84);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(2));
        QCOMPARE(Name(stolForm), QStringLiteral(u"Этап 2: пуски шарика"));
        QCOMPARE(Name(Control<QLineEdit>(stolForm, "Edit1")), QStringLiteral(u"средняя дальность полета, м"));
        const QStringList texts = PaintedTexts(stolForm);
        QVERIFY(texts.contains(QStringLiteral(u"\"ПУСК\".")));
        QVERIFY(!texts.contains(QStringLiteral(u"196 мм над столом.")));
        // The range table is expected as the last of the painted texts; marksAreReadOnTheRuler
        // depends on the same place.
        QVERIFY(texts.last().contains(QStringLiteral(u"L10,м; Lср,м")));
    }

    void buttonsAndLinksArePushButtons_data()
    {
        QTest::addColumn<QObject *>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("title далее") << (QObject *)Control<PictureControl>(Form1, "Image1") << QStringLiteral(u"далее");
        QTest::newRow("title выход") << (QObject *)Control<PictureControl>(Form1, "Image2") << QStringLiteral(u"выход");
        QTest::newRow("goals назад") << (QObject *)Control<PictureControl>(Form2, "Image1") << QStringLiteral(u"назад");
        QTest::newRow("results заново") << (QObject *)Control<PictureControl>(finalForm, "Image4")
                                        << QStringLiteral(u"заново");
        QTest::newRow("stage link") << (QObject *)StageLink(3) << QStringLiteral(u"выполнить");
        QTest::newRow("начать сначала") << (QObject *)Control<TextLabel>(Form4, "startLabel")
                                        << QStringLiteral(u"начать сначала");
        QTest::newRow("calculator link") << (QObject *)Control<TextLabel>(skorForm, "Label1")
                                         << QStringLiteral(u"вызов калькулятора");
        QTest::newRow("message далее") << (QObject *)Control<PictureControl>(errForm, "Image2")
                                       << QStringLiteral(u"далее");
        QTest::newRow("key 7") << (QObject *)Control<PictureControl>(calcForm, "Image_7") << QStringLiteral("7");
        QTest::newRow("key Bk") << (QObject *)Control<PictureControl>(calcForm, "Image_bk")
                                << QStringLiteral(u"стереть");
        QTest::newRow("key CE") << (QObject *)Control<PictureControl>(calcForm, "Image_ce")
                                << QStringLiteral(u"очистить");
        QTest::newRow("key √") << (QObject *)Control<PictureControl>(calcForm, "Image_kor") << QStringLiteral(u"√");
        QTest::newRow("key 1/x") << (QObject *)Control<PictureControl>(calcForm, "Image_ob")
                                 << QStringLiteral(u"1 делить на x");
        QTest::newRow("key :") << (QObject *)Control<PictureControl>(calcForm, "Image_del") << QStringLiteral(":");
    }
    void buttonsAndLinksArePushButtons()
    {
        QFETCH(QObject *, control);
        QFETCH(QString, name);
        // The role, the name, the focusable state and the press action are checked together, since
        // a screen reader user needs all four to find the control, know it, reach it and use it.
        QCOMPARE(Acc(control)->role(), QAccessible::PushButton);
        QCOMPARE(Name(control), name);
        QVERIFY(Acc(control)->state().focusable);
        QVERIFY(Acc(control)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The keys whose face is no word a pupil knows keep their descriptions.
        const QHash<QString, QString> described{
            {QStringLiteral(u"стереть"), QStringLiteral(u"стереть последнюю цифру")},
            {QStringLiteral(u"очистить"), QStringLiteral(u"сброс")},
            {QStringLiteral(u"1 делить на x"), QStringLiteral(u"обратное число: единица, деленная на число")},
            {QStringLiteral(u"√"), QStringLiteral(u"квадратный корень")}};
        // The table is keyed by the accessible name and not by the row's title. A name that is not
        // in it, such as "7" or "далее", passes with no check of its description.
        if (described.contains(name))
            QCOMPARE(Acc(control)->text(QAccessible::Description), described.value(name));
    }

    void entriesAreNamedByWhatTheyAsk()
    {
        QCOMPARE(Name(Control<QLineEdit>(skorForm, "Edit1")),
                 QStringLiteral(u"средний модуль начальной скорости, м/с"));
        // Three fields pin the numbering: 1 and 2 are X at neighbouring times, 0.05 s apart, and
        // 10 is Y at the last of the five times, 0.2 s. The times are named with a decimal comma,
        // as on the screen.
        QCOMPARE(Name(grafForm->EditN(1)), QStringLiteral(u"X при t = 0 с"));
        QCOMPARE(Name(grafForm->EditN(2)), QStringLiteral(u"X при t = 0,05 с"));
        QCOMPARE(Name(grafForm->EditN(10)), QStringLiteral(u"Y при t = 0,2 с"));
        QCOMPARE(Name(Control<CalcDisplayBox>(calcForm, "Memo1")), QStringLiteral(u"индикатор"));
    }

    void paintedTextsAreReadable()
    {
        // The screens are read here without being opened. The exact sizes count every text in use,
        // so adding, splitting or hiding a painted text on one of these screens changes the number
        // expected here.
        QCOMPARE(PaintedTexts(Form1).first(), QStringLiteral(u"Лабораторная работа №2"));
        QVERIFY(PaintedTexts(Form1).contains(QStringLiteral(u"учитель Ундрин Е.П.")));
        QCOMPARE(PaintedTexts(Form2).first(), QStringLiteral(u"Цель работы:"));
        QCOMPARE(PaintedTexts(Form2).size(), 7);
        QCOMPARE(PaintedTexts(Form3).first(), QStringLiteral(u"Оборудование:"));
        QCOMPARE(PaintedTexts(oforForm).size(), 1 + 18);
        QCOMPARE(PaintedTexts(Form4).first(), QStringLiteral(u"План работы:"));
        QCOMPARE(PaintedTexts(voprForm).first(), QStringLiteral(u"Контрольные вопросы :"));
        QCOMPARE(PaintedTexts(skorForm).size(), 7);
        QCOMPARE(PaintedTexts(grafForm).at(7), QStringLiteral(u"t = 0; 0,05; 0,1; 0,15; 0,2 c."));
        // Painted texts come before the screen's controls.
        QAccessibleInterface *title = Acc(Form1);
        // indexOfChild gives -1 for something that is not a child, so this also fails when the
        // button is missing from the tree and not just when it comes too early.
        QVERIFY(title->indexOfChild(Acc(Control<PictureControl>(Form1, "Image1"))) > 4);
    }

    void pressActionDoesWhatAClickDoes()
    {
        // The title stays open beneath the later screens, which is why "Form1" is in every list,
        // while each page of the walk makes way for the next. On these pages Image2 leads forward;
        // on the goals page Image1 is "назад".
        Press(Control<PictureControl>(Form1, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        Press(Control<PictureControl>(Form2, "Image2"));
        Press(Control<PictureControl>(Form3, "Image2"));
        Press(Control<PictureControl>(oforForm, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        // A refused stage link answers with its message, as a click does.
        const QStringList messages = MessageWatch::During([] {
            Press(StageLink(3));
            // The watch closes the message from its own timer. Waiting here until the window is
            // gone keeps the watch alive long enough and makes sure that the next step does not
            // start under a modal window.
            QTRY_VERIFY(!errForm->isVisible());
        });
        QCOMPARE(messages, QStringList{QStringLiteral(u"Не выполнен предыдущий этап !")});
        // Under the modal message the plan's links take no press, as they take no click.
        bool opened = true;
        // Queued before ShowErr because ShowErr returns only once the message is closed, so this
        // runs inside the message's own event loop. `opened` starts as true, so the test also
        // fails if this never runs. Image2Click at the end closes the message and lets ShowErr
        // return.
        QTimer::singleShot(0, [&] {
            Press(StageLink(1));
            opened = stolForm->isVisible();
            errForm->Image2Click();
        });
        ShowErr(QStringLiteral(u"Не все этапы выполнены"));
        QVERIFY(!opened);
        // The refused presses must not have counted as stages entered. The same link then works
        // once the message is gone, which shows that it was the modal window that held it back.
        QCOMPARE(labState.etapCount, 0);
        Press(StageLink(1));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "stolForm"}));
    }

    void calculatorKeysPressAndTheDisplayIsRead()
    {
        // Shown directly and not through its link, so the test keeps control while the calculator
        // is open. The display is reset before Spoken exists, so nothing said about the reset can
        // enter the list checked below.
        calcForm->show();
        calcForm->Image_ceClick();
        Spoken spoken;
        // The display goes from "4" to "49", and the root of 49 is 7. Three presses, three
        // announcements, each with the whole display and not just the new digit.
        Press(Control<PictureControl>(calcForm, "Image_4"));
        Press(Control<PictureControl>(calcForm, "Image_9"));
        Press(Control<PictureControl>(calcForm, "Image_kor"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("7"));
        // Every key says the new display, since the pupil is on the key and not in the display.
        QCOMPARE(spoken.said, (QStringList{"4", "49", "7"}));
        // The embossed maker's mark is no text of the lab: readers never meet it.
        QAccessibleInterface *calc = Acc(calcForm);
        for (int i = 0; i < calc->childCount(); ++i)
            QVERIFY(calc->child(i)->object() != Control<TextLabel>(calcForm, "Label1"));
        QCOMPARE(calc->indexOfChild(Acc(Control<TextLabel>(calcForm, "Label1"))), -1);
        // A real key is found by the same call, so the -1 above means that the mark was left out
        // and not that this screen answers -1 for everything.
        QVERIFY(calc->indexOfChild(Acc(Control<PictureControl>(calcForm, "Image_7"))) >= 0);
        QAccessibleTextInterface *text = Acc(Control<CalcDisplayBox>(calcForm, "Memo1"))->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("7"));
        // From the keyboard: Tab to a key, Space presses it.
        calcForm->setFocus();
        QWidget *w = Tab(calcForm);
        QCOMPARE(w, static_cast<QWidget *>(Control<CalcDisplayBox>(calcForm, "Memo1")));
        QCOMPARE(Tab(calcForm), static_cast<QWidget *>(Control<PictureControl>(calcForm, "Image_7")));
        // The display holds the result 7, and a digit pressed after a result starts a new number,
        // so "7" is expected again and not "77".
        Key(Control<PictureControl>(calcForm, "Image_7"), Qt::Key_Space);
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("7"));
        // Typed operation signs stay refused, as the display's rule says.
        Control<CalcDisplayBox>(calcForm, "Memo1")->setFocus();
        QTest::keyClicks(Control<CalcDisplayBox>(calcForm, "Memo1"), "+");
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("7"));
        calcForm->hide();
    }

    void tabGoesInReadingOrder_data()
    {
        QTest::addColumn<QWidget *>("screen");
        // Each row lists the complete round, so a control that newly takes the Tab focus has to be
        // added at its place here, or the walk round the screen no longer matches.
        QTest::addColumn<QList<QWidget *>>("order");
        QTest::newRow("title") << (QWidget *)Form1
                               << QList<QWidget *>{Control<PictureControl>(Form1, "Image2"),
                                                   Control<PictureControl>(Form1, "Image1")};
        QTest::newRow("plan") << (QWidget *)Form4
                              << QList<QWidget *>{Control<PictureControl>(Form4, "Image1"),
                                                  StageLink(1),
                                                  StageLink(2),
                                                  StageLink(3),
                                                  StageLink(4),
                                                  StageLink(5),
                                                  Control<TextLabel>(Form4, "startLabel"),
                                                  Control<PictureControl>(Form4, "Image2")};
        QTest::newRow("speed") << (QWidget *)skorForm
                               << QList<QWidget *>{Control<QLineEdit>(skorForm, "Edit1"),
                                                   Control<TextLabel>(skorForm, "Label1"),
                                                   Control<PictureControl>(skorForm, "Image1")};
        QList<QWidget *> graf;
        for (int n = 1; n <= TgrafForm::kFields; ++n)
            graf << grafForm->EditN(n);
        // The brackets matter: they append the last two controls to the list first and then put
        // the whole list into the row. Without them every control would be streamed to the row as
        // a value of its own.
        QTest::newRow("trajectory") << (QWidget *)grafForm
                                    << (graf << Control<TextLabel>(grafForm, "Label1")
                                             << Control<PictureControl>(grafForm, "Image1"));
        // The apparatus at the left, then the right column from the top.
        QTest::newRow("bench") << (QWidget *)stolForm
                               << QList<QWidget *>{Control<PictureControl>(stolForm, "lotokImage"),
                                                   Control<TextLabel>(stolForm, "Label1"),
                                                   Control<QLineEdit>(stolForm, "Edit1"),
                                                   Control<PictureControl>(stolForm, "Image1")};
    }
    void tabGoesInReadingOrder()
    {
        QFETCH(QWidget *, screen);
        QFETCH(QList<QWidget *>, order);
        // Each screen is reached the way a pupil reaches it, since the focus it starts with is set
        // on opening. The title needs no step because init() leaves it open.
        if (screen == Form4)
            WalkToThePlan();
        else if (screen == skorForm)
            EnterStage(3);
        else if (screen == grafForm)
            EnterStage(4);
        else if (screen == stolForm)
            EnterStage(1);
        QVERIFY(screen->isVisible());
        // The first entry field has the focus at first, else no control; Tab goes on from there.
        QWidget *entry = nullptr;
        for (QWidget *w : order)
            if (!entry && qobject_cast<QLineEdit *>(w))
                entry = w;
        QWidget *first = screen->focusWidget();
        const int n = int(order.size());
        int at = 0;
        // With an entry field the round starts at its place in the list; without one, a first Tab
        // moves to the first control and the round starts at 0.
        if (entry) {
            QCOMPARE(first, entry);
            at = int(order.indexOf(entry));
        } else {
            QVERIFY(first == screen || first == nullptr);
            QCOMPARE(Tab(screen), order.first());
        }
        // On the bench the entry is number 2 of four, counted from 0, so the Tabs must give 3, 0,
        // 1 and then 2 again. Shift+Tab from there gives (2 + 4 - 1) % 4 = 1. Adding n before
        // taking 1 away keeps the index from going negative when the round starts at 0.
        for (int i = 1; i <= n; ++i) // once round, and back where it began
            QCOMPARE(Tab(screen), order.at((at + i) % n));
        QCOMPARE(Tab(screen, true), order.at((at + n - 1) % n));
    }

    void enterAndSpacePressTheFocusedButton()
    {
        // "выход" comes before "далее" in the title's round, so it takes two Tabs to reach the
        // button that leads on.
        QCOMPARE(Tab(Form1), static_cast<QWidget *>(Control<PictureControl>(Form1, "Image2")));
        QCOMPARE(Tab(Form1), static_cast<QWidget *>(Control<PictureControl>(Form1, "Image1")));
        Key(Control<PictureControl>(Form1, "Image1"), Qt::Key_Return);
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        // A fresh screen's Enter presses nothing until Tab has chosen a control.
        Key(Form2, Qt::Key_Return);
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        QCOMPARE(Tab(Form2), static_cast<QWidget *>(Control<PictureControl>(Form2, "Image1")));
        QCOMPARE(Tab(Form2), static_cast<QWidget *>(Control<PictureControl>(Form2, "Image2")));
        Key(Control<PictureControl>(Form2, "Image2"), Qt::Key_Space);
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form3"}));
        // Esc on the title still ends the program, whatever has the focus.
        Form3->CloseScreen();
        Form2->CloseScreen();
        // The title was never closed in between, so it still has the focus where the pupil left
        // it. A screen that is shown anew starts without a chosen control instead, as
        // everyShowingStartsAfresh checks. Esc then has to get past the focused button to the
        // screen.
        QCOMPARE(Form1->focusWidget(), static_cast<QWidget *>(Control<PictureControl>(Form1, "Image1")));
        Key(Control<PictureControl>(Form1, "Image1"), Qt::Key_Escape);
        QCOMPARE(TerminateRequests(), 1);
    }

    void messageWindowClosesByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onButton");
        // The rows with false send the key to the window itself, before any control is chosen;
        // those with true press Tab first and send the key to the button. Both ways have to close
        // the message.
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter on далее") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc on далее") << int(Qt::Key_Escape) << true;
    }
    void messageWindowClosesByKey()
    {
        QFETCH(int, key);
        QFETCH(bool, onButton);
        WalkToThePlan();
        bool seen = false;
        // The lambda has to be queued before ShowErr, which blocks until a key closes the window.
        // `seen` becomes true only if the message was really up at that moment, so a window that
        // never appeared cannot pass as one that was closed.
        QTimer::singleShot(0, [&] {
            seen = errForm->isVisible();
            QWidget *target = errForm;
            if (onButton)
                target = Tab(errForm);
            Key(target, Qt::Key(key));
        });
        ShowErr(QStringLiteral(u"Не все этапы выполнены"));
        QVERIFY(seen);
        QVERIFY(!errForm->isVisible());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        // The window keeps its fixed name and carries the message as its description, and that
        // description can still be read after the window has closed.
        QCOMPARE(Name(errForm), QStringLiteral(u"Сообщение"));
        QCOMPARE(Acc(errForm)->text(QAccessible::Description), QStringLiteral(u"Не все этапы выполнены"));
    }

    void calculatorClosesWithEsc()
    {
        EnterStage(3);
        bool seen = false;
        // Set up before the Enter below, because that key press does not return until the
        // calculator is closed. The timer has to fire inside the calculator's own event loop;
        // fired any earlier, it would find the calculator hidden and leave `seen` false.
        QTimer::singleShot(0, [&] {
            seen = calcForm->isVisible();
            Key(calcForm->focusWidget() ? calcForm->focusWidget() : calcForm, Qt::Key_Escape);
        });
        QCOMPARE(Tab(skorForm), static_cast<QWidget *>(Control<TextLabel>(skorForm, "Label1")));
        Key(Control<TextLabel>(skorForm, "Label1"), Qt::Key_Return);
        QVERIFY(seen);
        QVERIFY(!calcForm->isVisible());
        // Esc with the caret in the display closes it too.
        QTimer::singleShot(0, [&] {
            // A focused text box gets the key before its window does, so this checks that the
            // display lets Esc through.
            Control<CalcDisplayBox>(calcForm, "Memo1")->setFocus();
            Key(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Escape);
        });
        Key(Control<TextLabel>(skorForm, "Label1"), Qt::Key_Space);
        QVERIFY(!calcForm->isVisible());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "skorForm"}));
    }

    void chuteMovesByKeys_data()
    {
        // The height in millimetres is (476 - top) / 2, and the top stays between 10 and 476. From
        // 14, ten millimetres up would be 14 - 20 = -6, so the chute stops at 10, which is 233 mm.
        // From 85, one millimetre up gives 83, which is 196.5 mm, and the half is rounded to the
        // even 196.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("height");
        QTest::newRow("up 1 mm") << 476 << int(Qt::Key_Up) << 474 << 0.001;
        QTest::newRow("down 1 mm") << 86 << int(Qt::Key_Down) << 88 << 0.194;
        QTest::newRow("page up 10 mm") << 104 << int(Qt::Key_PageUp) << 84 << 0.196;
        QTest::newRow("page down 10 mm") << 84 << int(Qt::Key_PageDown) << 104 << 0.186;
        QTest::newRow("clamped at the top") << 14 << int(Qt::Key_PageUp) << 10 << 0.233;
        QTest::newRow("clamped at the table") << 470 << int(Qt::Key_PageDown) << 476 << 0.0;
        QTest::newRow("half goes to even") << 85 << int(Qt::Key_Up) << 83 << 0.196;
        QTest::newRow("other keys do nothing") << 200 << int(Qt::Key_Left) << 200 << 0.138;
    }
    void chuteMovesByKeys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QFETCH(double, height);
        EnterStage(1);
        DragChuteTo(from);
        // Checked before the key is sent, so that a drag that fell short is not taken for a fault
        // in the key handling.
        QCOMPARE(stolForm->chuteTop(), from);
        Control<PictureControl>(stolForm, "lotokImage")->setFocus(Qt::TabFocusReason);
        Key(Control<PictureControl>(stolForm, "lotokImage"), Qt::Key(key));
        QCOMPARE(stolForm->chuteTop(), to);
        QCOMPARE(labState.fallHeight, height);
        // The ball and the counter ride on the chute and have to move with it at their fixed
        // distances, whether the chute is dragged or moved by key.
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(),
                 QPoint(launch::kBallLeft, to - stol_layout::kBallAboveChute));
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->y(), to - stol_layout::kCounterAboveChute);
        // A spin box, so that a screen reader speaks its value with the unit, in where-am-I and flat review too.
        QCOMPARE(Acc(Control<PictureControl>(stolForm, "lotokImage"))->role(), QAccessible::SpinBox);
        QAccessibleTextInterface *shown = Acc(Control<PictureControl>(stolForm, "lotokImage"))->textInterface();
        QVERIFY(shown);
        // Rounded and not cut off, because a height such as 0.196 has no exact binary form, and
        // its product with 1000 could fall just below the whole number.
        QCOMPARE(shown->text(0, shown->characterCount()), QStringLiteral(u"%1 мм").arg(std::lround(height * 1000)));
        // Its characters lie on the chute, where a review of the screen by places finds them.
        PictureControl *chute = Control<PictureControl>(stolForm, "lotokImage");
        // characterRect answers in screen coordinates, so the chute's rectangle is mapped to the
        // screen before the two are compared. The first and the last character are both checked,
        // which keeps the whole text inside the picture.
        const QRect onScreen(chute->mapToGlobal(QPoint(0, 0)), chute->size());
        QVERIFY(!shown->characterRect(0).isEmpty() && onScreen.contains(shown->characterRect(0)));
        QVERIFY(onScreen.contains(shown->characterRect(shown->characterCount() - 1)));
        // The largest value is the height at the highest position: (476 - 10) / 2 = 233 mm.
        QCOMPARE(Acc(Control<PictureControl>(stolForm, "lotokImage"))->valueInterface()->maximumValue().toInt(), 233);
        QCOMPARE(Acc(Control<PictureControl>(stolForm, "lotokImage"))->valueInterface()->currentValue().toInt(),
                 int(std::lround(height * 1000)));
        QCOMPARE(Acc(Control<PictureControl>(stolForm, "lotokImage"))->text(QAccessible::Value),
                 QStringLiteral(u"%1 мм").arg(std::lround(height * 1000)));
    }

    void chuteStaysInStageTwo()
    {
        EnterStage(1);
        DragChuteTo(84);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(2));
        QCOMPARE(Control<PictureControl>(stolForm, "lotokImage")->focusPolicy(), Qt::NoFocus);
        // The key goes straight to the chute although it takes no focus here, so the chute itself
        // has to refuse it. Its height is what the pupil worked from in stage 1, so moving it now
        // would make that answer wrong.
        Key(Control<PictureControl>(stolForm, "lotokImage"), Qt::Key_PageDown);
        QCOMPARE(stolForm->chuteTop(), 84);
        QCOMPARE(labState.fallHeight, 0.196);
    }

    void focusFrameOnlyAfterTheKeyboard()
    {
        const QColor yellow(255, 255, 0);
        PictureControl *dalee = Control<PictureControl>(Form2, "Image2");
        Click(Control<PictureControl>(Form1, "Image1"));
        // The mouse alone: the ring round "далее" shows the background, as before.
        const int before = FrameRingPixels(dalee, yellow);
        // The background may hold a few pixels of this very yellow, so the count without a frame
        // is allowed to be small instead of 0, and the next check compares with it.
        QVERIFY(before < 10);
        dalee->setFocus(Qt::OtherFocusReason); // a focus that no Tab gave draws no frame
        QCOMPARE(FrameRingPixels(dalee, yellow), before);
        // Takes the focus away from "далее" again, so that the Tabs below start from the beginning
        // of the round.
        Form2->setFocus();
        QCOMPARE(Tab(Form2), static_cast<QWidget *>(Control<PictureControl>(Form2, "Image1")));
        QCOMPARE(Tab(Form2), static_cast<QWidget *>(dalee));
        // The top and bottom rows, each as wide as the button plus the outset on both sides, which
        // is what FrameRingPixels counts for a complete frame.
        const int ring = 2 * (dalee->width() + 2 * FocusFrame::kOutset);
        QCOMPARE(FrameRingPixels(dalee, yellow), ring);
        QCOMPARE(FrameRingPixels(Control<PictureControl>(Form2, "Image1"), yellow), 0);
        // It follows the focus, and leaves with it.
        QCOMPARE(Tab(Form2), static_cast<QWidget *>(Control<PictureControl>(Form2, "Image1")));
        QCOMPARE(FrameRingPixels(Control<PictureControl>(Form2, "Image1"), yellow),
                 2 * (Control<PictureControl>(Form2, "Image1")->width() + 2 * FocusFrame::kOutset));
        QVERIFY(FrameRingPixels(dalee, yellow) < 10);
    }

    void focusFrameFollowsTheChute()
    {
        EnterStage(1);
        stolForm->setFocus();
        QWidget *w = nullptr;
        // The bench has four stops in its round, so six Tabs are enough from any start. The limit
        // makes a chute that Tab cannot reach fail the test instead of looping for ever.
        for (int i = 0; i < 6 && w != Control<PictureControl>(stolForm, "lotokImage"); ++i)
            w = Tab(stolForm);
        QCOMPARE(w, static_cast<QWidget *>(Control<PictureControl>(stolForm, "lotokImage")));
        Key(Control<PictureControl>(stolForm, "lotokImage"), Qt::Key_PageUp);
        // Nothing was dragged, so the chute starts at the table, 476, and ten millimetres up are
        // 20 pixels: 456. The focus does not change during this move, so the frame has to follow
        // the control's position and not just the change of focus.
        QCOMPARE(stolForm->chuteTop(), 456);
        auto *frame = stolForm->findChild<FocusFrame *>();
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->geometry(), Control<PictureControl>(stolForm, "lotokImage")->geometry().adjusted(-2, -2, 2, 2));
    }

    void everyShowingStartsAfresh()
    {
        WalkToThePlan();
        QCOMPARE(Tab(Form4), static_cast<QWidget *>(Control<PictureControl>(Form4, "Image1")));
        QCOMPARE(Tab(Form4), static_cast<QWidget *>(StageLink(1)));
        Key(StageLink(1), Qt::Key_Return);
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "stolForm"}));
        // A screen with an entry field gives it the focus on opening, so the pupil can type at
        // once; the plan has none and keeps the focus itself.
        QCOMPARE(stolForm->focusWidget(), static_cast<QWidget *>(Control<QLineEdit>(stolForm, "Edit1")));
        stolForm->CloseScreen();
        Form4->ShowScreen();
        // Back on the plan no link is chosen, so an Enter pressed on arrival presses nothing.
        QCOMPARE(Form4->focusWidget(), static_cast<QWidget *>(Form4));
        Key(Form4, Qt::Key_Return);
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        QVERIFY(!Form4->findChild<FocusFrame *>()->isVisible());
    }

    void textChangesReachScreenReaders()
    {
        // Stage marks and the results table, read from the same interfaces a screen reader uses.
        WalkToThePlan();
        QCOMPARE(Name(StageLink(1)), QStringLiteral(u"выполнить"));
        QVERIFY(Acc(StageLink(1))->text(QAccessible::Description).contains(QStringLiteral(u"собрать установку")));
        // Opening the stage and leaving it at once is enough to turn its link to "готово"; no
        // answer has to be given.
        Click(StageLink(1));
        stolForm->CloseScreen();
        Form4->ShowScreen();
        QCOMPARE(Name(StageLink(1)), QStringLiteral(u"готово"));

        // The four values are the columns of one row. An empty last one keeps its separator but no
        // space after it, so the row is read as ending in "0,001;".
        resultsLedger.appendGroup(QStringLiteral(u"высота падения шарика,м"), QStringLiteral("0,196"),
                                  QStringLiteral("0,001"), QString());
        resultsLedger.appendGroup(QStringLiteral(u"время падения шарика,с"), QStringLiteral("0,2"),
                                  QStringLiteral("0,02"), QStringLiteral("0,2"));
        finalForm->ShowScreen();
        const QStringList texts = PaintedTexts(finalForm);
        QCOMPARE(texts.at(0), QStringLiteral(u"Лабораторная работа завершена."));
        QCOMPARE(texts.at(2), QStringLiteral(u"измеряемая величина; размер; +/- погрешность; ваши расчеты"));
        QCOMPARE(texts.mid(3), (QStringList{QStringLiteral(u"высота падения шарика,м; 0,196; 0,001;"),
                                            QStringLiteral(u"время падения шарика,с; 0,2; 0,02; 0,2")}));
        // The screen is closed and shown again because its texts are expected to match the ledger
        // as it stands at that showing. The ledger is shared by the whole program, so clearing it
        // also keeps these rows out of later tests. What remains are the three fixed texts,
        // numbers 0 to 2 above.
        finalForm->CloseScreen();
        resultsLedger.clear();
        finalForm->ShowScreen();
        QCOMPARE(PaintedTexts(finalForm).size(), 3);
    }

    // Every offset from before the start to past the end, every boundary, in every kind of entry box:
    // each call returns (a watchdog ends the run if one does not), with a unit that holds the offset.
    void entryTextAnswersEveryOffset_data()
    {
        QTest::addColumn<int>("boundary");
        QTest::newRow("character") << int(QAccessible::CharBoundary);
        QTest::newRow("word") << int(QAccessible::WordBoundary);
        QTest::newRow("sentence") << int(QAccessible::SentenceBoundary);
        QTest::newRow("paragraph") << int(QAccessible::ParagraphBoundary);
        QTest::newRow("line") << int(QAccessible::LineBoundary);
        QTest::newRow("no boundary") << int(QAccessible::NoBoundary);
    }
    void entryTextAnswersEveryOffset()
    {
        QFETCH(int, boundary);
        const auto b = QAccessible::TextBoundaryType(boundary);
        // A bare box that belongs to no screen, to show that the special interface is given to an
        // ordinary QLineEdit as well and not just to the lab's own entries.
        QLineEdit plain;
        const QList<QLineEdit *> boxes{Control<QLineEdit>(stolForm, "Edit1"), grafForm->EditN(1),
                                       Control<CalcDisplayBox>(calcForm, "Memo1"), &plain};
        // Made after the boxes, so it is destroyed before `plain`. A failed check returns from the
        // test, and the destructor then stops the thread on that way out too.
        Watchdog watchdog(30);
        for (QLineEdit *box : boxes) {
            QVERIFY(dynamic_cast<LineEditAccessible *>(Acc(box)));
            QAccessibleTextInterface *t = Acc(box)->textInterface();
            for (const QString &text :
                 {QString(), QStringLiteral("0,2"), QStringLiteral("0,196"), QStringLiteral(" 12 3,4  5 ")}) {
                box->setText(text);
                const int n = int(text.size());
                // For "0,2", which has 3 characters, the offsets are -1 to 4. Offset 3, the caret
                // after the last character, is still a valid place; -1 and 4 are outside and must
                // give an empty text with start -1.
                for (int offset = -1; offset <= n + 1; ++offset) {
                    // -2 is neither a real offset nor the -1 of a refusal, so a call that leaves
                    // its results unset is noticed.
                    int s = -2, e = -2;
                    watchdog.step = "textAtOffset";
                    const QString at = t->textAtOffset(offset, b, &s, &e);
                    if (offset < 0 || offset > n) {
                        QVERIFY(at.isEmpty());
                        QCOMPARE(s, -1);
                        continue;
                    }
                    QCOMPARE(at, text.mid(s, e - s));
                    // The unit has to hold the offset. Two cases are let through: the end of the
                    // text, where there is no character left to hold and the last unit may answer,
                    // and an empty unit, as in an empty box.
                    QVERIFY(s <= offset && (offset < e || offset == n || s == e));
                    // Kept aside, since the next two calls write over s and e. The unit before
                    // must end no later than this one starts, except by character at the very end,
                    // and the unit after must start no earlier than this one ends.
                    const int atStart = s, atEnd = e;
                    watchdog.step = "textBeforeOffset";
                    const QString before = t->textBeforeOffset(offset, b, &s, &e);
                    QCOMPARE(before, text.mid(s, e - s));
                    QVERIFY(e <= atStart || (b == QAccessible::CharBoundary && offset == n));
                    watchdog.step = "textAfterOffset";
                    const QString after = t->textAfterOffset(offset, b, &s, &e);
                    QCOMPARE(after, text.mid(s, e - s));
                    QVERIFY(s >= atEnd);
                    // One run of attributes, the whole text: a reader that reads by runs reads it whole.
                    watchdog.step = "attributes";
                    t->attributes(offset, &s, &e);
                    QCOMPARE(s, 0);
                    QCOMPARE(e, n);
                }
            }
            // Where Orca asks after Ctrl+Right at the end: the last word, and nothing after it.
            box->setText(QStringLiteral("0,2"));
            int s = 0, e = 0;
            if (b == QAccessible::WordBoundary) {
                // Offset 3 lies after the last character, and still the whole "0,2" comes back:
                // the decimal comma does not split the number into two words.
                QCOMPARE(t->textAtOffset(3, b, &s, &e), QStringLiteral("0,2"));
                QCOMPARE(t->textAfterOffset(3, b, &s, &e), QString());
            }
            // Three of the boxes belong to screens that live through the whole run, so they are
            // left empty for the tests that follow.
            box->clear();
        }
    }

    // A filled field read whole on focus: its text, its caret, the whole text as one run.
    void entryIsReadWhole()
    {
        EnterStage(3);
        QLineEdit *box = Control<QLineEdit>(skorForm, "Edit1");
        Type(box, QStringLiteral("0,196"));
        QAccessibleInterface *a = Acc(box);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QVERIFY(a->state().editable && a->state().focusable);
        QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), QStringLiteral("0,196"));
        // Five characters were typed one by one, so the caret stands after the fifth.
        QCOMPARE(a->textInterface()->cursorPosition(), 5);
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("0,196"));
        // No editing through the reader: every change of the text passes the key rule, in the
        // calculator's display too; a plain box (the pupil's name) is edited as any box.
        QVERIFY(!a->editableTextInterface());
        QVERIFY(!Acc(Control<CalcDisplayBox>(calcForm, "Memo1"))->editableTextInterface());
        QLineEdit plain;
        plain.setText(QStringLiteral(u"Иванов"));
        QVERIFY(Acc(&plain)->editableTextInterface());
        // The end offset is exclusive, so 0 to 6 covers the whole six-letter name. The new text is
        // longer and holds a space, and it arrives unchanged because no key rule applies to a
        // plain box.
        Acc(&plain)->editableTextInterface()->replaceText(0, 6, QStringLiteral(u"Петров Пётр"));
        QCOMPARE(plain.text(), QStringLiteral(u"Петров Пётр"));
    }

    void formulasAreNamedAsReadAloud_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("formulas");
        QTest::newRow("fall time") << 1 << "stolForm"
                                   << "f1Image"
                                   << QStringList{QStringLiteral(u"формула 1: t равно корень квадратный из 2 h, "
                                                                 u"делённого на g")};
        // One picture can hold several formulas; its name is then all of them in order, joined
        // with "; ".
        QTest::newRow("initial speed") << 3 << "skorForm"
                                       << "Image2"
                                       << QStringList{QStringLiteral(u"формула 2: v нулевое среднее равно L среднее, "
                                                                     u"делённое на t"),
                                                      QStringLiteral(u"формула 3: v нулевое среднее равно L среднее, "
                                                                     u"умноженное на корень квадратный из g, "
                                                                     u"делённого на 2 h")};
        QTest::newRow("trajectory") << 4 << "grafForm"
                                    << "Image2"
                                    << QStringList{
                                           QStringLiteral(u"формула 4: x равно v нулевое среднее, умноженное на t"),
                                           QStringLiteral(u"формула 5: y равно g t в квадрате, делённое на 2")};
    }
    void formulasAreNamedAsReadAloud()
    {
        QFETCH(int, stage);
        QFETCH(QString, screen);
        QFETCH(QString, picture);
        QFETCH(QStringList, formulas);
        EnterStage(stage);
        // Stages 1 and 2 are one screen. The check of the object name below ties this choice to
        // the row, so a wrong pairing fails there and not in the search for the picture.
        QWidget *s = stage <= 2   ? static_cast<QWidget *>(stolForm)
                     : stage == 3 ? static_cast<QWidget *>(skorForm)
                                  : static_cast<QWidget *>(grafForm);
        QCOMPARE(s->objectName(), screen);
        // The Latin-1 copy is a temporary that lives to the end of this statement, so its pointer
        // is good for the call but must not be kept.
        PictureControl *formula = Control<PictureControl>(s, picture.toLatin1().constData());
        QCOMPARE(Acc(formula)->role(), QAccessible::Graphic);
        QCOMPARE(Name(formula), formulas.join(QStringLiteral("; ")));
        // The screen reads them on arrival with its texts.
        QVERIFY(Acc(s)->text(QAccessible::Description).contains(formulas.last()));
    }

    // On arriving at a screen a reader reads the screen's description: the texts it shows, in order.
    void screensAreDescribedByTheirTexts_data()
    {
        QTest::addColumn<QWidget *>("screen");
        QTest::addColumn<QString>("begins");
        QTest::addColumn<QString>("holds");
        QTest::newRow("title") << (QWidget *)Form1 << QStringLiteral(u"Лабораторная работа №2")
                               << QStringLiteral(u"учитель Ундрин Е.П.");
        QTest::newRow("goals") << (QWidget *)Form2 << QStringLiteral(u"Цель работы:") << QString();
        QTest::newRow("plan") << (QWidget *)Form4 << QStringLiteral(u"План работы:") << QString();
        QTest::newRow("questions") << (QWidget *)voprForm << QStringLiteral(u"Контрольные вопросы :") << QString();
    }
    void screensAreDescribedByTheirTexts()
    {
        QFETCH(QWidget *, screen);
        QFETCH(QString, begins);
        QFETCH(QString, holds);
        // Read while most of these screens are closed, so the description must not depend on the
        // screen having been shown. Below, the first two painted texts are joined with a space and
        // runs of white space are reduced to one, to match the description's own form.
        const QString description = Acc(screen)->text(QAccessible::Description);
        QVERIFY2(description.startsWith(begins), qPrintable(description));
        QVERIFY(description.contains(holds));
        // Its painted texts, in order (the message window is described by its message instead).
        QVERIFY(description.contains(PaintedTexts(screen).mid(0, 2).join(QLatin1Char(' ')).simplified()));
    }

    // A page whose entry field takes the focus says its name and its texts as it comes up, after the
    // field's focus; a page that holds the focus itself is read by its description instead.
    void pagesSayTheirTextsOnArrival()
    {
        WalkToThePlan();
        // Lets anything still queued by the walk to the plan happen before Spoken starts to
        // listen, so the list holds only what the bench says.
        QCoreApplication::processEvents();
        Spoken spoken;
        Click(StageLink(1));
        // The announcement comes after the field has taken the focus and not within the click, so
        // the test waits for it. Exactly one is expected: the page's name, a full stop and then
        // its texts.
        QTRY_VERIFY(!spoken.said.isEmpty());
        QCOMPARE(spoken.said.size(), 1);
        QVERIFY2(spoken.said.last().startsWith(QStringLiteral(u"Этап 1: установка лотка. 1.Захватите")),
                 qPrintable(spoken.said.last()));
        QVERIFY(spoken.said.last().contains(QStringLiteral(u"формула 1:")));
        QCOMPARE(spoken.to.last(), static_cast<QWidget *>(Control<QLineEdit>(stolForm, "Edit1")));
        // Back on the plan, which takes the focus itself: nothing said over its own reading.
        stolForm->CloseScreen();
        // Gives a queued announcement the chance to be spoken; without this the unchanged count
        // below would prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(Form4->focusWidget(), static_cast<QWidget *>(Form4));
        QCOMPARE(spoken.said.size(), 1);
    }

    // After each landing the pupil hears where the mark lies on the ruler, as a sighted pupil reads it
    // there, and finds the readings so far on the range table; the tenth launch and a further "ПУСК" say
    // that no more launches are made.
    void marksAreReadOnTheRuler()
    {
        EnterStage(1);
        DragChuteTo(84);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(2));
        QLineEdit *entry = Control<QLineEdit>(stolForm, "Edit1");
        Spoken spoken;
        QStringList readings;
        for (int i = 1; i <= LabState::kLaunches; ++i) {
            QVERIFY(Launch());
            // Launches are counted from 1, as the pupil hears them, but stored from 0.
            const int a = labState.landingOffsets[size_t(i - 1)];
            const int mm = launch::MarkReadingMillimetres(a);
            if (i == 1) {
                // The reading is the ruler's division under the middle of the mark's dark pixels.
                int left = 9999, right = -1;
                for (int x = stol_layout::kSheet.left(); x <= stol_layout::kSheet.right(); ++x)
                    if (Pixel(stolForm, x, 506).lightness() < 60) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                // With no dark pixel found, left stays 9999 and right -1, so this check fails
                // before a middle is worked out from them.
                QVERIFY(right >= left);
                // The ruler has 2 pixels to the millimetre, so a reading of 150 mm lies 300 pixels
                // to the right of its zero. One pixel of leeway is half a millimetre, which is
                // what rounding to whole divisions can cost.
                QVERIFY(std::abs((left + right) / 2.0 - (launch::kRulerZeroX + 2 * mm)) <= 1.0);
                QVERIFY(
                    Pixel(stolForm, launch::kRulerZeroX + 2 * mm, stol_layout::kHorizontalRuler.top() + 1).lightness() <
                    80); // a tick of the ruler stands there
            }
            readings << QStringLiteral(u"%1 мм").arg(mm);
            QVERIFY2(spoken.said.last().startsWith(QStringLiteral(u"пуск %1: отметка на %2 мм").arg(i).arg(mm)),
                     qPrintable(spoken.said.last()));
            // Said through the entry field, which takes the focus at every launch.
            QCOMPARE(spoken.to.last(), static_cast<QWidget *>(entry));
        }
        // The pattern is anchored at the start, so it counts announcements that begin with a
        // launch number: one for each launch, none repeated and none lost.
        QCOMPARE(spoken.said.filter(QRegularExpression(QStringLiteral(u"^пуск \\d+:"))).size(), LabState::kLaunches);
        QVERIFY(spoken.said.last().endsWith(QStringLiteral(u"Сделано 10 пусков, больше «ПУСК» ничего не делает")));
        QVERIFY(!spoken.said.first().contains(QStringLiteral(u"Сделано")));
        // The screen is described by what it shows now: no stage 1 formula, the launch counter named.
        const QString screenText = Acc(stolForm)->text(QAccessible::Description);
        QVERIFY(!screenText.contains(QStringLiteral(u"формула 1")));
        QVERIFY(screenText.contains(QStringLiteral(u"число пусков: 10")));
        QVERIFY(PaintedTexts(stolForm).last().endsWith(QStringLiteral(u"Отметки на линейке: ") +
                                                       readings.join(QStringLiteral("; "))));
        // Reading order from the entry field: "далее", then round to "ПУСК".
        QCOMPARE(Tab(stolForm), static_cast<QWidget *>(Control<PictureControl>(stolForm, "Image1")));
        QCOMPARE(Tab(stolForm), static_cast<QWidget *>(Control<QPushButton>(stolForm, "puskButton")));
        // The button still takes the focus and the key after the tenth launch. It answers with
        // words instead of a flight, so the launch count has to stay where it was.
        Key(Control<QPushButton>(stolForm, "puskButton"), Qt::Key_Space);
        QCOMPARE(spoken.said.last(), QStringLiteral(u"Сделано 10 пусков, «ПУСК» больше ничего не делает"));
        QCOMPARE(labState.puskCount, LabState::kLaunches);
        // A fresh stage 2 starts with an empty list.
        Form4->ShowScreen();
        Click(Control<TextLabel>(Form4, "startLabel"));
        QVERIFY(!PaintedTexts(stolForm).join(QString()).contains(QStringLiteral(u"Отметки")));
    }

    // A held Enter's repeats neither close the message window nor, closing it, reopen it.
    void heldEnterRepeatsCloseNothing()
    {
        WalkToThePlan();
        bool shownAfterRepeat = false;
        QTimer::singleShot(0, [&] {
            // Built by hand because the last argument, which marks a repeat from a held key,
            // cannot be given through keyClick. sendEvent delivers it before returning, so the
            // window's state can be read right after. The ordinary Enter that follows is needed to
            // close the message, or ShowErr would not return.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(errForm, &repeat);
            shownAfterRepeat = errForm->isVisible();
            Key(errForm, Qt::Key_Return);
        });
        ShowErr(QStringLiteral(u"Не все этапы выполнены"));
        QVERIFY(shownAfterRepeat);
        QVERIFY(!errForm->isVisible());
    }
};

// Supplies main() with a QApplication and runs the slots above. The moc output is included after
// it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
