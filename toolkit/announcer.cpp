// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/announcer.h"

Announcer::Announcer(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

Announcer *Announcer::Of(QWidget *window)
{
    if (auto *a = window->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly))
        return a;
    return new Announcer(window);
}

void Announcer::say(const QString &text)
{
    // Hidden and shown again, so that a screen reader meets a notification coming up each time.
    hide();
    text_ = text;
    show();
}
