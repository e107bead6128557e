// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of every start-up: a program of its own linking only Qt Widgets that shows an empty
// 800x600 window.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}
