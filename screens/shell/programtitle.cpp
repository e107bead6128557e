#include "screens/shell/programtitle.h"

QString ProgramTitle()
{
    return QStringLiteral(u"Лабораторная работа №2");
}
