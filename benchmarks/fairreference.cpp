// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchmarks/fairreference.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {
class FairWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        // Scaled inside the first paint, so that paint carries the cost; later ones reuse the
        // pixmap.
        if (background_.isNull())
            background_ = QPixmap::fromImage(QImage(QStringLiteral(":/assets/fon.png"))
                                                 .scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter p(this);
        p.drawPixmap(0, 0, background_);
        QFont font(QStringLiteral("Liberation Serif"));
        // Pixels rather than points keep the text height independent of the screen's DPI.
        font.setPixelSize(48);
        p.setFont(font);
        p.setPen(Qt::yellow);
        // drawText takes the baseline, so adding the ascent puts the top of the line at y = 100.
        p.drawText(100, 100 + p.fontMetrics().ascent(), QStringLiteral(u"Лабораторная работа №2"));
    }

private:
    QPixmap background_;
};
} // namespace

QWidget *MakeFairReferenceWindow()
{
    auto *w = new FairWindow;
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    w->setFixedSize(800, 600);
    return w;
}
