// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's desktop icon (packaging/icons/lab2-N.png, N = 16 … 256): a yellow ball flying along
// a dotted parabola from a chute, on the blue of the screens. packaging/icons/lab2.svg is the same
// drawing by hand; keep the two in step.
#include "artcommon.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

static QImage Icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = 128.0 / size; // one device pixel in drawing units
    p.scale(1 / unit, 1 / unit);
    QLinearGradient plate(0, 0, 0, 128);
    plate.setColorAt(0, QColor(1, 0, 102));
    plate.setColorAt(1, QColor(0, 0, 160));
    // Small sizes keep the rim, the dots and the table at least a pixel wide, so nothing fades out.
    p.setPen(QPen(QColor(255, 255, 0), std::max(3.0, unit)));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 18, 18);
    // The table and the chute.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 184, 103));
    p.drawRect(QRectF(12, 104, 104, std::max(8.0, 1.5 * unit)));
    p.setBrush(QColor(170, 170, 178));
    p.drawRect(QRectF(12, 30, 30, std::max(8.0, 1.5 * unit)));
    // The path of the throw: x grows evenly, y with its square; every other dot where they would merge.
    p.setBrush(QColor(0, 255, 255));
    const int step = size < 48 ? 2 : 1;
    const double r = std::max(2.2, 1.0 * unit);
    for (int i = step; i <= 9; i += step) {
        const double x = 42 + 7.5 * i, y = 34 + 0.85 * i * i;
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // The ball at the end of its flight.
    QRadialGradient ball(QPointF(104, 92), 18, QPointF(100, 86));
    ball.setColorAt(0, QColor(255, 255, 160));
    ball.setColorAt(0.4, QColor(255, 255, 0));
    ball.setColorAt(0.8, QColor(220, 190, 40));
    ball.setColorAt(1, QColor(135, 110, 25));
    p.setBrush(ball);
    p.drawEllipse(QPointF(104, 93), 11, 11);
    return img;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = art::assetsDir(argc, argv) + QStringLiteral("/../packaging/icons");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        art::save(Icon(size), dir, QStringLiteral("lab2-%1.png").arg(size), size, size);
    return 0;
}
