// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/nativewindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

void ClearNativeWindowName(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
}

void ClassGroupLeader(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t leaderAtom = Atom(c, "WM_CLIENT_LEADER");
    if (leaderAtom == XCB_ATOM_NONE)
        return;
    xcb_get_property_reply_t *leader = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, leaderAtom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_get_property_reply_t *cls = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    if (leader && cls && leader->format == 32 && xcb_get_property_value_length(leader) == 4 &&
        xcb_get_property_value_length(cls) > 0) {
        const xcb_window_t leaderId = *static_cast<const xcb_window_t *>(xcb_get_property_value(leader));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, leaderId, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(xcb_get_property_value_length(cls)), xcb_get_property_value(cls));
        xcb_flush(c);
    }
    free(leader);
    free(cls);
}
