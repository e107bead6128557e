// SPDX-License-Identifier: GPL-3.0-or-later
// A text that a screen paints, made readable for screen readers: an empty, see-through widget lying
// where the text is drawn, whose accessible name is the text. It paints nothing and takes no input.
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class PaintedText : public QWidget
{
    Q_OBJECT
public:
    // Lies at the text's place: its cell in `font` with the top-left corner at (left, top).
    PaintedText(QWidget *parent, int left, int top, const QString &text, const QFont &font);

    QString text() const { return text_; }
    // Changes the text (and the cell's width); screen readers are told when it changes.
    void setText(const QString &text);

    // Texts of one screen as a screen reader meets them: after the texts added before, ahead of the
    // screen's controls, in the order given. Returns them in that order.
    struct Line
    {
        int left, top;
        QString text;
    };
    static QList<PaintedText *> AddLines(QWidget *parent, const QFont &font, const QList<Line> &lines);

private:
    void fit();
    QString text_;
    QFont cellFont_;
};
