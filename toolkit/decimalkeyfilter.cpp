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
    if (!box || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return QObject::eventFilter(watched, event);
    QString text = key->text();
    if (key->key() == Qt::Key_Backspace)
        text = QString(kBackspaceChar);
    if (text.isEmpty())
        return QObject::eventFilter(watched, event); // arrows, Delete, Home: edit as in any box
    const QChar typed = text.at(0);
    const QChar result = DecimalKeyFilter(box->text(), typed);
    if (result.isNull())
        return true; // dropped, including Ctrl+C, Ctrl+V and Ctrl+X
    if (result == typed)
        return QObject::eventFilter(watched, event);
    box->insert(QString(result)); // a full stop or comma arrives as the regional separator
    return true;
}
