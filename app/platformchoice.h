// SPDX-License-Identifier: GPL-3.0-or-later
// Which window system the program runs on. Wayland lets no program place its windows or keep them on
// top, and the screens rely on both; where an X server is reachable as well (XWayland gives every
// Wayland session one), X11 is used unless the user chose a platform.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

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

// The platforms Qt will try, in order ("xcb;wayland" gives two), without their options ("vnc:size=…"):
// from -platform in the arguments, else `qpaPlatform` (QT_QPA_PLATFORM). Empty: Qt's default.
QStringList RequestedPlatforms(const QStringList &arguments, const QByteArray &qpaPlatform);

// The folders Qt looks for platform plugins in: QT_QPA_PLATFORM_PLUGIN_PATH, each of QT_PLUGIN_PATH's
// "platforms" and Qt's own.
QStringList PlatformPluginFolders();
// The platform names (plugin keys, lower case) the plugins in these folders provide.
QStringList AvailablePlatforms(const QStringList &folders);

// Whether a window system can be reached before Qt tries (Qt aborts where it cannot): an X server
// (`display` as in DISPLAY; empty: DISPLAY itself) and a Wayland compositor (`display` as in
// WAYLAND_DISPLAY, relative to XDG_RUNTIME_DIR).
bool XServerAnswers(const QString &display);
// The connection of an X server that answered is held until this is called, once Qt has its own: an X
// server with no other client (Xvfb as xvfb-run starts it) resets when the last one leaves.
void CloseXServerProbe();
bool WaylandAnswers(const QString &display);

// Why Qt would end the program on these requested platforms, in Russian, or nothing: no plugin of
// that name among `available`, or none of them reachable. `x11Display` and `waylandDisplay` are what
// the X11 and Wayland platforms would connect to.
struct PlatformReach
{
    std::function<bool(const QString &)> x11;
    std::function<bool(const QString &)> wayland;
};
QString PlatformProblem(const QStringList &requested, const QStringList &available, const QString &x11Display,
                        const QString &waylandDisplay, const PlatformReach &reach);
