// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/labwindow.h"

#include "toolkit/screenform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
QPointer<LabWindow> g_window;
}

LabWindow::LabWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("LabWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // The pages cover every pixel: nothing is filled beneath them, so a change of page is one paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(screenWidth, screenHeight);
}

LabWindow *LabWindow::Instance()
{
    if (!g_window)
        g_window = new LabWindow;
    return g_window;
}

LabWindow *LabWindow::IfExists()
{
    return g_window;
}

void LabWindow::Release()
{
    if (g_window && g_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
        delete g_window;
}

void LabWindow::centreOnDisplay()
{
    const QScreen *scr = screen();
    if (!scr)
        scr = QGuiApplication::primaryScreen();
    if (!scr)
        return;
    const QRect area = scr->geometry();
    move(area.x() + std::max(0, (area.width() - width()) / 2), area.y() + std::max(0, (area.height() - height()) / 2));
}

void LabWindow::closeEvent(QCloseEvent *event)
{
    // A close request from the system closes the screen on top like its own close (and ends the program
    // on the title).
    event->ignore();
    if (ScreenForm *top = ScreenForm::TopScreen(); top && top->parentWidget() == this && !top->isWindow())
        top->CloseScreen();
}

bool LabWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ScreenForm::LabWindowActivated();
    return QWidget::event(event);
}

void LabWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // The lab window is never left minimised: a window manager that minimises it with the calculator
        // (its caption button, a taskbar) would leave the calculator's modal loop waiting for a window
        // out of the pupil's reach. Restored at once, both come back as they were.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && (windowState() & Qt::WindowMinimized))
                ScreenForm::BringProgramToFront();
        });
    }
}
