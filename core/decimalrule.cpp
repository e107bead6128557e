// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/decimalrule.h"

#include "core/keychars.h"
#include <QLocale>
#include <qnamespace.h>

QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Only the first character is used, since the filter inserts a single QChar; an empty locale
    // string falls back to a full stop.
    return point.isEmpty() ? QChar('.') : point.at(0);
}

bool IsEditingKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return true;
    default: return false;
    }
}

QChar DecimalKeyFilter(const QString &currentText, QChar typed, QChar separator)
{
    if (typed == kBackspaceChar)
        return typed;
    const char16_t c = typed.unicode();
    // With a comma as separator, a full stop typed into "35" returns a comma, while in "3,5" it
    // returns the null character.
    if (c == u',' || c == u'.') {
        // The whole current text counts, even a selected separator the typed one would replace.
        return currentText.contains(separator) ? QChar() : separator;
    }
    // The range test admits ASCII digits only; digits of other scripts are dropped.
    if (c >= u'0' && c <= u'9')
        return typed;
    return QChar();
}
