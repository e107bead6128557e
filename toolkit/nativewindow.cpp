// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/nativewindow.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Rewrites X11 properties of a window, or of its group leader, by talking to the server over Qt's
// own xcb connection. Each public function first asks Connection, which yields null when there is
// no native X11 window to work on, and then returns without effect. Atom and PropertyBytes wait
// for the server's answer, while the property changes are only queued until the closing flush.
xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The reply's value as bytes (empty when there is none).
QByteArray PropertyBytes(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length counts units of four bytes, so at most 4096 bytes are read.
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
    QByteArray bytes;
    // Format 0 means that the property does not exist.
    if (reply && reply->format != 0)
        bytes =
            QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return bytes;
}

// Requires the native window to exist already, since winId() in the callers would otherwise create
// it.
xcb_connection_t *Connection(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window ||
        !window->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

void ClearNativeWindowName(QWidget *window)
{
    xcb_connection_t *c = Connection(window);
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
    // Zero elements in replace mode leave the property present but empty, which differs from
    // deleting it.
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
}

void ClassGroupLeader(QWidget *window)
{
    xcb_connection_t *c = Connection(window);
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const QByteArray leader = PropertyBytes(c, id, Atom(c, "WM_CLIENT_LEADER"), XCB_ATOM_WINDOW);
    const QByteArray wmClass = PropertyBytes(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    // A window id is 32 bits, so any size but 4 bytes means no usable leader was read.
    if (leader.size() != 4 || wmClass.isEmpty())
        return;
    xcb_window_t leaderId = 0;
    memcpy(&leaderId, leader.constData(), 4);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, leaderId, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(wmClass.size()), wmClass.constData());
    xcb_flush(c);
}

void OfferCloseButtonOnly(QWidget *window)
{
    xcb_connection_t *c = Connection(window);
    if (!c)
        return;
    // The window manager's check property on the root window names a window of its own, whose
    // _NET_WM_NAME tells which manager is running.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray check = PropertyBytes(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != 4)
        return;
    xcb_window_t wm = 0;
    memcpy(&wm, check.constData(), 4);
    if (PropertyBytes(c, wm, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING")) != "Openbox")
        return;
    // Listed in order of preference: a manager takes the first type it knows, so toolbar must
    // precede utility.
    const xcb_atom_t types[] = {Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), Atom(c, "_NET_WM_WINDOW_TYPE_UTILITY")};
    // In format 32 the count is of atoms, not bytes.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), Atom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(c);
}
