// SPDX-License-Identifier: GPL-3.0-or-later
// A picture control: sized to its picture, optionally transparent by the bottom-left pixel's colour,
// optionally with the hand cursor; siblings stack in creation order over the parent's painting.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class PictureControl : public QWidget
{
    Q_OBJECT
public:
    PictureControl(QWidget *parent, int left, int top, int width = 0, int height = 0);

    void setPicture(const QImage &picture); // the control takes the picture's size (auto size)
    // A built-in picture, decoded the first time it is needed (start-up reads only its size).
    void setPictureFile(const QString &assetName);
    const QImage &picture() const;
    // Takes the other's picture, and its drawable when both draw it alike.
    void copyPictureFrom(const PictureControl &other);
    void setTransparent(bool on);
    bool isTransparent() const { return transparent_; }
    void setHandCursor(bool on);
    void setAutoSize(bool on) { autoSize_ = on; }
    // The picture as drawn: masked when transparent.
    const QPixmap &drawable() const;

    // What the control is for the keyboard and for screen readers. A button takes the focus by Tab,
    // and Enter, Space or a screen reader's press action does what a click does; a slider takes the
    // focus by Tab and reports its keys by keyDown. Neither takes the focus by a click.
    enum class Role { Picture, Button, Slider };
    Role role() const { return role_; }
    void setButton(const QString &name, const QString &description = QString());
    void setSlider(const QString &name, int minimum, int maximum);
    // The slider's value and its text for screen readers ("196 мм").
    void setSliderValue(int value, const QString &text);
    int sliderValue() const { return sliderValue_; }
    int sliderMinimum() const { return sliderMin_; }
    int sliderMaximum() const { return sliderMax_; }
    QString sliderText() const { return sliderText_; }
    // Takes part in Tab's round (a slider only while its screen lets it move).
    void setTabStop(bool on);
    // What a click does.
    void press();

signals:
    void mouseDown(Qt::MouseButton button, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    void clicked();
    // A key pressed while the control has the focus, other than the keys that press a button.
    void keyDown(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void rebuild();
    void decodePending() const;
    mutable QImage picture_;
    mutable QPixmap drawable_;
    mutable QString pendingAsset_;
    mutable bool drawableStale_ = false;
    bool transparent_ = false;
    bool autoSize_ = true;
    bool leftDown_ = false;
    Role role_ = Role::Picture;
    int sliderValue_ = 0, sliderMin_ = 0, sliderMax_ = 0;
    QString sliderText_;
};
