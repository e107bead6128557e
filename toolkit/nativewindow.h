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
// Leaves the window's caption bar only its close button where the window manager would add minimise
// to it: Qt's Motif hints already ask for close only, but Openbox takes no button away for them, and
// takes minimise away only from a toolbar, which it otherwise treats as the utility window it is. Call
// it before the window is mapped. X11 only.
void OfferCloseButtonOnly(QWidget *window);
