// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/classtablecommand.h"
#include "app/displayscale.h"
#include "app/platformchoice.h"
#include "app/programoptions.h"
#include "app/reports.h"
#include "app/screenset.h"
#include "app/singleinstance.h"
#include "core/decimalrule.h"
#include "screens/info/Unit1.h"
#include "toolkit/fonts.h"
#include "toolkit/pauses.h"
#include "toolkit/screenform.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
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
    new AfterFirstPaint(Form1, [] {
        QApplication::setWindowIcon(ProgramIcon());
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

// Multiplies Qt's global scale factor (which the user may have set already) by `factor`.
void ScaleBy(double factor)
{
    bool ok = false;
    double base = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || base <= 0)
        base = 1.0;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(base * factor, 'g', 6));
}

// The largest factor at which a full screen fits the desktop, measured by a short-lived application
// object as the program's own will see it.
double MeasureFitFactor(const QStringList &list)
{
    double factor = 1.0;
    {
        Arguments args(list); // the application object takes its own options out of them
        QGuiApplication probe(args.count(), args.values());
        if (const QScreen *s = QGuiApplication::primaryScreen())
            factor = FitFactor(s->availableGeometry().size());
    }
    return factor;
}

QString DisplayOf(const QString &platformName)
{
    return IsWaylandPlatform(platformName) ? qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"))
                                           : qEnvironmentVariable("DISPLAY");
}

} // namespace

int RunLabProgram(int argc, char **argv)
{
    // Without a display the command line is still read, and the class table is drawn offscreen.
    const bool display = HaveDisplay();
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);

    const ScaleOption option = TakeScaleOption(list);
    if (!option.error.isEmpty()) {
        Warn(option.error);
        return 2;
    }
    std::optional<DisplayScale> scale = option.scale;
    if (!display) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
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

    static std::unique_ptr<Arguments> args;
    args = std::make_unique<Arguments>(list);
    if (display && scale && scale->kind == DisplayScale::Kind::Fit)
        ScaleBy(MeasureFitFactor(list));
    else if (display && scale)
        ScaleBy(scale->factor);

    QApplication app(args->count(), args->values());
    QApplication::setApplicationName(QStringLiteral("lab2"));
    // No display name: Qt would show it in every empty caption, and the calculator's caption is empty.
    QApplication::setQuitOnLastWindowClosed(false);

    ProgramOptions options;
    QString error;
    QTextStream out(stdout), err(stderr);
    if (!options.parseCommandLine(QCoreApplication::arguments(), &error)) {
        err << error << Qt::endl << ProgramOptions::UsageText();
        return 2;
    }
    if (options.helpRequested()) {
        out << ProgramOptions::UsageText();
        return 0;
    }
    if (options.classTableFolder())
        return RunClassTableCommand(*options.classTableFolder(), out, err, DecimalSeparator());
    if (!display) {
        err << "Лабораторная работа №2 needs a graphical session (X11 or Wayland), and none was found.\n"
               "Start it from a desktop session, or try it without one under a virtual display:\n"
               "    xvfb-run -s '-screen 0 1024x768x24' ./lab2"
            << Qt::endl;
        return 2;
    }
    options.readSettings();

    // One copy per user and display, on a real window system only: offscreen starts are never hindered.
    const QString platformName = QGuiApplication::platformName();
    SingleInstance instance(SingleInstance::SocketName(DisplayOf(platformName)));
    if (platformName == QLatin1String("xcb") || IsWaylandPlatform(platformName)) {
        if (instance.AnotherCopyRuns())
            return 0;
        QObject::connect(&instance, &SingleInstance::frontRequested, &ScreenForm::BringProgramToFront);
    }
    if (IsWaylandPlatform(platformName))
        Warn(WaylandNotice());

    PrepareApplication();
    StartScreens();
    RunReporter *reports = ConnectReports(options.reportsFolder());
    ShowTitleScreen();
    const int code = ApplicationTerminating() ? 0 : app.exec();
    DestroyScreens();
    if (reports)
        reports->writer()->finishPending();
    return code;
}
