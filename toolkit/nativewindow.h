// SPDX-License-Identifier: GPL-3.0-or-later
// What the window manager reads from our windows, where Qt's own settings do not reach it.
#pragma once

class QWidget;

// Makes the window's name really empty for the window manager (_NET_WM_NAME and WM_NAME of zero
// length): Qt gives a window with an empty title the application's name instead. Call it once the
// native window exists and before it is mapped; on window systems other than X11 it does nothing.
void ClearNativeWindowName(QWidget *window);
