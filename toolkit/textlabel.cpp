// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/textlabel.h"

#include "toolkit/focusframe.h"
#include "toolkit/handcursor.h"
#include "toolkit/shapedtext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

// Builds a QLabel that paints one-line captions itself and reports activation through clicked().
// Font, margins and format are set before setCaption, because auto size, on by default, measures
// the text with them. Mouse releases emit clicked() directly, while keys go through press(), which
// works only after setLink has set link_. That flag also decides whether focus changes are passed
// to FocusFrame.
TextLabel::TextLabel(QWidget *parent, int left, int top, const QString &text, const QFont &font, const QColor &color)
    : QLabel(parent)
{
    setFont(font);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Markup characters stay literal, so QLabel's measuring agrees with the direct drawing in
    // paintEvent.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setColor(color);
    move(left, top);
    setCaption(text);
}

void TextLabel::setColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void TextLabel::setBackground(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TextLabel::setHandCursor(bool on)
{
    HandCursor::Set(this, on);
}

void TextLabel::setAutoSize(bool on)
{
    // Takes effect at the next setCaption; the present size stays as it is.
    autoSize_ = on;
}

void TextLabel::setCaption(const QString &text)
{
    setText(text);
    if (autoSize_)
        adjustSize();
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    // The direct drawing below handles a single line in the normal colour, so wrapped, multi-line
    // and disabled labels are left to QLabel.
    if (wordWrap() || !isEnabled() || text().contains(QLatin1Char('\n'))) {
        QLabel::paintEvent(event);
        return;
    }
    // A one-line caption is drawn like every canvas text, by the top-left corner of its cell, so it
    // lands on the same pixels at any device pixel ratio.
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const ShapedText line = ShapedText::Of(font(), text());
    line.draw(p, 0, line.ascent());
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TextLabel::setLink(const QString &description)
{
    link_ = true;
    setAccessibleDescription(description);
    setFocusPolicy(Qt::TabFocus);
}

void TextLabel::press()
{
    if (link_ && FocusFrame::PressReaches(this))
        emit clicked();
}

void TextLabel::keyPressEvent(QKeyEvent *event)
{
    if (link_ && FocusFrame::IsPressKey(event)) {
        event->accept();
        // A held key emits one click; its repeats are still accepted, so they don't travel on to
        // the parent widget.
        if (!event->isAutoRepeat())
            press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TextLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    if (link_)
        FocusFrame::ControlFocusIn(this, event->reason());
}

void TextLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    if (link_)
        FocusFrame::ControlFocusOut(this);
}
