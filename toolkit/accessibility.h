// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told about the toolkit's controls: picture buttons, links and the chute as
// push buttons and a spin box with their actions, painted texts as static text, screens as windows
// described by their texts, entry boxes with a text interface that answers every offset.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Installs the toolkit's accessibility factory, once; every screen's constructor calls it.
void InstallAccessibility();

// Says a short text to the pupil: the announcer of the screen that holds the focus, a notification,
// comes up with it, and screen readers speak a notification at once, wherever the focus is.
void Announce(const QString &text);
// Every announcement is also handed to this watcher, with the control that has the focus (tests listen
// here; nothing is installed otherwise).
void SetAnnouncementWatcher(std::function<void(QWidget *control, const QString &text)> watcher);

// Keeps a control out of what screen readers meet (the calculator's embossed maker's mark).
void HideFromReaders(QWidget *control);
