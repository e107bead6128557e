// SPDX-License-Identifier: GPL-3.0-or-later
// The key rule of every numeric entry box: digits and backspace pass, a typed comma or full stop becomes
// the regional decimal separator and is accepted once per box, everything else is dropped.
#pragma once

#include <QChar>
#include <QString>

// The decimal separator of the user's regional settings (a comma under the Russian settings).
QChar DecimalSeparator();

// Keys that edit or move the caret rather than type (Backspace, Delete, Home, End, the arrows, Tab,
// Enter, Esc): the rule leaves them to the box whatever text the window system gives them; X11 sends
// Delete with "\x7f", Tab with "\t", Return with "\r" and Esc with "\x1b".
bool IsEditingKey(int key);

// The rule itself: returns the character to insert for the typed one, or the null character to drop it.
QChar DecimalKeyFilter(const QString &currentText, QChar typed, QChar separator = DecimalSeparator());
