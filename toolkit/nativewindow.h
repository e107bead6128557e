// SPDX-License-Identifier: GPL-3.0-or-later
// What the window manager reads from our windows, where Qt's own settings do not reach it.
#pragma once

class QWidget;

// Makes the window's name really empty for the window manager (_NET_WM_NAME and WM_NAME of zero
// length): Qt gives a window with an empty title the application's name instead. Call it once the
// native window exists and before it is mapped; on window systems other than X11 it does nothing.
void ClearNativeWindowName(QWidget *window);
// Gives the window's group leader (Qt's hidden client leader window, by which taskbars group and
// label the program's windows) the window's WM_CLASS, which Qt leaves off it. X11 only.
void ClassGroupLeader(QWidget *window);
