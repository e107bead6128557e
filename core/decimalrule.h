// The key rule of every numeric entry box: digits and backspace pass, a typed comma or full stop becomes
// the regional decimal separator and is accepted once per box, everything else is dropped.
#pragma once

#include <QChar>
#include <QString>

// The decimal separator of the user's regional settings (a comma under the Russian settings).
QChar DecimalSeparator();

// The rule itself: returns the character to insert for the typed one, or the null character to drop it.
QChar DecimalKeyFilter(const QString &currentText, QChar typed, QChar separator = DecimalSeparator());
