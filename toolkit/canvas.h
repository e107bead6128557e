// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing with the conventions of the screens: texts by the top-left corner of their character cell,
// rectangles with exclusive right and bottom edges, lines that leave out their end point.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class Canvas
{
public:
    explicit Canvas(QPaintDevice *device);
    explicit Canvas(QPainter &painter); // draws through a painter someone else owns

    void setFont(const QString &name, int points, const QColor &color, bool bold = false);
    void setFontSize(int points);
    void setFontColor(const QColor &color);
    void setPen(const QColor &color, int width = 1);
    void setBrushClear();
    void setBrushSolid(const QColor &color);

    void textOut(int x, int y, const QString &text);
    void rectangle(int left, int top, int right, int bottom);
    void roundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2)
    {
        moveTo(x1, y1);
        lineTo(x2, y2);
    }

    void draw(int x, int y, const QPixmap &picture); // plain, opaque
    void draw(int x, int y, const QImage &picture);
    void stretchDraw(const QRect &target, const QPixmap &picture); // scaled to the rectangle
    // Draws a picture leaving out the pixels of its transparent colour (the bottom-left pixel's).
    void drawTransparent(int x, int y, const QPixmap &keyedPicture);

    QPainter &painter() { return *p_; }

private:
    QPainter own_;
    QPainter *p_;
    QFont font_;
    QColor fontColor_ = Qt::black;
    QColor penColor_ = Qt::black;
    int penWidth_ = 1;
    QPoint penPos_;
};
