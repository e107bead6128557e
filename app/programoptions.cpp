// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programoptions.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <sys/stat.h>

namespace {
const QString kResultsDir = QStringLiteral("--results-dir");
const QString kClassTable = QStringLiteral("--class-table");
const QString kOutput = QStringLiteral("--output");
const QString kClass = QStringLiteral("--class");
const QString kSince = QStringLiteral("--since");
// Used for checking the date and again for reading it back; the two must agree.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QString EnvOr(const char *name, const QString &fallback)
{
    // A variable that is set but empty counts as unset.
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
// "~" and "~/..." are the user's home, as a shell would read them; the settings file has no shell.
QString ExpandHome(const QString &path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    // Dropping only the tilde keeps the slash, so "~/Reports" becomes the home folder followed by
    // "/Reports". Another user's "~name" is returned unchanged.
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}
} // namespace

// Stops at the first bad argument, with the message in error; values from earlier arguments are
// then already stored, so the object is usable only after true. "--scale" and "-platform" are
// unknown here and would be refused, so they must be out of the list before this is called.
bool ProgramOptions::parseCommandLine(const QStringList &arguments, QString *error)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        // Points at the member the value belongs to. Each branch below either sets it or leaves
        // this round, so it is never null at the assignment.
        std::optional<QString> *target = nullptr;
        QString name = arg, value;
        bool hasValue = false;
        // Only the first equals sign divides, so "--output=/a=b" gives the folder "/a=b".
        // Arguments with a single dash are not divided.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); arg.startsWith(QLatin1String("--")) && eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        if (name == kResultsDir)
            target = &resultsDir_;
        else if (name == kClassTable)
            target = &classTable_;
        else if (name == kOutput)
            target = &output_;
        else if (name == kClass)
            target = &schoolClass_;
        else if (name == kSince)
            target = &since_;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Parsing goes on after the flag, so a mistake later in the line is still reported.
            // The whole argument was compared, which leaves "--help=x" unknown.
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
        const QString needed = name == kClass ? QStringLiteral(u"После «%1» нужен класс, например 9Б.")
                               : name == kSince ? QStringLiteral(u"После «%1» нужна дата вида ГГГГ-ММ-ДД.")
                                                : QStringLiteral(u"После «%1» нужна папка.");
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                *error = needed.arg(name);
                return false;
            }
            // Moves the index as well, so the value is not read again as an argument of its own.
            value = arguments.at(++i);
        }
        // Catches "--class=" and a value of only spaces alike. An accepted value is stored
        // untrimmed, and a repeated option replaces the earlier value.
        if (value.trimmed().isEmpty()) {
            *error = needed.arg(name);
            return false;
        }
        *target = value;
    }
    // Refuses a wrong layout and a day that does not exist, such as 30 February. Only the last
    // date given is looked at.
    if (since_ && !QDate::fromString(*since_, kDateFormat).isValid()) {
        *error = QStringLiteral(u"Неверная дата «%1»: нужна дата вида ГГГГ-ММ-ДД, например 2026-12-21.").arg(*since_);
        return false;
    }
    // Tested after the loop, so these options may stand before "--class-table" as well as after
    // it. When several are misplaced, the first in this list is named.
    for (const auto &[option, given] :
         {std::pair{kOutput, output_.has_value()}, std::pair{kClass, schoolClass_.has_value()},
          std::pair{kSince, since_.has_value()}})
        if (given && !classTable_) {
            *error = QStringLiteral(u"«%1» действует только вместе с «--class-table».").arg(option);
            return false;
        }
    return true;
}

QDate ProgramOptions::since() const
{
    // Without the option this is a null date, which the class table takes as no limit. A
    // successful parse has already proved the text to be a date.
    return since_ ? QDate::fromString(*since_, kDateFormat) : QDate();
}

void ProgramOptions::readSettings()
{
    // Trimmed before the tilde is expanded, since a leading space would hide it. A missing key
    // leaves the folder empty.
    settingsFolder_ = ExpandHome(SettingsValue(QString::fromLatin1(kReportsFolderKey)).value_or(QString()).trimmed());
    // Only these four words, in either case, switch the question off; a missing key or any other
    // text leaves it on.
    const QString ask = SettingsValue(QString::fromLatin1(kAskNameKey)).value_or(QString()).trimmed().toLower();
    askName_ = !(ask == QLatin1String("false") || ask == QLatin1String("0") || ask == QLatin1String("no") ||
                 ask == QLatin1String("off"));
}

QStringList ProgramOptions::SettingsFiles()
{
    const QString tail = QStringLiteral("/lab2/lab2.conf");
    // The user's file comes first and the system folders follow in the order of the variable. The
    // readers take the first match, so this order is the precedence.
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
        // The first file that has the key decides, even with an empty value, so a user can blank
        // out a setting of the computer. Display/Scale is read differently: there an unusable
        // value passes the search on to the next file.
        if (settings.contains(key))
            return settings.value(key).toString();
    }
    return std::nullopt;
}

bool ProgramOptions::IsSettingsFile(const QString &file)
{
    struct stat st;
    // stat follows links, so a link to a regular file qualifies; a missing file does not.
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QStringList ProgramOptions::SettingsFileProblems()
{
    QStringList problems;
    for (const QString &file : SettingsFiles()) {
        struct stat st;
        // Files that are absent or cannot be examined are passed over like regular ones, as most
        // of the places searched normally hold nothing.
        if (::stat(QFile::encodeName(file).constData(), &st) != 0 || S_ISREG(st.st_mode))
            continue;
        // What is left after folder, pipe and socket is a character or block device.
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
    // The option names, the limits 0.5 to 5 and the settings keys are written out by hand here, so
    // a change to the parsers or constants has to be repeated in this text.
    return QStringLiteral(
        u"Использование: lab2 [--scale МНОЖИТЕЛЬ|fit] [--results-dir ПАПКА]\n"
        u"               lab2 --class-table ПАПКА [--output ПАПКА] [--class КЛАСС] [--since ДАТА]\n"
        u"  --scale МНОЖИТЕЛЬ    рисовать все в МНОЖИТЕЛЬ раз крупнее: от 0,5 до 5, например 2 или 1,5;\n"
        u"                       без него множитель задает ключ Display/Scale файла lab2.conf\n"
        u"  --scale fit          наибольший множитель, при котором экран помещается на рабочий стол\n"
        u"  --results-dir ПАПКА  сохранять отчет (PDF и CSV) каждого завершенного запуска в папку;\n"
        u"                       без него папку задает ключ Reports/Folder файла lab2.conf\n"
        u"  --class-table ПАПКА  составить сводную таблицу класса из файлов CSV папки и выйти\n"
        u"  --output ПАПКА       записать сводную таблицу в эту папку, а не в папку с файлами\n"
        u"  --class КЛАСС        взять только запуски этого класса, например 9Б\n"
        u"  --since ДАТА         взять только запуски с этого дня, ГГГГ-ММ-ДД\n"
        u"  -platform ИМЯ        оконная система Qt: xcb (X11), wayland, offscreen\n"
        u"  --help               показать эту справку и выйти\n"
        u"  --version            показать версию и выйти\n"
        u"Коды возврата: 0 — работа окончена; 1 — дисплей не открылся или нет такой платформы;\n"
        u"2 — неверные параметры или нет графического сеанса.\n");
}

QString ProgramOptions::VersionText()
{
    // The macro must expand to a string literal, or this does not compile.
    return QStringLiteral(u"lab2 (Лабораторная работа №2) %1\n").arg(QStringLiteral(LAB2_VERSION));
}

ProgramOptions::Question ProgramOptions::AskedFirst(const QStringList &arguments)
{
    // Looks at the bare arguments without parsing them, so an answer is possible even when the
    // rest of the line is wrong. The earlier one wins: "--version --help" gives Version.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Question::Help;
        if (a == QLatin1String("--version"))
            return Question::Version;
    }
    return Question::None;
}
