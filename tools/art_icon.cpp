// Draws the program's desktop icon (packaging/lab2-64.png and lab2-128.png): a yellow ball flying along a
// dotted parabola from a chute, on the blue of the screens.
#include "artcommon.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

static QImage Icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    QLinearGradient plate(0, 0, 0, 128);
    plate.setColorAt(0, QColor(1, 0, 102));
    plate.setColorAt(1, QColor(0, 0, 160));
    p.setPen(QPen(QColor(255, 255, 0), 3));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 18, 18);
    // The table and the chute.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 184, 103));
    p.drawRect(QRectF(12, 104, 104, 8));
    p.setBrush(QColor(170, 170, 178));
    p.drawRect(QRectF(12, 30, 30, 8));
    // The path of the throw: x grows evenly, y with its square.
    p.setBrush(QColor(0, 255, 255));
    for (int i = 1; i <= 9; ++i) {
        const double x = 42 + 7.5 * i, y = 34 + 0.85 * i * i;
        p.drawEllipse(QPointF(x, y), 2.2, 2.2);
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
    const QString dir = art::assetsDir(argc, argv) + QStringLiteral("/../packaging");
    art::save(Icon(64), dir, QStringLiteral("lab2-64.png"), 64, 64);
    art::save(Icon(128), dir, QStringLiteral("lab2-128.png"), 128, 128);
    return 0;
}
