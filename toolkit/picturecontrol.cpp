#include "toolkit/picturecontrol.h"

#include "toolkit/pictures.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSize>

PictureControl::PictureControl(QWidget *parent, int left, int top, int width, int height) : QWidget(parent)
{
    setGeometry(left, top, width, height);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void PictureControl::setPicture(const QImage &picture)
{
    pendingAsset_.clear();
    picture_ = picture;
    rebuild();
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
}

void PictureControl::setPictureFile(const QString &assetName)
{
    const QImageReader reader(QStringLiteral(":/assets/") + assetName);
    const QSize size = reader.size();
    if (!size.isValid()) {
        setPicture(LoadPicture(assetName)); // reports the missing picture
        return;
    }
    pendingAsset_ = assetName;
    picture_ = QImage();
    drawableStale_ = true;
    if (autoSize_)
        resize(size);
    update();
}

void PictureControl::decodePending() const
{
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
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PictureControl::rebuild()
{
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
    const bool click = event->button() == Qt::LeftButton && leftDown_ && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    QPointer<PictureControl> self(this);
    if (click)
        emit clicked();
    if (self)
        emit mouseUp(event->button(), pos);
}
