// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/decimalkeyfilter.h"

#include "core/keychars.h"
#include <QKeyEvent>
#include <QLineEdit>

void DecimalKeyFilterAttachment::AttachTo(QLineEdit *box)
{
    box->installEventFilter(new DecimalKeyFilterAttachment(box));
}

bool DecimalKeyFilterAttachment::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *box = qobject_cast<QLineEdit *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // Every paste from the keyboard (Shift+Insert, the Paste key) is dropped as Ctrl+V is; only the
    // context menu's paste puts a text in unfiltered.
    if (box && key->matches(QKeySequence::Paste))
        return true;
    // Editing and moving keys edit as in any box, also when they carry a text (X11's Delete is "\x7f").
    if (!box || IsEditingKey(key->key()) || key->text().isEmpty())
        return QObject::eventFilter(watched, event);
    const QChar typed = key->text().at(0);
    const QChar result = DecimalKeyFilter(box->text(), typed);
    if (result.isNull())
        return true; // dropped, including Ctrl+C, Ctrl+V and Ctrl+X
    if (result == typed)
        return QObject::eventFilter(watched, event);
    box->insert(QString(result)); // a full stop or comma arrives as the regional separator
    return true;
}
