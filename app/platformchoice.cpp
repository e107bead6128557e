// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platformchoice.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

// Picks the window system before Qt starts and finds out whether it can be reached. A choice made
// by the user is left alone; otherwise X11 is preferred wherever a display is named. The requested
// platform names are then held against the plugins found on disk and against short trial
// connections, and the outcome is either an empty text or the reasons to show. The X11 trial
// leaves its connection open in a variable shared by this code, so its release must follow once Qt
// has connected.
PlatformChoice ChoosePlatform(const QStringList &arguments, const QByteArray &qpaPlatform, const QByteArray &display,
                              const QByteArray &waylandDisplay)
{
    PlatformChoice choice;
    // The first argument is the program's name and is stepped over; an empty list has none, and
    // stepping past its end would be undefined.
    const bool platformArgument =
        std::any_of(arguments.begin() + (arguments.isEmpty() ? 0 : 1), arguments.end(), [](const QString &a) {
            return a == QLatin1String("-platform") || a == QLatin1String("--platform") ||
                   a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform="));
        });
    // A variable of nothing but spaces counts as unset. The platform stays empty here, so nothing
    // overrides what the user gave.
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
    // The prefix also covers variants such as "wayland-egl". The comparison is case-sensitive,
    // which suits the lower-case names from RequestedPlatforms.
    return platformName.startsWith(QLatin1String("wayland"));
}

QString WaylandNotice()
{
    return QStringLiteral(
        u"Лабораторная работа №2 работает здесь на Wayland, а он не дает программам размещать свои окна: экраны "
        u"могут оказаться не по центру, не каждый экран останется над другими, калькулятор может открыться не "
        u"рядом с вызвавшим его экраном. Где есть X-сервер (задан DISPLAY), программа работает через него.");
}

QStringList RequestedPlatforms(const QStringList &arguments, const QByteArray &qpaPlatform)
{
    QString request = QString::fromLocal8Bit(qpaPlatform).trimmed();
    // As Qt reads its arguments: two dashes count as one, and the last -platform wins.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // The value is stepped over together with its option, so it is not itself taken for one. A
        // last "-platform" with nothing after it changes nothing.
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform"))
            request = arguments.at(++i);
    }
    QStringList names;
    for (const QString &entry : request.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the part before the first colon names the platform: "VNC:size=800x600;xcb" gives
        // "vnc" and "xcb".
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QStringList PlatformPluginFolders()
{
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // This folder holds the platform plugins directly, so unlike the others it gets no
    // "/platforms".
    if (!own.isEmpty())
        folders << own;
    for (const QString &dir : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

QStringList AvailablePlatforms(const QStringList &folders)
{
    QStringList keys;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // A folder that does not exist lists no files and so adds nothing.
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            // The plugin's keys are read from the file; the library is not loaded.
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            // Any level missing from the metadata gives an empty object or array, so a library
            // that is no Qt plugin simply has no keys. Keys are lowered to match the requested
            // names, and a key found in two folders is listed once.
            for (const QJsonValue key :
                 meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
                if (const QString k = key.toString().toLower(); !k.isEmpty() && !keys.contains(k))
                    keys << k;
        }
    }
    return keys;
}

namespace {
// Owned here; null while no connection is held.
xcb_connection_t *heldProbe = nullptr;
}

bool XServerAnswers(const QString &display)
{
    // A null name makes xcb read DISPLAY itself.
    const QByteArray name = display.toLocal8Bit();
    xcb_connection_t *c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
    // xcb_connect returns an object even on failure, so the error must be asked for, and the
    // failed connection still has to be released.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return false;
    }
    // Lets go of an earlier probe before its pointer is overwritten. The new connection is already
    // open, so a server asked twice is not left without a client in between.
    CloseXServerProbe();
    heldProbe = c;
    return true;
}

void CloseXServerProbe()
{
    if (heldProbe)
        xcb_disconnect(heldProbe);
    // Cleared so that a second call does not release the same connection again.
    heldProbe = nullptr;
}

bool WaylandAnswers(const QString &display)
{
    QString path = display.isEmpty() ? QStringLiteral("wayland-0") : display;
    // An absolute path is used as it stands; a plain name needs the runtime folder, and without
    // one there is nowhere to look.
    if (!path.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + QLatin1Char('/') + path;
    }
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    // A path that fills the whole field is refused too: the structure was zeroed, and one byte
    // must remain as the terminating zero.
    if (bytes.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // On a non-blocking Unix socket EAGAIN means that the listener's queue is full, so somebody is
    // listening and that counts as an answer. Without a descriptor errno is not looked at.
    const bool ok = fd >= 0 && (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 ||
                                errno == EAGAIN);
    if (fd >= 0)
        ::close(fd);
    return ok;
}

QString PlatformProblem(const QStringList &requested, const QStringList &available, const QString &x11Display,
                        const QString &waylandDisplay, const PlatformReach &reach)
{
    QStringList problems;
    // The first platform that can be reached discards the complaints gathered so far: with
    // "xcb;wayland", a dead X server and a live compositor, the result is empty. An empty request
    // list gives an empty result as well.
    for (const QString &name : requested) {
        // Qt takes the first of them that starts.
        if (!available.contains(name)) {
            problems
                << QStringLiteral(u"Платформы «%1» нет; есть: %2.").arg(name, available.join(QStringLiteral(", ")));
        } else if (name == QLatin1String("xcb")) {
            // The check is called without testing that it is set, so the caller must supply one
            // for each platform that may be requested.
            if (reach.x11(x11Display))
                return QString();
            problems << (x11Display.isEmpty()
                             ? QStringLiteral(u"Не удалось открыть дисплей X11: переменная DISPLAY не задана.")
                             : QStringLiteral(
                                   u"Не удалось открыть дисплей X11 «%1»: X-сервер не отвечает или не пускает.")
                                   .arg(x11Display));
        } else if (IsWaylandPlatform(name)) {
            if (reach.wayland(waylandDisplay))
                return QString();
            problems << QStringLiteral(u"Не удалось подключиться к Wayland «%1».")
                            .arg(waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay);
        } else {
            return QString(); // offscreen, vnc, linuxfb …: nothing to reach beforehand
        }
    }
    // Reached with complaints only when every requested platform failed, one line for each.
    return problems.join(QLatin1Char('\n'));
}
