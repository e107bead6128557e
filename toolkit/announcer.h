// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window says a short text to a screen reader: an empty notification of no size, shown anew
// with each text. Screen readers speak a notification when it comes up, wherever the focus is.
#pragma once

#include <QString>
#include <QWidget>

class Announcer : public QWidget
{
    Q_OBJECT
public:
    // The window's announcer, made on first use.
    static Announcer *Of(QWidget *window);

    QString text() const { return text_; }
    void say(const QString &text);

private:
    explicit Announcer(QWidget *window);
    QString text_;
};
