#include "core/decimalrule.h"

#include "core/keychars.h"
#include <QLocale>

QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.at(0);
}

QChar DecimalKeyFilter(const QString &currentText, QChar typed, QChar separator)
{
    if (typed == kBackspaceChar)
        return typed;
    const char16_t c = typed.unicode();
    if (c == u',' || c == u'.') {
        // The whole current text counts, even a selected separator the typed one would replace.
        return currentText.contains(separator) ? QChar() : separator;
    }
    if (c >= u'0' && c <= u'9')
        return typed;
    return QChar();
}
