// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/classtablecommand.h"
#include "app/displayscale.h"
#include "app/platformchoice.h"
#include "app/programoptions.h"
#include "app/quitsignals.h"
#include "app/reports.h"
#include "app/screenset.h"
#include "app/singleinstance.h"
#include "core/decimalrule.h"
#include "screens/info/Unit1.h"
#include "screens/shell/programtitle.h"
#include "toolkit/fonts.h"
#include "toolkit/pauses.h"
#include "toolkit/screenform.h"
#include "toolkit/textink.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

bool HaveDisplay()
{
    auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/lab2-%1.png").arg(size), QSize(size, size));
    return icon;
}

void PrepareApplication()
{
    RegisterFontSubstitutes();
    QApplication::setFont(ScreenFont());
    // Taskbars label the program's window group by this name (Qt names its group leader window after
    // it); WM_CLASS stays the application's name, which the desktop file is matched by.
    QGuiApplication::setApplicationDisplayName(ProgramTitle());
    // Every text of the program is Russian; so are the buttons of the toolkit's standard dialogs.
    static QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

namespace {

// Runs a task once the watched window has been painted for the first time and the events that paint
// queued have been handled; or after a second, if the window is never painted (a desktop that starts
// it minimised).
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> task) : QObject(window), task_(std::move(task))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, &AfterFirstPaint::run);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint itself runs after this filter; two turns of the loop put the task behind it
            // and behind what it queued.
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &AfterFirstPaint::run); });
        }
        return false;
    }

private:
    static constexpr int kLatestMs = 1000;

    void run()
    {
        if (done_)
            return;
        done_ = true;
        task_();
        deleteLater();
    }

    std::function<void()> task_;
    bool done_ = false;
};

} // namespace

void ShowTitleScreen()
{
    // The icon (six sizes, decoded and handed to the window system) does not hold up the first picture:
    // it is set once the title has been painted, on every window, and on those made later.
    // Nor is what its texts leave kept: keeping a line costs more than drawing it once.
    TextInk::SetEnabled(false);
    new AfterFirstPaint(Form1, [] {
        TextInk::SetEnabled(true);
        QApplication::setWindowIcon(ProgramIcon());
        // Not while a screen reader listens: with the screens made ahead, Orca never read out the title
        // the pupil has just arrived at.
        if (!QAccessible::isActive())
            PrepareScreensAhead();
    });
    Form1->ShowScreen();
}

namespace {

// Arguments handed on to Qt; they live as long as the application object.
class Arguments
{
public:
    explicit Arguments(const QStringList &list)
    {
        for (const QString &a : list)
            storage_.push_back(a.toLocal8Bit().toStdString());
        for (std::string &a : storage_)
            pointers_.push_back(a.data());
        pointers_.push_back(nullptr);
        count_ = int(storage_.size());
    }
    int &count() { return count_; }
    char **values() { return pointers_.data(); }

private:
    std::vector<std::string> storage_;
    std::vector<char *> pointers_;
    int count_ = 0;
};

void Warn(const QString &text)
{
    std::fprintf(stderr, "lab2: %s\n", text.toLocal8Bit().constData());
}

// The logical size of the desktop as the program's own application object will see it, from a
// short-lived one.
QSize MeasureDesktop(const QStringList &list)
{
    QSize size;
    {
        Arguments args(list); // the application object takes its own options out of them
        QGuiApplication probe(args.count(), args.values());
        if (const QScreen *s = QGuiApplication::primaryScreen())
            size = s->availableGeometry().size();
    }
    return size;
}

// The program as it was started, to be typed again in a shell.
QString ProgramAsStarted(int argc, char **argv)
{
    QString name = argc > 0 && argv[0] && *argv[0] ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("lab2");
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (!plain.match(name).hasMatch())
        name = QLatin1Char('\'') + name.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    return name;
}

// The argument after `option` (such as Qt's -display), or nothing.
QString ArgumentAfter(const QStringList &list, const QString &option)
{
    QString value;
    for (qsizetype i = 1; i + 1 < list.size(); ++i)
        if (list.at(i) == option || list.at(i) == QLatin1Char('-') + option)
            value = list.at(++i);
    return value;
}

bool ClassTableAsked(const QStringList &list)
{
    return std::any_of(list.begin() + std::min<qsizetype>(1, list.size()), list.end(), [](const QString &a) {
        return a == QLatin1String("--class-table") || a.startsWith(QLatin1String("--class-table="));
    });
}

QString DisplayOf(const QString &platformName)
{
    return IsWaylandPlatform(platformName) ? qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"))
                                           : qEnvironmentVariable("DISPLAY");
}

} // namespace

int RunLabProgram(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout), err(stderr);
    switch (ProgramOptions::AskedFirst(list)) {
    case ProgramOptions::Question::Help: out << ProgramOptions::UsageText(); return 0;
    case ProgramOptions::Question::Version: out << ProgramOptions::VersionText(); return 0;
    case ProgramOptions::Question::None: break;
    }

    // Without a display the command line is still read, and the class table, which needs none, is
    // always drawn offscreen.
    const bool display = HaveDisplay() && !ClassTableAsked(list);
    // A platform the user named is looked for among Qt's plugins; the program's own choices are there.
    const bool userNamedPlatform = !RequestedPlatforms(list, qgetenv("QT_QPA_PLATFORM")).isEmpty();
    const ScaleOption option = TakeScaleOption(list);
    if (!option.error.isEmpty()) {
        Warn(option.error);
        return 2;
    }
    // A factor Qt would choke on (0, nan, inf, 100) never reaches it.
    QString said;
    const double base = EnvironmentScale(qgetenv("QT_SCALE_FACTOR"), &said).value_or(1.0);
    if (!said.isEmpty()) {
        Warn(said);
        qunsetenv("QT_SCALE_FACTOR");
    }
    std::optional<DisplayScale> scale = option.scale;
    if (!display) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        for (const QString &problem : ProgramOptions::SettingsFileProblems())
            Warn(problem);
        if (!scale) {
            QString warning;
            scale = ScaleFromSettings(&warning);
            if (!warning.isEmpty())
                Warn(warning);
        }
        const PlatformChoice platform =
            ChoosePlatform(list, qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
        if (!platform.platform.isEmpty()) {
            list.insert(std::min<qsizetype>(1, list.size()), QStringLiteral("-platform"));
            list.insert(std::min<qsizetype>(2, list.size()), QString::fromLatin1(platform.platform));
        }
    }
    // Qt ends the program with an abort where it cannot start the platform; said plainly here instead.
    const QStringList platforms = RequestedPlatforms(list, qgetenv("QT_QPA_PLATFORM"));
    if (!platforms.isEmpty()) {
        const QString x11 = ArgumentAfter(list, QStringLiteral("-display"));
        const QString problem =
            PlatformProblem(platforms, userNamedPlatform ? AvailablePlatforms(PlatformPluginFolders()) : platforms,
                            x11.isEmpty() ? qEnvironmentVariable("DISPLAY") : x11,
                            qEnvironmentVariable("WAYLAND_DISPLAY"), {XServerAnswers, WaylandAnswers});
        if (!problem.isEmpty()) {
            Warn(problem);
            return 1;
        }
    }

    static std::unique_ptr<Arguments> args;
    args = std::make_unique<Arguments>(list);
    if (display && (scale || base != 1.0)) {
        QString notice;
        const QSize desktop = ScaleNeedsDesktop(base, scale) ? MeasureDesktop(list) : QSize();
        const double factor = FittedScale(base, scale, desktop, &notice);
        if (!notice.isEmpty())
            Warn(notice);
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 6));
    }

    QApplication app(args->count(), args->values());
    CloseXServerProbe();
    QApplication::setApplicationName(QStringLiteral("lab2"));
    QApplication::setQuitOnLastWindowClosed(false);

    ProgramOptions options;
    QString error;
    if (!options.parseCommandLine(QCoreApplication::arguments(), &error)) {
        err << error << Qt::endl << ProgramOptions::UsageText();
        return 2;
    }
    if (options.helpRequested() || options.versionRequested()) {
        out << (options.helpRequested() ? ProgramOptions::UsageText() : ProgramOptions::VersionText());
        return 0;
    }
    if (options.classTableFolder())
        return RunClassTableCommand(ClassTableRequest{*options.classTableFolder(), options.outputFolder(),
                                                      options.schoolClass(), options.since()},
                                    out, err, QChar(kReportDecimal));
    if (!display) {
        err << QStringLiteral(u"Лабораторной работе №2 нужен графический сеанс (X11 или Wayland), а его нет\n"
                              u"(не заданы DISPLAY и WAYLAND_DISPLAY). Запустите её из графического сеанса\n"
                              u"или попробуйте без него, на виртуальном дисплее:\n"
                              u"    xvfb-run -s '-screen 0 1024x768x24' %1")
                   .arg(ProgramAsStarted(argc, argv))
            << Qt::endl;
        return 2;
    }
    options.readSettings();

    // One copy per user and display, on a real window system only: offscreen starts are never hindered.
    const QString platformName = QGuiApplication::platformName();
    std::unique_ptr<SingleInstance> instance;
    if (platformName == QLatin1String("xcb") || IsWaylandPlatform(platformName)) {
        QString problem;
        const QString folder = SingleInstance::Folder(&problem);
        instance = std::make_unique<SingleInstance>(folder, DisplayOf(platformName));
        if (instance->AnotherCopyRuns())
            return 0;
        if (problem.isEmpty())
            problem = instance->problem();
        if (!problem.isEmpty())
            Warn(problem);
        QObject::connect(instance.get(), &SingleInstance::frontRequested, &ScreenForm::BringProgramToFront);
    }
    if (IsWaylandPlatform(platformName))
        Warn(WaylandNotice());

    PrepareApplication();
    StartScreens();
    RunReporter *reports = ConnectReports(options.reportsFolder(), options.askName());
    // A logout's SIGHUP or a SIGTERM ends the program as its own exit does: a report under way is kept.
    QObject::connect(QuitSignals::Install(), &QuitSignals::received, &app, [] { TerminateApplication(); });
    ShowTitleScreen();
    const int code = ApplicationTerminating() ? 0 : app.exec();
    DestroyScreens();
    if (reports)
        reports->writer()->finishPending();
    return code;
}
