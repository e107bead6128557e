// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programoptions.h"

#include <QDir>
#include <QFile>
#include <QSettings>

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
        if (!QFile::exists(file))
            continue;
        QSettings settings(file, QSettings::IniFormat);
        if (settings.contains(key))
            return settings.value(key).toString();
    }
    return std::nullopt;
}

QString ProgramOptions::UsageText()
{
    return QStringLiteral(u"Использование: lab2 [--results-dir ПАПКА]\n"
                          u"               lab2 --class-table ПАПКА\n"
                          u"  --results-dir ПАПКА  сохранять отчет (PDF и CSV) каждого завершенного запуска в папку;\n"
                          u"                       без него папку задает ключ Reports/Folder файла lab2.conf\n"
                          u"  --class-table ПАПКА  составить сводную таблицу класса из файлов CSV папки и выйти\n");
}
