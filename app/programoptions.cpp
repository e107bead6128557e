// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programoptions.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <sys/stat.h>

namespace {
const QString kResultsDir = QStringLiteral("--results-dir");
const QString kClassTable = QStringLiteral("--class-table");

QString EnvOr(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

bool ProgramOptions::parseCommandLine(const QStringList &arguments, QString *error)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        std::optional<QString> *target = nullptr;
        QString name = arg, value;
        bool hasValue = false;
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        if (name == kResultsDir)
            target = &resultsDir_;
        else if (name == kClassTable)
            target = &classTable_;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help_ = true;
            continue;
        } else if (arg == QLatin1String("--version")) {
            version_ = true;
            continue;
        } else {
            *error = arg.startsWith(QLatin1Char('-')) ? QStringLiteral(u"Неизвестный параметр «%1».").arg(arg)
                                                      : QStringLiteral(u"Лишний аргумент «%1».").arg(arg);
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral(u"После «%1» нужна папка.").arg(name);
                return false;
            }
            value = arguments.at(++i);
        }
        if (value.isEmpty()) {
            *error = QStringLiteral(u"После «%1» нужна папка.").arg(name);
            return false;
        }
        *target = value;
    }
    return true;
}

void ProgramOptions::readSettings()
{
    settingsFolder_ = SettingsValue(QString::fromLatin1(kReportsFolderKey)).value_or(QString()).trimmed();
}

QStringList ProgramOptions::SettingsFiles()
{
    const QString tail = QStringLiteral("/lab2/lab2.conf");
    QStringList files{EnvOr("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config")) + tail};
    const QStringList system =
        EnvOr("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &dir : system)
        files.append(dir + tail);
    return files;
}

std::optional<QString> ProgramOptions::SettingsValue(const QString &key)
{
    for (const QString &file : SettingsFiles()) {
        if (!IsSettingsFile(file))
            continue;
        QSettings settings(file, QSettings::IniFormat);
        if (settings.contains(key))
            return settings.value(key).toString();
    }
    return std::nullopt;
}

bool ProgramOptions::IsSettingsFile(const QString &file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QStringList ProgramOptions::SettingsFileProblems()
{
    QStringList problems;
    for (const QString &file : SettingsFiles()) {
        struct stat st;
        if (::stat(QFile::encodeName(file).constData(), &st) != 0 || S_ISREG(st.st_mode))
            continue;
        const QString what = S_ISDIR(st.st_mode)    ? QStringLiteral(u"папка")
                             : S_ISFIFO(st.st_mode) ? QStringLiteral(u"именованный канал")
                             : S_ISSOCK(st.st_mode) ? QStringLiteral(u"сокет")
                                                    : QStringLiteral(u"устройство");
        problems << QStringLiteral(u"Файл настроек %1 — не обычный файл, а %2; он не читается").arg(file, what);
    }
    return problems;
}

QString ProgramOptions::UsageText()
{
    return QStringLiteral(
        u"Использование: lab2 [--scale МНОЖИТЕЛЬ|fit] [--results-dir ПАПКА]\n"
        u"               lab2 --class-table ПАПКА\n"
        u"  --scale МНОЖИТЕЛЬ    рисовать все в МНОЖИТЕЛЬ раз крупнее: от 0,5 до 5, например 2 или 1,5;\n"
        u"                       без него множитель задает ключ Display/Scale файла lab2.conf\n"
        u"  --scale fit          наибольший множитель, при котором экран помещается на рабочий стол\n"
        u"  --results-dir ПАПКА  сохранять отчет (PDF и CSV) каждого завершенного запуска в папку;\n"
        u"                       без него папку задает ключ Reports/Folder файла lab2.conf\n"
        u"  --class-table ПАПКА  составить сводную таблицу класса из файлов CSV папки и выйти\n"
        u"  -platform ИМЯ        оконная система Qt: xcb (X11), wayland, offscreen\n"
        u"  --help               показать эту справку и выйти\n"
        u"  --version            показать версию и выйти\n"
        u"Коды возврата: 0 — работа окончена; 1 — дисплей не открылся или нет такой платформы;\n"
        u"2 — неверные параметры или нет графического сеанса.\n");
}

QString ProgramOptions::VersionText()
{
    return QStringLiteral(u"lab2 (Лабораторная работа №2) %1\n").arg(QStringLiteral(LAB2_VERSION));
}

ProgramOptions::Question ProgramOptions::AskedFirst(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Question::Help;
        if (a == QLatin1String("--version"))
            return Question::Version;
    }
    return Question::None;
}
