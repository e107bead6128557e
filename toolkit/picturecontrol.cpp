// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/picturecontrol.h"

#include "toolkit/focusframe.h"
#include "toolkit/handcursor.h"
#include "toolkit/pictures.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSize>

// Shows one picture and turns mouse and key input into signals, leaving it to the connected
// handlers what a click or key does. The setters only store a picture or an asset name and mark
// the drawable stale; decoding and masking wait until a getter or the first paint asks for them,
// so the const getters fill mutable members. A role, plain picture until setButton or setSlider is
// called, decides which keys the control keeps for itself. Mouse clicks and button presses both
// end in the clicked signal.
PictureControl::PictureControl(QWidget *parent, int left, int top, int width, int height) : QWidget(parent)
{
    setGeometry(left, top, width, height);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::setPicture(const QImage &picture)
{
    // Forgotten first, or the next decodePending would load the older asset over this picture.
    pendingAsset_.clear();
    picture_ = picture;
    rebuild();
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
}

void PictureControl::copyPictureFrom(const PictureControl &other)
{
    const QImage &picture = other.picture();
    // Taken again at every show: the same picture keeps the drawable it has.
    if (pendingAsset_.isEmpty() && !picture_.isNull() && picture.cacheKey() == picture_.cacheKey())
        return;
    setPicture(picture);
    // Masking or converting the same picture again would give the same pixels.
    if (transparent_ == other.transparent_) {
        // Must follow setPicture, which marks the drawable stale. Its update only queues a paint,
        // so that paint already finds the shared drawable.
        drawable_ = other.drawable();
        drawableStale_ = false;
    }
}

void PictureControl::setPictureFile(const QString &assetName)
{
    const QSize size = PictureSize(assetName);
    if (!size.isValid()) {
        setPicture(LoadPicture(assetName)); // reports the missing picture
        return;
    }
    // Only the size is known so far; the control can be laid out with it while the pixels wait for
    // decodePending.
    pendingAsset_ = assetName;
    picture_ = QImage();
    drawableStale_ = true;
    if (autoSize_)
        resize(size);
    update();
}

void PictureControl::decodePending() const
{
    // Loading comes before the stale check because it raises that flag, so one call does both
    // steps. After a mere change of transparency only the second runs, from the picture already
    // held.
    if (!pendingAsset_.isEmpty()) {
        picture_ = LoadPicture(pendingAsset_);
        pendingAsset_.clear();
        drawableStale_ = true;
    }
    if (drawableStale_) {
        drawable_ = transparent_ ? MaskedByBottomLeft(picture_) : QPixmap::fromImage(picture_);
        drawableStale_ = false;
    }
}

const QImage &PictureControl::picture() const
{
    decodePending();
    return picture_;
}

const QPixmap &PictureControl::drawable() const
{
    decodePending();
    return drawable_;
}

void PictureControl::setTransparent(bool on)
{
    transparent_ = on;
    rebuild();
}

void PictureControl::setHandCursor(bool on)
{
    HandCursor::Set(this, on);
}

void PictureControl::rebuild()
{
    // Nothing is converted here: setPicture followed by setTransparent before a paint costs one
    // conversion, not two.
    drawableStale_ = true;
    update();
}

void PictureControl::paintEvent(QPaintEvent *)
{
    const QPixmap &pixmap = drawable();
    if (pixmap.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap);
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    emit mouseDown(event->button(), event->position().toPoint());
}

void PictureControl::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A click needs the left press and its release both inside the control. At 100 pixels wide, x
    // runs from 0 to 99, so a release at x = 100 gives mouseUp but no click.
    const bool click = event->button() == Qt::LeftButton && leftDown_ && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    // A clicked handler may delete this control; the guarded pointer then turns null and mouseUp
    // is left out.
    QPointer<PictureControl> self(this);
    if (click)
        emit clicked();
    if (self)
        emit mouseUp(event->button(), pos);
}

void PictureControl::setButton(const QString &name, const QString &description)
{
    role_ = Role::Button;
    setAccessibleName(name);
    setAccessibleDescription(description);
    setFocusPolicy(Qt::TabFocus);
}

void PictureControl::setSlider(const QString &name, int minimum, int maximum)
{
    role_ = Role::Slider;
    sliderMin_ = minimum;
    sliderMax_ = maximum;
    setAccessibleName(name);
    setFocusPolicy(Qt::TabFocus);
}

void PictureControl::setSliderValue(int value, const QString &text)
{
    if (value == sliderValue_ && text == sliderText_)
        return;
    sliderValue_ = value;
    sliderText_ = text;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

void PictureControl::setTabStop(bool on)
{
    // Changing the policy does not take away a focus already held, so it is given up first.
    if (!on && hasFocus())
        clearFocus();
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void PictureControl::press()
{
    if (role_ == Role::Button && FocusFrame::PressReaches(this))
        emit clicked();
}

void PictureControl::keyPressEvent(QKeyEvent *event)
{
    if (role_ == Role::Button && FocusFrame::IsPressKey(event)) {
        // Accepted for repeats too, so a held key does not travel on to the parent, yet it presses
        // only once.
        event->accept();
        if (!event->isAutoRepeat())
            press();
        return;
    }
    if (role_ == Role::Slider) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // These four keys stop here; others, such as Left, take the general path below.
            event->accept();
            emit keyDown(event->key());
            return;
        default: break;
        }
    }
    QPointer<PictureControl> self(this);
    emit keyDown(event->key());
    // The base class ignores the key, which lets it reach the parent screen; skipped if a handler
    // deleted this control.
    if (self)
        QWidget::keyPressEvent(event);
}

void PictureControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    FocusFrame::ControlFocusIn(this, event->reason());
}

void PictureControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    FocusFrame::ControlFocusOut(this);
}
