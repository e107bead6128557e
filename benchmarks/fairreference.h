// SPDX-License-Identifier: GPL-3.0-or-later
// The fair reference for the start-up: a Qt Widgets program that does what the title screen must do
// before its first paint and nothing more: one 800x600 window painting the background picture, scaled
// once, and one line of text in Liberation Serif.
#pragma once

class QWidget;

// Creates the reference window (not shown); the caller owns it.
QWidget *MakeFairReferenceWindow();
