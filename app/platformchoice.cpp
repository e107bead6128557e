// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platformchoice.h"

#include <algorithm>

PlatformChoice ChoosePlatform(const QStringList &arguments, const QByteArray &qpaPlatform, const QByteArray &display,
                              const QByteArray &waylandDisplay)
{
    PlatformChoice choice;
    const bool platformArgument =
        std::any_of(arguments.begin() + (arguments.isEmpty() ? 0 : 1), arguments.end(), [](const QString &a) {
            return a == QLatin1String("-platform") || a == QLatin1String("--platform") ||
                   a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform="));
        });
    if (platformArgument || !qpaPlatform.trimmed().isEmpty()) {
        choice.userChose = true;
        return choice;
    }
    if (!display.isEmpty())
        // Wayland stays the fallback should the X server refuse us.
        choice.platform = waylandDisplay.isEmpty() ? QByteArray("xcb") : QByteArray("xcb;wayland");
    return choice;
}

bool IsWaylandPlatform(const QString &platformName)
{
    return platformName.startsWith(QLatin1String("wayland"));
}

QString WaylandNotice()
{
    return QStringLiteral(
        u"Лабораторная работа №2 runs on Wayland here, which lets no program place its windows: the lab "
        u"window may not be centred, and the calculator may not open at its place beside the screen that "
        u"calls it. Where an X server is at hand (DISPLAY set), the program uses it.");
}
