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
    void copyPictureFrom(const PictureControl &other) { setPicture(other.picture()); }
    void setTransparent(bool on);
    bool isTransparent() const { return transparent_; }
    void setHandCursor(bool on);
    void setAutoSize(bool on) { autoSize_ = on; }
    // The picture as drawn: masked when transparent.
    const QPixmap &drawable() const;

signals:
    void mouseDown(Qt::MouseButton button, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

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
};
