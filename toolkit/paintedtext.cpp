// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/paintedtext.h"

#include "toolkit/shapedtext.h"

#include <QAccessible>

PaintedText::PaintedText(QWidget *parent, int left, int top, const QString &text, const QFont &font)
    : QWidget(parent), text_(text.simplified()), cellFont_(font)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    move(left, top);
    fit();
}

void PaintedText::setText(const QString &text)
{
    const QString simple = text.simplified();
    if (simple == text_)
        return;
    text_ = simple;
    fit();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void PaintedText::fit()
{
    // Laid out once for the screen's painting and this cell alike.
    const ShapedText line = ShapedText::Of(cellFont_, text_);
    resize(std::max(1, line.width()), line.height());
}

QList<PaintedText *> PaintedText::AddLines(QWidget *parent, const QFont &font, const QList<Line> &lines)
{
    QList<PaintedText *> made;
    for (const Line &line : lines) {
        if (line.text.trimmed().isEmpty())
            continue;
        made << new PaintedText(parent, line.left, line.top, line.text, font);
    }
    // Put after the texts added before and ahead of every other child, so a screen reader meets them
    // first and in order; they draw nothing, so lying beneath the controls changes no pixel.
    QWidget *firstOther = nullptr;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !qobject_cast<PaintedText *>(w) && !w->isWindow()) {
            firstOther = w;
            break;
        }
    }
    if (firstOther)
        for (PaintedText *t : made)
            t->stackUnder(firstOther);
    return made;
}
