// SPDX-License-Identifier: GPL-3.0-or-later
// The fair reference for the start-up, a program of its own linking only Qt Widgets: it does what the
// title screen must do before its first paint and nothing more, one frameless 800x600 window painting
// the background picture, scaled once, and one line of text in Liberation Serif.
#include <QApplication>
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
        if (background_.isNull())
            background_ = QPixmap::fromImage(QImage(QStringLiteral(":/assets/fon.png"))
                                                 .scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter p(this);
        p.drawPixmap(0, 0, background_);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(48);
        p.setFont(font);
        p.setPen(Qt::yellow);
        p.drawText(100, 100 + p.fontMetrics().ascent(), QStringLiteral(u"Лабораторная работа №2"));
    }

private:
    QPixmap background_;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FairWindow window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(800, 600);
    window.show();
    return app.exec();
}
