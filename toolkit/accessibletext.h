// SPDX-License-Identifier: GPL-3.0-or-later
// The units of a one-line text that screen readers ask for (characters, words, the whole line), found
// for every offset from 0 to the text's length without a loop that could fail to end.
#pragma once

#include <QAccessible>
#include <QString>

namespace accessible_text {

// The unit holding `offset`, [start, end). At the end of the text a character is empty and a word is the
// last word. Offsets outside 0 .. length give an empty text with start = end = -1.
QString At(const QString &text, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end);
// The unit before the one holding `offset`, and the one after it; empty (start = end) where there is none.
QString Before(const QString &text, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end);
QString After(const QString &text, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end);
// The text has one run of attributes: the whole text, whatever the offset inside it.
void WholeRun(const QString &text, int offset, int *start, int *end);

} // namespace accessible_text
