// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and screen readers: Tab's round, Enter and Space on buttons and links, the focus frame,
// the chute's keys, the message window's and the calculator's keys, and what QAccessible tells.
#include "core/labstate.h"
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
#include "toolkit/focusframe.h"
#include "toolkit/paintedtext.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace labtest;

namespace {

// Offscreen, a shown window is not always the active one; keys and focus need it to be.
void Activate(QWidget *screen)
{
    if (QApplication::activeWindow() != screen) {
        screen->activateWindow();
        QApplication::setActiveWindow(screen);
    }
}

QAccessibleInterface *Acc(QObject *o)
{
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
    QAccessibleActionInterface *a = Acc(control)->actionInterface();
    QVERIFY(a);
    QVERIFY(a->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents(); // the press is queued, so the caller's call returns at once
}

void Key(QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(target, key, mods);
}

// Tab on the screen, made the active window; returns the control that has the focus afterwards.
QWidget *Tab(QWidget *screen, bool back = false)
{
    Activate(screen);
    QWidget *from = screen->focusWidget() ? screen->focusWidget() : screen;
    Key(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    return screen->focusWidget();
}

// Counts the pixels of the frame's colour in the ring round a control, where the frame lies.
int FrameRingPixels(QWidget *control, QColor colour)
{
    const QImage img = control->window()->grab().toImage();
    const QRect outer = control->geometry().adjusted(-FocusFrame::kOutset, -FocusFrame::kOutset, FocusFrame::kOutset,
                                                     FocusFrame::kOutset);
    int n = 0;
    for (int x = outer.left(); x <= outer.right(); ++x)
        for (int y : {outer.top(), outer.bottom()})
            n += img.pixelColor(x, y) == colour;
    return n;
}

// The way to a stage's screen from the title.
void EnterStage(int stage)
{
    WalkToThePlan();
    OpenStage(stage);
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitProgram(); }
    void init()
    {
        BackToStart();
        FocusFrame::ForgetKeyboardUse();
        // Every screen as at start-up: no control holds its focus.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (QWidget *f = w->focusWidget(); f && f != w)
                f->clearFocus();
    }

    void windowsAreNamed_data()
    {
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
        EnterStage(1);
        QCOMPARE(Name(stolForm), QStringLiteral(u"Этап 1: установка лотка"));
        QCOMPARE(Name(Control<QLineEdit>(stolForm, "Edit1")), QStringLiteral(u"время падения шарика, с"));
        QVERIFY(PaintedTexts(stolForm).contains(QStringLiteral(u"196 мм над столом.")));
        DragChuteTo(84);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(2));
        QCOMPARE(Name(stolForm), QStringLiteral(u"Этап 2: пуски шарика"));
        QCOMPARE(Name(Control<QLineEdit>(stolForm, "Edit1")), QStringLiteral(u"средняя дальность полета, м"));
        const QStringList texts = PaintedTexts(stolForm);
        QVERIFY(texts.contains(QStringLiteral(u"\"ПУСК\".")));
        QVERIFY(!texts.contains(QStringLiteral(u"196 мм над столом.")));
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
        QTest::newRow("key Bk") << (QObject *)Control<PictureControl>(calcForm, "Image_bk") << QStringLiteral("Bk");
        QTest::newRow("key CE") << (QObject *)Control<PictureControl>(calcForm, "Image_ce") << QStringLiteral("CE");
        QTest::newRow("key √") << (QObject *)Control<PictureControl>(calcForm, "Image_kor") << QStringLiteral(u"√");
        QTest::newRow("key 1/x") << (QObject *)Control<PictureControl>(calcForm, "Image_ob") << QStringLiteral("1/x");
        QTest::newRow("key :") << (QObject *)Control<PictureControl>(calcForm, "Image_del") << QStringLiteral(":");
    }
    void buttonsAndLinksArePushButtons()
    {
        QFETCH(QObject *, control);
        QFETCH(QString, name);
        QCOMPARE(Acc(control)->role(), QAccessible::PushButton);
        QCOMPARE(Name(control), name);
        QVERIFY(Acc(control)->state().focusable);
        QVERIFY(Acc(control)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The keys whose face is no word a pupil knows are described.
        if (QStringList{"Bk", "CE", "1/x", QStringLiteral(u"√")}.contains(name))
            QVERIFY(!Acc(control)->text(QAccessible::Description).isEmpty());
    }

    void entriesAreNamedByWhatTheyAsk()
    {
        QCOMPARE(Name(Control<QLineEdit>(skorForm, "Edit1")),
                 QStringLiteral(u"средний модуль начальной скорости, м/с"));
        QCOMPARE(Name(grafForm->EditN(1)), QStringLiteral(u"X при t = 0 с"));
        QCOMPARE(Name(grafForm->EditN(2)), QStringLiteral(u"X при t = 0,05 с"));
        QCOMPARE(Name(grafForm->EditN(10)), QStringLiteral(u"Y при t = 0,2 с"));
        QCOMPARE(Name(Control<CalcDisplayBox>(calcForm, "Memo1")), QStringLiteral(u"индикатор"));
    }

    void paintedTextsAreReadable()
    {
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
        QVERIFY(title->indexOfChild(Acc(Control<PictureControl>(Form1, "Image1"))) > 4);
    }

    void pressActionDoesWhatAClickDoes()
    {
        Press(Control<PictureControl>(Form1, "Image1"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form2"}));
        Press(Control<PictureControl>(Form2, "Image2"));
        Press(Control<PictureControl>(Form3, "Image2"));
        Press(Control<PictureControl>(oforForm, "Image2"));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "Form4"}));
        // A refused stage link answers with its message, as a click does.
        const QStringList messages = MessageWatch::During([] {
            Press(StageLink(3));
            QTRY_VERIFY(!errForm->isVisible());
        });
        QCOMPARE(messages, QStringList{QStringLiteral(u"Не выполнен предыдущий этап !")});
        // Under the modal message the plan's links take no press, as they take no click.
        bool opened = true;
        QTimer::singleShot(0, [&] {
            Press(StageLink(1));
            opened = stolForm->isVisible();
            errForm->Image2Click();
        });
        ShowErr(QStringLiteral(u"Не все этапы выполнены"));
        QVERIFY(!opened);
        QCOMPARE(labState.etapCount, 0);
        Press(StageLink(1));
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "stolForm"}));
    }

    void calculatorKeysPressAndTheDisplayIsRead()
    {
        calcForm->show();
        calcForm->Image_ceClick();
        Press(Control<PictureControl>(calcForm, "Image_4"));
        Press(Control<PictureControl>(calcForm, "Image_9"));
        Press(Control<PictureControl>(calcForm, "Image_kor"));
        QCOMPARE(Control<CalcDisplayBox>(calcForm, "Memo1")->text(), QStringLiteral("7"));
        QAccessibleTextInterface *text = Acc(Control<CalcDisplayBox>(calcForm, "Memo1"))->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("7"));
        // From the keyboard: Tab to a key, Space presses it.
        calcForm->setFocus();
        QWidget *w = Tab(calcForm);
        QCOMPARE(w, static_cast<QWidget *>(Control<CalcDisplayBox>(calcForm, "Memo1")));
        QCOMPARE(Tab(calcForm), static_cast<QWidget *>(Control<PictureControl>(calcForm, "Image_7")));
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
        QTest::newRow("trajectory") << (QWidget *)grafForm
                                    << (graf << Control<TextLabel>(grafForm, "Label1")
                                             << Control<PictureControl>(grafForm, "Image1"));
        QTest::newRow("bench") << (QWidget *)stolForm
                               << QList<QWidget *>{Control<QLineEdit>(stolForm, "Edit1"),
                                                   Control<PictureControl>(stolForm, "lotokImage"),
                                                   Control<TextLabel>(stolForm, "Label1"),
                                                   Control<PictureControl>(stolForm, "Image1")};
    }
    void tabGoesInReadingOrder()
    {
        QFETCH(QWidget *, screen);
        QFETCH(QList<QWidget *>, order);
        if (screen == Form4)
            WalkToThePlan();
        else if (screen == skorForm)
            EnterStage(3);
        else if (screen == grafForm)
            EnterStage(4);
        else if (screen == stolForm)
            EnterStage(1);
        QVERIFY(screen->isVisible());
        // The first entry field has the focus at first, else no control.
        QWidget *first = screen->focusWidget();
        QCOMPARE(first == screen || first == nullptr, !qobject_cast<QLineEdit *>(order.first()));
        if (qobject_cast<QLineEdit *>(order.first()))
            QCOMPARE(first, order.first());
        else
            QCOMPARE(Tab(screen), order.first());
        for (int i = 1; i < order.size(); ++i)
            QCOMPARE(Tab(screen), order.at(i));
        QCOMPARE(Tab(screen), order.first()); // round again
        QCOMPARE(Tab(screen, true), order.last());
    }

    void enterAndSpacePressTheFocusedButton()
    {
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
        QCOMPARE(Form1->focusWidget(), static_cast<QWidget *>(Control<PictureControl>(Form1, "Image1")));
        Key(Control<PictureControl>(Form1, "Image1"), Qt::Key_Escape);
        QCOMPARE(TerminateRequests(), 1);
    }

    void messageWindowClosesByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onButton");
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
        QCOMPARE(Name(errForm), QStringLiteral(u"Сообщение"));
        QCOMPARE(Acc(errForm)->text(QAccessible::Description), QStringLiteral(u"Не все этапы выполнены"));
    }

    void calculatorClosesWithEsc()
    {
        EnterStage(3);
        bool seen = false;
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
            Control<CalcDisplayBox>(calcForm, "Memo1")->setFocus();
            Key(Control<CalcDisplayBox>(calcForm, "Memo1"), Qt::Key_Escape);
        });
        Key(Control<TextLabel>(skorForm, "Label1"), Qt::Key_Space);
        QVERIFY(!calcForm->isVisible());
        QCOMPARE(VisibleScreens(), (QStringList{"Form1", "skorForm"}));
    }

    void chuteMovesByKeys_data()
    {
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
        QCOMPARE(stolForm->chuteTop(), from);
        Control<PictureControl>(stolForm, "lotokImage")->setFocus(Qt::TabFocusReason);
        Key(Control<PictureControl>(stolForm, "lotokImage"), Qt::Key(key));
        QCOMPARE(stolForm->chuteTop(), to);
        QCOMPARE(labState.fallHeight, height);
        QCOMPARE(Control<PictureControl>(stolForm, "sharImage")->pos(),
                 QPoint(launch::kBallLeft, to - stol_layout::kBallAboveChute));
        QCOMPARE(Control<TextLabel>(stolForm, "Label2")->y(), to - stol_layout::kCounterAboveChute);
        QCOMPARE(Acc(Control<PictureControl>(stolForm, "lotokImage"))->role(), QAccessible::Slider);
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
        QVERIFY(before < 10);
        dalee->setFocus(Qt::OtherFocusReason); // a focus that no Tab gave draws no frame
        QCOMPARE(FrameRingPixels(dalee, yellow), before);
        Form2->setFocus();
        QCOMPARE(Tab(Form2), static_cast<QWidget *>(Control<PictureControl>(Form2, "Image1")));
        QCOMPARE(Tab(Form2), static_cast<QWidget *>(dalee));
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
        for (int i = 0; i < 6 && w != Control<PictureControl>(stolForm, "lotokImage"); ++i)
            w = Tab(stolForm);
        QCOMPARE(w, static_cast<QWidget *>(Control<PictureControl>(stolForm, "lotokImage")));
        Key(Control<PictureControl>(stolForm, "lotokImage"), Qt::Key_PageUp);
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
        Click(StageLink(1));
        stolForm->CloseScreen();
        Form4->ShowScreen();
        QCOMPARE(Name(StageLink(1)), QStringLiteral(u"готово"));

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
        finalForm->CloseScreen();
        resultsLedger.clear();
        finalForm->ShowScreen();
        QCOMPARE(PaintedTexts(finalForm).size(), 3);
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
