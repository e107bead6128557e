// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the program runs on. Wayland lets no program place its windows or keep them on
// top, and the screens rely on both; where an X server is reachable as well (XWayland gives every
// Wayland session one), X11 is used unless the user chose a platform.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct PlatformChoice
{
    QByteArray platform; // the platform to ask Qt for; empty: Qt's own choice (or the user's) stands
    bool userChose = false;
};

// From the arguments (the program's name first) and the environment variables QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY as given.
PlatformChoice ChoosePlatform(const QStringList &arguments, const QByteArray &qpaPlatform, const QByteArray &display,
                              const QByteArray &waylandDisplay);

// True for Qt's names of the Wayland platform.
bool IsWaylandPlatform(const QString &platformName);

// Said once on standard error when the program runs on Wayland.
QString WaylandNotice();
