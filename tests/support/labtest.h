// SPDX-License-Identifier: GPL-3.0-or-later
// Shared test fixture: the whole program's screens created once per test program, offscreen, with the
// Russian regional settings and animations that run without real waiting.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class QWidget;
class QLineEdit;
class TextLabel;

namespace labtest {

// Creates the twelve screens (once), sets the Russian locale, instant pauses and the terminate hook.
void InitProgram();
// Back to the state right after start-up: only the title visible, the run reset, no terminate request.
void BackToStart();
// Number of terminate requests since the last BackToStart.
int TerminateRequests();

// A left click on a control (at its centre, or at a point in its own coordinates).
void Click(QWidget *control);
void Click(QWidget *control, QPoint pos);
// The cursor shown once the pointer has come over the control.
Qt::CursorShape CursorOver(QWidget *control);
// Types text into the focused widget `target`, one key event per character (Cyrillic included).
void Type(QWidget *target, const QString &text);

// A key press and release carrying the text the window system gives the key.
void SendKey(QWidget *target, Qt::Key key, const QString &text);

// The editing and moving keys as X11 delivers them (Delete with "\x7f", Tab "\t", Return "\r", Esc
// "\x1b", Home, End and the arrows with no text), and once more without their text. `after` is what
// "12,5" becomes with the caret after "12" when the key and then "7" are typed into a plain box.
struct EditingKey
{
    QString name;
    Qt::Key key;
    QString text;
    QString after;
};
QList<EditingKey> EditingKeys();

// One launch on the bench: a click on "ПУСК", then the stepped clock moved on by the launch delay, so
// the flight runs; true when the ball has come to rest.
bool Launch();

// The pupil's way from the title to the work plan: "далее" on the title, goals, equipment and report layout.
void WalkToThePlan();
// Drags the bench's chute with the left button, from a point on it, until its top edge is at `top`.
void DragChuteTo(int top, int sideways = 0);

// The colour of a client pixel of a screen as it is drawn now (controls and overlays included).
QColor Pixel(QWidget *screen, int x, int y);
QColor Pixel(QWidget *screen, QPoint p);

// Watches for the modal message window while it lives: every time it comes up, its text is recorded
// and it is closed with its own "далее" button.
class MessageWatch
{
public:
    MessageWatch();
    ~MessageWatch();
    const QStringList &messages() const { return messages_; }
    // Runs `action` inside the watch, returning the messages it caused.
    static QStringList During(const std::function<void()> &action);

private:
    QTimer timer_;
    QStringList messages_;
};

// Fails the running test, naming the screen and the control it lacks, and ends the test program.
[[noreturn]] void MissingControl(const QWidget *screen, const char *name);

// A screen's control of type W found by its object name (the control's name on the screen: "Edit1",
// "lotokImage" ...); a missing one fails the test clearly instead of crashing on a null pointer.
template <class W> W *Control(QWidget *screen, const char *name)
{
    W *control = screen ? screen->findChild<W *>(QLatin1String(name)) : nullptr;
    if (!control)
        MissingControl(screen, name);
    return control;
}

// The work plan's link of stage n (1 .. 5), the control named "etap1" .. "etap5".
TextLabel *StageLink(int n);
// Opens a stage through the work plan's links, as the pupil does; the stages before it are entered and
// left at once.
void OpenStage(int stage);

// The screens that are open now, on top or covered by later ones, by their object names (the global
// names: "Form1", "stolForm" ...).
QStringList VisibleScreens();

} // namespace labtest
