#include "app/startup.h"

#include "app/screenset.h"
#include "screens/info/Unit1.h"
#include "toolkit/fonts.h"
#include "toolkit/pauses.h"

#include <QApplication>
#include <QLibraryInfo>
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
    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "Лабораторная работа №2 needs a graphical session (X11 or Wayland), and none was found.\n"
                     "Start it from a desktop session, or try it without one under a virtual display:\n"
                     "    xvfb-run -s '-screen 0 1024x768x24' ./lab2\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lab2"));
    // No display name: Qt would show it in every empty caption, and the calculator's caption is empty.
    QApplication::setQuitOnLastWindowClosed(false);
    PrepareApplication();
    StartScreens();
    Form1->ShowScreen();
    const int code = ApplicationTerminating() ? 0 : app.exec();
    DestroyScreens();
    return code;
}
