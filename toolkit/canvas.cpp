// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/canvas.h"

#include "toolkit/fonts.h"
#include "toolkit/shapedtext.h"

#include <QSize>
#include <algorithm>
#include <cmath>

Canvas::Canvas(QPaintDevice *device) : own_(device), p_(&own_)
{
    p_->setRenderHint(QPainter::Antialiasing, false);
    p_->setRenderHint(QPainter::TextAntialiasing, true);
    font_ = MakeFont(QStringLiteral("Times New Roman"), 8);
    setBrushClear();
    setPen(Qt::black);
}

Canvas::Canvas(QPainter &painter) : p_(&painter)
{
    p_->setRenderHint(QPainter::Antialiasing, false);
    font_ = MakeFont(QStringLiteral("Times New Roman"), 8);
    setBrushClear();
    setPen(Qt::black);
}

void Canvas::setFont(const QString &name, int points, const QColor &color, bool bold)
{
    font_ = MakeFont(name, points, bold);
    fontColor_ = color;
}

void Canvas::setFontSize(int points)
{
    font_.setPixelSize(PointsToPixels(points));
}

void Canvas::setFontColor(const QColor &color)
{
    fontColor_ = color;
}

void Canvas::setPen(const QColor &color, int width)
{
    penColor_ = color;
    penWidth_ = std::max(1, width);
    QPen pen(penColor_);
    pen.setWidth(penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (penWidth_ == 1)
        pen.setCosmetic(true);
    p_->setPen(pen);
}

void Canvas::setBrushClear()
{
    p_->setBrush(Qt::NoBrush);
}

void Canvas::setBrushSolid(const QColor &color)
{
    p_->setBrush(color);
}

void Canvas::textOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const ShapedText line = ShapedText::Of(font_, text);
    const QPen saved = p_->pen();
    p_->setPen(fontColor_);
    line.draw(*p_, x, y + line.ascent());
    p_->setPen(saved);
}

void Canvas::rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    // The outline covers columns left .. right-1 and rows top .. bottom-1.
    if (p_->brush().style() != Qt::NoBrush)
        p_->fillRect(QRect(left, top, right - left, bottom - top), p_->brush());
    if (p_->pen().style() == Qt::NoPen)
        return;
    if (penWidth_ == 1) {
        // Whole logical pixels, so the outline keeps its weight at any device pixel ratio.
        const QColor color = p_->pen().color();
        p_->fillRect(QRect(left, top, right - left, 1), color);
        p_->fillRect(QRect(left, bottom - 1, right - left, 1), color);
        p_->fillRect(QRect(left, top, 1, bottom - top), color);
        p_->fillRect(QRect(right - 1, top, 1, bottom - top), color);
        return;
    }
    const QBrush savedBrush = p_->brush();
    p_->setBrush(Qt::NoBrush);
    p_->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    p_->setBrush(savedBrush);
}

void Canvas::roundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH)
{
    if (right <= left || bottom <= top)
        return;
    if (penWidth_ == 1 && ellipseW <= 6 && ellipseH <= 6 && right - left > 4 && bottom - top > 4) {
        // Small corners: straight edges stopping two pixels short of each corner, joined by one pixel
        // on the diagonal, in whole logical pixels like the plain rectangle.
        const QColor color = p_->pen().color();
        const int r = right - 1, b = bottom - 1;
        p_->fillRect(QRect(left + 2, top, r - left - 3, 1), color);
        p_->fillRect(QRect(left + 2, b, r - left - 3, 1), color);
        p_->fillRect(QRect(left, top + 2, 1, b - top - 3), color);
        p_->fillRect(QRect(r, top + 2, 1, b - top - 3), color);
        for (const QPoint corner :
             {QPoint(left + 1, top + 1), QPoint(r - 1, top + 1), QPoint(left + 1, b - 1), QPoint(r - 1, b - 1)})
            p_->fillRect(QRect(corner, QSize(1, 1)), color);
        return;
    }
    p_->drawRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), ellipseW / 2.0, ellipseH / 2.0);
}

void Canvas::moveTo(int x, int y)
{
    penPos_ = QPoint(x, y);
}

void Canvas::lineTo(int x, int y)
{
    const QPoint from = penPos_;
    const QPoint to(x, y);
    penPos_ = to;
    if (from == to)
        return;
    if (penWidth_ == 1) {
        // Bresenham, leaving out the end point. The pixels are filled as whole logical pixels, merged
        // into runs along a row or a column, so the line stays solid at any device pixel ratio.
        int x0 = from.x(), y0 = from.y();
        const int dx = std::abs(to.x() - x0), sx = x0 < to.x() ? 1 : -1;
        const int dy = -std::abs(to.y() - y0), sy = y0 < to.y() ? 1 : -1;
        int err = dx + dy;
        const QColor color = p_->pen().color(); // also when a caller set the painter's pen itself
        if (y0 == to.y() || x0 == to.x()) {
            // A straight line is one run: from the start up to the pixel before the end.
            const int left = std::min(x0, to.x() + (sx > 0 ? -1 : 1)), right = std::max(x0, to.x() + (sx > 0 ? -1 : 1));
            const int top = std::min(y0, to.y() + (sy > 0 ? -1 : 1)), bottom = std::max(y0, to.y() + (sy > 0 ? -1 : 1));
            if (y0 == to.y())
                p_->fillRect(QRect(QPoint(left, y0), QPoint(right, y0)), color);
            else
                p_->fillRect(QRect(QPoint(x0, top), QPoint(x0, bottom)), color);
            return;
        }
        // The current run, as inclusive corners: plain integers, since a run grows pixel by pixel.
        int rl = x0, rt = y0, rr = x0, rb = y0;
        auto extend = [&](int px, int py) {
            if (rt == rb && py == rt && (px == rr + 1 || px == rl - 1)) {
                rl = std::min(rl, px);
                rr = std::max(rr, px);
                return true;
            }
            if (rl == rr && px == rl && (py == rb + 1 || py == rt - 1)) {
                rt = std::min(rt, py);
                rb = std::max(rb, py);
                return true;
            }
            return false;
        };
        for (;;) {
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
            if (x0 == to.x() && y0 == to.y())
                break;
            if (!extend(x0, y0)) {
                p_->fillRect(QRect(QPoint(rl, rt), QPoint(rr, rb)), color);
                rl = rr = x0;
                rt = rb = y0;
            }
        }
        p_->fillRect(QRect(QPoint(rl, rt), QPoint(rr, rb)), color);
        return;
    }
    // Wide pens: the stroke covers the pixels from the start point up to the one before the end point,
    // whole pixels along its direction; an even width grows to the right of, or below, the line.
    const double len = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    const QPointF u((to.x() - from.x()) / len, (to.y() - from.y()) / len);
    const QPointF centre(0.5, 0.5);
    const QPointF side = penWidth_ % 2 == 0 ? QPointF(std::abs(u.y()), std::abs(u.x())) * 0.5 : QPointF();
    p_->drawLine(QPointF(from) + centre - u * 0.5 + side, QPointF(to) + centre - u * 0.5 + side);
}

void Canvas::draw(int x, int y, const QPixmap &picture)
{
    p_->drawPixmap(x, y, picture);
}

void Canvas::draw(int x, int y, const QImage &picture)
{
    p_->drawImage(x, y, picture);
}

void Canvas::stretchDraw(const QRect &target, const QPixmap &picture)
{
    if (picture.isNull())
        return;
    if (picture.size() == target.size() * picture.devicePixelRatio()) {
        p_->drawPixmap(target.topLeft(), picture);
        return;
    }
    p_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_->drawPixmap(target, picture);
    p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void Canvas::drawTransparent(int x, int y, const QPixmap &keyedPicture)
{
    p_->drawPixmap(x, y, keyedPicture);
}
