// SPDX-License-Identifier: GPL-3.0-or-later
// A text label on a clear background; with a click handler it serves as a link.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

class TextLabel : public QLabel
{
    Q_OBJECT
public:
    TextLabel(QWidget *parent, int left, int top, const QString &text, const QFont &font, const QColor &color);
    void setColor(const QColor &color);
    void setBackground(const QColor &color); // opaque background instead of the clear one
    void setHandCursor(bool on);
    void setAutoSize(bool on);
    void setCaption(const QString &text); // text, resized to it when auto size is on

    // Makes the label a link for the keyboard and for screen readers: a push button named by its
    // text, taking the focus by Tab (never by a click); Enter, Space or a screen reader's press action
    // does what a click does.
    void setLink(const QString &description = QString());
    bool isLink() const { return link_; }
    // What a click does.
    void press();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool autoSize_ = true;
    bool link_ = false;
};
