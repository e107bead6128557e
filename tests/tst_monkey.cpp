// SPDX-License-Identifier: GPL-3.0-or-later
// Random input: thousands of seeded clicks, drags and keys on whatever window a pupil could reach at that
// moment (the modal window when one is up), during animations too; after every event the invariants of
// the run must hold. Bounded by a count of events, not by time, so it covers the same on any machine;
// short sessions, each begun at a random depth of the walk, reach every screen. The seed and the budget
// come from LAB2_MONKEY_SEED and LAB2_MONKEY_EVENTS.
#include "core/labstate.h"
#include "core/ledger.h"
#include "screens/bench/stolUnit.h"
#include "screens/calcscreens/grafUnit.h"
#include "screens/calcscreens/skorUnit.h"
#include "screens/info/Unit1.h"
#include "screens/info/Unit2.h"
#include "screens/info/Unit3.h"
#include "screens/info/oforUnit.h"
#include "screens/info/voprUnit.h"
#include "screens/shell/errUnit.h"
#include "screens/workplan/Unit4.h"
#include "support/labtest.h"
#include "toolkit/formtimer.h"
#include "toolkit/pauses.h"
#include "toolkit/screenform.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <set>

using namespace labtest;

namespace {

struct Counts
{
    long clicks = 0, drags = 0, keys = 0, closes = 0, sessions = 0, checks = 0;
    // How deep the input got: the screens it reached and the furthest the run came.
    QSet<QString> screens;
    int maxStages = 0, maxLaunches = 0, maxLedger = 0;
};

QString Broken()
{
    // Stage marks form a prefix and match the stage count.
    int done = 0;
    bool gap = false;
    for (int n = 1; n <= TForm4::kStages; ++n) {
        if (Form4->etapDone(n)) {
            if (gap)
                return QStringLiteral("stage %1 done after an open stage").arg(n);
            ++done;
        } else {
            gap = true;
        }
    }
    if (done != labState.etapCount)
        return QStringLiteral("etapCount %1 but %2 stages marked").arg(labState.etapCount).arg(done);
    if (resultsLedger.count() % 4 != 0)
        return QStringLiteral("ledger holds %1 lines, not whole groups").arg(resultsLedger.count());
    if (labState.puskCount < 0 || labState.puskCount > 10)
        return QStringLiteral("puskCount %1").arg(labState.puskCount);
    std::set<int> seen;
    for (int a : labState.landingOffsets) {
        if (a == LabState::kFreeSlot || (a == 0 && labState.puskCount == 0))
            continue;
        if (a < 0 || a > 19)
            return QStringLiteral("landing offset %1").arg(a);
        if (!seen.insert(a).second)
            return QStringLiteral("landing offset %1 twice").arg(a);
    }
    return QString();
}

QWidget *TopWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    ScreenForm *top = ScreenForm::TopScreen();
    return top && top->isVisible() ? top : nullptr;
}

// Sends a mouse event to the control under `pos` (window coordinates), or to `grabber` when given: a
// pressed control receives the moves and the release wherever the pointer goes. Returns the receiver.
QWidget *SendMouse(QWidget *window, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons, QWidget *grabber = nullptr)
{
    QWidget *target = grabber ? grabber : window->childAt(pos);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, pos);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &ev);
    return target;
}

// Random input seldom gets past a stage's checks, so a session may begin further on: the pupil's
// correct steps up to the given depth, by clicks and keys (0 the title, 1 the work plan, 2 stage 1,
// 3 stage 2, 4 stage 3, 5 stage 4, 6 the questions, 7 the results).
void WalkTo(int depth)
{
    if (depth >= 1)
        WalkToThePlan();
    if (depth >= 2)
        Click(StageLink(1));
    if (depth >= 3) {
        DragChuteTo(84);
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(2));
    }
    if (depth >= 4) {
        for (int i = 0; i < LabState::kLaunches; ++i) {
            Launch();
        }
        Type(Control<QLineEdit>(stolForm, "Edit1"), QStringLiteral("0,2"));
        Click(Control<PictureControl>(stolForm, "Image1"));
        Click(StageLink(3));
    }
    if (depth >= 5) {
        Type(Control<QLineEdit>(skorForm, "Edit1"), QStringLiteral("1"));
        Click(Control<PictureControl>(skorForm, "Image1"));
        Click(StageLink(4));
    }
    if (depth >= 6) {
        for (int n = 1; n <= TgrafForm::kFields; ++n)
            Type(grafForm->EditN(n), QStringLiteral("0,1"));
        Click(Control<PictureControl>(grafForm, "Image1"));
        Click(StageLink(5));
    }
    if (depth >= 7) {
        Click(Control<PictureControl>(voprForm, "Image1"));
        Click(Control<PictureControl>(Form4, "Image2"));
    }
}

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitProgram(); }

    void randomInputKeepsTheRunSound()
    {
        const quint32 seed = qEnvironmentVariableIsSet("LAB2_MONKEY_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("LAB2_MONKEY_SEED"))
                                 : 20261220u;
        const long events =
            qEnvironmentVariableIsSet("LAB2_MONKEY_EVENTS") ? qEnvironmentVariableIntValue("LAB2_MONKEY_EVENTS") : 8000;
        // A session ends by itself (Esc, "выход", the corner square) or after this many events.
        constexpr long kSessionEvents = 150;
        QRandomGenerator rng(seed);
        Counts n;
        QString failure;
        QElapsedTimer budget;
        budget.start();

        auto oneEvent = [&] {
            // Time passes between two inputs: the screens' timers run on the stepped clock.
            FormTimer::AdvanceClock(int(rng.bounded(40)));
            QWidget *window = TopWindow();
            if (!window)
                return;
            const QList<QWidget *> children = window->findChildren<QWidget *>();
            auto somewhere = [&]() -> QPoint {
                if (!children.isEmpty() && rng.bounded(2) == 0) {
                    QWidget *c = children.at(int(rng.bounded(quint32(children.size()))));
                    if (c->isVisible() && c->parentWidget() == window)
                        return c->geometry().center();
                }
                return QPoint(int(rng.bounded(quint32(window->width()))), int(rng.bounded(quint32(window->height()))));
            };
            const quint32 kind = rng.bounded(10);
            if (rng.bounded(200) == 0 && window != Form1) {
                // The window system's close request (the caption's close button, Alt+F4); on the title it
                // would end the session, which Esc and "выход" do often enough.
                window->close();
                ++n.closes;
            } else if (kind < 6) {
                const QPoint p = somewhere();
                QPointer<QWidget> pressed = SendMouse(window, QEvent::MouseButtonPress, p, Qt::LeftButton);
                if (pressed && window->isVisible())
                    SendMouse(window, QEvent::MouseButtonRelease, p, Qt::NoButton, pressed);
                ++n.clicks;
            } else if (kind < 8) {
                QPoint p = somewhere();
                QPointer<QWidget> pressed = SendMouse(window, QEvent::MouseButtonPress, p, Qt::LeftButton);
                for (int i = 0, steps = 2 + int(rng.bounded(5)); i < steps && pressed && window->isVisible(); ++i) {
                    p += QPoint(int(rng.bounded(21)) - 10, int(rng.bounded(201)) - 100);
                    SendMouse(window, QEvent::MouseMove, p, Qt::LeftButton, pressed);
                }
                if (pressed && window->isVisible())
                    SendMouse(window, QEvent::MouseButtonRelease, p, Qt::NoButton, pressed);
                ++n.drags;
            } else {
                static const char keys[] = "0123456789.,.,aZ -+\b\t\r";
                const char c = keys[rng.bounded(quint32(sizeof keys - 1))];
                QWidget *target = QApplication::focusWidget();
                if (!target || !(target == window || window->isAncestorOf(target)))
                    target = window;
                const bool escape = rng.bounded(40) == 0;
                const Qt::Key key = escape      ? Qt::Key_Escape
                                    : c == '\b' ? Qt::Key_Backspace
                                    : c == '\t' ? Qt::Key_Tab
                                    : c == '\r' ? Qt::Key_Return
                                                : Qt::Key(QChar(c).toUpper().unicode());
                const QString text = escape ? QString(QChar(27)) : QString(QChar(c));
                QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::NoModifier);
                ++n.keys;
            }
            ++n.checks;
            if (failure.isEmpty())
                failure = Broken();
            if (QWidget *now = TopWindow())
                n.screens.insert(now->objectName());
            n.maxStages = std::max(n.maxStages, labState.etapCount);
            n.maxLaunches = std::max(n.maxLaunches, labState.puskCount);
            n.maxLedger = std::max(n.maxLedger, resultsLedger.count());
        };

        while (n.checks < events && failure.isEmpty()) {
            const long sessionStart = n.checks;
            BackToStart();
            WalkTo(int(rng.bounded(8)));
            ++n.sessions;
            QEventLoop session;
            bool over = false;
            // A terminate request ends this session as it would end the program; the next starts afresh.
            SetTerminateHook([&over] { over = true; });
            // Each step schedules the next before it acts, so the input goes on inside the modal windows
            // and animations it opens (a repeating timer would not fire again while its own slot runs).
            const int sessionLevel = QThread::currentThread()->loopLevel() + 1;
            std::function<void()> step;
            step = [&] {
                if (!over && (!failure.isEmpty() || n.checks >= events || n.checks - sessionStart >= kSessionEvents))
                    TerminateApplication(); // every animation leaves its loop
                if (over) {
                    // Unwind: close whatever modal window is still up, then end the session.
                    if (QWidget *modal = QApplication::activeModalWidget()) {
                        if (auto *dialog = qobject_cast<QDialog *>(modal))
                            dialog->reject();
                        else
                            modal->hide();
                        QTimer::singleShot(0, step);
                        return;
                    }
                    // Nested loops of animations see the request and end on their own.
                    if (QThread::currentThread()->loopLevel() > sessionLevel) {
                        QTimer::singleShot(0, step);
                        return;
                    }
                    session.quit();
                    return;
                }
                QTimer::singleShot(0, step);
                oneEvent();
            };
            QTimer::singleShot(0, step);
            session.exec();
        }
        SetTerminateHook(nullptr);
        qInfo("seed %u: %ld clicks, %ld drags, %ld keys, %ld close requests in %ld sessions, %ld invariant checks,"
              " %.1f s",
              seed, n.clicks, n.drags, n.keys, n.closes, n.sessions, n.checks, budget.elapsed() / 1000.0);
        QStringList reached(n.screens.begin(), n.screens.end());
        reached.sort();
        qInfo("reached %s; at most %d stages, %d launches, %d ledger lines", qPrintable(reached.join(u' ')),
              n.maxStages, n.maxLaunches, n.maxLedger);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(n.checks >= events);
        // The input got everywhere: every screen, the whole run.
        for (const char *name : {"Form1", "Form2", "Form3", "Form4", "errForm", "stolForm", "calcForm", "skorForm",
                                 "grafForm", "voprForm", "finalForm", "oforForm"})
            QVERIFY2(n.screens.contains(QString::fromLatin1(name)), name);
        QCOMPARE(n.maxStages, 5);
        QCOMPARE(n.maxLaunches, 10);
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
