#include "app/startup.h"

#include "app/classtablecommand.h"
#include "app/programoptions.h"
#include "app/reports.h"
#include "app/screenset.h"
#include "core/decimalrule.h"
#include "screens/info/Unit1.h"
#include "toolkit/fonts.h"
#include "toolkit/pauses.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

bool HaveDisplay()
{
    auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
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

int RunLabProgram(int argc, char **argv)
{
    // Without a display the command line is still read, and the class table is drawn offscreen.
    const bool display = HaveDisplay();
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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

    PrepareApplication();
    StartScreens();
    RunReporter *reports = ConnectReports(options.reportsFolder());
    Form1->ShowScreen();
    const int code = ApplicationTerminating() ? 0 : app.exec();
    DestroyScreens();
    if (reports)
        reports->writer()->finishPending();
    return code;
}
