// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/shell/programtitle.h"

// Returns the fixed Russian window title shared by its callers.
QString ProgramTitle()
{
    return QStringLiteral(u"Лабораторная работа №2");
}
